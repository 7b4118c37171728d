"""Triangle-mesh operations for the model generator: OFF input, hole caps,
Loop subdivision, smooth normals, cylindrical texture coordinates and the
ASCII PLY output the programs' loader reads."""

import numpy as np


class Mesh:
    """Positions, triangles and the optional per-vertex streams."""

    def __init__(self, positions, triangles, normals=None, tex_coords=None):
        self.positions = np.asarray(positions, dtype=np.float64)
        self.triangles = np.asarray(triangles, dtype=np.int64)
        self.normals = normals
        self.tex_coords = tex_coords

    def transformed(self, matrix, offset=(0.0, 0.0, 0.0)):
        positions = self.positions @ np.asarray(matrix).T + np.asarray(offset)
        normals = None if self.normals is None else _normalized(self.normals @ np.asarray(matrix).T)
        return Mesh(positions, self.triangles, normals, self.tex_coords)

    def flipped(self):
        normals = None if self.normals is None else -self.normals
        return Mesh(self.positions, self.triangles[:, ::-1], normals, self.tex_coords)


def concatenate(meshes):
    positions, triangles, normals, tex_coords = [], [], [], []
    base = 0
    for mesh in meshes:
        positions.append(mesh.positions)
        triangles.append(mesh.triangles + base)
        normals.append(mesh.normals)
        tex_coords.append(mesh.tex_coords)
        base += len(mesh.positions)
    return Mesh(np.concatenate(positions), np.concatenate(triangles),
                np.concatenate(normals), np.concatenate(tex_coords))


def read_off(path):
    words = open(path).read().split()
    if words[0] != "OFF":
        raise ValueError(f"{path}: not an OFF file")
    vertex_count, face_count = int(words[1]), int(words[2])
    start = 4
    positions = np.array(words[start:start + 3 * vertex_count], dtype=np.float64).reshape(-1, 3)
    start += 3 * vertex_count
    faces = np.array(words[start:start + 4 * face_count], dtype=np.int64).reshape(-1, 4)
    if np.any(faces[:, 0] != 3):
        raise ValueError(f"{path}: only triangles are handled")
    return Mesh(positions, faces[:, 1:])


def signed_volume(mesh):
    corners = mesh.positions[mesh.triangles]
    return np.einsum("ij,ij->i", corners[:, 0], np.cross(corners[:, 1], corners[:, 2])).sum() / 6.0


def boundary_loops(mesh):
    """Each hole as the list of its vertices, following the triangles' own winding."""
    t = mesh.triangles
    half_edges = np.concatenate([t[:, [0, 1]], t[:, [1, 2]], t[:, [2, 0]]])
    present = set(map(tuple, half_edges.tolist()))
    following = {a: b for a, b in half_edges.tolist() if (b, a) not in present}
    loops, seen = [], set()
    for start in sorted(following):
        if start in seen:
            continue
        loop, vertex = [], start
        while vertex not in seen:
            seen.add(vertex)
            loop.append(vertex)
            vertex = following[vertex]
        loops.append(loop)
    return loops


def cap_holes(mesh, loops):
    """Closes each loop with a fan around its centroid, wound like the surface."""
    positions = [mesh.positions]
    triangles = [mesh.triangles]
    next_index = len(mesh.positions)
    for loop in loops:
        positions.append(mesh.positions[loop].mean(axis=0, keepdims=True))
        ring = np.array(loop)
        triangles.append(np.stack([np.roll(ring, -1), ring, np.full(len(ring), next_index)], axis=1))
        next_index += 1
    return Mesh(np.concatenate(positions), np.concatenate(triangles))


def loop_subdivide(mesh, levels):
    """Loop's scheme: each level splits every triangle in four and moves the
    old vertices towards the limit surface; holes keep their boundary curve."""
    positions, triangles = mesh.positions, mesh.triangles
    for _ in range(levels):
        positions, triangles = _loop_level(positions, triangles)
    return Mesh(positions, triangles)


