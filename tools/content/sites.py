"""The shared world: ground, sun, the farm (levels 1-3), the river and its bridge (levels 1-2),
the forest station (levels 5 and 9), the sanctuary (levels 6 and 10) and the zoo (levels 9 and
10), plus the scene cameras that several levels share."""

import classes
import environment
import framing
from geom import add, look
from layout import (CROSSING_ZONE_S, LEVELS, RIVER_HALF_LENGTH, RIVER_WIDTH,
                    RIVER_Z, SANCTUARY, STATION, ZOO_GATE_Z)
from nodes import (animator, mesh, box_collider, camera, include, node, prim, solid, timeline,
                   trigger_zone, yaw_rot)


def fence_line(name, a, b, gap=None):
    """Fence sections from a to b (x, z); `gap` (g0, g1) leaves an opening along the way,
    measured in metres from a."""
    import math
    dx, dz = b[0] - a[0], b[1] - a[1]
    length = math.hypot(dx, dz)
    yaw = math.degrees(math.atan2(dx, dz)) - 90
    count = max(1, round(length / 4))
    sections = []
    for i in range(count):
        mid = (i + 0.5) * length / count
        if gap and gap[0] - 2 < mid < gap[1] + 2:
            continue
        t = mid / length
        sections.append(include("prefabs/fence.json", name=f"Fence{i:02d}",
                                pos=(a[0] + dx * t, 0, a[1] + dz * t), rot=yaw_rot(yaw)))
    return node(name, children=sections)


def pen(name, centre, size, opening_side, children=None):
    """A square fenced pen with an opening on one side ("N", "S", "E" or "W")."""
    x, z = centre[0], centre[2]
    h = size / 2
    sides = {"N": ((x - h, z + h), (x + h, z + h)), "S": ((x - h, z - h), (x + h, z - h)),
             "E": ((x + h, z - h), (x + h, z + h)), "W": ((x - h, z - h), (x - h, z + h))}
    fences = []
    for key, (a, b) in sides.items():
        gap = (h - 2.5, h + 2.5) if key == opening_side else None
        fences.append(fence_line(f"Side{key}", a, b, gap))
    return node(name, children=fences + (children or []))


def _with_parts(obj, parts):
    obj["parts"] = obj.get("parts", []) + parts
    return obj


def ground():
    return solid("Ground", (0, -0.6, 0), 0, (9000, 1.0, 9000), children=[
        prim("Mesh", "box", "grass", (0, 0, 0), (9000, 1.0, 9000))])


def sun():
    return node("Sun", rot=(50, -30, 0), parts=[
        {"kind": "Light", "type": "directional", "color": [0.906, 0.906, 0.906, 1.0],
         "intensity": 1.1, "shadows": "none"}])


def _people(name, spots, active=False):
    return node(name, active=active, children=[
        include("prefabs/farm_hand.json", name=f"Person{i}", pos=p, rot=yaw_rot(yaw),
                parts=[animator("wave")]) for i, (p, yaw) in enumerate(spots)])


DRIVEWAY_END_Z = 32.0


def driveway():
    """The farm's own stretch of road, from the back of the yard out through the gate. It is
    shared by levels 1 and 2, whose roads carry on from its end, and it is where the truck
    stands when the scene opens."""
    z0, z1 = -45.0, DRIVEWAY_END_Z
    length = z1 - z0
    return solid("Driveway", (0, -0.15, (z0 + z1) / 2), 0, (12, 0.3, length), children=[
        prim("Mesh", "box", "road", (0, 0, 0), (12, 0.3, length))])


