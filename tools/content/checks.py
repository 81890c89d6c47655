"""Checks on the generated content before it is written, run on the gameplay scene as the
game's loader builds it (loader.expanded_scene), which has already refused unknown names,
materials, fields, sibling names and paths that name no object: sizes never depend on
inherited scale, animals walk, encounters leave room before the
drop zone, no scene camera passes through a solid, every prop rests on something and every
road end runs onto a road, a yard or a drop zone."""

import clearance
import grounding
from layout import LEVELS

WALK_LIMIT = 4.5        # m/s, fastest a walking animal or farm hand may go
ENCOUNTER_GAP = 150.0   # an encounter zone lies at least this far before the drop zone


class ContentError(Exception):
    pass


def index(roots):
    """Every object under `roots` by its path; refuses a scale that children or a collider
    would inherit."""
    paths = {}

    def visit(obj, prefix):
        path = f"{prefix}/{obj['name']}" if prefix else obj["name"]
        if obj.get("children") and "scale" in obj:
            raise ContentError(f"{path}: a scaled object may not have children")
        for part in obj.get("parts", []):
            if part["kind"] == "BoxCollider" and "scale" in obj:
                raise ContentError(f"{path}: a collider on a scaled object")
        paths[path] = obj
        for child in obj.get("children", []):
            visit(child, path)

    for root in roots:
        visit(root, "")
    return paths


def walk_speeds(paths):
    for where, obj in paths.items():
        for part in obj.get("parts", []):
            if part["kind"] == "WaypointFollower" and not part.get("loop"):
                if part["speed"] > WALK_LIMIT:
                    raise ContentError(f"{where}: walks at {part['speed']} m/s")


def level_distances():
    for L in LEVELS:
        if not 600 <= L.road.length <= 1500:
            raise ContentError(f"{L.name}: road of {L.road.length:.0f} m")
        for key in ("leopards", "crocodiles", "elephants", "zebras"):
            if key in L.zones and L.drop_s - L.zones[key] < ENCOUNTER_GAP:
                raise ContentError(f"{L.name}: {key} zone too close to the drop zone")


def scene_cameras(objects, prefix=""):
    """(path, points) of every scene camera under `objects`: a Timeline's keys and its moves,
    or a still camera's own place."""
    out = []
    for obj in objects:
        path = f"{prefix}/{obj['name']}" if prefix else obj["name"]
        for part in obj.get("parts", []):
            if part["kind"] == "Timeline" and part.get("cameraKeys"):
                out.append((path, clearance.sweep(part["cameraKeys"])))
            elif part["kind"] == "Camera":
                out.append((path, [(0.0, tuple(obj.get("position", [0, 0, 0])))]))
        out += scene_cameras(obj.get("children", []), path)
    return out


def cameras_clear(world, level, cameras, truck=None, truck_pose=None):
    """Raises when a camera of `cameras` passes inside a solid or a mesh of the world, of the
    level or of the truck standing at `truck_pose` (position, yaw)."""
    solids = clearance.boxes([world]) + clearance.boxes([level], prefix="Levels")
    if truck is not None:
        pos, yaw = truck_pose
        solids += clearance.boxes([truck], pos, clearance.euler((0, yaw, 0)), "Truck")
    grid = clearance.Grid(solids)
    problems = []
    for path, points in cameras:
        hit = clearance.blocked(points, grid)
        if hit:
            t, p, box = hit
            problems.append(f"{path}: camera at t = {t:.1f} s, "
                            f"({p[0]:.1f}, {p[1]:.1f}, {p[2]:.1f}) is inside {box.path}")
    if problems:
        raise ContentError("; ".join(problems))


def level_cameras(expanded, truck):
    """Each level's intro with the truck at its start; its encounter and closing cameras and
    the shared scene cameras without it (the truck has driven on by then)."""
    world = expanded["World"]
    shared = {name: scene_cameras([obj], "Cutscenes")
              for obj in expanded["Cutscenes"].get("children", [])
              for name in [obj["name"]]}
    users = {"RiverCrossing": (0, 1), "ZooArrival": (8, 9)}
    problems = []
    for L in LEVELS:
        level = next(c for c in expanded["Levels"]["children"] if c["name"] == L.name)
        found = scene_cameras([level], "Levels")
        intro = [c for c in found if c[0].endswith("/Intro")]
        others = [c for c in found if not c[0].endswith("/Intro")]
        for name, cams in shared.items():
            if L.index in users.get(name, ()):
                others += cams
        for cams, with_truck in ((intro, truck), (others, None)):
            try:
                cameras_clear(world, level, cams, with_truck, L.start)
            except ContentError as e:
                problems.append(str(e))
    if problems:
        raise ContentError("; ".join(problems))


def standing(by_name, road_from):
    """Every prop of the world and of each level rests on the ground or on a solid, and each
    level's road ends where there is somewhere to drive on. `road_from(L)` is where L's own
    road slabs begin."""
    shared = [by_name[name] for name in ("World", "Environment") if name in by_name]
    problems = grounding.props_grounded(shared)
    for L in LEVELS:
        level = next(c for c in by_name["Levels"]["children"] if c["name"] == L.name)
        problems += [f"{L.name}: {p}" for p in grounding.props_grounded([level])]
        problems += grounding.road_ends(shared, level, L.road, road_from(L))
    if problems:
        raise ContentError("; ".join(problems))


def check_all(expanded, road_from=lambda L: 0.0):
    """Checks the gameplay scene's root objects as the loader built them; returns every
    object by path."""
    paths = index(expanded)
    walk_speeds(paths)
    level_distances()
    by_name = {o["name"]: o for o in expanded}
    truck = {k: v for k, v in by_name["Truck"].items() if k not in ("position", "rotation")}
    level_cameras(by_name, truck)
    standing(by_name, road_from)
    return paths
