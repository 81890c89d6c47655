"""The ten level intros: each level's cut-scene (`Timelines[n]`, a Timeline whose camera moves
through keyed poses and whose keys switch its children and dialogue lines), and the loads and
farm hands that it shows walking up the ramp into the truck. Key times follow the intro
steps (level_scripts.py), so that each shot ends where the game cuts to black."""

import math

import level_scripts
import prefabs_props
from geom import add, look, sub, yaw_of
from layout import LEVELS
from nodes import animator, camera, follower, include, node, prim, timeline, yaw_rot
from prefabs_truck import CARGO_MIDDLE, FLOOR

CUT = 0.05   # two camera keys this close make a cut rather than a sweep

DIALOGS = [
    ("dialogbox1", "Farmer", [
        "Good morning, driver! The truck is fuelled and ready to go.",
        "No animals today: drive out through the gate and follow the road.",
        "Pass the checkpoint, and watch out at the river. Leopards hunt there.",
        "Get to the village market before the sun gets hot. Good luck!"]),
    ("dialogbox2", "Farmer", [
        "The goats are going to my neighbour's farm across the river.",
        "Mind the crossing: the crocodiles come out of the water in the heat."]),
    ("dialogbox3", "Farmer", [
        "This cow goes to the dairy behind the hills.",
        "Crows sit on the fields along the way. Drive slowly past them.",
        "And if elephants cross the road, stop and let them pass!"]),
]

CAPTIONS = [("Level04", "Level 4: the cage"), ("Level05", "Level 5: the deer"),
            ("Level06", "Level 6: the elephant"), ("Level07", "Level 7: the camel"),
            ("Level08", "Level 8: the sheep"), ("Level09", "Level 9: the bear"),
            ("Level10", "Level 10: the zebra")]


def _length(points):
    return sum(math.dist(a, b) for a, b in zip(points, points[1:]))


def boarding_path(L, start, sign, inside_fwd=-2.0, inside_side=0.0):
    """From where a load waits, round to the back of the truck, up the ramp and in."""
    return [start,
            L.truck_at(-12.8, sign * 3.5),
            L.truck_at(-11.0),
            L.truck_at(-8.6),
            L.truck_at(-5.4, up=FLOOR),
            L.truck_at(inside_fwd, inside_side, up=FLOOR)]


def hand_path(L, start, sign):
    """A farm hand leads the load to the foot of the ramp and stands beside it."""
    return [start, L.truck_at(-13.5, sign * 4.5), L.truck_at(-9.6, sign * 2.0)]


def walker(prefab, name, points, seconds, enabled=True, active=False, motion="walk"):
    """An object that walks `points` in `seconds` once its follower runs."""
    speed = max(0.3, _length(points) / seconds)
    return include(prefab, name=name, pos=points[0],
                   rot=yaw_rot(yaw_of(sub(points[1], points[0]))), active=active,
                   parts=[animator(motion, enabled), follower(points, round(speed, 2), enabled)])


def standing(prefab, name, pos, facing, active=True):
    return include(prefab, name=name, pos=pos, rot=yaw_rot(yaw_of(sub(facing, pos))),
                   active=active, parts=[animator("idle")])


def _sign(L):
    return 1 if L.load_side > 0 else -1


def _cam(L, children, keys, activations):
    path = f"{L.path}/Intro/Camera"
    return node("Intro", active=False, parts=[timeline(path, keys, activations)],
                children=[node("Camera", pos=keys[0][1], parts=[camera(5)])] + children)


def _key(t, eye, target):
    return (t, eye, look(eye, target))


def _caption(index):
    name = f"Level{index + 1:02d}"
    return [(0.5, f"Canvas/Captions/{name}", True), (5.5, f"Canvas/Captions/{name}", False)]


def _dialog(index, start, times, end):
    box, _, lines = DIALOGS[index]
    path = f"Canvas/{box}"
    keys = [(start, path, True)]
    for i, (a, b) in enumerate(times):
        keys += [(a, f"{path}/Line{i}", True), (b, f"{path}/Line{i}", False)]
    keys.append((end, path, False))
    assert len(times) == len(lines)
    return keys


