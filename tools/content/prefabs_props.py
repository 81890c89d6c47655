"""Buildings, vegetation, fences, the gate, the cage, street lights, cars and the crane."""

import math

from nodes import animator, box_collider, contact_shadow, node, prim


def traffic_car(paint):
    parts = [prim("Body", "box", paint, (0, 0.62, 0), (1.8, 0.62, 4.2)),
             prim("Cabin", "box", paint, (0, 1.18, -0.25), (1.62, 0.5, 2.2)),
             prim("Windscreen", "box", "car_glass", (0, 1.16, 0.87), (1.5, 0.42, 0.05),
                  (-20, 0, 0)),
             prim("RearWindow", "box", "car_glass", (0, 1.16, -1.37), (1.5, 0.4, 0.05), (20, 0, 0)),
             prim("SideWindowL", "box", "car_glass", (-0.82, 1.18, -0.25), (0.02, 0.36, 1.9)),
             prim("SideWindowR", "box", "car_glass", (0.82, 1.18, -0.25), (0.02, 0.36, 1.9)),
             prim("Bumper", "box", "metal_dark", (0, 0.42, 2.12), (1.84, 0.2, 0.12)),
             prim("BumperRear", "box", "metal_dark", (0, 0.42, -2.12), (1.84, 0.2, 0.12)),
             prim("LampL", "box", "headlight_glass", (-0.62, 0.7, 2.11), (0.34, 0.14, 0.04)),
             prim("LampR", "box", "headlight_glass", (0.62, 0.7, 2.11), (0.34, 0.14, 0.04)),
             prim("TailL", "box", "taillight", (-0.66, 0.72, -2.11), (0.3, 0.12, 0.04)),
             prim("TailR", "box", "taillight", (0.66, 0.72, -2.11), (0.3, 0.12, 0.04))]
    for label, z in (("F", 1.35), ("B", -1.35)):
        for side, x in (("L", -0.86), ("R", 0.86)):
            parts.append(prim(f"Wheel{label}{side}", "cylinder", "tyre", (x, 0.34, z),
                              (0.68, 0.24, 0.68), (0, 0, 90)))
    parts.append(contact_shadow(2.6, 5.4))
    return node("TrafficCar", children=parts)


def tree():
    return node("Tree", children=[
        prim("Trunk", "cylinder", "bark", (0, 1.6, 0), (0.42, 3.2, 0.42)),
        prim("Canopy", "sphere", "foliage", (0, 4.4, 0), (3.4, 3.0, 3.4)),
        prim("CanopyTop", "sphere", "foliage", (0.3, 5.6, -0.2), (2.2, 1.9, 2.2)),
        prim("CanopySide", "sphere", "foliage_dark", (-1.0, 4.0, 0.6), (1.8, 1.6, 1.8)),
        contact_shadow(4.2, 4.2)])


def pine():
    return node("Pine", children=[
        prim("Trunk", "cylinder", "bark", (0, 1.2, 0), (0.34, 2.4, 0.34)),
        prim("Lower", "cone", "foliage_dark", (0, 2.0, 0), (3.2, 2.8, 3.2)),
        prim("Middle", "cone", "foliage_dark", (0, 3.6, 0), (2.5, 2.5, 2.5)),
        prim("Top", "cone", "foliage_dark", (0, 5.1, 0), (1.7, 2.2, 1.7)),
        contact_shadow(3.6, 3.6)])


def bush():
    return node("Bush", children=[
        prim("Leaves", "sphere", "foliage", (0, 0.55, 0), (1.6, 1.1, 1.5)),
        prim("LeavesSide", "sphere", "foliage_dark", (0.6, 0.45, 0.3), (1.0, 0.8, 1.0)),
        contact_shadow(2.4, 2.2)])


def fence():
    """A 4 m section along X, centred on its origin; solid, so that it pens a truck too."""
    return node("Fence", parts=[box_collider((4.1, 1.2, 0.14), (0, 0.6, 0))], children=[
        prim("PostL", "box", "wood", (-2.0, 0.6, 0), (0.12, 1.2, 0.12)),
        prim("PostR", "box", "wood", (2.0, 0.6, 0), (0.12, 1.2, 0.12)),
        prim("RailLow", "box", "fence_white", (0, 0.5, 0), (4.0, 0.1, 0.05)),
        prim("RailHigh", "box", "fence_white", (0, 0.95, 0), (4.0, 0.1, 0.05))])


def _gate_leaf(name, hinge_x, direction, width):
    bars = []
    for i, y in enumerate((0.4, 1.0, 1.6)):
        bars.append(prim(f"Rail{i}", "box", "metal", (direction * width / 2, y, 0),
                         (width, 0.08, 0.06)))
    for i in range(4):
        x = direction * (0.1 + i * (width - 0.2) / 3)
        bars.append(prim(f"Bar{i}", "box", "metal", (x, 1.0, 0), (0.07, 1.3, 0.05)))
    bars.append(prim("Brace", "box", "metal", (direction * width / 2, 1.0, 0),
                     (width * 1.1, 0.06, 0.05), (0, 0, direction * 11)))
    return node(name, pos=(hinge_x, 0, 0), children=bars)


