"""What lines every road: fence runs beyond the ditches, telegraph poles on the left verge,
marker posts at the road's edge, bushes and rocks on the verges, and direction signs where
two roads part. All of it is kept off the road and out of the ditches, and repeated from a few
prefabs so that the renderer can draw it in batches. Fences, poles and signs are solid: a truck
that runs into one stops or glances off it, and the chase camera keeps out of it. Marker posts,
bushes, tufts and stones bend or roll under a truck and have no collider."""

import random

from geom import dist2d
from nodes import box_collider, include, node, prim, yaw_rot
from road import DITCH_IN, DITCH_WIDTH, WIDTH

FENCE_SIDE = DITCH_IN + DITCH_WIDTH + 1.5    # just beyond the ditch
POLE_SIDE = -(WIDTH / 2 + 4.0)               # on the left verge, short of the ditch
POST_SIDE = WIDTH / 2 + 0.8                   # white marker posts at the road's edge
VERGE_NEAR, VERGE_FAR = WIDTH / 2 + 2.5, DITCH_IN - 1.0
POLE_STEP = 60.0
POST_STEP = 48.0


def _clear(p, avoid):
    return all(dist2d(p, c) >= r for c, r in avoid)


def fence_runs(L, avoid, keep):
    """Rail fence sections (8 m, prefabs/rail_fence.json) in runs that change side now and
    then, broken where the level's places are and every so often for a field gate."""
    out = []
    rng = random.Random(2000 + L.index)
    side = 1
    s = 20.0
    while s < L.road.length - 20:
        end = min(L.road.length - 20, s + rng.uniform(80, 180))
        while s < end:
            p = L.road.point(s, side * FENCE_SIDE)
            if _clear(p, avoid) and keep(s):
                out.append(include("prefabs/rail_fence.json", name=f"Fence{len(out):03d}",
                                   pos=p, rot=yaw_rot(L.road.heading(s) + 90)))
            s += 8.0
        s += rng.uniform(20, 60)
        side = -side if rng.random() < 0.6 else side
    return node("Fences", children=out)


def rail_fence():
    """An 8 m section along X starting at its origin's post: the next section's post closes it."""
    return node("RailFence", parts=[box_collider((8.0, 1.2, 0.16), (0, 0.6, 0))], children=[
        prim("Post", "box", "pole_wood", (-4.0, 0.6, 0), (0.14, 1.2, 0.14)),
        prim("RailLow", "box", "pole_wood", (0, 0.45, 0), (8.0, 0.09, 0.06)),
        prim("RailHigh", "box", "pole_wood", (0, 0.95, 0), (8.0, 0.09, 0.06))])


def poles(L, avoid):
    out = []
    s = 30.0
    while s < L.road.length - 10:
        p = L.road.point(s, POLE_SIDE)
        if _clear(p, avoid):
            out.append(include("prefabs/telegraph_pole.json", name=f"Pole{len(out):03d}", pos=p,
                               rot=yaw_rot(L.road.heading(s) + 90)))
        s += POLE_STEP
    return node("Poles", children=out)


def marker_posts(L, avoid):
    out = []
    s = 12.0
    while s < L.road.length - 10:
        for side in (-1, 1):
            p = L.road.point(s, side * POST_SIDE)
            if _clear(p, avoid):
                out.append(include("prefabs/marker_post.json", name=f"Post{len(out):03d}", pos=p,
                                   rot=yaw_rot(L.road.heading(s))))
        s += POST_STEP
    return node("MarkerPosts", children=out)


def verge_clumps(L, avoid):
    """Bushes, tufts and stones between the road's edge and the ditch."""
    rng = random.Random(3000 + L.index)
    kinds = ["verge_bush", "verge_bush", "grass_tuft", "stone"]
    out = []
    s = 15.0
    while s < L.road.length - 10:
        side = rng.choice((-1, 1)) * rng.uniform(VERGE_NEAR, VERGE_FAR)
        p = L.road.point(s, side)
        if _clear(p, avoid):
            kind = rng.choice(kinds)
            out.append(include(f"prefabs/{kind}.json", name=f"Clump{len(out):03d}", pos=p,
                               rot=yaw_rot(rng.uniform(0, 360))))
        s += rng.uniform(14, 30)
    return node("VergeClumps", children=out)


