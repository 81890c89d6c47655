"""Camera moves for the wildlife crossings: the animals cross the road in front of the stopped
truck, and the camera circles round in front of them so that both stay in the frame."""

from geom import look
from layout import CROSSING_ZONE_S

# A zone that stops the truck leaves its middle about here, relative to the zone's centre
# (the zebra zone slows it less, and it rolls on further).
STOP_AFTER = 1.0
ROLL_AFTER = 14.0
# Where the leopards and the crocodiles cross the farm road: close enough in front of the
# stopped truck for one shot to hold both.
RIVER_CROSS_S = CROSSING_ZONE_S + 22.0


def crossing_keys(road, stop_s, cross_s, times, ahead=9.0, out=11.0):
    """Four keys at `times`: ahead of the crossing on the right, high in front of it, ahead on
    the left, then over the truck's left shoulder. Every shot looks at a point between the
    truck's cab and the crossing. `ahead` and `out` push the camera away for big animals."""
    target = road.point((stop_s + cross_s) / 2 + 2.0, 1.5, 1.2)
    eyes = [road.point(cross_s + ahead, out, 5.0),
            road.point(cross_s + ahead * 1.3, 0.0, 6.0),
            road.point(cross_s + ahead, -out, 4.0),
            road.point(stop_s - 12.0, -out * 0.6, 7.0)]
    return [(t, eye, look(eye, target)) for t, eye in zip(times, eyes)]
