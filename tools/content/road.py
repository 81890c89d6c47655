"""Roads as centrelines: straight legs between corner points joined by circular arcs, cut into
box slabs short enough to follow the curve. Distances along the road are arc lengths (s)."""

import math

import classes

from geom import add, at, mul, norm_yaw, right, sub, yaw_of
from nodes import box_collider, node, prim, trigger_zone, yaw_rot

WIDTH = 12.0
LANE = 3.0           # the truck's lane: this far right of the centreline
ONCOMING = -2.3      # traffic coming the other way
RETURNING = -4.6     # traffic driving back along the far edge
SLAB = 0.3           # road thickness; its top is at y = 0
VERGE = 8.0          # the drivable ground beside each edge, where a truck still gets back on
FAIL_MARGIN = 6.0    # fail zones start this far beyond the verge: only a truck that has
                     # clearly left the road ends the level, not one that strayed onto the verge
DITCH_IN = WIDTH / 2 + VERGE + FAIL_MARGIN  # where the ditch (a fail zone) starts, 20 m out
DITCH_WIDTH = 6.0


def _p(x, z):
    return (float(x), 0.0, float(z))


class Road:
    def __init__(self, points, radius):
        pts = [_p(x, z) for x, z in points]
        radii = radius if isinstance(radius, (list, tuple)) else [radius] * (len(pts) - 2)
        self.pieces = []  # ("line", start, yaw, length) or ("arc", start, yaw, length, R, sign)
        cursor = pts[0]
        for i in range(1, len(pts) - 1):
            d_in = sub(pts[i], pts[i - 1])
            d_out = sub(pts[i + 1], pts[i])
            yaw_in, yaw_out = yaw_of(d_in), yaw_of(d_out)
            turn = (yaw_out - yaw_in + 540) % 360 - 180
            r = radii[i - 1]
            t = r * math.tan(math.radians(abs(turn)) / 2)
            n_in = mul(d_in, 1 / math.hypot(d_in[0], d_in[2]))
            t1 = sub(pts[i], mul(n_in, t))
            gap = sub(t1, cursor)
            leg = gap[0] * n_in[0] + gap[2] * n_in[2]
            if leg < -1e-6 or t > math.hypot(d_out[0], d_out[2]):
                raise ValueError(f"corner {i} of a road is too tight for radius {r}")
            self.pieces.append(("line", cursor, yaw_in, leg))
            sign = 1 if turn > 0 else -1
            arc = r * math.radians(abs(turn))
            self.pieces.append(("arc", t1, yaw_in, arc, r, sign))
            n_out = mul(d_out, 1 / math.hypot(d_out[0], d_out[2]))
            cursor = add(pts[i], mul(n_out, t))
        last = sub(pts[-1], cursor)
        self.pieces.append(("line", cursor, yaw_of(sub(pts[-1], pts[-2])),
                            math.hypot(last[0], last[2])))
        self.length = sum(p[3] for p in self.pieces)

    def pose(self, s):
        """Centre point and heading at distance s."""
        s = max(0.0, min(s, self.length))
        for piece in self.pieces:
            if s <= piece[3] or piece is self.pieces[-1]:
                break
            s -= piece[3]
        kind, start, yaw = piece[0], piece[1], piece[2]
        if kind == "line":
            return at(start, yaw, fwd=s), yaw
        r, sign = piece[4], piece[5]
        centre = add(start, mul(right(yaw), r * sign))
        heading = yaw + sign * math.degrees(s / r)
        return sub(centre, mul(right(heading), r * sign)), heading

    def point(self, s, side=0.0, up=0.0):
        pos, yaw = self.pose(s)
        return at(pos, yaw, side=side, up=up)

    def heading(self, s):
        return self.pose(s)[1]

    def chords(self, s0=0.0, s1=None, straight=40.0, arc_step=6.0):
        """(s_a, s_b, start, end, yaw, length, bend) slabs covering [s0, s1]; bend is the
        heading change across the slab, used to close the gaps on the outside of curves."""
        s1 = self.length if s1 is None else s1
        out = []
        base = 0.0
        for piece in self.pieces:
            a, b = max(s0, base), min(s1, base + piece[3])
            if b - a > 0.01:
                if piece[0] == "line":
                    n = max(1, math.ceil((b - a) / straight))
                else:
                    angle = math.degrees((b - a) / piece[4])
                    n = max(1, math.ceil(angle / arc_step))
                for k in range(n):
                    sa, sb = a + (b - a) * k / n, a + (b - a) * (k + 1) / n
                    pa, pb = self.point(sa), self.point(sb)
                    d = sub(pb, pa)
                    bend = abs(norm_yaw(self.heading(sb) - self.heading(sa)))
                    out.append((sa, sb, pa, pb, yaw_of(d), math.hypot(d[0], d[2]), bend))
            base += piece[3]
        return out

    def lane_points(self, s0, s1, step=10.0, side=LANE, up=0.0):
        n = max(1, math.ceil((s1 - s0) / step))
        return [self.point(s0 + (s1 - s0) * k / n, side, up) for k in range(n + 1)]

    def clearance(self, p, s_step=5.0):
        """Distance from p to the nearest point of the centreline."""
        best = float("inf")
        s = 0.0
        while s <= self.length:
            c = self.point(s)
            best = min(best, math.hypot(c[0] - p[0], c[2] - p[2]))
            s += s_step
        return best