def loading_keys(L, walk_at, black_at, end):
    """The shots of a loading intro: the site, the waiting load, the walk up the ramp, and the
    truck from behind where the drive camera takes over."""
    sign = _sign(L)
    mid = add(L.load_spot, (0, 1, 0))
    ramp = L.truck_at(-8.5, up=1.0)
    return [
        _key(0, L.truck_at(28, -sign * 22, up=14), L.truck_at(-6, sign * 6)),
        _key(max(1.0, walk_at - CUT), L.truck_at(-4, sign * (abs(L.load_side) + 9), up=3.5), mid),
        _key(walk_at, L.truck_at(-20, -sign * 7, up=3.5), ramp),
        _key(black_at, L.truck_at(-16, -sign * 5, up=3.0), L.truck_at(-5, up=1.5)),
        _key(end, L.truck_at(-14, up=5.0), L.truck_at(10, up=1.5)),
    ]


def intro1():
    L = LEVELS[0]
    truck = L.truck_at(0, up=1.5)
    farmer_at = L.truck_at(2, -3.6)
    face = L.truck_at(2, 0)
    gate = (0, 2, 30)
    keys = [_key(0, (60, 35, -70), (0, 0, -5)),
            _key(14, (31, 8, -21), truck),
            _key(16, (-8, 2.4, 6), add(farmer_at, (0, 1.5, 0))),
            _key(40, (-11, 3, 9), add(farmer_at, (0, 1.5, 0))),
            _key(55, (0, 6, 48), gate),
            _key(75, (22, 26, 200), (0, 0, 330)),
            _key(90, (-26, 12, 360), (0, 1, 400)),
            _key(100, (30, 30, 150), (0, 0, 0)),
            _key(111, L.truck_at(-14, up=5), L.truck_at(10, up=1.5)),
            _key(113, L.truck_at(-14, up=5), L.truck_at(10, up=1.5))]
    acts = _dialog(0, 16, [(16, 34), (34, 54), (54, 80), (80, 104)], 106)
    farmer = standing("prefabs/farm_hand.json", "Farmer", farmer_at, face)
    farmer["parts"] = [animator("talk")]
    return [_cam(L, [farmer], keys, acts)]


GOAT_SPOTS = [(-0.6, -3.8), (0.6, -3.0), (-0.5, -1.8), (0.6, -0.6)]   # as in the truck


def intro2():
    L = LEVELS[1]
    pen = L.load_spot
    sign = _sign(L)
    opening = add(pen, (4.5, 0, 0))   # the pen opens to the east
    waiting, boarding = [], []
    for i, (dx, dz) in enumerate([(-2, -2), (1.5, -1.5), (-1.5, 1.8), (2, 1.5)]):
        spot = add(pen, (dx, 0, dz))
        waiting.append(standing("prefabs/goat.json", f"Goat{i}", spot, opening))
        x, z = GOAT_SPOTS[i]
        path = [spot, opening] + boarding_path(L, opening, sign, inside_fwd=z, inside_side=x)[1:]
        boarding.append(walker("prefabs/goat.json", f"Goat{i}", path, 12.5 - i * 0.6,
                               active=True))
    hand_start = add(pen, (3.5, 0, -2.5))
    man = walker("prefabs/farm_hand.json", "FarmHand", hand_path(L, hand_start, sign)[:1] +
                 [add(opening, (0.5, 0, -1.5))] + hand_path(L, hand_start, sign)[1:], 11,
                 enabled=False)
    keys = [_key(0, (-40, 20, -50), (-10, 0, -10)),
            _key(8, (-27, 6, -27), add(pen, (0, 0.8, 0))),
            _key(23 - CUT, (-24, 4, -4), add(pen, (1, 0.5, 0))),
            _key(23, (-9, 3, -24), L.truck_at(-9, up=1.0)),
            _key(30, (-7, 2.5, -19), L.truck_at(-7, up=1.0)),
            _key(38, (-6, 3.5, -21), L.truck_at(-4, up=1.5)),
            _key(41, L.truck_at(-14, up=5), L.truck_at(10, up=1.5))]
    acts = _dialog(1, 8.5, [(8.5, 15), (15, 22)], 22.5)
    acts.append((23, f"{L.path}/Intro/GoatsWaiting", False))
    intro = _cam(L, [node("GoatsWaiting", children=waiting)], keys, acts)
    return [intro, node("GoatsBoarding", active=False, children=boarding), man]