def gate():
    """A double farm gate 14 m wide across the X axis; the leaves hang from `Leaves`, whose
    animator swings them open toward +Z about their hinges on "gateopen"."""
    half = 7.0
    return node("Gate", children=[
        prim("PostL", "box", "stone", (-half - 0.3, 1.3, 0), (0.6, 2.6, 0.6)),
        prim("PostR", "box", "stone", (half + 0.3, 1.3, 0), (0.6, 2.6, 0.6)),
        prim("CapL", "box", "stone", (-half - 0.3, 2.7, 0), (0.75, 0.2, 0.75)),
        prim("CapR", "box", "stone", (half + 0.3, 2.7, 0), (0.75, 0.2, 0.75)),
        node("Leaves", parts=[animator("gate", enabled=True)], children=[
            _gate_leaf("LeafL", -half, 1, half - 0.05),
            _gate_leaf("LeafR", half, -1, half - 0.05)])])


def cage(open_front=False):
    """A barred animal cage, 2.4 m wide, 2.6 m tall, 3.2 m long; an open cage has no bars at
    its front (+Z) end, where its animal walks out."""
    w, h, d = 2.4, 2.6, 3.2
    parts = [prim("Floor", "box", "metal_dark", (0, 0.06, 0), (w, 0.12, d)),
             prim("Roof", "box", "metal_dark", (0, h, 0), (w, 0.1, d))]
    for i in range(9):
        z = -d / 2 + 0.1 + i * (d - 0.2) / 8
        for side, x in (("L", -w / 2 + 0.05), ("R", w / 2 - 0.05)):
            parts.append(prim(f"Bar{side}{i}", "cylinder", "cage_bars", (x, h / 2, z),
                              (0.06, h, 0.06)))
    for i in range(1, 6):
        x = -w / 2 + i * w / 6
        for end, z in (("F", d / 2 - 0.05), ("B", -d / 2 + 0.05)):
            if open_front and end == "F":
                continue
            parts.append(prim(f"Bar{end}{i}", "cylinder", "cage_bars", (x, h / 2, z),
                              (0.06, h, 0.06)))
    for label, y in (("Low", 0.5), ("High", h - 0.4)):
        parts.append(prim(f"Band{label}L", "box", "cage_bars", (-w / 2 + 0.05, y, 0),
                          (0.06, 0.08, d)))
        parts.append(prim(f"Band{label}R", "box", "cage_bars", (w / 2 - 0.05, y, 0),
                          (0.06, 0.08, d)))
    parts.append(contact_shadow(w + 0.8, d + 0.8))
    return node("Cage", children=parts)


def rock():
    return node("Rock", children=[
        prim("Stone", "sphere", "rock", (0, 0.5, 0), (2.2, 1.4, 1.8)),
        prim("Chip", "sphere", "rock", (1.0, 0.3, 0.6), (1.0, 0.7, 0.9)),
        contact_shadow(3.0, 2.6, (0.3, 0.03, 0.2))])


def cactus():
    return node("Cactus", children=[
        prim("Stem", "cylinder", "cactus", (0, 1.6, 0), (0.5, 3.2, 0.5)),
        prim("ArmL", "cylinder", "cactus", (-0.55, 1.7, 0), (0.3, 0.9, 0.3), (0, 0, 90)),
        prim("ArmLUp", "cylinder", "cactus", (-0.95, 2.2, 0), (0.3, 1.1, 0.3)),
        prim("ArmR", "cylinder", "cactus", (0.5, 2.3, 0), (0.28, 0.8, 0.28), (0, 0, 90)),
        prim("ArmRUp", "cylinder", "cactus", (0.85, 2.7, 0), (0.28, 0.9, 0.28))])


def street_light():
    """A lamp post whose arm reaches toward +Z; the lamp's light is a separate object so
    that the night look can switch the lights of a level on and off together."""
    return node("StreetLight", parts=[box_collider((0.4, 7.2, 0.4), (0, 3.6, 0))], children=[
        prim("Base", "cylinder", "concrete", (0, 0.25, 0), (0.4, 0.5, 0.4)),
        prim("Pole", "cylinder", "metal", (0, 3.6, 0), (0.16, 7.2, 0.16)),
        prim("Arm", "box", "metal", (0, 7.1, 0.7), (0.1, 0.1, 1.5)),
        prim("Head", "box", "metal_dark", (0, 7.0, 1.35), (0.4, 0.16, 0.7)),
        prim("Lens", "box", "lamp_glass", (0, 6.9, 1.35), (0.32, 0.04, 0.56))])


