#!/usr/bin/env python3
"""The generator's camera check: a scene camera whose key, or whose move between keys, lies
inside a solid or a visible mesh is refused with the camera, the time and what it is inside;
cameras in the open, inside trigger volumes or over thin ground pass."""

import pathlib
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tools" / "content"))
sys.dont_write_bytecode = True

import checks  # noqa: E402
from nodes import node, prim, solid, timeline, trigger_zone, yaw_rot  # noqa: E402


def world():
    return node("World", children=[
        prim("Ground", "box", "grass", (0, -0.6, 0), (400, 1.0, 400)),
        # A barn turned 45 degrees: a point beside its corner is outside it, one in it is not.
        node("Barn", pos=(20, 0, 0), rot=yaw_rot(45), children=[
            prim("Walls", "box", "barn_red", (0, 2.5, 0), (10, 5, 10))]),
        solid("Wall", (-20, 0, 0), 0, (1, 4, 20), center=(0, 2, 0)),
        trigger_zone("Zone", "Fail", (0, 0, 40), 0, (20, 6, 20)),
    ])


def level(keys):
    return node("Level", children=[node("Intro", parts=[timeline("Level/Intro/Camera", keys, [])],
                                        children=[node("Camera")])])


def check(keys):
    lvl = level([(t, p, [0, 0, 0]) for t, p in keys])
    cams = checks.scene_cameras([lvl], "Levels")
    checks.cameras_clear(world(), lvl, cams)


class CameraCheck(unittest.TestCase):
    def test_cameras_in_the_open_pass(self):
        for keys in ([(0, (0, 3, -10)), (5, (0, 8, 10))],        # over the ground
                     [(0, (0, 2, 40)), (4, (5, 2, 45))],         # inside a trigger volume
                     [(0, (27.8, 2, 0)), (1, (27.8, 6, 0))],     # beside the turned barn's corner
                     [(0, (-30, 2, 0)), (0.02, (-10, 2, 0))]):   # a cut jumps across the wall
            with self.subTest(keys=keys):
                check(keys)

    def test_a_camera_inside_a_box_is_refused(self):
        cases = [([(0, (20, 2, 0))], "Levels/Level/Intro", "World/Barn/Walls"),
                 # Inside the turned barn, though outside the box it would be unturned.
                 ([(0, (26, 2, 0))], "(26.0, 2.0, 0.0)", "World/Barn/Walls"),
                 ([(0, (0, 2, 0)), (3, (-20.1, 2, 0.5))], "t = 3.0", "World/Wall"),
                 # Both keys are clear, but the move between them runs through the wall.
                 ([(0, (-30, 2, 0)), (6, (-10, 2, 0))], "Levels/Level/Intro", "World/Wall"),
                 # A face counts as inside: the camera would see through it.
                 ([(0, (-20.7, 2, 0))], "(-20.7, 2.0, 0.0)", "World/Wall")]
        for keys, where, what in cases:
            with self.subTest(keys=keys):
                with self.assertRaises(checks.ContentError) as caught:
                    check(keys)
                self.assertIn(where, str(caught.exception))
                self.assertIn(what, str(caught.exception))

    def test_the_truck_at_its_start_is_in_the_way_of_its_intro(self):
        truck = node("Truck", children=[
            prim("Body", "box", "truck_body_1", (0, 2, 3), (2.5, 2, 2.7))])
        lvl = level([(0, (100, 2, 3), [0, 0, 0])])
        cams = checks.scene_cameras([lvl], "Levels")
        checks.cameras_clear(world(), lvl, cams)
        with self.assertRaises(checks.ContentError) as caught:
            checks.cameras_clear(world(), lvl, cams, truck, ((100, 0, 0), 0))
        self.assertIn("Truck/Body", str(caught.exception))
        # Turned to face +X, the truck's cab is no longer where the camera is.
        checks.cameras_clear(world(), lvl, cams, truck, ((100, 0, 0), 90))


if __name__ == "__main__":
    unittest.main()
