#!/usr/bin/python3
"""Renders the models the way the programs place them, without OpenGL: the
surfaces are sampled into points and splatted through a depth buffer.  It is
a check on placement, orientation and texture mapping, not a renderer.

    preview.py nuvaro|kestalin|mirrabel|becquin OUTPUT.png [DATA_DIR]
    preview.py nuvaro OUTPUT.png DATA_DIR TEXTURE
    preview.py turntable OUTPUT.png DATA_DIR MODEL [TEXTURE|"" [DEGREES [DISTANCE]]]
"""

import os
import sys

import numpy as np
from PIL import Image

WIDTH, HEIGHT = 640, 400


def read_ply(path):
    with open(path) as source:
        lines = source.read().split("\n")
    vertex_count = int(next(l for l in lines if l.startswith("element vertex ")).split()[2])
    face_count = int(next(l for l in lines if l.startswith("element face ")).split()[2])
    start = lines.index("end_header") + 1
    vertices = np.array(" ".join(lines[start:start + vertex_count]).split(), dtype=np.float64).reshape(vertex_count, -1)
    faces = np.array(" ".join(lines[start + vertex_count:start + vertex_count + face_count]).split(),
                     dtype=np.int64).reshape(face_count, 4)[:, 1:]
    return vertices, faces


def load_texture(path):
    """The image as floats, or None (a plain colour) while it does not exist yet."""
    if not os.path.exists(path):
        return None
    return np.asarray(Image.open(path).convert("RGB"), dtype=np.float64) / 255.0


def translate(x, y, z):
    m = np.eye(4)
    m[:3, 3] = (x, y, z)
    return m


def rotate(degrees, x, y, z):
    axis = np.array([x, y, z], float) / np.linalg.norm([x, y, z])
    c, s = np.cos(np.radians(degrees)), np.sin(np.radians(degrees))
    k = np.array([[0, -axis[2], axis[1]], [axis[2], 0, -axis[0]], [-axis[1], axis[0], 0]])
    m = np.eye(4)
    m[:3, :3] = np.eye(3) + s * k + (1 - c) * k @ k
    return m


def scale(f):
    m = np.eye(4)
    m[:3, :3] *= f
    return m