def _house(name, wall, roof, width, depth, height):
    half = width / 2
    slope = (half + 0.3) * 2 ** 0.5
    ridge = height + half
    gable = width / 2 ** 0.5
    return node(name, parts=[box_collider((width, height, depth), (0, height / 2, 0))],
                children=[
        prim("Walls", "box", wall, (0, height / 2, 0), (width, height, depth)),
        prim("Gable", "box", wall, (0, height, 0), (gable, gable, depth - 0.1), (0, 0, 45)),
        prim("RoofL", "box", roof, (-(half + 0.3) / 2, height + (half + 0.3) / 2, 0),
             (slope, 0.18, depth + 0.6), (0, 0, 45)),
        prim("RoofR", "box", roof, ((half + 0.3) / 2, height + (half + 0.3) / 2, 0),
             (slope, 0.18, depth + 0.6), (0, 0, -45)),
        prim("Chimney", "box", "brick", (half * 0.5, ridge - 0.3, -depth * 0.2), (0.6, 1.8, 0.6)),
        prim("Door", "box", "door", (0, 1.05, depth / 2 + 0.02), (1.1, 2.1, 0.06)),
        prim("WindowL", "box", "window", (-half * 0.55, height * 0.55, depth / 2 + 0.02),
             (1.2, 1.0, 0.05)),
        prim("WindowR", "box", "window", (half * 0.55, height * 0.55, depth / 2 + 0.02),
             (1.2, 1.0, 0.05)),
        contact_shadow(width + 2.0, depth + 2.0)])


def house():
    return _house("House", "plaster", "roof_red", 8.0, 6.0, 3.2)


def barn():
    return _house("Barn", "barn_red", "roof_grey", 14.0, 10.0, 5.0)


def crane(reach=14.0, height=13.4, hook=True):
    """A tower crane whose jib reaches `reach` metres along +Z at `height`; `Jib` swings under
    the animator's "lift" motion. A crane without its own hook lends its load the hook and
    cable that the load carries itself (see `sling`)."""
    jib = [prim("Boom", "box", "crane_yellow", (0, 0, reach / 2 - 1.0), (0.6, 0.6, reach)),
           prim("CounterJib", "box", "crane_yellow", (0, 0, -3.0), (0.6, 0.6, 5.0)),
           prim("Counterweight", "box", "concrete", (0, -0.6, -4.8), (1.4, 1.2, 1.4))]
    if hook:
        drop = height - 6.3
        jib.append(prim("Cable", "cylinder", "metal_dark", (0, -drop / 2, reach - 6.0),
                        (0.05, drop, 0.05)))
        jib.append(prim("Hook", "box", "metal_dark", (0, -drop - 0.1, reach - 6.0),
                        (0.5, 0.4, 0.5)))
    return node("Crane", children=[
        prim("Base", "box", "concrete", (0, 0.5, 0), (3.0, 1.0, 3.0)),
        prim("Tower", "box", "crane_yellow", (0, height / 2 + 0.3, 0), (0.9, height - 1.4, 0.9)),
        prim("Cab", "box", "crane_yellow", (0.8, height - 0.8, 0.6), (1.2, 1.2, 1.4)),
        node("Jib", pos=(0, height, 0), children=jib)])


def sling(top, cable):
    """Four chains from a load's top corners to a hook above it, and the hook's cable running
    `cable` metres up to the jib: a craned load carries these, so the hook moves with it."""
    hook_y = top + 1.0
    chains = []
    for i, (x, z) in enumerate(((-1.0, -1.4), (1.0, -1.4), (-1.0, 1.4), (1.0, 1.4))):
        length = (x * x + z * z + 1.0) ** 0.5
        pitch = -math.degrees(math.atan2(z, 1.0))
        roll = math.degrees(math.atan2(x, (z * z + 1.0) ** 0.5))
        chains.append(prim(f"Chain{i}", "cylinder", "metal_dark", (x / 2, top + 0.5, z / 2),
                           (0.04, length, 0.04), (pitch, 0, roll)))
    return node("Sling", children=chains + [
        prim("Hook", "box", "metal_dark", (0, hook_y + 0.15, 0), (0.45, 0.35, 0.45)),
        prim("Cable", "cylinder", "metal_dark", (0, hook_y + 0.3 + cable / 2, 0),
             (0.05, cable, 0.05))])


def hay_bale():
    return node("HayBale", children=[
        prim("Bale", "cylinder", "hay", (0, 0.6, 0), (1.2, 1.4, 1.2), (0, 0, 90)),
        contact_shadow(2.0, 1.8)])


def prefabs():
    return {
        "traffic_car": traffic_car("car_red"),
        "traffic_car_blue": traffic_car("car_blue"),
        "traffic_car_yellow": traffic_car("car_yellow"),
        "tree": tree(), "pine": pine(), "bush": bush(), "fence": fence(), "gate": gate(),
        "cage": cage(), "cage_open": cage(open_front=True), "rock": rock(), "cactus": cactus(),
        "street_light": street_light(), "house": house(), "barn": barn(),
        "crane": crane(), "crane_quay": crane(reach=19.0, height=10.5, hook=False),
        "hay_bale": hay_bale(),
    }