def _loop_level(positions, triangles):
    vertex_count = len(positions)
    corners = [triangles[:, 0], triangles[:, 1], triangles[:, 2]]
    half_start = np.concatenate([corners[0], corners[1], corners[2]])
    half_end = np.concatenate([corners[1], corners[2], corners[0]])
    half_opposite = np.concatenate([corners[2], corners[0], corners[1]])
    keys = np.minimum(half_start, half_end) * vertex_count + np.maximum(half_start, half_end)
    edge_keys, half_edge_id = np.unique(keys, return_inverse=True)
    edge_a = edge_keys // vertex_count
    edge_b = edge_keys % vertex_count
    faces_per_edge = np.bincount(half_edge_id, minlength=len(edge_keys))
    if faces_per_edge.max() > 2:
        raise ValueError("non-manifold edge")
    boundary = faces_per_edge == 1

    opposite_sum = np.zeros((len(edge_keys), 3))
    np.add.at(opposite_sum, half_edge_id, positions[half_opposite])
    edge_points = np.where(boundary[:, None],
                           0.5 * (positions[edge_a] + positions[edge_b]),
                           0.375 * (positions[edge_a] + positions[edge_b]) + 0.125 * opposite_sum)

    neighbour_sum = np.zeros_like(positions)
    np.add.at(neighbour_sum, edge_a, positions[edge_b])
    np.add.at(neighbour_sum, edge_b, positions[edge_a])
    valence = np.bincount(np.concatenate([edge_a, edge_b]), minlength=vertex_count).astype(np.float64)
    beta = (0.625 - (0.375 + 0.25 * np.cos(2.0 * np.pi / valence)) ** 2) / valence
    moved = (1.0 - valence * beta)[:, None] * positions + beta[:, None] * neighbour_sum

    boundary_sum = np.zeros_like(positions)
    boundary_count = np.zeros(vertex_count)
    np.add.at(boundary_sum, edge_a[boundary], positions[edge_b[boundary]])
    np.add.at(boundary_sum, edge_b[boundary], positions[edge_a[boundary]])
    np.add.at(boundary_count, edge_a[boundary], 1)
    np.add.at(boundary_count, edge_b[boundary], 1)
    on_boundary = boundary_count > 0
    moved[on_boundary] = 0.75 * positions[on_boundary] + 0.125 * boundary_sum[on_boundary]

    face_count = len(triangles)
    edge_of = half_edge_id.reshape(3, face_count) + vertex_count  # edges 01, 12, 20
    e01, e12, e20 = edge_of
    a, b, c = corners
    new_triangles = np.concatenate([
        np.stack([a, e01, e20], axis=1),
        np.stack([e01, b, e12], axis=1),
        np.stack([e20, e12, c], axis=1),
        np.stack([e01, e12, e20], axis=1),
    ])
    return np.concatenate([moved, edge_points]), new_triangles


def decimate(mesh, triangle_count):
    """Garland and Heckbert's quadric edge collapse down to about `triangle_count` triangles.
    Each vertex carries the area-weighted squared distances to its faces' planes; the edge
    whose merged vertex moves least off those planes goes first. A collapse that would fold
    a face over, leave a sliver or pinch the surface is skipped. Holes keep their rims."""
    import heapq

    positions = mesh.positions.copy()
    faces = mesh.triangles.tolist()
    quadrics = _face_quadrics(positions, mesh.triangles)
    vertex_faces = [set() for _ in positions]
    for f, corners in enumerate(faces):
        for v in corners:
            vertex_faces[v].add(f)
    half_edges = {(a, b) for a, b, c in faces} | {(b, c) for a, b, c in faces} | {(c, a) for a, b, c in faces}
    locked = {v for a, b in half_edges if (b, a) not in half_edges for v in (a, b)}
    alive_faces = len(faces)
    version = [0] * len(positions)
    heap = []

    def push(u, v):
        if u in locked or v in locked:
            return
        target, cost = _collapse_target(quadrics[u] + quadrics[v], positions[u], positions[v])
        heapq.heappush(heap, (cost, u, v, version[u], version[v], target))

    for a, b in half_edges:
        if a < b:  # each inner edge once; the rim's edges are locked
            push(a, b)

    while alive_faces > triangle_count and heap:
        cost, u, v, version_u, version_v, target = heapq.heappop(heap)
        if version[u] != version_u or version[v] != version_v:
            continue
        shared = vertex_faces[u] & vertex_faces[v]
        if not _collapse_keeps_surface(faces, positions, vertex_faces, u, v, shared, target):
            continue
        for f in shared:
            for w in faces[f]:
                if w != u and w != v:
                    vertex_faces[w].discard(f)
            faces[f] = None
        alive_faces -= len(shared)
        for f in vertex_faces[v] - shared:
            faces[f] = [u if w == v else w for w in faces[f]]
        vertex_faces[u] = (vertex_faces[u] | vertex_faces[v]) - shared
        vertex_faces[v] = set()
        positions[u] = target
        quadrics[u] = quadrics[u] + quadrics[v]
        version[u] += 1
        version[v] += 1
        for w in {w for f in vertex_faces[u] for w in faces[f]} - {u}:
            push(min(u, w), max(u, w))

    kept = np.array([f for f in faces if f is not None], dtype=np.int64)
    used = np.unique(kept)
    renumber = np.full(len(positions), -1, dtype=np.int64)
    renumber[used] = np.arange(len(used))
    return Mesh(positions[used], renumber[kept])


