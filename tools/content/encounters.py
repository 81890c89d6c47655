"""The wildlife encounters on the road (leopards, crocodiles, elephants, zebras) with their
scene cameras, and the closing scenes of levels 2 and 4."""

import framing
from geom import add, at, look
from layout import LEVELS, RIVER_WIDTH, RIVER_Z
from nodes import animator, camera, follower, include, node, prim, timeline, yaw_rot
from intros import walker


def _crossers(L, prefab, name, s, spans, seconds, enabled):
    """Animals crossing the road at s, each (side_from, side_to, along) in metres."""
    out = []
    for i, (a, b, along) in enumerate(spans):
        path = [L.road.point(s + along, a), L.road.point(s + along * 0.6, (a + b) / 2),
                L.road.point(s + along * 0.3, b)]
        out.append(walker(prefab, f"{name}{i}" if len(spans) > 1 else name, path,
                          seconds, enabled=enabled, active=True))
    return out


def leopards():
    """Bear and BearA: two leopards crossing in front of the truck stopped by the first
    instruction zone. The encounter switches them on and starts them walking."""
    L = LEVELS[0]
    a, b = _crossers(L, "prefabs/leopard.json", "Leopard", framing.RIVER_CROSS_S,
                     [(-18, 18, 0), (-22, 16, 4)], 14, enabled=False)
    a["name"], b["name"] = "LeopardA", "LeopardB"
    a["active"] = b["active"] = False
    return node("Leopards", children=[a, b])


def crocodiles():
    """Two crocodiles climb out of the river beside the bridge, cross the road on the bank in
    front of it and slide back into the water on the other side, each way round. Their paths
    meet the bank before the bridge's rails begin."""
    L = LEVELS[1]
    water_s = RIVER_Z - RIVER_WIDTH / 2 + 30.0      # the farm road starts at z = -30
    bank_s = framing.RIVER_CROSS_S

    def path(side, into_water, on_bank):
        return [L.road.point(water_s + into_water, side), L.road.point(bank_s + on_bank, side / 3.5),
                L.road.point(bank_s + on_bank, -side / 3.5), L.road.point(water_s + into_water, -side)]

    a = walker("prefabs/crocodile.json", "CrocodileA", path(14, 3, 1), 16, enabled=False)
    b = walker("prefabs/crocodile_olive.json", "CrocodileB", path(-15, 5, -1), 16,   # the two look apart
               enabled=False)
    return node("Crocodiles", children=[a, b])


def _scene_cam(L, name, keys, activations=(), depth=5, active=False, children=()):
    path = f"{L.path}/{name}/Camera"
    return node(name, active=active, parts=[timeline(path, keys, list(activations))],
                children=[node("Camera", pos=keys[0][1], parts=[camera(depth)])] + list(children))


def _keys(points, target):
    return [(t, eye, look(eye, target)) for t, eye in points]


def elephants():
    """objects[0], the herd crossing, and camerasanim[1], the camera watching it."""
    L = LEVELS[2]
    zone = L.zones["elephants"]
    s = zone + 27
    herd = _crossers(L, "prefabs/elephant.json", "Elephant", s,
                     [(-30, 26, 0), (-38, 22, 5), (-46, 18, -4)], 18.5, enabled=True)
    calf = herd[-1]
    calf["name"] = "Calf"
    cam = _scene_cam(L, "ElephantCam", framing.crossing_keys(
        L.road, zone + framing.STOP_AFTER, s, (0, 8, 16, 22.7), ahead=15.0, out=18.0))
    return [node("ElephantCrossing", active=False, children=herd), cam]


