"""Procedural textures.  Every pattern is built from periodic pieces (noise
made in the frequency domain, integer frequencies, per-tile random tables),
so each image tiles without a seam.

Conventions shared with the shaders:
- the first image row is t = 0 (the loader does not flip images);
- a normal map holds the tangent-space normal n as RGB = n * 0.5 + 0.5, with
  x along increasing s (right in the image), y along increasing t (down in
  the image) and z out of the surface;
- a relief map is such a normal map with the height in alpha, 1 the top of
  the surface (the brick faces) and 0 its deepest point (the mortar)."""

import numpy as np
from PIL import Image


def periodic_noise(shape, seed, slope, low=1.0, high=None, stretch=(1.0, 1.0)):
    """Gaussian noise with power falling as 1/f^slope between the frequencies
    `low` and `high` (cycles per image), scaled to zero mean and unit spread.
    `stretch` (along x, along y) > 1 shortens the features along that axis."""
    rows, columns = shape
    white = np.random.default_rng(seed).standard_normal(shape)
    fy = np.fft.fftfreq(rows) * rows * stretch[1]
    fx = np.fft.fftfreq(columns) * columns * stretch[0]
    frequency = np.hypot(fy[:, None], fx[None, :])
    gain = np.where(frequency >= low, np.maximum(frequency, 1e-9) ** (-slope / 2.0), 0.0)
    if high is not None:
        gain *= np.exp(-(frequency / high) ** 2)
    noise = np.real(np.fft.ifft2(np.fft.fft2(white) * gain))
    return (noise - noise.mean()) / noise.std()


def smoothstep(edge0, edge1, x):
    u = np.clip((x - edge0) / (edge1 - edge0), 0.0, 1.0)
    return u * u * (3.0 - 2.0 * u)


def normals_from_height(height, relief_texels, wrap_rows=True):
    """Tangent-space normals of the surface z = height * relief_texels, all
    in texels; periodic differences keep a tiling map seamless."""
    if wrap_rows:
        d_rows = (np.roll(height, -1, axis=0) - np.roll(height, 1, axis=0)) * 0.5
    else:
        d_rows = np.gradient(height, axis=0)
    d_columns = (np.roll(height, -1, axis=1) - np.roll(height, 1, axis=1)) * 0.5
    normal = np.stack([-d_columns * relief_texels, -d_rows * relief_texels, np.ones_like(height)], axis=-1)
    return normal / np.linalg.norm(normal, axis=-1, keepdims=True)


def encode_normals(normal):
    return to_bytes(normal * 0.5 + 0.5)


def to_bytes(values):
    return (np.clip(values, 0.0, 1.0) * 255.0 + 0.5).astype(np.uint8)


def save(path, pixels, quality=None):
    """RGB or RGBA bytes; never grey or paletted, which the loader refuses."""
    image = Image.fromarray(pixels, "RGBA" if pixels.shape[-1] == 4 else "RGB")
    if path.endswith(".jpg"):
        image.save(path, quality=quality or 92, subsampling=0, optimize=True)
    else:
        image.save(path, optimize=True)


# --- bricks ---------------------------------------------------------------

BRICK_SIZE = 512
COURSES = 8            # rows of bricks per tile
BRICKS_PER_COURSE = 4
MORTAR_TEXELS = 4.5    # half the joint width
BRICK_RELIEF_TEXELS = 6.0