def _face_quadrics(positions, triangles):
    corners = positions[triangles]
    normals = np.cross(corners[:, 1] - corners[:, 0], corners[:, 2] - corners[:, 0])
    area = np.linalg.norm(normals, axis=1)
    normals = normals / np.where(area > 0, area, 1.0)[:, None]
    planes = np.concatenate([normals, -np.einsum("ij,ij->i", normals, corners[:, 0])[:, None]], axis=1)
    per_face = 0.5 * area[:, None, None] * planes[:, :, None] * planes[:, None, :]
    quadrics = np.zeros((len(positions), 4, 4))
    for k in range(3):
        np.add.at(quadrics, triangles[:, k], per_face)
    return quadrics


def _collapse_target(quadric, a, b):
    """The point with the least error under `quadric`, or the best of the edge's ends and
    middle where that point is not well defined (flat or straight neighbourhoods)."""
    candidates = [a, b, 0.5 * (a + b)]
    system = quadric[:3, :3]
    if abs(np.linalg.det(system)) > 1e-12 * max(1.0, np.abs(system).max()) ** 3:
        optimum = np.linalg.solve(system, -quadric[:3, 3])
        # far from the edge it is an artefact of an almost singular system
        if np.linalg.norm(optimum - candidates[2]) < np.linalg.norm(b - a):
            candidates.append(optimum)
    best, best_cost = None, np.inf
    for point in candidates:
        homogeneous = np.append(point, 1.0)
        cost = float(homogeneous @ quadric @ homogeneous)
        if cost < best_cost:
            best, best_cost = point, cost
    return best, max(best_cost, 0.0)


def _collapse_keeps_surface(faces, positions, vertex_faces, u, v, shared, target):
    if len(shared) != 2:
        return False
    ring_u = {w for f in vertex_faces[u] for w in faces[f]}
    ring_v = {w for f in vertex_faces[v] for w in faces[f]}
    opposite = {w for f in shared for w in faces[f]} - {u, v}
    if (ring_u & ring_v) - {u, v} != opposite:
        return False
    for moved in (u, v):
        for f in vertex_faces[moved] - shared:
            corners = [positions[w] for w in faces[f]]
            before = np.cross(corners[1] - corners[0], corners[2] - corners[0])
            corners = [target if w in (u, v) else positions[w] for w in faces[f]]
            after = np.cross(corners[1] - corners[0], corners[2] - corners[0])
            area = np.linalg.norm(after)
            if np.dot(before, after) < 0.5 * np.linalg.norm(before) * area:
                return False
            longest = max(np.dot(e, e) for e in (corners[1] - corners[0], corners[2] - corners[1],
                                                 corners[0] - corners[2]))
            if area < 0.1 * longest:  # a sliver: its height under a twentieth of its length
                return False
    return True


def smooth_normals(mesh):
    """Area-weighted average of the face normals around each vertex."""
    corners = mesh.positions[mesh.triangles]
    face_normals = np.cross(corners[:, 1] - corners[:, 0], corners[:, 2] - corners[:, 0])
    normals = np.zeros_like(mesh.positions)
    for k in range(3):
        np.add.at(normals, mesh.triangles[:, k], face_normals)
    return _normalized(normals)


def cylindrical_tex_coords(mesh, top, bottom):
    """s runs once around the y axis with the seam at the back (-z), the front
    (+z) at the middle of the image and +x to its right; t runs down from
    `top` (t = 0, the image's first row) to `bottom` (t = 1)."""
    x, y, z = mesh.positions.T
    return _wrapped(mesh, 0.5 + np.arctan2(x, z) / (2.0 * np.pi), (top - y) / (top - bottom), 1.0)