class Canvas:
    def __init__(self, fov_degrees, background=(0.25, 0.25, 0.25)):
        self.focal = 1.0 / np.tan(np.radians(fov_degrees) / 2)
        self.depth = np.full((HEIGHT, WIDTH), np.inf)
        self.colour = np.tile(np.array(background, float), (HEIGHT, WIDTH, 1))
        self.rng = np.random.default_rng(1)

    def draw(self, model, texture, modelview, light_eye, samples_per_pixel=12):
        vertices, faces = model
        position = vertices[:, :3] @ modelview[:3, :3].T + modelview[:3, 3]
        normal = vertices[:, 3:6] @ modelview[:3, :3].T
        normal /= np.linalg.norm(normal, axis=1, keepdims=True)
        uv = vertices[:, 6:8]
        corners = position[faces]
        depth = (-corners[:, :, 2]).min(axis=1)  # of the nearest corner: drop what crosses the eye plane
        screen = corners[:, :, :2] / np.maximum(-corners[:, :, 2:3], 1e-3) * self.focal
        screen_area = 0.5 * np.abs(np.cross(screen[:, 1] - screen[:, 0], screen[:, 2] - screen[:, 0]))
        screen_area = np.where(depth > 0.1, np.minimum(screen_area * HEIGHT * HEIGHT / 4, 40000), 0)
        count = self.rng.poisson(screen_area * samples_per_pixel) + (screen_area > 0)
        total = np.cumsum(count)
        for chunk in np.array_split(np.arange(len(faces)), int(total[-1] // 2_000_000) + 1):
            if len(chunk):
                self._splat(faces[chunk], count[chunk], position, normal, uv, texture, light_eye)

    def _splat(self, faces, count, position, normal, uv, texture, light_eye):
        face = np.repeat(np.arange(len(faces)), count)
        a, b = self.rng.random(len(face)), self.rng.random(len(face))
        flip = a + b > 1
        a[flip], b[flip] = 1 - a[flip], 1 - b[flip]
        weights = np.stack([1 - a - b, a, b], axis=1)

        def mix(stream):
            return np.einsum("ij,ijk->ik", weights, stream[faces[face]])

        p, n, t = mix(position), mix(normal), mix(uv)
        n /= np.linalg.norm(n, axis=1, keepdims=True)
        to_light = light_eye - p
        to_light /= np.linalg.norm(to_light, axis=1, keepdims=True)
        facing = np.einsum("ij,ij->i", n, -p) > 0
        diffuse = np.abs(np.einsum("ij,ij->i", n, to_light))
        if texture is None:
            albedo = np.where(facing[:, None], [0.9, 0.85, 0.8], [0.3, 0.3, 0.9])
        else:
            h, w = texture.shape[:2]
            column = np.floor(t[:, 0] * w).astype(int) % w
            row = np.floor(t[:, 1] * h).astype(int) % h  # the first image row is t = 0
            albedo = texture[row, column]
        shade = albedo * (0.25 + 0.75 * diffuse)[:, None]
        x = ((p[:, 0] / -p[:, 2] * self.focal * HEIGHT / WIDTH + 1) * 0.5 * WIDTH).astype(int)
        y = ((1 - p[:, 1] / -p[:, 2] * self.focal) * 0.5 * HEIGHT).astype(int)
        z = -p[:, 2]
        keep = (x >= 0) & (x < WIDTH) & (y >= 0) & (y < HEIGHT) & (z > 0.1)
        x, y, z, shade = x[keep], y[keep], z[keep], shade[keep]
        order = np.argsort(-z, kind="stable")  # far first: nearer points overwrite
        x, y, z, shade = x[order], y[order], z[order], shade[order]
        nearer = z < self.depth[y, x]
        self.depth[y[nearer], x[nearer]] = z[nearer]
        self.colour[y[nearer], x[nearer]] = shade[nearer]

    def save(self, path):
        Image.fromarray((np.clip(self.colour, 0, 1) * 255).astype(np.uint8)).save(path)


def main():
    view, output = sys.argv[1], sys.argv[2]
    data = sys.argv[3] if len(sys.argv) > 3 else "data"
    models, textures = f"{data}/models", f"{data}/textures"
    if view == "nuvaro":
        canvas = Canvas(45)
        head = read_ply(f"{models}/uv_head.ply")
        modelview = translate(0, 0, -3) @ rotate(15, 1, 0, 0)
        texture = sys.argv[4] if len(sys.argv) > 4 else "head_toon.png"
        canvas.draw(head, load_texture(f"{textures}/{texture}"), modelview, np.array([1.0, 0.5, 1.0]))
    elif view == "kestalin":
        canvas = Canvas(45, (0, 0, 0))
        head, room = read_ply(f"{models}/uv_head.ply"), read_ply(f"{models}/uv_room.ply")
        eye = translate(0, -2, -10) @ rotate(15, 1, 0, 0)
        light = np.array([0.0, 0.0, -7.0])
        canvas.draw(room, load_texture(f"{textures}/bricks2_color.jpg"),
                    eye @ translate(0, 6, -10) @ scale(10), light, samples_per_pixel=4)
        face = load_texture(f"{textures}/head_color.png")
        for i in range(5):
            canvas.draw(head, face, eye @ translate(-3 + 2 * i, 0, -4 * i) @ rotate(40 * i, 0, 1, 0), light)
    elif view == "mirrabel":
        canvas = Canvas(45, (0, 0, 0))
        room, statue = read_ply(f"{models}/uv_room.ply"), read_ply(f"{models}/hi_sandrel.ply")
        eye = translate(0, -4, 0)
        light = np.array([3.0, 4.0, 2.0])
        canvas.draw(room, load_texture(f"{textures}/bricks2_color.jpg"),
                    eye @ translate(0, 6, -10) @ scale(10), light, samples_per_pixel=4)
        canvas.draw(statue, load_texture(f"{textures}/marble.jpg"),
                    eye @ translate(0, 0.6, -10) @ scale(3), light, samples_per_pixel=4)
    elif view == "becquin":
        canvas = Canvas(45, (0, 0, 0))
        room = read_ply(f"{models}/uv_room.ply")
        eye = translate(0, -8, -28) @ rotate(45, 1, 0, 0)
        canvas.draw(room, load_texture(f"{textures}/bricks2_color.jpg"), eye @ scale(10),
                    (eye @ np.array([0, 0, 0, 1.0]))[:3], samples_per_pixel=4)
    elif view == "turntable":
        canvas = Canvas(45)
        name, texture = sys.argv[4], (sys.argv[5] if len(sys.argv) > 5 else None)
        model = read_ply(f"{models}/{name}")
        angle = float(sys.argv[6]) if len(sys.argv) > 6 else 0.0
        distance = float(sys.argv[7]) if len(sys.argv) > 7 else 3.0
        canvas.draw(model, load_texture(f"{textures}/{texture}") if texture else None,
                    translate(0, 0, -distance) @ rotate(angle, 0, 1, 0), np.array([1.0, 1.0, 2.0]))
    else:
        raise SystemExit(__doc__)
    canvas.save(output)


if __name__ == "__main__":
    main()