def zebras():
    """objects[7] (the view ahead to the grazing herd while the truck rolls up),
    objects[8] (the herd crossing) and camerasanim[3]."""
    L = LEVELS[3]
    zone = L.zones["zebras"]
    s = zone + 38
    yaw = L.road.heading(zone)
    grazing = [include("prefabs/zebra.json", name=f"Zebra{i}",
                       pos=L.road.point(s + dz, side), rot=yaw_rot(yaw + turn),
                       parts=[animator("graze")])
               for i, (dz, side, turn) in enumerate([(0, -24, 80), (5, -28, 120), (-4, -30, 60),
                                                     (8, -34, 95)])]
    # Up on the verge behind the zone, so the truck rolling on stays in front of the view.
    eye = L.road.point(zone - 14, 9.0, 7.0)
    lookout = node("ZebraLookout", active=False, children=[
        node("Camera", pos=eye, rot=look(eye, L.road.point(s, -22, 1.0)), parts=[camera(5)]),
        node("Herd", children=grazing)])
    crossing = _crossers(L, "prefabs/zebra.json", "Zebra", s,
                         [(-18, 16, 0), (-21, 14, 5), (-22, 17, -4), (-25, 12, 8)], 9,
                         enabled=True)
    cam = _scene_cam(L, "ZebraCam", framing.crossing_keys(
        L.road, zone + framing.ROLL_AFTER, s + 2, (0, 5, 10, 13.7), ahead=10.0, out=13.0))
    return [lookout, node("ZebraCrossing", active=False, children=crossing), cam]


def goat_unloading():
    """Level 2's closing scene (endscene[0]) and the goats in their new pen (Goats[2])."""
    L = LEVELS[1]
    drop = L.lane(L.drop_s)
    yaw = L.road.heading(L.drop_s)
    pen = at(drop, yaw, fwd=4, side=-22)
    goats = [include("prefabs/goat.json", name=f"Goat{i}", pos=add(pen, (dx, 0, dz)),
                     rot=yaw_rot(turn), parts=[animator("graze")])
             for i, (dx, dz, turn) in enumerate([(-1.5, -1, 30), (1.2, -1.6, 200),
                                                 (-1.0, 1.5, 120), (1.6, 1.2, 300)])]
    farmer = include("prefabs/farm_hand.json", name="Neighbour",
                     pos=at(drop, yaw, fwd=-2, side=-9), rot=yaw_rot(yaw + 90),
                     parts=[animator("wave")])
    target = at(drop, yaw, fwd=0, side=-12, up=1.0)
    scene = _scene_cam(L, "EndScene", _keys([
        (0, at(drop, yaw, fwd=22, side=8, up=10)), (11, at(drop, yaw, fwd=12, side=-34, up=5)),
        (22, at(drop, yaw, fwd=-16, side=-30, up=4)), (33, at(drop, yaw, fwd=-20, side=6, up=9))],
        target), children=[farmer])
    from sites import pen as fenced_pen
    return [scene, node("GoatsUnloaded", active=False, children=goats),
            fenced_pen("NeighbourPen", pen, 9, "E")]


def cage_unloading():
    """Level 4's closing: objects[3] (the crane whose animator lifts the cage off),
    objects[4] (the cage set down in the enclosure) and camerasanim[2]."""
    L = LEVELS[3]
    drop = L.lane(L.drop_s)
    yaw = L.road.heading(L.drop_s)
    crane = include("prefabs/crane.json", name="Crane", pos=at(drop, yaw, fwd=-1.75, side=9),
                    rot=yaw_rot(yaw - 90), parts=[animator("lift", enabled=False)])
    spot = at(drop, yaw, fwd=-1.75, side=16)
    cage = include("prefabs/cage.json", name="CageInEnclosure", pos=spot, rot=yaw_rot(yaw),
                   active=False, children=[
                       include("prefabs/leopard.json", name="Leopard", pos=(0, 0.12, 0))])
    from sites import pen as fenced_pen
    target = at(drop, yaw, fwd=-1.75, side=8, up=2.0)
    scene = _scene_cam(L, "UnloadScene", _keys([
        (0, at(drop, yaw, fwd=16, side=-10, up=6)), (5.9, at(drop, yaw, fwd=10, side=-14, up=9)),
        (6.0, at(drop, yaw, fwd=-14, side=26, up=5)), (14.2, at(drop, yaw, fwd=8, side=30, up=7))],
        target))
    return [node("Unloading", children=[crane, cage, fenced_pen("Enclosure", spot, 12, "W")]),
            scene]