def intro3():
    L = LEVELS[2]
    sign = _sign(L)
    wait = L.load_spot
    behind = L.truck_at(-11)
    cow_path = boarding_path(L, wait, sign, inside_fwd=-1.8)
    hand_start = add(wait, (1.6, 0, 1.4))
    keys = [_key(0, (70, 25, -40), (30, 0, 10)),
            _key(10, (44, 4, 27), add(wait, (0, 1, 0))),
            _key(44.5 - CUT, (41, 3.5, 25), add(wait, (0, 1, -1))),
            _key(44.5, L.truck_at(-20, -sign * 8, up=3), L.truck_at(-9, up=1)),
            _key(52, L.truck_at(-17, -sign * 6, up=2.5), L.truck_at(-5, up=1.5)),
            _key(56.5, L.truck_at(-14, up=5), L.truck_at(10, up=1.5))]
    acts = _dialog(2, 10.5, [(10.5, 22), (22, 33), (33, 43.5)], 44)
    acts.append((54.5, "Canvas/blkpnlanim", True))
    return [_cam(L, [], keys, acts),
            standing("prefabs/cow.json", "CowWaiting", wait, behind),
            walker("prefabs/cow.json", "CowWalking", cow_path, 10.5, enabled=False),
            walker("prefabs/farm_hand.json", "FarmHand", hand_path(L, hand_start, sign), 9,
                   enabled=False, active=True)]


QUAY_SIDE = 8.0        # the quay's dock, right of the truck and clear of the road's edge
CRANE_SIDE = 15.0      # the crane stands beyond it; its jib reaches over the dock and the bed
QUAY_JIB = 10.5        # the quay crane's jib height (prefabs/crane_quay.json)
LIFT = 3.2             # how far the cage rises to clear the cargo box's rails


def _craned_cage(name, pos, yaw, active=None, parts=None):
    """The cage with its leopard, hanging from the quay crane's hook by a sling."""
    top = 2.6
    cable = QUAY_JIB - 0.3 - (FLOOR + top + 1.3)
    return include("prefabs/cage.json", name=name, pos=pos, rot=yaw_rot(yaw), active=active,
                   parts=parts, children=[
                       include("prefabs/leopard.json", name="Leopard", pos=(0, 0.12, 0)),
                       prefabs_props.sling(top, cable)])


