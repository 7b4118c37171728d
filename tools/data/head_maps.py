"""The head's three textures, painted in its texture space: each texel is
traced back to the point of the head it covers, and the painting is decided
there (hair on the crown, eyes at the eye caps, brows, lips, cheeks)."""

import numpy as np

import textures as T

WIDTH, HEIGHT = 1024, 512   # s once around the head, t from crown to neck

SKIN = np.array([0.87, 0.68, 0.56])
HAIR = np.array([0.30, 0.19, 0.11])
LIPS = np.array([0.70, 0.36, 0.34])
BROWS = np.array([0.24, 0.15, 0.09])
SCLERA = np.array([0.95, 0.94, 0.90])
IRIS = np.array([0.26, 0.42, 0.58])
PUPIL = np.array([0.04, 0.04, 0.05])


def bake_surface(mesh):
    """Position and normal of the head at each texel centre, and whether any
    triangle covers the texel; uncovered texels take the nearest covered one."""
    uv = mesh.tex_coords * [WIDTH, HEIGHT] - 0.5
    position = np.full((HEIGHT, WIDTH, 3), np.nan)
    normal = np.zeros((HEIGHT, WIDTH, 3))
    corners = uv[mesh.triangles]
    low = np.floor(corners.min(axis=1)).astype(int)
    high = np.ceil(corners.max(axis=1)).astype(int)
    span = (high - low).max(axis=1)
    for size in np.unique(np.clip(span, 1, None)):
        chosen = np.nonzero(np.clip(span, 1, None) == size)[0]
        for part in np.array_split(chosen, max(1, len(chosen) * (size + 1) ** 2 // 2_000_000 + 1)):
            _raster(mesh, corners[part], low[part], size, part, position, normal)
    covered = ~np.isnan(position[..., 0])
    position, normal = _fill_from_nearest(position, normal, covered)
    return position, normal, covered


def _raster(mesh, corners, low, size, faces, position, normal):
    offsets = np.stack(np.meshgrid(np.arange(size + 1), np.arange(size + 1)), -1).reshape(-1, 2)
    texel = low[:, None, :] + offsets[None, :, :]                       # (faces, k, 2)
    a, b, c = corners[:, 0], corners[:, 1], corners[:, 2]
    v0, v1 = b - a, c - a
    d = texel - a[:, None, :]
    denominator = v0[:, 0] * v1[:, 1] - v1[:, 0] * v0[:, 1]
    safe = np.where(np.abs(denominator) > 1e-12, denominator, np.inf)[:, None]
    w1 = (d[..., 0] * v1[:, None, 1] - v1[:, None, 0] * d[..., 1]) / safe
    w2 = (v0[:, None, 0] * d[..., 1] - d[..., 0] * v0[:, None, 1]) / safe
    w0 = 1.0 - w1 - w2
    inside = (w0 >= -1e-6) & (w1 >= -1e-6) & (w2 >= -1e-6) & (texel[..., 1] >= 0) & (texel[..., 1] < HEIGHT)
    f, k = np.nonzero(inside)
    weights = np.stack([w0[f, k], w1[f, k], w2[f, k]], axis=1)
    vertex = mesh.triangles[faces[f]]
    row = texel[f, k, 1]
    column = texel[f, k, 0] % WIDTH  # s wraps: the seam's copies lie past 1
    position[row, column] = np.einsum("ij,ijk->ik", weights, mesh.positions[vertex])
    normal[row, column] = np.einsum("ij,ijk->ik", weights, mesh.normals[vertex])


def _fill_from_nearest(position, normal, covered):
    position, normal, done = position.copy(), normal.copy(), covered.copy()
    while not done.all():
        for shift in ((0, 1), (0, -1), (1, 0), (-1, 0)):
            source_done = np.roll(done, shift, axis=(0, 1))
            take = ~done & source_done
            if shift[0] == 1:
                take[0] = False
            if shift[0] == -1:
                take[-1] = False
            position[take] = np.roll(position, shift, axis=(0, 1))[take]
            normal[take] = np.roll(normal, shift, axis=(0, 1))[take]
            done = done | take
    return position, normal


def _features(position, eyes):
    """Masks in [0, 1] of each painted region, from the texel's head point."""
    x, y, z = position[..., 0], position[..., 1], position[..., 2]
    azimuth = np.arctan2(x, z)                      # 0 at the face, pi at the back
    backness = (1.0 - np.cos(azimuth)) / 2.0
    eye_height = eyes[:, 1].mean()
    eye_spacing = eyes[1, 0] - eyes[0, 0]
    wiggle = 0.015 * T.periodic_noise((HEIGHT, WIDTH), 51, 2.0, low=2, high=30)
    # high over the forehead, above the ears at the sides, down to the nape
    hairline = eye_height + 0.30 - 0.72 * backness ** 0.9 + 0.12 * np.exp(-((backness - 0.5) / 0.12) ** 2) + wiggle
    hair = T.smoothstep(-0.012, 0.012, y - hairline)

    masks = {"hair": hair}
    front = T.smoothstep(0.0, 0.1, z)
    brows = np.zeros_like(y)
    sclera = np.zeros_like(y)
    iris = np.zeros_like(y)
    pupil = np.zeros_like(y)
    for eye in eyes:
        dx, dy = x - eye[0], y - eye[1]
        distance = np.hypot(dx, dy)
        sclera = np.maximum(sclera, T.smoothstep(0.062, 0.055, np.hypot(dx, dy * 1.55)) * front)
        iris = np.maximum(iris, T.smoothstep(0.031, 0.027, distance) * front)
        pupil = np.maximum(pupil, T.smoothstep(0.013, 0.010, distance) * front)
        # the brow: an arch above the eye, thicker towards the nose
        across = dx * np.sign(eye[0])
        arch = 0.085 - 0.25 * (across - 0.005) ** 2 / 0.07
        thickness = 0.016 - 0.06 * np.clip(across, -0.1, 0.1)
        brow = T.smoothstep(thickness, thickness * 0.6, np.abs(dy - arch)) * T.smoothstep(0.085, 0.07, np.abs(dx))
        brows = np.maximum(brows, brow * front)
    masks.update(brows=brows, sclera=sclera, iris=iris, pupil=pupil)

    mouth_height = eye_height - 1.0 * eye_spacing
    lip_width = 0.55 * eye_spacing
    across, up = x / lip_width, (y - mouth_height) / 0.05
    upper = T.smoothstep(1.0, 0.85, np.hypot(across, up * 1.6)) * (up >= -0.05)
    lower = T.smoothstep(1.0, 0.85, np.hypot(across * 0.95, up * 1.25)) * (up < 0.05)
    masks["lips"] = np.maximum(upper, lower) * front
    masks["mouth_line"] = T.smoothstep(0.008, 0.0, np.abs(y - mouth_height - 0.004 * np.cos(across * 2))) \
        * (np.abs(across) < 0.95) * front
    cheeks = sum(np.exp(-(((x - eye[0] * 1.25) / 0.09) ** 2 + ((y - eye_height + 0.19) / 0.07) ** 2)) for eye in eyes)
    masks["cheeks"] = cheeks * front
    return masks


def _layer(base, colour, amount):
    return base + (np.asarray(colour) - base) * amount[..., None]


def head_textures(mesh, eyes):
    """The toon image (flat regions), the colour image and the normal map."""
    position, _, _ = bake_surface(mesh)
    masks = _features(position, eyes)
    hair, brows, lips = masks["hair"], masks["brows"], masks["lips"]
    eye_white, iris, pupil = masks["sclera"], masks["iris"], masks["pupil"]
    flat = lambda mask: (mask > 0.5).astype(np.float64)

    toon = np.tile(SKIN * 1.05, (HEIGHT, WIDTH, 1))
    toon = _layer(toon, LIPS, flat(lips))
    toon = _layer(toon, HAIR * 1.2, flat(hair))
    toon = _layer(toon, BROWS, flat(brows))
    toon = _layer(toon, SCLERA, flat(eye_white))
    toon = _layer(toon, IRIS, flat(iris))
    toon = _layer(toon, PUPIL, flat(pupil))

    skin_noise = T.periodic_noise((HEIGHT, WIDTH), 61, 2.0, low=2, high=60)
    pores = T.periodic_noise((HEIGHT, WIDTH), 62, 0.0, low=100, high=400)
    strands = T.periodic_noise((HEIGHT, WIDTH), 63, 1.0, low=20, high=500, stretch=(1.0, 0.12))
    colour = SKIN * (1.0 + 0.04 * skin_noise + 0.015 * pores)[..., None]
    colour = _layer(colour, [0.85, 0.48, 0.42], 0.35 * np.clip(masks["cheeks"], 0, 1))
    colour = _layer(colour, LIPS, lips)
    colour = _layer(colour, LIPS * 0.55, 0.6 * masks["mouth_line"])
    colour = _layer(colour, HAIR * (1.0 + 0.25 * strands)[..., None], hair)
    colour = _layer(colour, BROWS, brows)
    colour = _layer(colour, SCLERA, eye_white)
    colour = _layer(colour, IRIS * (1.0 + 0.2 * pores)[..., None], iris)
    colour = _layer(colour, PUPIL, pupil)

    height = (0.15 * pores * (1.0 - hair)
              + 1.2 * strands * hair
              + 0.8 * brows * (1.0 + 0.5 * strands)
              - 2.5 * masks["mouth_line"]
              + 0.6 * (iris - pupil))
    normal = T.normals_from_height(height, 0.8, wrap_rows=False)
    return T.to_bytes(toon), T.to_bytes(colour), T.encode_normals(normal)