def farm():
    l2 = LEVELS[1]
    goat_pen = l2.load_spot
    yard = prim("Yard", "box", "dirt", (0, -0.07, -7.5), (90, 0.1, 75))
    fences = [fence_line("FenceNorthWest", (-45, 30), (-7.8, 30)),
              fence_line("FenceNorthEast", (7.8, 30), (45, 30)),
              fence_line("FenceEast", (45, -45), (45, 30), gap=(47, 63)),
              fence_line("FenceWest", (-45, -45), (-45, 30)),
              fence_line("FenceSouth", (-45, -45), (45, -45))]
    gate = include("prefabs/gate.json", name="Gate", pos=(0, 0, 30), children=[
        # Switched on when level 1's drive begins (and at the start of level 2); it opens the
        # gate for the truck as it comes near. It reaches 24 m into the yard, so that the leaves,
        # which take most of a second to swing, stand open before a truck at speed gets there;
        # it closes them once the truck is 12 m past.
        _with_parts(trigger_zone("Opener", None, (0, 0, 0), 0, (16, 5, 36), center=(0, 2, -6),
                                 active=False), environment.gate_parts())])
    livestock = node("Livestock", active=False, children=[
        include("prefabs/cow.json", name="Cow0", pos=(-36, 0, 12), rot=yaw_rot(40)),
        include("prefabs/cow.json", name="Cow1", pos=(-31, 0, 20), rot=yaw_rot(-120)),
        include("prefabs/sheep.json", name="Sheep0", pos=(-38, 0, 2), rot=yaw_rot(10)),
        include("prefabs/sheep.json", name="Sheep1", pos=(-35, 0, 0), rot=yaw_rot(160)),
        include("prefabs/sheep.json", name="Sheep2", pos=(-39, 0, -3), rot=yaw_rot(80))])
    hay_cart = node("HayCart", pos=(27, 0, -4), rot=yaw_rot(15), children=[
        prim("Bed", "box", "wood", (0, 0.9, 0), (2.0, 0.2, 3.6)),
        prim("WheelL", "cylinder", "wood_dark", (-1.1, 0.6, 0), (1.2, 0.15, 1.2), (0, 0, 90)),
        prim("WheelR", "cylinder", "wood_dark", (1.1, 0.6, 0), (1.2, 0.15, 1.2), (0, 0, 90)),
        prim("Pole", "box", "wood_dark", (0, 0.7, 2.6), (0.12, 0.12, 2.0)),
        include("prefabs/hay_bale.json", name="Bale0", pos=(0, 1.0, -0.8)),
        include("prefabs/hay_bale.json", name="Bale1", pos=(0, 1.0, 0.8))])
    milk = node("MilkCans", active=False, children=[
        prim(f"Can{i}", "cylinder", "metal", (12 + 0.7 * i, 0.45, 17.5), (0.5, 0.9, 0.5))
        for i in range(4)])
    cowshed = include("prefabs/barn.json", name="CowShed", pos=(16, 0, 24.5), rot=yaw_rot(180))
    return node("Farm", children=[
        yard, driveway(), *fences, gate,
        include("prefabs/house.json", name="House", pos=(-25, 0, -33)),
        include("prefabs/barn.json", name="Barn", pos=(22, 0, -34)),
        cowshed,
        pen("GoatPen", goat_pen, 8, "E"),
        livestock, hay_cart, milk,
        include("prefabs/hay_bale.json", name="Bale0", pos=(36, 0, -38)),
        include("prefabs/hay_bale.json", name="Bale1", pos=(38.5, 0, -38)),
        include("prefabs/tree.json", name="Tree0", pos=(-40, 0, -40)),
        include("prefabs/tree.json", name="Tree1", pos=(41, 0, -20)),
        include("prefabs/tree.json", name="Tree2", pos=(-12, 0, -40)),
    ])


