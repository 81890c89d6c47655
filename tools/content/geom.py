"""Small vector helpers for laying out content. World axes: +Y up, a yaw of 0 faces +Z, a
positive yaw turns toward +X (forward (sin, 0, cos), right (cos, 0, -sin))."""

import math


def v(x, y, z):
    return (float(x), float(y), float(z))


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def mul(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def length(a):
    return math.sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2])


def dist2d(a, b):
    return math.hypot(a[0] - b[0], a[2] - b[2])


def forward(yaw):
    r = math.radians(yaw)
    return (math.sin(r), 0.0, math.cos(r))


def right(yaw):
    r = math.radians(yaw)
    return (math.cos(r), 0.0, -math.sin(r))


def yaw_of(direction):
    return math.degrees(math.atan2(direction[0], direction[2]))


def at(origin, yaw, fwd=0.0, side=0.0, up=0.0):
    """A point relative to a pose: `fwd` metres ahead, `side` to the right, `up` above."""
    return add(add(add(origin, mul(forward(yaw), fwd)), mul(right(yaw), side)), (0.0, up, 0.0))


def look(eye, target):
    """Euler angles [pitch, yaw, 0] that turn a camera at `eye` toward `target` (a positive
    pitch looks down)."""
    d = sub(target, eye)
    flat = math.hypot(d[0], d[2])
    pitch = -math.degrees(math.atan2(d[1], flat))
    return [pitch, yaw_of(d), 0.0]


def norm_yaw(yaw):
    while yaw <= -180:
        yaw += 360
    while yaw > 180:
        yaw -= 360
    return yaw