def spherical_tex_coords(mesh, centre, per_unit):
    """s around the vertical axis through `centre` (seam at the back, as
    above), t down along the meridians, both at about `per_unit` tiles per
    unit of length on a sphere as big as the mesh."""
    x, y, z = (mesh.positions - centre).T
    radius = np.sqrt(x * x + y * y + z * z).mean()
    turns = max(1, round(2.0 * np.pi * radius * per_unit))
    polar = np.arctan2(np.hypot(x, z), y)  # 0 straight up
    return _wrapped(mesh, 0.5 + np.arctan2(x, z) / (2.0 * np.pi), polar * radius * per_unit, turns)


def _wrapped(mesh, s, t, turns):
    """Vertices of triangles that straddle the seam of s (0 and 1 meeting)
    are duplicated with s + 1, so no triangle spans the whole image; s is
    then repeated `turns` times around."""
    s_of_corner = s[mesh.triangles]
    straddles = (s_of_corner.max(axis=1) - s_of_corner.min(axis=1)) > 0.5
    low_corner = straddles[:, None] & (s_of_corner < 0.5)
    duplicated = np.unique(mesh.triangles[low_corner])
    remap = np.arange(len(mesh.positions))
    remap[duplicated] = np.arange(len(duplicated)) + len(mesh.positions)
    triangles = np.where(low_corner, remap[mesh.triangles], mesh.triangles)
    positions = np.concatenate([mesh.positions, mesh.positions[duplicated]])
    normals = None if mesh.normals is None else np.concatenate([mesh.normals, mesh.normals[duplicated]])
    s = np.concatenate([s, s[duplicated] + 1.0]) * turns
    t = np.concatenate([t, t[duplicated]])
    return Mesh(positions, triangles, normals, np.stack([s, t], axis=1))


def grid_quad(origin, s_axis, t_axis, normal, cells, tex_scale):
    """A flat rectangle origin + u*s_axis + v*t_axis (u, v in [0, 1]) as
    cells x cells quads, wound counter-clockwise seen from `normal`."""
    u, v = np.meshgrid(np.linspace(0.0, 1.0, cells + 1), np.linspace(0.0, 1.0, cells + 1))
    u, v = u.ravel(), v.ravel()
    positions = np.asarray(origin) + u[:, None] * np.asarray(s_axis) + v[:, None] * np.asarray(t_axis)
    row = cells + 1
    i, j = np.meshgrid(np.arange(cells), np.arange(cells))
    corner = (j * row + i).ravel()
    quads = np.stack([corner, corner + 1, corner + row + 1, corner + row], axis=1)
    triangles = np.concatenate([quads[:, [0, 1, 2]], quads[:, [0, 2, 3]]])
    winding = np.cross(np.asarray(s_axis), np.asarray(t_axis))
    if np.dot(winding, normal) < 0:
        triangles = triangles[:, ::-1]
    normals = np.tile(np.asarray(normal, dtype=np.float64), (len(positions), 1))
    tex_coords = np.stack([u * tex_scale[0], v * tex_scale[1]], axis=1)
    return Mesh(positions, triangles, normals, tex_coords)


def box(low, high, tex_per_unit, cells=1):
    """A closed axis-aligned box seen from outside: six faces with their own
    vertices (sharp edges); on each side s runs to the viewer's right and t
    down, on the top s along +x and t along +z."""
    (lx, ly, lz), (hx, hy, hz) = low, high
    sx, sy, sz = hx - lx, hy - ly, hz - lz
    faces = [  # origin, s axis, t axis, normal
        ((lx, hy, hz), (sx, 0, 0), (0, -sy, 0), (0, 0, 1)),
        ((hx, hy, lz), (-sx, 0, 0), (0, -sy, 0), (0, 0, -1)),
        ((hx, hy, hz), (0, 0, -sz), (0, -sy, 0), (1, 0, 0)),
        ((lx, hy, lz), (0, 0, sz), (0, -sy, 0), (-1, 0, 0)),
        ((lx, hy, lz), (sx, 0, 0), (0, 0, sz), (0, 1, 0)),
        ((lx, ly, hz), (sx, 0, 0), (0, 0, -sz), (0, -1, 0)),
    ]
    return concatenate([
        grid_quad(origin, s_axis, t_axis, normal, cells,
                  (np.linalg.norm(s_axis) * tex_per_unit, np.linalg.norm(t_axis) * tex_per_unit))
        for origin, s_axis, t_axis, normal in faces])


