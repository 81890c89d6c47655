"""Checks on the generated content before it is written: every path that a field, a click or
a cut-scene names exists, names are unique among siblings, sizes never depend on inherited
scale, materials exist, and the levels keep the distances the game relies on."""

import copy
import math

import clearance
import materials
from layout import LEVELS

WALK_LIMIT = 4.5        # m/s, fastest a walking animal or farm hand may go
ENCOUNTER_GAP = 150.0   # an encounter zone lies at least this far before the drop zone


class ContentError(Exception):
    pass


def expand(obj, files, depth=0):
    """The object as the loader builds it: includes resolved, overrides applied."""
    if depth > 16:
        raise ContentError("includes nest too deep")
    if "include" in obj:
        base = copy.deepcopy(files[obj["include"]])
        if "name" in obj:
            base["name"] = obj["name"]
        base = expand(base, files, depth + 1)
        for key in ("tag", "active", "position", "rotation", "scale"):
            if key in obj:
                base[key] = obj[key]
        base["parts"] = base.get("parts", []) + obj.get("parts", [])
        base["children"] = base.get("children", []) + [expand(c, files, depth + 1)
                                                       for c in obj.get("children", [])]
        return base
    out = dict(obj)
    out["children"] = [expand(c, files, depth + 1) for c in obj.get("children", [])]
    return out


def index(roots):
    paths = {}

    def visit(obj, prefix):
        path = f"{prefix}/{obj['name']}" if prefix else obj["name"]
        names = [c["name"] for c in obj.get("children", [])]
        dupes = {n for n in names if names.count(n) > 1}
        if dupes:
            raise ContentError(f"{path}: children share names {sorted(dupes)}")
        if obj.get("children") and "scale" in obj:
            raise ContentError(f"{path}: a scaled object may not have children")
        for part in obj.get("parts", []):
            if part["kind"] == "BoxCollider" and "scale" in obj:
                raise ContentError(f"{path}: a collider on a scaled object")
            for m in part.get("materials", []):
                if m not in materials.MATERIALS:
                    raise ContentError(f"{path}: unknown material {m}")
        paths[path] = obj
        for child in obj.get("children", []):
            visit(child, path)

    names = [r["name"] for r in roots]
    if len(set(names)) != len(names):
        raise ContentError("scene roots share names")
    for root in roots:
        visit(root, "")
    return paths


def references(paths):
    """Every (where, path) that the scene names."""
    refs = []
    for where, obj in paths.items():
        for part in obj.get("parts", []):
            kind = part["kind"]
            if kind == "GamePlayVorn":
                for field, value in part.items():
                    if field == "kind":
                        continue
                    for p in value if isinstance(value, list) else [value]:
                        refs.append((f"GamePlayVorn.{field}", p))
            elif kind == "PlayerVORN":
                refs += [(f"{where}: GameVorn", part["GameVorn"]), (f"{where}: plyer", part["plyer"])]
            elif kind == "VehicleController" and "drivingControls" in part:
                refs.append((f"{where}: drivingControls", part["drivingControls"]))
            elif kind == "Button":
                for action in part.get("onClick", []):
                    for key in ("activate", "deactivate"):
                        if key in action:
                            refs.append((f"{where}: onClick", action[key]))
            elif kind == "Timeline":
                if "camera" in part:
                    refs.append((f"{where}: camera", part["camera"]))
                refs += [(f"{where}: activation", a["target"]) for a in part["activations"]]
    return refs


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


def check_all(gameplay, prefabs, world, roots, more=None):
    files = {f"prefabs/{k}.json": v for k, v in prefabs.items()}
    files.update(more or {})
    files["levels/world.json"] = world
    for r in roots:
        files[f"levels/{r['name'].lower()}.json"] = r
    expanded = [expand(o, files) for o in gameplay["objects"]]
    paths = index(expanded)
    missing = [(w, p) for w, p in references(paths) if p not in paths]
    if missing:
        raise ContentError("dangling paths: " + "; ".join(f"{w} -> {p}" for w, p in missing[:20]))
    walk_speeds(paths)
    level_distances()
    by_name = {o["name"]: o for o in expanded}
    truck = {k: v for k, v in by_name["Truck"].items() if k not in ("position", "rotation")}
    level_cameras(by_name, truck)
    return paths