def river():
    half = RIVER_WIDTH / 2
    bank = 7.5
    wide = RIVER_HALF_LENGTH - bank
    rails = []
    for side, x in (("L", -6.8), ("R", 6.8)):
        rails.append(solid(f"Rail{side}", (x, 0.6, RIVER_Z), 0, (0.3, 1.2, RIVER_WIDTH + 8),
                           children=[prim("Mesh", "box", "metal", (0, 0, 0),
                                          (0.3, 1.2, RIVER_WIDTH + 8))]))
        for i in range(6):
            z = RIVER_Z - half - 3 + i * (RIVER_WIDTH + 6) / 5
            rails.append(prim(f"Pier{side}{i}", "box", "concrete", (x, -0.6, z), (0.6, 1.2, 0.6)))
    return node("River", children=[
        node("Water", pos=(0, -0.06, RIVER_Z), scale=(2 * RIVER_HALF_LENGTH, 0.05, RIVER_WIDTH),
             parts=[mesh("box", "water")] + environment.water_parts()),
        prim("BankSouth", "box", "mud", (0, -0.07, RIVER_Z - half - 2),
             (2 * RIVER_HALF_LENGTH, 0.06, 4)),
        prim("BankNorth", "box", "mud", (0, -0.07, RIVER_Z + half + 2),
             (2 * RIVER_HALF_LENGTH, 0.06, 4)),
        trigger_zone("WaterWest", classes.trigger_tag("fail"), (-bank - wide / 2, 0, RIVER_Z), 0,
                     (wide, 4, RIVER_WIDTH), center=(0, 0.5, 0)),
        trigger_zone("WaterEast", classes.trigger_tag("fail"), (bank + wide / 2, 0, RIVER_Z), 0,
                     (wide, 4, RIVER_WIDTH), center=(0, 0.5, 0)),
        node("Bridge", children=rails),
    ])


def apron(centre):
    """The hard standing in front of a site's office where two levels' roads begin, one either
    way: neither road stops short in the open ground."""
    return prim("Apron", "box", "concrete", (centre[0], -0.04, centre[2]), (64, 0.05, 24))


def forest_station():
    l5, l9 = LEVELS[4], LEVELS[8]
    deer_pen = l5.load_spot
    bear_cage = l9.load_spot
    return node("ForestStation", children=[
        prim("Grounds", "box", "gravel", (STATION[0], -0.07, STATION[2]), (150, 0.1, 90)),
        apron(STATION),
        include("prefabs/house.json", name="Office", pos=(800, 0, -935)),
        include("prefabs/house.json", name="Lodge", pos=(770, 0, -860), rot=yaw_rot(180)),
        pen("DeerPen", deer_pen, 8, "S"),
        include("prefabs/cage_open.json", name="BearCage", pos=bear_cage, rot=yaw_rot(180)),
        _people("Rangers", [((805, 0, -928), 0), ((797, 0, -927), 20)]),
        node("Feed", active=False, children=[
            include("prefabs/hay_bale.json", name="Bale0", pos=(deer_pen[0] + 7.5, 0, deer_pen[2] + 2)),
            include("prefabs/hay_bale.json", name="Bale1", pos=(bear_cage[0] - 4, 0, bear_cage[2] + 3)),
            prim("Crate0", "box", "wood", (bear_cage[0] - 4, 0.4, bear_cage[2] - 0.5), (0.8, 0.8, 0.8)),
            prim("Crate1", "box", "wood", (bear_cage[0] - 5, 0.4, bear_cage[2] - 0.3), (0.8, 0.8, 0.8))]),
        *[include("prefabs/pine.json", name=f"Pine{i}", pos=p) for i, p in enumerate([
            (730, 0, -960), (745, 0, -955), (870, 0, -960), (880, 0, -845), (725, 0, -845),
            (860, 0, -945)])],
    ])


def sanctuary():
    l6, l10 = LEVELS[5], LEVELS[9]
    enclosure = l6.load_spot
    zebra_cage = l10.load_spot
    return node("Sanctuary", children=[
        prim("Grounds", "box", "sand", (SANCTUARY[0], -0.07, SANCTUARY[2]), (150, 0.1, 90)),
        apron(SANCTUARY),
        include("prefabs/house.json", name="Office", pos=(-800, 0, -935)),
        pen("ElephantEnclosure", enclosure, 14, "S"),
        include("prefabs/cage_open.json", name="ZebraCage", pos=zebra_cage, rot=yaw_rot(0)),
        _people("Keepers", [((-805, 0, -927), 0), ((-796, 0, -928), -20)]),
        *[include("prefabs/tree.json", name=f"Tree{i}", pos=p) for i, p in enumerate([
            (-730, 0, -955), (-870, 0, -955), (-880, 0, -850), (-725, 0, -850)])],
    ])


