"""The ten level roots (content/levels/levelNN.json): road, terrain beside it, props, start
marker, route, traffic, drop zone and marker, fail zones, sound zones, the checkpoint, the
instruction zones, the level's intro and encounter content, and its scripted sequences."""

import math
import random

import classes
import encounters
import environment
import framing
import horizon
import intros
import level_scripts
import roadside
import site_dressing
from geom import at, dist2d, look
from layout import CROSSING_S, DROP_MARKER_SLOT, LEVELS, RIVER_Z, SANCTUARY, STATION, FARM
from nodes import box_collider, include, node, prim, trigger_zone, yaw_rot
from road import LANE, ONCOMING, RETURNING, WIDTH, ditches, route, slabs, verges
from sites import DRIVEWAY_END_Z, pen


def drop_tag(index):
    return classes.trigger_tag("drop", index)


# Where a level may not place scenery: shared sites (centre, radius).
SITES = [(FARM, 75), (STATION, 95), (SANCTUARY, 95), ((0, 0, -1490), 85)]


def apron(L):
    """Hard standing under the start of a road that begins at no site: the road leaves a yard
    rather than stopping in the open."""
    if road_from(L) > 0 or any(dist2d(L.road.point(0), c) < r for c, r in SITES):
        return []
    pos, yaw = L.road.pose(0)
    return [prim("Apron", "box", "dirt", at(pos, yaw, fwd=-4, up=-0.04), (26, 0.05, 26),
                 yaw_rot(yaw))]


def start_marker(L):
    pos, yaw = L.start
    return node("StartPoint", pos=pos, rot=yaw_rot(yaw))


def drop_zone(L):
    s = L.drop_s
    centre, yaw = L.road.pose(s)
    return trigger_zone("DropZone", drop_tag(L.index), centre, yaw, (WIDTH + 2, 5, 7),
                        center=(0, 2, 0))


def drop_marker(L):
    """The drop point the player sees: a glowing ring and column with an arrow over it.
    Levels 1 and 3 show theirs only once the road to it is open."""
    centre, yaw = L.road.pose(L.drop_s)
    slot = DROP_MARKER_SLOT[L.index]
    return node("DropMarker", pos=(centre[0], 0, centre[2]), rot=yaw_rot(yaw),
                active=False if slot in (0, 2) else None, children=[
        prim("Ring", "cylinder", "marker_drop", (0, 0.06, 0), (11, 0.06, 11)),
        prim("Column", "cylinder", "marker_drop", (0, 3.0, 0), (10, 6.0, 10)),
        prim("Arrow", "cone", "marker_arrow", (0, 8.0, 0), (1.8, 2.4, 1.8), (180, 0, 0)),
        prim("Sign", "box", "sign_green", (WIDTH / 2 + 2, 2.2, 0), (0.1, 1.4, 2.6)),
        prim("SignPost", "box", "metal", (WIDTH / 2 + 2, 0.8, 0), (0.12, 1.6, 0.12)),
        node("SignStand", pos=(WIDTH / 2 + 2, 0, 0),
             parts=[box_collider((0.3, 2.9, 2.6), (0, 1.45, 0))])])


def _arch(name, material):
    return node(name, children=[
        prim("PostL", "box", material, (-WIDTH / 2 - 1.0, 2.5, 0), (0.5, 5.0, 0.5)),
        prim("PostR", "box", material, (WIDTH / 2 + 1.0, 2.5, 0), (0.5, 5.0, 0.5)),
        prim("Banner", "box", material, (0, 5.2, 0), (WIDTH + 2.5, 0.9, 0.3))])


def checkpoint(L, s):
    """CheckPoint001: its first child holds its two looks, ahead (shown) and passed."""
    centre, yaw = L.road.pose(s)
    looks = node("Looks", children=[_arch("Ahead", "checkpoint_ahead"),
                                    node("Passed", active=False,
                                         children=[_arch("Arch", "checkpoint_passed")])])
    tag = classes.trigger_tag("checkpoint")
    return trigger_zone(tag, tag, centre, yaw, (WIDTH + 2, 5, 3),
                        center=(0, 2, 0), children=[looks])


def road_zone(L, name, tag, s, depth=5):
    centre, yaw = L.road.pose(s)
    return trigger_zone(name, tag, centre, yaw, (WIDTH + 2, 5, depth), center=(0, 2, 0))


# Each kind of zone: its object's name and the kind of tag the truck knows it by.
ZONES = {
    "leopards": ("LeopardWarning", "instruction", 0),
    "crocodiles": ("CrocodileWarning", "instruction", 1),
    "elephants": ("ElephantWarning", "instruction", 2),
    "zebras": ("ZebraWarning", "instruction", 3),
    "goat_sounds": ("GoatSounds", "goatSounds", None),
    "crow_sounds": ("CrowSounds", "crowSounds", None),
    "sheep_sounds": ("SheepSounds", "sheepSounds", None),
}


