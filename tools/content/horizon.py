"""The distant view round each level: low hills and dark tree lines a few hundred metres off
the road, hazed by the fog, so that the flat ground meets a skyline. They stand only where no
road of any level and no shared site comes near, and carry no colliders. Their root is tagged
`HORIZON_TAG`: the renderer draws what is below it in a pass of its own that reaches past the
camera's far clip, so a small device's short view still ends in hills in the haze."""

import math
import random

from geom import dist2d
from nodes import node, prim

HILL_RING = (420.0, 760.0)     # how far from the level's road the hills stand
TREELINE_RING = (220.0, 330.0)
HORIZON_TAG = "Horizon"       # render::kHorizonTag
KEEP_CLEAR = 90.0              # from every road and site, beyond a hill's own radius


def _road_samples(levels, step=25):
    return [L.road.point(s) for L in levels for s in range(0, int(L.road.length) + 1, step)]


def _free(p, radius, samples, sites):
    return (all(dist2d(p, c) >= radius + KEEP_CLEAR for c in samples) and
            all(dist2d(p, c) >= radius + r for c, r in sites))


def _around(L, ring, count, rng):
    """Candidate spots spread round the level's road at a distance within `ring`."""
    for k in range(count):
        s = rng.uniform(0, L.road.length)
        side = rng.choice((-1, 1)) * rng.uniform(*ring)
        yield L.road.point(s, side), k


def hills(L, levels, sites):
    rng = random.Random(4000 + L.index)
    samples = _road_samples(levels)
    out = []
    for p, k in _around(L, HILL_RING, 60, rng):
        width = rng.uniform(160, 320)
        if not _free(p, width / 2, samples, sites):
            continue
        height = rng.uniform(80, 160)  # tall enough to stand a degree or two over the land from 1 km
        material = "hill_far" if k % 3 else "hill_near"
        out.append(prim(f"Hill{len(out):02d}", "sphere", material, (p[0], -height * 0.25, p[2]),
                        (width, height, width * rng.uniform(0.5, 0.8)),
                        (0, rng.uniform(0, 180), 0)))
        if len(out) == 14:
            break
    return node("Hills", children=out)


def tree_lines(L, levels, sites):
    """Rows of the same dark cone, the cheapest thing to draw many of."""
    rng = random.Random(5000 + L.index)
    samples = _road_samples(levels)
    out = []
    for p, k in _around(L, TREELINE_RING, 40, rng):
        length = rng.uniform(60, 140)
        if not _free(p, length / 2, samples, sites):
            continue
        yaw = rng.uniform(0, 180)
        dx, dz = math.sin(math.radians(yaw)), math.cos(math.radians(yaw))
        count = int(length / 7)
        for i in range(count):
            t = (i - count / 2) * 7 + rng.uniform(-1.5, 1.5)
            h = rng.uniform(11, 17)
            out.append(prim(f"Tree{len(out):03d}", "cone", "treeline",
                            (p[0] + dx * t, h / 2 - 0.3, p[2] + dz * t), (5.5, h, 5.5)))
        if len(out) > 120:
            break
    return node("TreeLines", children=out)


def horizon(L, levels, sites):
    return node("Horizon", tag=HORIZON_TAG,
                children=[hills(L, levels, sites), tree_lines(L, levels, sites)])
