#!/usr/bin/env python3
"""The generator's standing check: a prop part that hangs in the air is refused with its path,
while one on the ground, on another solid or on a chain of solids down to the ground passes;
a road end that runs onto nothing is refused, one that meets a road, a yard or a drop zone
passes."""

import pathlib
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tools" / "content"))
sys.dont_write_bytecode = True

import grounding  # noqa: E402
from nodes import box_collider, node, prim, trigger_zone, yaw_rot  # noqa: E402
from road import Road, slabs  # noqa: E402


def floating(*children):
    return grounding.floating(grounding.solids([node("World", children=children)]))


class PropsOnTheGround(unittest.TestCase):
    def test_props_resting_on_something_pass(self):
        table = node("Table", pos=(5, 0, 0), children=[
            prim("Leg", "box", "wood", (0, 0.4, 0), (0.1, 0.8, 0.1)),
            prim("Top", "box", "wood", (0, 0.84, 0), (1.2, 0.08, 1.2)),
            # On the table top, turned: its own box would not reach the top unturned.
            prim("Jug", "cylinder", "metal", (0.3, 1.0, 0.3), (0.2, 0.25, 0.2), (0, 45, 0))])
        self.assertEqual(floating(
            prim("Rock", "sphere", "rock", (0, 0.3, 0), (1, 0.6, 1)),
            table,
            # A few centimetres above the ground still stands on it.
            prim("Crate", "box", "wood", (-5, 0.44, 0), (0.8, 0.8, 0.8)),
            # A shelf held by a solid collider, not by a mesh.
            node("Wall", pos=(10, 0, 0), parts=[box_collider((0.2, 3, 4), (0, 1.5, 0))]),
            prim("Shelf", "box", "wood", (10.3, 2, 0), (0.4, 0.05, 1))), [])

    def test_a_floating_prop_is_refused_with_its_path(self):
        wheel = node("Mill", pos=(0, 2, 0), children=[
            prim("Hub", "cylinder", "wood", (0, 0, 0), (0.9, 1.5, 0.9), (0, 0, 90)),
            node("Paddle", rot=(-90, 0, 0), children=[
                prim("Board", "box", "plank", (0, 0, 1.6), (1.2, 0.08, 0.6))])])
        post = prim("Post", "box", "wood", (0, 1, 0), (0.3, 2.2, 0.3))
        cases = [
            ([prim("Bale", "cylinder", "hay", (0, 1.0, 0), (1.2, 1.4, 1.2), (0, 0, 90))],
             ["World/Bale"]),
            # The paddle stands above its hub, on no spoke; the hub rests on its post.
            ([post, wheel], ["World/Mill/Paddle/Board"]),
            # Whatever rests only on a floating part floats with it.
            ([node("Cage", pos=(0, 0.5, 0), children=[
                prim("Floor", "box", "metal", (0, 0.05, 0), (2, 0.1, 3)),
                prim("Bars", "box", "metal", (0, 1.3, 0), (2, 2.4, 0.1))])],
             ["World/Cage/Bars", "World/Cage/Floor"]),
        ]
        for children, expected in cases:
            with self.subTest(expected=expected):
                self.assertEqual(floating(*children), expected)
                problems = grounding.props_grounded([node("World", children=children)])
                self.assertEqual(len(problems), 1)
                for path in expected:
                    self.assertIn(path, problems[0])

    def test_markers_meant_to_hover_are_not_props(self):
        self.assertEqual(floating(
            prim("Arrow", "cone", "marker_arrow", (0, 8, 0), (1.8, 2.4, 1.8), (180, 0, 0))), [])


class RoadEnds(unittest.TestCase):
    ROAD = Road([(0, 0), (0, 100)], 50)

    def level(self, *children):
        return node("Level01", children=[node("Road", children=slabs(self.ROAD))] + list(children))

    def test_ends_that_meet_a_road_a_yard_or_a_drop_zone_pass(self):
        shared = [node("World", children=[
            node("Driveway", pos=(0, -0.15, -20), parts=[box_collider((12, 0.3, 40))])])]
        level = self.level(prim("Yard", "box", "dirt", (0, -0.07, 110), (30, 0.1, 30)))
        self.assertEqual(grounding.road_ends(shared, level, self.ROAD), [])
        level = self.level(trigger_zone("DropZone", "DropL01", (0, 0, 101), 0, (14, 5, 7)))
        self.assertEqual(grounding.road_ends(shared, level, self.ROAD), [])

    def test_an_end_in_the_open_is_refused(self):
        # Plain ground, and the road's own slabs, are nowhere to drive on from its end.
        shared = [node("World", children=[
            node("Ground", pos=(0, -0.6, 0), parts=[box_collider((900, 1, 900))]),
            prim("Grounds", "box", "sand", (0, -0.07, 110), (30, 0.1, 30))])]
        problems = grounding.road_ends(shared, self.level(), self.ROAD)
        self.assertEqual(len(problems), 2)
        self.assertIn("Levels/Level01/Road: its start at (0, 0)", problems[0])
        self.assertIn("its end at (0, 100)", problems[1])


if __name__ == "__main__":
    unittest.main()