def zone(key):
    """The object name and the tag of a zone kind; the checkpoint is named after its tag."""
    if key == "checkpoint":
        tag = classes.trigger_tag("checkpoint")
        return tag, tag
    name, kind, index = ZONES[key]
    return name, classes.trigger_tag(kind, index)


def zones(L):
    out = []
    for key, s in L.zones.items():
        if key == "checkpoint":
            out.append(checkpoint(L, s))
        else:
            name, tag = zone(key)
            out.append(road_zone(L, name, tag, s))
        if key in ("leopards", "crocodiles", "elephants", "zebras"):
            # A warning sign a little before the zone.
            p = L.road.point(s - 60, WIDTH / 2 + 2.5)
            yaw = L.road.heading(s - 60)
            out.append(node(f"{name}Sign", pos=p, rot=yaw_rot(yaw + 180),
                            parts=[box_collider((0.3, 2.2, 0.3), (0, 1.1, -0.06))], children=[
                prim("Board", "box", "warning_yellow", (0, 2.4, 0), (1.6, 1.6, 0.08), (0, 0, 45)),
                prim("Post", "box", "metal", (0, 1.0, -0.06), (0.12, 2.0, 0.12))]))
    return node("Zones", children=out)


def road_from(L):
    """Levels 1 and 2 drive out on the farm's driveway; their own road starts at its end."""
    if L.index in (0, 1):
        return DRIVEWAY_END_Z + 30.0 - 0.3   # the farm road starts at z = -30
    return 0.0


def _ditch_rule(L):
    length = L.road.length
    skip = [(0, L.start_s + 45), (length - 45, length)]
    if L.index in (0, 1):
        skip += [(0, 80), (CROSSING_S + 15, CROSSING_S + 75)]
    if L.index in (4, 5, 8, 9, 3):
        skip.append((0, 80))

    def keep(s, side):
        return not any(a <= s <= b for a, b in skip)
    return keep


def traffic(L):
    length = L.road.length
    stretches = [(90, 420), (500, 860), (900, length - 90)]
    prefabs = ["prefabs/traffic_car.json", "prefabs/traffic_car_blue.json",
               "prefabs/traffic_car_yellow.json"]
    cars = []
    for i, (a, b) in enumerate(stretches):
        going = L.road.lane_points(a, b, 15.0, ONCOMING)[::-1]
        back = L.road.lane_points(a, b, 15.0, RETURNING)
        points = going + back
        first, second = points[0], points[1]
        yaw = math.degrees(math.atan2(second[0] - first[0], second[2] - first[2]))
        cars.append(include(prefabs[i % 3], name=f"Car{i}", pos=first, rot=yaw_rot(yaw),
                            parts=[{"kind": "WaypointFollower", "points": [list(p) for p in points],
                                    "speed": 9.0 + i, "loop": True}]))
    return node("Traffic", children=cars)


def street_lights(L):
    """Posts along the start and the end of the road, and their lamps: the lamps are one group
    so that the night look can light a level's street together."""
    length = L.road.length
    posts, lamps = [], []
    spans = [(L.start_s + 15, L.start_s + 200), (length - 210, length - 35)]
    k = 0
    for a, b in spans:
        s = a
        while s <= b:
            if L.index in (0, 1) and CROSSING_S - 20 < s < CROSSING_S + 80:
                s += 45
                continue
            yaw = L.road.heading(s)
            p = L.road.point(s, WIDTH / 2 + 3.0)  # clear of a truck with its wheels on the verge
            post_yaw = yaw - 90
            posts.append(include("prefabs/street_light.json", name=f"Post{k:02d}", pos=p,
                                 rot=yaw_rot(post_yaw)))
            lamps.append(node(f"Lamp{k:02d}", pos=at(p, post_yaw, fwd=1.35, up=6.8), parts=[
                {"kind": "Light", "type": "point", "color": [1.0, 0.86, 0.6, 1.0],
                 "intensity": 1.6, "range": 22}] + environment.lamp_parts(L, f"Lamp{k:02d}")))
            k += 1
            s += 45
    return [node("StreetLightPosts", children=posts),
            node("StreetLights", active=False, children=lamps)]


PALETTE = {
    "grass": [("tree", 0.45), ("bush", 0.35), ("pine", 0.2)],
    "meadow": [("tree", 0.4), ("bush", 0.45), ("hay_bale", 0.15)],
    "grass_dry": [("tree", 0.35), ("bush", 0.35), ("rock", 0.3)],
    "forest_floor": [("pine", 0.7), ("tree", 0.2), ("bush", 0.1)],
    "sand": [("cactus", 0.45), ("rock", 0.55)],
}