def zoo():
    z = ZOO_GATE_Z
    return node("Zoo", children=[
        prim("Plaza", "box", "gravel", (0, -0.07, z - 20), (70, 0.1, 50)),
        node("GateArch", children=[
            prim("PillarL", "box", "stone", (-8, 3, z), (1.2, 6, 1.2)),
            prim("PillarR", "box", "stone", (8, 3, z), (1.2, 6, 1.2)),
            prim("Beam", "box", "sign_green", (0, 6.4, z), (17.5, 1.4, 0.6)),
            prim("Board", "box", "sign_white", (0, 6.4, z + 0.32), (10, 0.9, 0.05))]),
        fence_line("FenceWest", (-80, z), (-9, z)),
        fence_line("FenceEast", (9, z), (80, z)),
        include("prefabs/house.json", name="TicketOffice", pos=(-20, 0, z - 12), rot=yaw_rot(90)),
        pen("GiraffeYard", (30, 0, z - 30), 20, "N"),
        _people("Keepers", [((-6, 0, z + 6), 180), ((6, 0, z + 6), 180)], active=True),
        node("Welcome", active=False, children=[
            prim(f"Flag{i}", "box", m, (-7 + 2 * i, 5.2, z + 0.33), (0.8, 1.0, 0.05))
            for i, m in enumerate(["flower_red", "warning_yellow", "sign_green", "flower_red",
                                   "warning_yellow", "sign_green", "flower_red", "warning_yellow"])]),
    ])


def world():
    return node("World", children=[ground(), sun(), farm(), river(), forest_station(),
                                   sanctuary(), zoo()])


# Scene cameras shared by several levels.

def river_crossing_cam():
    """camerasanim[0]: the leopard (level 1) and crocodile (level 2) encounters, both at the
    river crossing in front of the stopped truck."""
    road = LEVELS[0].road
    path = "Cutscenes/RiverCrossing/Camera"
    stop_s, cross_s = CROSSING_ZONE_S + framing.STOP_AFTER, framing.RIVER_CROSS_S
    # Every shot looks past the crossing toward the bridge, so the river stays in the frame:
    # over the truck, from the bank on either side, then over the truck's left shoulder.
    target = road.point(cross_s + 6.0, 0.0, 1.0)
    eyes = [road.point(stop_s - 8.0, -7.0, 5.5), road.point(cross_s - 4.0, 14.0, 3.5),
            road.point(cross_s - 4.0, -14.0, 3.5), road.point(stop_s - 12.0, -6.6, 7.0)]
    keys = [(t, eye, look(eye, target)) for t, eye in zip((0, 6, 12, 18), eyes)]
    return node("RiverCrossing", active=False, parts=[timeline(path, keys, [])],
                children=[node("Camera", pos=keys[0][1], parts=[camera(5)])])


def zoo_arrival():
    """endscene[1]: levels 9 and 10 arrive at the zoo. The drive camera stays on through this
    scene, so its camera outranks it."""
    drop = LEVELS[8].lane(LEVELS[8].drop_s)
    gate = (0, 3.0, ZOO_GATE_Z)
    path = "Cutscenes/ZooArrival/Camera"
    keys = []
    # From behind the arriving truck toward the zoo gate, swinging round to the keepers.
    for t, eye, target in ((0, (drop[0] + 14, 6, drop[2] + 20), gate),
                           (4, (drop[0] - 19, 8, drop[2] + 10), add(gate, (0, -1, 8))),
                           (8, (drop[0] + 12, 4, drop[2] - 20), add(gate, (-3, -1.5, 4)))):
        keys.append((t, eye, look(eye, target)))
    return node("ZooArrival", active=False, parts=[timeline(path, keys, [
        (1.0, "World/Zoo/Welcome", True)])], children=[
        node("Camera", pos=keys[0][1], parts=[camera(20)])])


def cutscenes():
    return node("Cutscenes", children=[river_crossing_cam(), zoo_arrival()])