def bricks(seed=11):
    """The colour image and the relief map (normals and height) of one tile
    of running-bond brickwork; the two line up texel for texel."""
    size = BRICK_SIZE
    course_height = size // COURSES
    brick_length = size // BRICKS_PER_COURSE
    y, x = np.mgrid[0:size, 0:size].astype(np.float64) + 0.5
    course = (y // course_height).astype(int)
    shifted = x + (course % 2) * brick_length / 2
    column = (shifted // brick_length).astype(int) % BRICKS_PER_COURSE
    u = shifted % brick_length
    v = y % course_height
    edge = np.minimum(np.minimum(u, brick_length - u), np.minimum(v, course_height - v))

    ragged = periodic_noise((size, size), seed, 1.0, low=8, high=90)
    inside = edge - MORTAR_TEXELS + 1.2 * ragged
    brick_id = course * BRICKS_PER_COURSE + column
    rng = np.random.default_rng(seed + 1)
    per_brick = rng.random((COURSES * BRICKS_PER_COURSE, 4))

    surface = periodic_noise((size, size), seed + 2, 2.2, low=2, high=120)
    grain = periodic_noise((size, size), seed + 3, 0.6, low=30)
    pits = np.clip(periodic_noise((size, size), seed + 4, 1.2, low=16, high=160) - 1.6, 0, None)
    tilt = (per_brick[brick_id, 3] - 0.5) * 0.08 * (u / brick_length - 0.5)
    brick_top = 0.92 + 0.03 * surface + 0.01 * grain - 0.12 * pits + tilt
    mortar = 0.18 + 0.04 * periodic_noise((size, size), seed + 5, 1.0, low=20)
    bevel = smoothstep(-0.5, 5.0, inside)
    height = mortar + (brick_top - mortar) * bevel

    base = np.array([0.55, 0.24, 0.16])
    variation = np.stack([0.75 + 0.45 * per_brick[brick_id, 0],
                          0.75 + 0.40 * per_brick[brick_id, 0] * (0.6 + 0.8 * per_brick[brick_id, 1]),
                          0.75 + 0.45 * per_brick[brick_id, 2]], axis=-1)
    brick_colour = base * variation
    brick_colour *= (1.0 + 0.10 * surface + 0.06 * grain)[..., None]
    brick_colour *= (1.0 - 0.35 * np.clip(pits * 2, 0, 1))[..., None]
    brick_colour *= (0.80 + 0.20 * smoothstep(0.0, 8.0, inside))[..., None]  # worn, darker edges
    mortar_colour = np.array([0.62, 0.60, 0.55]) * (1.0 + 0.12 * periodic_noise((size, size), seed + 6, 0.8, low=16))[..., None]
    colour = mortar_colour + (brick_colour - mortar_colour) * smoothstep(-0.5, 1.5, inside)[..., None]

    normal = normals_from_height(height, BRICK_RELIEF_TEXELS)
    relief = np.concatenate([encode_normals(normal), to_bytes(height)[..., None]], axis=-1)
    return to_bytes(colour), relief


# --- marble ---------------------------------------------------------------

def marble(size=512, seed=21):
    """White marble with grey veins; the veins follow integer frequencies so
    the tile repeats."""
    y, x = np.mgrid[0:size, 0:size].astype(np.float64) / size
    turbulence = periodic_noise((size, size), seed, 3.0, low=1, high=40)
    wobble = periodic_noise((size, size), seed + 1, 2.0, low=4, high=120)
    phase = 2.0 * np.pi * (2 * x + y) + 0.9 * turbulence + 0.12 * wobble
    main_veins = (1.0 - np.abs(np.sin(phase))) ** 8 + 0.25 * (1.0 - np.abs(np.sin(phase))) ** 2
    side_phase = 2.0 * np.pi * (x - 3 * y) + 1.2 * periodic_noise((size, size), seed + 2, 3.0, low=1, high=50)
    side_veins = (1.0 - np.abs(np.sin(side_phase))) ** 16
    veins = np.clip(0.75 * main_veins + 0.4 * side_veins, 0.0, 1.0)
    cloud = periodic_noise((size, size), seed + 3, 2.5, low=1, high=60)
    white = np.array([0.93, 0.92, 0.89]) * (1.0 + 0.035 * cloud)[..., None]
    grey = np.array([0.40, 0.41, 0.45])
    colour = white + (grey - white) * veins[..., None]
    return to_bytes(colour)


# --- water ----------------------------------------------------------------

def water_bump(size=512, seed=31):
    """Normal map of small rolling waves."""
    waves = (periodic_noise((size, size), seed, 4.0, low=2, high=24)
             + 0.12 * periodic_noise((size, size), seed + 1, 3.0, low=8, high=60, stretch=(1.0, 1.6)))
    normal = normals_from_height(waves, 8.0)
    return encode_normals(normal)


# --- random directions for ambient occlusion --------------------------------

RANDOM_NORMALS_SIZE = 64


def random_normals(seed=41):
    """Unit vectors spread evenly over the sphere, one per texel."""
    rng = np.random.default_rng(seed)
    vectors = rng.standard_normal((RANDOM_NORMALS_SIZE, RANDOM_NORMALS_SIZE, 3))
    vectors /= np.linalg.norm(vectors, axis=-1, keepdims=True)
    return encode_normals(vectors)