def scenery(L, avoid):
    """Trees, bushes, rocks and cacti either side of the road, clear of it and of the sites."""
    rng = random.Random(1000 + L.index)
    out = []
    s = 10.0
    samples = [L.road.point(t) for t in range(0, int(L.road.length) + 1, 6)]

    def clear(p, margin):
        return min(dist2d(p, c) for c in samples) >= margin

    while s < L.road.length:
        for sign in (-1, 1):
            if rng.random() < 0.25:
                continue
            side = sign * rng.uniform(25, 58)
            p = L.road.point(s + rng.uniform(-8, 8), side)
            if not clear(p, 23) or any(dist2d(p, c) < r for c, r in avoid):
                continue
            roll, acc = rng.random(), 0.0
            for kind, share in PALETTE[L.terrain]:
                acc += share
                if roll <= acc:
                    break
            out.append(include(f"prefabs/{kind}.json", name=f"{kind.title().replace('_', '')}{len(out):03d}",
                               pos=p, rot=yaw_rot(rng.uniform(0, 360))))
        s += 24.0
    return node("Scenery", children=out)


def buildings(L, spots):
    """Houses and barns at the level's own places: (prefab, s, side, turn)."""
    out = []
    for i, (prefab, s, side, turn) in enumerate(spots):
        p = L.road.point(s, side)
        yaw = L.road.heading(s) + turn
        out.append(include(f"prefabs/{prefab}.json", name=f"Building{i}", pos=p,
                           rot=yaw_rot(yaw)))
    return node("Buildings", children=out)


def _end_buildings(L):
    e = L.drop_s
    common = [("house", e + 8, 24, -90), ("barn", e - 30, 30, -90), ("house", e - 6, -26, 90)]
    if L.index == 1:
        common = [("house", e + 8, 26, -90), ("barn", e - 32, 30, -90)]
    if L.index in (8, 9):
        common = []
    if L.index == 3:
        common = [("house", e - 35, -26, 90)]
    return common


def _start_buildings(L):
    if L.index in (3,):
        return [("barn", L.start_s + 6, -34, 90)]
    if L.index in (6, 7):
        return [("house", L.start_s + 4, 24, -90), ("barn", L.start_s - 8, 28, -90)]
    return []


def level_specific(L):
    i = L.index
    if i == 0:
        return [encounters.leopards()]
    if i == 1:
        return [encounters.crocodiles()] + encounters.goat_unloading()
    if i == 2:
        return encounters.elephants()
    if i == 3:
        return encounters.zebras() + encounters.cage_unloading()
    if i == 6:
        return [pen("Ranch", L.load_spot, 10, "E")]
    if i == 7:
        flock = [include("prefabs/sheep.json", name=f"Sheep{k}",
                         pos=L.truck_at(-30 + dz, -30 + dx), rot=yaw_rot(rng_yaw))
                 for k, (dx, dz, rng_yaw) in enumerate([(0, 0, 10), (3, 2, 200), (-2, 4, 80),
                                                        (5, -3, 300), (-4, -2, 150),
                                                        (1, 6, 40)])]
        return [pen("Pasture", L.load_spot, 10, "E"), node("GrazingFlock", active=False,
                                                           children=flock),
                pen("Paddock", L.truck_at(-30, -30), 18, "N")]
    return []


def level(L):
    spots = _start_buildings(L) + _end_buildings(L)
    avoid = list(SITES) + [(L.truck_at(0), 40), (L.lane(L.drop_s), 45)]
    avoid += [(L.road.point(s, side), 14) for _, s, side, _ in spots]
    if L.index in (0, 1):
        avoid.append(((0, 0, RIVER_Z), 45))
    children = [
        node("Road", children=slabs(L.road, road_from(L))),
        node("Verge", children=verges(L.road, L.terrain)),
        node("FailZones", children=ditches(L.road, _ditch_rule(L))),
        route(L.road, L.start_s, L.drop_s),
        start_marker(L),
        *apron(L),
        drop_zone(L),
        drop_marker(L),
        zones(L),
        traffic(L),
        *street_lights(L),
        scenery(L, avoid),
        buildings(L, spots),
    ]
    children += intros.intro(L.index)
    children += level_specific(L)
    children += [roadside.roadside(L, LEVELS, avoid + _encounter_spots(L), _fence_rule(L)),
                 horizon.horizon(L, LEVELS, SITES), site_dressing.hook(L)]
    children += environment.level_objects(L)
    return node(L.name, active=False, parts=[level_scripts.level_script(L.index)],
                children=children)


def _encounter_spots(L):
    """Where animals cross this road or wait beside it, kept free of roadside props."""
    spots = {"leopards": framing.RIVER_CROSS_S, "crocodiles": framing.RIVER_CROSS_S}
    out = []
    for key, extra in (("elephants", 27), ("zebras", 38)):
        if key in L.zones:
            out.append((L.road.point(L.zones[key] + extra), 60))
    for key, s in spots.items():
        if key in L.zones:
            out.append((L.road.point(s), 40))
    return out


def _fence_rule(L):
    ditch = _ditch_rule(L)
    return lambda s: ditch(s, "L") and L.start_s + 30 < s < L.drop_s - 40


def all_levels():
    return [level(L) for L in LEVELS]
