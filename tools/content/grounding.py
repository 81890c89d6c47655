"""Whether the world stands on the ground: every visible solid mesh rests on the ground or on
another solid mesh or collider that does, within a few centimetres, and every end of a road
meets another road, a yard or a drop zone. Both run on the scene as the loader builds it, over
active and inactive objects alike (an intro shows what starts hidden)."""

import math

import clearance

TOUCH = 0.05          # metres: how far apart two things may be and still touch
GROUND_TOP = 0.0      # the road's top; the ground, verges and yards lie a few cm below it
ROAD_END_REACH = 2.0  # how far past a road's end the next surface may begin
# Objects that are meant to hang in the air: the glowing drop markers.
FLOATING_MATERIALS = {"marker_drop", "marker_arrow"}
# Flat ground a road may end on: a site's or a farm's yard, an apron, a plaza.
YARD_NAMES = ("Yard", "Apron", "Plaza")
CELL = 8.0


class Extent:
    """The axis-aligned bounds of an oriented box, with the path it came from."""

    def __init__(self, box):
        self.path = box.path
        rot = clearance.transpose(box.inverse)
        reach = [sum(abs(rot[i][j]) * box.half[j] for j in range(3)) for i in range(3)]
        self.lo = [box.centre[i] - reach[i] for i in range(3)]
        self.hi = [box.centre[i] + reach[i] for i in range(3)]

    def touches(self, other, gap=TOUCH):
        return all(self.lo[i] <= other.hi[i] + gap and other.lo[i] <= self.hi[i] + gap
                   for i in range(3))


def _placed(objects, origin=(0.0, 0.0, 0.0), rotation=clearance.IDENTITY, prefix=""):
    """(object, path, world position, world rotation, scale as three numbers) of every object
    under `objects`, active or not, parents before their children."""
    for obj in objects:
        path = f"{prefix}/{obj['name']}" if prefix else obj["name"]
        local = obj.get("position", [0, 0, 0])
        pos = tuple(origin[i] + clearance.apply(rotation, local)[i] for i in range(3))
        rot = clearance.mat(rotation, clearance.euler(obj.get("rotation", [0, 0, 0])))
        scale = obj.get("scale", 1)
        scale = [scale] * 3 if isinstance(scale, (int, float)) else scale
        yield obj, path, pos, rot, scale
        yield from _placed(obj.get("children", []), pos, rot, path)


def _collider_box(path, pos, rot, part):
    centre = tuple(pos[i] + clearance.apply(rot, part.get("center", [0, 0, 0]))[i]
                   for i in range(3))
    return clearance.Box(path, centre, rot, [s / 2 for s in part["size"]])


def _solids(roots):
    """Every mesh and solid collider under `roots`, placed, active or not; meshes that are
    meant to float are left out."""
    for obj, path, pos, rot, scale in _placed(roots):
        for part in obj.get("parts", []):
            if part["kind"] == "BoxCollider" and not part.get("isTrigger"):
                yield Extent(_collider_box(path, pos, rot, part))
            elif (part["kind"] == "MeshRenderer" and part.get("shape") in clearance.SOLID_SHAPES
                  and not FLOATING_MATERIALS & set(part.get("materials", []))):
                yield Extent(clearance.Box(path, pos, rot, [abs(s) / 2 for s in scale]))


def solids(roots):
    return list(_solids(roots))


def _cells(e):
    for i in range(int(e.lo[0] // CELL), int(e.hi[0] // CELL) + 1):
        for k in range(int(e.lo[2] // CELL), int(e.hi[2] // CELL) + 1):
            yield i, k


def floating(extents):
    """The paths of the extents that touch nothing reaching down to the ground: each a prop's
    part that hangs in the air, with everything resting on it."""
    grid = {}
    huge = []
    for n, e in enumerate(extents):
        if (e.hi[0] - e.lo[0]) * (e.hi[2] - e.lo[2]) > 64 * CELL * CELL:
            huge.append(n)
            continue
        for cell in _cells(e):
            grid.setdefault(cell, []).append(n)
    grounded = [e.lo[1] <= GROUND_TOP + TOUCH for e in extents]
    todo = [n for n, down in enumerate(grounded) if down]
    while todo:
        e = extents[todo.pop()]
        near = set(huge)
        for cell in _cells(e):
            near.update(grid.get(cell, ()))
        for m in near:
            if not grounded[m] and e.touches(extents[m]):
                grounded[m] = True
                todo.append(m)
    return sorted({extents[n].path for n, down in enumerate(grounded) if not down})


def props_grounded(roots):
    """Raises when a mesh of `roots` hangs in the air, naming it."""
    hanging = floating(solids(roots))
    if hanging:
        shown = ", ".join(hanging[:12]) + (f" and {len(hanging) - 12} more" if len(hanging) > 12
                                           else "")
        return [f"rests on nothing within {TOUCH * 100:.0f} cm: {shown}"]
    return []


def _flat(roots, prefix=""):
    """(path, oriented box, kind) of every road slab, yard and drop zone under `roots`."""
    for obj, path, pos, rot, scale in _placed(roots, prefix=prefix):
        for part in obj.get("parts", []):
            if part["kind"] != "BoxCollider":
                continue
            box = _collider_box(path, pos, rot, part)
            if part.get("isTrigger") and obj["name"] == "DropZone":
                yield path, box, "drop zone"
            elif not part.get("isTrigger") and part["size"][1] <= 0.5 and box.centre[1] < 0:
                yield path, box, "road"
        if obj["name"] in YARD_NAMES and any(p["kind"] == "MeshRenderer"
                                             for p in obj.get("parts", [])):
            yield path, clearance.Box(path, pos, rot, [abs(s) / 2 for s in scale]), "yard"


def road_ends(shared, level, road, road_from=0.0):
    """Problems with where level's road (a road.Road, its slabs from `road_from` on) ends:
    each end must run onto another road, a yard or a drop zone, of the shared world or of the
    level itself."""
    surfaces = list(_flat(shared)) + list(_flat([level], "Levels"))
    problems = []
    for name, s, outward in (("start", road_from, -1), ("end", road.length, 1)):
        centre, yaw = road.pose(s)
        ahead = (math.sin(math.radians(yaw)) * outward, 0.0, math.cos(math.radians(yaw)) * outward)
        probe = tuple(centre[i] + ahead[i] * ROAD_END_REACH for i in range(3))
        probe = (probe[0], -0.05, probe[2])
        met = [kind for path, box, kind in surfaces
               if box.contains(probe, margin=0.05) and not (kind == "road" and
                                                              path.startswith(f"Levels/{level['name']}/Road/"))]
        if not met:
            problems.append(f"Levels/{level['name']}/Road: its {name} at ({centre[0]:.0f}, "
                            f"{centre[2]:.0f}) meets no road, yard or drop zone")
    return problems
