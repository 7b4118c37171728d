"""The three models, each placed for the programs that draw it."""

import numpy as np

import mesh as M

# The heads are drawn 3 units before a 45-degree camera and 2 units apart.
HEAD_HEIGHT = 1.8
HEAD_SUBDIVISIONS = 2
# Drawn on the CPU renderer five at a time: half of the subdivided head's triangles is as
# smooth at the programs' sizes and halves the time spent transforming them.
HEAD_TRIANGLES = 24000

# The statue is drawn scaled by 3 at a height of 0.6 in a room whose floor lies
# at -4, so its base stands at (-4 - 0.6) / 3 in its own units.
STATUE_FLOOR = (-4.0 - 0.6) / 3.0
STATUE_SUBDIVISIONS = 2
# The lion's triangles after subdivision are thinned to this many, in its smoothest parts.
LION_TRIANGLES = 200000
# Sized for mirrabel's lights: the point light (world y 0) lies just below the chin, and the
# crown rises to within 2 units of the spot light above it (world y 5).
LION_SCALE = 1.0          # of the source's units: about 0.85 tall
LION_CENTRE_HEIGHT = 0.40
PILLAR_FRONT = -0.08      # the lion's cut-off back rests on this face
MARBLE_PER_UNIT = 1.25    # marble tiles per model unit

# The room is the box [-1, 1]^3 drawn scaled by 10; four brick tiles span a face.
BRICK_TILES_PER_FACE = 4
ROOM_CELLS = 16


def human_head(off_path):
    """The head faces +z with y up, centred on the origin, HEAD_HEIGHT tall,
    neck included; eye holes and neck are capped so no inside shows.
    Returns the head the programs draw (HEAD_TRIANGLES triangles), the full
    subdivided head that the textures are painted on, and the centres of the
    two eyes (the eye holes' caps)."""
    head = M.read_off(off_path)
    if M.signed_volume(head) < 0:  # the source is wound inside out
        head = head.flipped()
    loops = M.boundary_loops(head)
    eye_caps = len(head.positions) + np.array(
        [k for k, loop in enumerate(loops) if loop is not max(loops, key=len)])
    head = M.cap_holes(head, loops)
    head = head.transformed(M.rotation("y", 90))  # the source faces -x
    head = M.loop_subdivide(head, HEAD_SUBDIVISIONS)
    low, high = head.positions.min(axis=0), head.positions.max(axis=0)
    centre = (low + high) / 2
    head = head.transformed(np.eye(3) * (HEAD_HEIGHT / (high[1] - low[1])),
                            -centre * (HEAD_HEIGHT / (high[1] - low[1])))
    eyes = head.positions[eye_caps]  # subdivision keeps the old vertices' indices
    eyes = eyes[np.argsort(eyes[:, 0])]

    def finished(mesh):
        mesh.normals = M.smooth_normals(mesh)
        return M.cylindrical_tex_coords(mesh, top=HEAD_HEIGHT / 2, bottom=-HEAD_HEIGHT / 2)

    return finished(M.decimate(head, HEAD_TRIANGLES)), finished(head), eyes


def statue(off_path):
    """A lion's head mounted on a square marble pillar standing on the floor,
    the lion facing +z; marble texture coordinates at MARBLE_PER_UNIT."""
    lion = M.read_off(off_path)
    if M.signed_volume(lion) < 0:
        lion = lion.flipped()
    loops = M.boundary_loops(lion)
    cut = max(loops, key=len)  # the flat back, where the head was cut off
    if len(loops) > 1:
        lion = M.cap_holes(lion, [loop for loop in loops if loop is not cut])
    cut_points = lion.positions[cut]
    cut_centre = cut_points.mean(axis=0)
    back = np.linalg.svd(cut_points - cut_centre)[2][2]
    if np.dot(lion.positions.mean(axis=0) - cut_centre, back) > 0:
        back = -back
    turn = _rotation_between(back, np.array([0.0, 0.0, -1.0]))
    lion = lion.transformed(turn * LION_SCALE, -(turn @ cut_centre) * LION_SCALE)
    lion = M.decimate(M.loop_subdivide(lion, STATUE_SUBDIVISIONS), LION_TRIANGLES)
    # sink the rim a little into the pillar so no gap shows along it
    lion = M.Mesh(lion.positions + [0.0, LION_CENTRE_HEIGHT, PILLAR_FRONT - 0.02], lion.triangles)
    lion.normals = M.smooth_normals(lion)
    # centred on the cut, the mapping's poles lie on the rim, against the pillar
    lion = M.spherical_tex_coords(lion, (0.0, LION_CENTRE_HEIGHT, PILLAR_FRONT - 0.02), MARBLE_PER_UNIT)

    depth_back = PILLAR_FRONT - 0.44
    plinth_top = STATUE_FLOOR + 0.12
    shaft_top = 0.86
    parts = [
        M.box((-0.36, STATUE_FLOOR, depth_back - 0.09), (0.36, plinth_top, PILLAR_FRONT + 0.09), MARBLE_PER_UNIT),
        M.box((-0.27, plinth_top, depth_back), (0.27, shaft_top, PILLAR_FRONT), MARBLE_PER_UNIT, cells=4),
        M.box((-0.33, shaft_top, depth_back - 0.06), (0.33, shaft_top + 0.08, PILLAR_FRONT + 0.06), MARBLE_PER_UNIT),
    ]
    return M.concatenate([lion] + parts)


def room():
    """The box [-1, 1]^3 seen from inside: floor and three walls, normals
    inward, each triangle counter-clockwise seen from inside.  It is open at
    the top (+y) and the front (+z): two programs look into it from outside
    through those sides, and none of them culls faces."""
    n = BRICK_TILES_PER_FACE
    faces = [  # origin, s axis (viewer's right), t axis (down the wall), inward normal
        ((-1, -1, -1), (2, 0, 0), (0, 0, 2), (0, 1, 0)),    # floor, t towards the open front
        ((-1, 1, -1), (2, 0, 0), (0, -2, 0), (0, 0, 1)),    # back wall
        ((-1, 1, 1), (0, 0, -2), (0, -2, 0), (1, 0, 0)),    # left wall
        ((1, 1, -1), (0, 0, 2), (0, -2, 0), (-1, 0, 0)),    # right wall
    ]
    return M.concatenate([M.grid_quad(np.array(o, float), np.array(s, float), np.array(t, float),
                                      np.array(normal, float), ROOM_CELLS, (n, n))
                          for o, s, t, normal in faces])


def _rotation_between(a, b):
    """The smallest rotation taking unit vector a onto unit vector b."""
    a, b = a / np.linalg.norm(a), b / np.linalg.norm(b)
    axis = np.cross(a, b)
    sine, cosine = np.linalg.norm(axis), np.dot(a, b)
    if sine < 1e-12:
        return np.eye(3)
    k = axis / sine
    cross_matrix = np.array([[0, -k[2], k[1]], [k[2], 0, -k[0]], [-k[1], k[0], 0]])
    return np.eye(3) + sine * cross_matrix + (1 - cosine) * cross_matrix @ cross_matrix
