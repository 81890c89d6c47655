"""Where a scene camera may not be: inside a solid collider or inside the box of a visible
mesh. Boxes are oriented as the loader places them (Euler angles applied Z, X, Y) and grown by
a margin, so that a camera resting on a wall's face still counts as inside it."""

import math

MARGIN = 0.3          # metres of air a camera keeps from any surface it could see through
SWEEP_STEP = 1.0      # metres between the points checked along a camera's move
SOLID_SHAPES = ("box", "sphere", "cylinder", "cone")


def _axis(deg, axis):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    if axis == "x":
        return ((1, 0, 0), (0, c, -s), (0, s, c))
    if axis == "y":
        return ((c, 0, s), (0, 1, 0), (-s, 0, c))
    return ((c, -s, 0), (s, c, 0), (0, 0, 1))


def mat(a, b):
    return tuple(tuple(sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3))
                 for i in range(3))


def apply(m, p):
    return tuple(m[i][0] * p[0] + m[i][1] * p[1] + m[i][2] * p[2] for i in range(3))


def transpose(m):
    return tuple(tuple(m[j][i] for j in range(3)) for i in range(3))


IDENTITY = ((1, 0, 0), (0, 1, 0), (0, 0, 1))


_EULER = {}


def euler(angles):
    key = tuple((list(angles) + [0, 0, 0])[:3])
    if key not in _EULER:
        x, y, z = key
        _EULER[key] = mat(_axis(y, "y"), mat(_axis(x, "x"), _axis(z, "z")))
    return _EULER[key]


def angles(m):
    """Euler angles (x, y, z) in degrees of a rotation matrix, in the loader's Z, X, Y order."""
    x = math.degrees(math.asin(max(-1.0, min(1.0, -m[1][2]))))
    y = math.degrees(math.atan2(m[0][2], m[2][2]))
    z = math.degrees(math.atan2(m[1][0], m[1][1]))
    return (x, y, z)


class Box:
    """An oriented box: centre, rotation and half extents, with the path it came from."""

    def __init__(self, path, centre, rotation, half):
        self.path = path
        self.centre = centre
        self.inverse = transpose(rotation)
        self.half = half
        self.reach = math.sqrt(sum(h * h for h in half))

    def contains(self, p, margin=MARGIN):
        d = [p[i] - self.centre[i] for i in range(3)]
        if d[0] * d[0] + d[1] * d[1] + d[2] * d[2] > (self.reach + margin) ** 2:
            return False
        local = apply(self.inverse, d)
        return all(abs(local[i]) < self.half[i] + margin for i in range(3))


def boxes(objects, origin=(0.0, 0.0, 0.0), rotation=IDENTITY, prefix=""):
    """The boxes of solid colliders and visible meshes under `objects` (expanded, as the
    loader builds them), placed under a parent pose."""
    out = []
    for obj in objects:
        path = f"{prefix}/{obj['name']}" if prefix else obj["name"]
        local = obj.get("position", [0, 0, 0])
        pos = tuple(origin[i] + apply(rotation, local)[i] for i in range(3))
        rot = mat(rotation, euler(obj.get("rotation", [0, 0, 0])))
        scale = obj.get("scale", 1)
        scale = [scale] * 3 if isinstance(scale, (int, float)) else scale
        for part in obj.get("parts", []):
            if part["kind"] == "BoxCollider" and not part.get("isTrigger"):
                centre = tuple(pos[i] + apply(rot, part.get("center", [0, 0, 0]))[i]
                               for i in range(3))
                out.append(Box(path, centre, rot, [s / 2 for s in part["size"]]))
            elif part["kind"] == "MeshRenderer" and part.get("shape") in SOLID_SHAPES:
                out.append(Box(path, pos, rot, [abs(s) / 2 for s in scale]))
        out += boxes(obj.get("children", []), pos, rot, path)
    return out


def sweep(keys, cut=0.1):
    """(t, point) along a camera's keys: each key, and points a metre apart along each move
    between keys (a cut, two keys closer than `cut` seconds, has no move)."""
    points = []
    for i, key in enumerate(keys):
        points.append((key["t"], tuple(key["position"])))
        if i + 1 == len(keys):
            break
        nxt = keys[i + 1]
        if nxt["t"] - key["t"] < cut:
            continue
        a, b = key["position"], nxt["position"]
        steps = int(math.dist(a, b) / SWEEP_STEP)
        for k in range(1, steps):
            f = k / steps
            points.append((key["t"] + (nxt["t"] - key["t"]) * f,
                           tuple(a[j] + (b[j] - a[j]) * f for j in range(3))))
    return points


CELL = 16.0


class Grid:
    """Boxes bucketed by the ground cells (CELL metres) that their reach covers, so that a
    point is tried only against the boxes near it."""

    def __init__(self, solids, margin=MARGIN):
        self.cells = {}
        self.huge = []
        for box in solids:
            r = box.reach + margin
            if r > 4 * CELL:
                self.huge.append(box)
                continue
            for i in range(int((box.centre[0] - r) // CELL), int((box.centre[0] + r) // CELL) + 1):
                for k in range(int((box.centre[2] - r) // CELL),
                               int((box.centre[2] + r) // CELL) + 1):
                    self.cells.setdefault((i, k), []).append(box)

    def near(self, p):
        return self.cells.get((int(p[0] // CELL), int(p[2] // CELL)), []) + self.huge


def blocked(points, solids):
    """The first (t, point, box) where a camera point lies inside a box, or None. `solids`
    is a list of boxes or a Grid of them."""
    grid = solids if isinstance(solids, Grid) else Grid(solids)
    for t, p in points:
        for box in grid.near(p):
            if box.contains(p):
                return t, p, box
    return None