def _normalized(vectors):
    length = np.linalg.norm(vectors, axis=1, keepdims=True)
    return vectors / np.where(length > 0, length, 1.0)


def rotation(axis, degrees):
    c, s = np.cos(np.radians(degrees)), np.sin(np.radians(degrees))
    return {
        "x": np.array([[1, 0, 0], [0, c, -s], [0, s, c]]),
        "y": np.array([[c, 0, s], [0, 1, 0], [-s, 0, c]]),
        "z": np.array([[c, -s, 0], [s, c, 0], [0, 0, 1]]),
    }[axis]


def cache_friendly(mesh, cache_size=16):
    """The same mesh with its triangles in an order that reuses recently shaded vertices
    (Sander, Nehab and Barczak's "Tipsify" ordering), and its vertices renumbered in order of
    first use. Subdivision leaves the triangles in an order that shades each vertex several
    times over; this brings it down to well under one vertex per triangle."""
    triangles = mesh.triangles.tolist()
    vertex_count = len(mesh.positions)
    adjacent = [[] for _ in range(vertex_count)]
    for t, corners in enumerate(triangles):
        for v in corners:
            adjacent[v].append(t)
    live = [len(a) for a in adjacent]
    cache_time = [0] * vertex_count
    emitted = [False] * len(triangles)
    dead_ends = []
    order = []
    time = cache_size + 1
    cursor = 0
    fan = 0
    while fan >= 0:
        candidates = []
        for t in adjacent[fan]:
            if emitted[t]:
                continue
            emitted[t] = True
            order.append(t)
            for v in triangles[t]:
                dead_ends.append(v)
                candidates.append(v)
                live[v] -= 1
                if time - cache_time[v] > cache_size:
                    cache_time[v] = time
                    time += 1
        # The next fan: the candidate that stays in the cache longest while it still has
        # triangles to give, else the newest dead end, else the next vertex in input order.
        fan, best = -1, -1
        for v in candidates:
            if live[v] > 0:
                priority = 0
                if time - cache_time[v] + 2 * live[v] <= cache_size:
                    priority = time - cache_time[v]
                if priority > best:
                    fan, best = v, priority
        while fan < 0 and dead_ends:
            v = dead_ends.pop()
            if live[v] > 0:
                fan = v
        while fan < 0 and cursor < vertex_count:
            if live[cursor] > 0:
                fan = cursor
            cursor += 1
    reordered = mesh.triangles[np.array(order, dtype=np.int64)]
    first_use = np.full(vertex_count, -1, dtype=np.int64)
    next_number = 0
    for v in reordered.reshape(-1).tolist():
        if first_use[v] < 0:
            first_use[v] = next_number
            next_number += 1
    unused = np.nonzero(first_use < 0)[0]
    first_use[unused] = np.arange(next_number, next_number + len(unused))
    by_number = np.argsort(first_use)
    return Mesh(mesh.positions[by_number], first_use[reordered], mesh.normals[by_number],
                mesh.tex_coords[by_number])


def write_ply(path, mesh):
    """ASCII PLY with x y z nx ny nz s t per vertex and triangles only, in a vertex-cache
    friendly order."""
    mesh = cache_friendly(mesh)
    lines = ["ply", "format ascii 1.0",
             f"element vertex {len(mesh.positions)}",
             "property float x", "property float y", "property float z",
             "property float nx", "property float ny", "property float nz",
             "property float s", "property float t",
             f"element face {len(mesh.triangles)}",
             "property list uchar int vertex_indices",
             "end_header"]
    columns = np.concatenate([mesh.positions, mesh.normals, mesh.tex_coords], axis=1)
    formats = ["%.6g"] * 3 + ["%.5g"] * 3 + ["%.6g"] * 2
    vertex_lines = _format_rows(columns, formats)
    face_lines = ["3 %d %d %d" % tuple(t) for t in mesh.triangles.tolist()]
    with open(path, "w", newline="\n") as out:
        out.write("\n".join(lines + vertex_lines + face_lines))
        out.write("\n")


def _format_rows(columns, formats):
    pattern = " ".join(formats)
    # adding 0 turns the -0 of tiny negatives into 0: shorter and steadier diffs
    return [pattern % tuple(row) for row in (np.round(columns, 6) + 0.0).tolist()]