def _samples(road, step=4.0):
    cells = {}
    s = 0.0
    while s <= road.length:
        p = road.point(s)
        cells.setdefault((int(p[0] // 10), int(p[2] // 10)), []).append(p)
        s += step
    return cells


def _near(cells, p, reach=3.0):
    ci, ck = int(p[0] // 10), int(p[2] // 10)
    return any(dist2d(p, q) < reach for i in (ci - 1, ci, ci + 1) for k in (ck - 1, ck, ck + 1)
               for q in cells.get((i, k), []))


def _parting(L, others):
    """Distances along L's road where it leaves a road that it shared until there."""
    out = []
    for M in others:
        cells = _samples(M.road)
        shared = False
        for k in range(0, int(L.road.length), 8):
            near = _near(cells, L.road.point(k))
            if shared and not near:
                out.append(max(0.0, k - 30.0))
            shared = near
    return out


def junction_signs(L, levels, avoid):
    """A direction sign where this level's road parts from another's, and one at its start."""
    others = [M for M in levels if M is not L and _overlaps(L, M)]
    spots = [L.start_s + 14.0] + _parting(L, others)
    out = []
    for s in spots:
        p = L.road.point(s, WIDTH / 2 + 3.5)  # its board clear of a truck on the verge
        if not _clear(p, avoid[1:]):
            continue
        turn = L.road.heading(min(L.road.length, s + 60)) - L.road.heading(s)
        prefab = "sign_left" if ((turn + 540) % 360 - 180) < -3 else "sign_right"
        out.append(include(f"prefabs/{prefab}.json", name=f"Sign{len(out)}", pos=p,
                           rot=yaw_rot(L.road.heading(s) + 180)))
    return node("JunctionSigns", children=out)


def _overlaps(L, M, margin=20.0):
    def box(R):
        pts = [R.road.point(k) for k in range(0, int(R.road.length) + 1, 50)]
        return (min(p[0] for p in pts), max(p[0] for p in pts),
                min(p[2] for p in pts), max(p[2] for p in pts))
    a, b = box(L), box(M)
    return not (a[1] + margin < b[0] or b[1] + margin < a[0] or
                a[3] + margin < b[2] or b[3] + margin < a[2])


def roadside(L, levels, avoid, keep):
    """The level's roadside group. `avoid` is (centre, radius) of places to keep clear and
    `keep(s)` says whether a stretch may have its fences."""
    return node("Roadside", children=[fence_runs(L, avoid, keep), poles(L, avoid),
                                      marker_posts(L, avoid), verge_clumps(L, avoid),
                                      junction_signs(L, levels, avoid)])


def telegraph_pole():
    return node("TelegraphPole", parts=[box_collider((0.3, 8.0, 0.3), (0, 4.0, 0))], children=[
        prim("Pole", "cylinder", "pole_wood", (0, 4.0, 0), (0.24, 8.0, 0.24)),
        prim("CrossArm", "box", "pole_wood", (0, 7.5, 0), (1.8, 0.12, 0.12)),
        prim("InsulatorL", "cylinder", "insulator", (-0.75, 7.65, 0), (0.08, 0.18, 0.08)),
        prim("InsulatorR", "cylinder", "insulator", (0.75, 7.65, 0), (0.08, 0.18, 0.08))])


def marker_post():
    return node("MarkerPost", children=[
        prim("Post", "box", "fence_white", (0, 0.5, 0), (0.12, 1.0, 0.12)),
        prim("Band", "box", "reflector", (0, 0.85, 0), (0.13, 0.12, 0.13))])


def verge_bush():
    return node("VergeBush", children=[
        prim("Leaves", "sphere", "foliage", (0, 0.35, 0), (1.1, 0.75, 1.0)),
        prim("Side", "sphere", "foliage_dark", (0.35, 0.3, 0.2), (0.7, 0.55, 0.7))])


def grass_tuft():
    return node("GrassTuft", children=[
        prim("Blade0", "cone", "tuft", (0, 0.3, 0), (0.35, 0.6, 0.35)),
        prim("Blade1", "cone", "tuft", (0.22, 0.22, 0.1), (0.25, 0.45, 0.25), (0, 0, -15)),
        prim("Blade2", "cone", "tuft", (-0.2, 0.22, -0.1), (0.25, 0.45, 0.25), (0, 0, 15))])


def stone():
    return node("Stone", children=[
        prim("Stone", "sphere", "rock", (0, 0.18, 0), (0.7, 0.4, 0.55))])


def _sign(direction):
    """A green direction board with a white arrow pointing left (-1) or right (1)."""
    arrow_roll = -90 * direction
    return node("DirectionSign", parts=[box_collider((2.0, 2.9, 0.16), (0, 1.45, 0))], children=[
        prim("PostL", "box", "metal", (-0.9, 1.3, 0), (0.1, 2.6, 0.1)),
        prim("PostR", "box", "metal", (0.9, 1.3, 0), (0.1, 2.6, 0.1)),
        prim("Board", "box", "sign_green", (0, 2.35, 0), (2.4, 1.1, 0.06)),
        prim("Shaft", "box", "sign_white", (-0.15 * direction, 2.35, 0.04), (0.9, 0.16, 0.02)),
        prim("Head", "cone", "sign_white", (0.45 * direction, 2.35, 0.04), (0.45, 0.4, 0.02),
             (0, 0, arrow_roll))])


def prefabs():
    return {"rail_fence": rail_fence(), "telegraph_pole": telegraph_pole(), "marker_post": marker_post(),
            "verge_bush": verge_bush(), "grass_tuft": grass_tuft(), "stone": stone(),
            "sign_left": _sign(-1), "sign_right": _sign(1)}