def _overlap(length, bend, width):
    return length + width * math.tan(math.radians(bend) / 2) + 0.3


def slabs(road, s0=0.0, s1=None, material="road", prefix="Seg"):
    """The driveable surface: unscaled static colliders, each with its mesh, whose road
    texture paints the centre and edge lines."""
    out = []
    for i, (sa, sb, pa, pb, yaw, length, bend) in enumerate(road.chords(s0, s1)):
        full = _overlap(length, bend, WIDTH)
        mid = mul(add(pa, pb), 0.5)
        centre = (mid[0], -SLAB / 2, mid[2])
        out.append(node(f"{prefix}{i:03d}", pos=centre, rot=yaw_rot(yaw),
                        parts=[box_collider((WIDTH, SLAB, full))], children=[
            prim("Mesh", "box", material, (0, 0, 0), (WIDTH, SLAB, full))]))
    return out


def verges(road, material, width=76.0, s0=0.0, s1=None):
    """The ground either side of the road: visual strips a little above the world's ground."""
    out = []
    for i, (sa, sb, pa, pb, yaw, length, bend) in enumerate(road.chords(s0, s1, straight=80)):
        mid = mul(add(pa, pb), 0.5)
        out.append(prim(f"Verge{i:03d}", "box", material, (mid[0], -0.1, mid[2]),
                        (width, 0.1, _overlap(length, bend, width)), yaw_rot(yaw)))
    return out


def ditches(road, keep, prefix="Ditch"):
    """Fail zones where the truck leaves the road: a muddy ditch each side. `keep(s, side)`
    says whether a stretch has its ditch (sites, bridges and yards do not)."""
    out = []
    offset = DITCH_IN + DITCH_WIDTH / 2
    for i, (sa, sb, pa, pb, yaw, length, bend) in enumerate(road.chords()):
        mid_s = (sa + sb) / 2
        for side, sign in (("L", -1), ("R", 1)):
            if not keep(mid_s, side):
                continue
            mid = mul(add(pa, pb), 0.5)
            centre = at(mid, yaw, side=sign * offset)
            full = _overlap(length, bend, 2 * (offset + DITCH_WIDTH / 2))
            out.append(trigger_zone(f"{prefix}{side}{i:03d}", classes.trigger_tag("fail"), centre, yaw,
                                    (DITCH_WIDTH, 4.0, full), center=(0, 1.2, 0), children=[
                prim("Mud", "box", "mud", (0, -0.04, 0), (DITCH_WIDTH - 1.0, 0.04, full))]))
    return out


def route(road, s0, s1, step=12.0, speed_kmh=45.0):
    """The route the autopilot drives and the HUD arrow points along: the truck's lane from
    its start to the drop zone."""
    points = road.lane_points(s0, s1, step)
    return node("Route", parts=[{"kind": "Route", "points": [list(p) for p in points],
                                 "speedKmh": speed_kmh}])