def intro4():
    """The cage is craned from the quay's dock onto the truck's bed. The truck comes to its
    start at 16.5 s, when the shot changes; the lift begins at 17 s."""
    L = LEVELS[3]
    yaw = L.start[1]
    middle = CARGO_MIDDLE
    dock = L.truck_at(middle, QUAY_SIDE, up=FLOOR)
    bed = L.truck_at(middle, 0, up=FLOOR)
    lift = [dock, add(dock, (0, LIFT, 0)), add(bed, (0, LIFT, 0)), bed]
    waiting = _craned_cage("CageOnQuay", dock, yaw)
    craned = _craned_cage("CageOnHook", dock, yaw, active=False,
                          parts=[follower(lift, round(_length(lift) / 15.5, 2))])
    watch_cage = add(dock, (0, 1.2, 0))
    keys = [_key(0, L.truck_at(24, 24, up=9), watch_cage),
            _key(16.5 - CUT, L.truck_at(10, 19, up=4.5), watch_cage),
            _key(16.5, L.truck_at(17, -13, up=7), L.truck_at(middle, 4, up=3.5)),
            _key(25, L.truck_at(-15, -14, up=10), L.truck_at(middle, 3, up=4.5)),
            _key(35.5, L.truck_at(-12, -8, up=8.5), L.truck_at(middle, 0, up=2.0)),
            _key(40, L.truck_at(-14, up=5), L.truck_at(10, up=1.5))]
    acts = _caption(3) + [(17, f"{L.path}/Intro/CageOnQuay", False),
                          (17, f"{L.path}/Intro/CageOnHook", True)]
    crane = include("prefabs/crane_quay.json", name="Crane",
                    pos=L.truck_at(middle, CRANE_SIDE), rot=yaw_rot(yaw - 90))
    dock_block = prim("Dock", "box", "concrete", L.truck_at(middle, QUAY_SIDE, up=FLOOR / 2),
                      (3.4, FLOOR, 4.2), yaw_rot(yaw))
    return [_cam(L, [waiting, craned], keys, acts), node("Quay", children=[crane, dock_block])]


def loading_intro(index, prefab, load, hand, walk_at, walk_for, black_at, hand_active=True,
                  herd=None):
    """Intros 5 to 10: a farm hand leads one animal (or a small herd) up the ramp."""
    L = LEVELS[index]
    sign = _sign(L)
    wait = L.load_spot
    behind = L.truck_at(-11)
    hand_start = L.truck_at(L.load_fwd + 2.0, L.load_side - sign * 2.0)
    out = []
    if herd:
        still, moving = [], []
        for i, (dx, dz, x, z) in enumerate(herd):
            spot = add(wait, (dx, 0, dz))
            still.append(standing(prefab, f"{load}{i}", spot, behind))
            path = boarding_path(L, spot, sign, inside_fwd=z, inside_side=x)
            moving.append(walker(prefab, f"{load}{i}", path, walk_for - 0.5 - i * 0.5,
                                 active=True))
        out += [node(f"{load}Waiting", children=still),
                node(f"{load}Walking", active=False, children=moving)]
    else:
        out.append(standing(prefab, f"{load}Waiting", wait, behind))
        out.append(walker(prefab, f"{load}Walking",
                          boarding_path(L, wait, sign, inside_fwd=-2.2), walk_for - 0.5))
    out.append(walker("prefabs/farm_hand.json", hand, hand_path(L, hand_start, sign),
                      walk_for - 1.5, enabled=False, active=hand_active))
    keys = loading_keys(L, walk_at, black_at, level_scripts.intro_length(index))
    return [_cam(L, [], keys, _caption(index))] + out


SHEEP_HERD = [(-1.5, -1, -0.6, -3.9), (1.2, -1.5, 0.6, -3.0), (-1.0, 1.5, -0.6, -1.7),
              (1.5, 1.0, 0.55, -0.5)]


def intro(index):
    if index == 0:
        return intro1()
    if index == 1:
        return intro2()
    if index == 2:
        return intro3()
    if index == 3:
        return intro4()
    table = {
        4: ("prefabs/deer.json", "Deer", "Ranger", True, None),
        5: ("prefabs/elephant.json", "Elephant", "Keeper", True, None),
        6: ("prefabs/camel.json", "Camel", "Herder", True, None),
        7: ("prefabs/sheep.json", "Sheep", "Shepherd", True, SHEEP_HERD),
        8: ("prefabs/bear.json", "Bear", "Ranger", False, None),
        9: ("prefabs/zebra.json", "Zebra", "Keeper", False, None),
    }
    prefab, load, hand, hand_active, herd = table[index]
    # The walk starts with the farm hand's walk step and lasts until the black panel comes up.
    walk_at = level_scripts.step_time(index, "walk ")
    black_at = level_scripts.step_time(index, "on Black_Pannel")
    return loading_intro(index, prefab, load, hand, walk_at, black_at - walk_at, black_at,
                         hand_active, herd)
