"""The livestock truck. Its origin is on the ground under the middle of the wheelbase and it
faces +Z: cab at the front, the slatted cargo box behind (floor top at 1.22 m, from z = -5.0
to 1.5), the back door at z = -5.0 and the loading ramp reaching the ground at z = -8.5."""

import math

import clearance
from geom import look
from nodes import audio, box_collider, camera, contact_shadow, include, node, prim

FLOOR = 1.22
CARGO_BACK = -5.0
CARGO_FRONT = 1.5
RAMP_FOOT = -8.5
CARGO_MIDDLE = (CARGO_BACK + CARGO_FRONT) / 2

# The chase view: where the camera rides and the point of the truck it looks at (truck space).
# High and far enough back that the line of sight clears the cargo box's top rails and meets
# the road some 15 m ahead of the truck, so that the road from there on shows over the box.
CHASE_EYE = (-2.0, 8.5, -16.0)
CHASE_TARGET = (0.0, 2.0, 10.0)
CHASE_ROT = tuple(look(CHASE_EYE, CHASE_TARGET))
CHASE_FOV = 70.0   # wide enough to keep the sky in view over the high, downward look
CHASE_SMOOTHING = 0.3  # seconds the eye takes to swing most of the way round after a turn
CHASE_LEAD = 0.8   # seconds of the truck's turning that the view looks ahead into a bend


def _wheels():
    wheels = []
    for label, z in (("F", 3.3), ("M", -2.1), ("R", -3.5)):
        for side, x in (("L", -1.08), ("R", 1.08)):
            wheels.append(node(f"Wheel{label}{side}", pos=(x, 0.55, z), children=[
                prim("Tyre", "cylinder", "tyre", (0, 0, 0), (1.1, 0.42, 1.1), (0, 0, 90)),
                prim("Rim", "cylinder", "rim", (0.05 if x > 0 else -0.05, 0, 0),
                     (0.6, 0.34, 0.6), (0, 0, 90))]))
    return wheels


def _cargo_box():
    length = CARGO_FRONT - CARGO_BACK
    parts = [prim("Floor", "box", "plank", (0, FLOOR - 0.06, CARGO_MIDDLE), (2.5, 0.12, length)),
             prim("FrontWall", "box", "plank", (0, 2.4, CARGO_FRONT - 0.05), (2.5, 2.3, 0.1))]
    for i, y in enumerate((1.7, 2.35, 3.0)):
        for side, x in (("L", -1.22), ("R", 1.22)):
            parts.append(prim(f"Slat{side}{i}", "box", "plank", (x, y, CARGO_MIDDLE),
                              (0.08, 0.38, length)))
    for i, z in enumerate((CARGO_BACK + 0.05, CARGO_MIDDLE, CARGO_FRONT - 0.1)):
        for side, x in (("L", -1.22), ("R", 1.22)):
            parts.append(prim(f"Post{side}{i}", "box", "wood_dark", (x, 2.35, z),
                              (0.12, 2.3, 0.12)))
    parts.append(prim("TopRailL", "box", "wood_dark", (-1.22, 3.5, CARGO_MIDDLE),
                      (0.12, 0.1, length)))
    parts.append(prim("TopRailR", "box", "wood_dark", (1.22, 3.5, CARGO_MIDDLE),
                      (0.12, 0.1, length)))
    # Painted boards along the foot of each side, the biggest panels the chase camera sees:
    # the paint schemes repaint them with the grill.
    for side, x in (("L", -1.29), ("R", 1.29)):
        parts.append(prim(f"Livery{side}", "box", "truck_grill_1", (x, 1.65, CARGO_MIDDLE),
                          (0.05, 1.05, length)))
    return node("CargoBox", children=parts)


def _back_door():
    planks = [prim(f"Plank{i}", "box", "plank", (0, 1.55 + i * 0.55, 0), (2.4, 0.45, 0.08))
              for i in range(4)]
    planks.append(prim("Latch", "box", "metal", (0, 2.4, -0.06), (0.5, 0.08, 0.05)))
    return node("BackDoor", pos=(0, 0, CARGO_BACK - 0.06), children=planks)


def _ramp():
    run = CARGO_BACK - RAMP_FOOT
    rise = FLOOR
    slope = math.hypot(run, rise)
    pitch = -math.degrees(math.atan2(rise, run))
    mid_z = (CARGO_BACK + RAMP_FOOT) / 2
    return node("Ramp", active=False, children=[
        prim("Plank", "box", "plank", (0, rise / 2, mid_z), (2.2, 0.1, slope), (pitch, 0, 0)),
        prim("CleatA", "box", "wood_dark", (0, rise * 0.3 + 0.06, CARGO_BACK - run * 0.7),
             (2.0, 0.05, 0.08), (pitch, 0, 0)),
        prim("CleatB", "box", "wood_dark", (0, rise * 0.65 + 0.06, CARGO_BACK - run * 0.35),
             (2.0, 0.05, 0.08), (pitch, 0, 0)),
        prim("RailL", "box", "wood_dark", (-1.1, rise / 2 + 0.4, mid_z), (0.08, 0.08, slope),
             (pitch, 0, 0)),
        prim("RailR", "box", "wood_dark", (1.1, rise / 2 + 0.4, mid_z), (0.08, 0.08, slope),
             (pitch, 0, 0))])


def _headlights():
    lights = []
    for side, x in (("L", -0.85), ("R", 0.85)):
        lights.append(node(f"Headlight{side}", pos=(x, 1.15, 4.55), rot=(6, 0, 0), parts=[
            {"kind": "Light", "type": "spot", "color": [1.0, 0.96, 0.86, 1.0],
             "intensity": 2.5, "range": 45, "spotAngle": 55}]))
    return node("Headlights", active=False, children=lights)


# The driver's eye, in the truck's frame, and how far it looks down.
CAB_EYE = (-0.35, 2.5, 3.2)
CAB_PITCH = 3.0
CAB_FOV = 66.0
# The glazed opening at the front of the cab, and the top of the dashboard below it.
GLASS_BOTTOM, GLASS_TOP, GLASS_FRONT = 2.0, 2.98, 4.41
DASH_TOP = 2.08


def _windscreen():
    """The glass is a box around the driver's head whose front face is the windscreen: from
    outside it looks like a pane; from the driver's seat every face of it faces away and is
    culled, so the cab view looks out through clear glass."""
    back = CAB_EYE[2] - 0.45
    return prim("Windscreen", "box", "truck_glass",
                (0, (GLASS_BOTTOM + GLASS_TOP) / 2, (back + GLASS_FRONT) / 2),
                (2.2, GLASS_TOP - GLASS_BOTTOM, GLASS_FRONT - back))


def _steering_wheel():
    """An octagonal rim on three spokes, tilted toward the driver, its column running down into
    the dashboard. The rim lies in the wheel's x-z plane; its axis is the wheel's y."""
    radius = 0.18
    side = 2 * radius * math.tan(math.pi / 8)
    parts = []
    for i in range(8):
        a = i * 45 + 22.5
        x, z = radius * math.cos(math.radians(a)), radius * math.sin(math.radians(a))
        parts.append(prim(f"Rim{i}", "box", "tyre", (round(x, 4), 0, round(z, 4)),
                          (side + 0.01, 0.04, 0.045), (0, 90 - a, 0)))
    for i, a in enumerate((0, 180, 270)):
        x, z = radius / 2 * math.cos(math.radians(a)), radius / 2 * math.sin(math.radians(a))
        parts.append(prim(f"Spoke{i}", "box", "metal_dark", (round(x, 4), 0, round(z, 4)),
                          (radius, 0.025, 0.04), (0, -a, 0)))
    parts += [prim("Hub", "cylinder", "metal_dark", (0, 0, 0), (0.09, 0.05, 0.09)),
              prim("Column", "cylinder", "metal_dark", (0, -0.3, 0), (0.06, 0.55, 0.06))]
    x, y, z = CAB_EYE
    return node("SteeringWheel", pos=(x, 2.16, z + 0.42), rot=(-58, 0, 0),
                parts=[{"kind": "CabSteeringWheel", "degreesAtFullLock": 135}], children=parts)


def _gauge(name, x, y, z):
    """A dial facing the driver: a dark bezel, a lit face and a red needle."""
    return node(name, pos=(x, y, z), children=[
        prim("Bezel", "cylinder", "metal_dark", (0, 0, 0.006), (0.14, 0.01, 0.14), (80, 0, 0)),
        prim("Face", "cylinder", "cab_gauge", (0, 0, 0), (0.12, 0.01, 0.12), (80, 0, 0)),
        prim("Needle", "box", "taillight", (0.015, 0.015, -0.008), (0.006, 0.05, 0.004),
             (0, 0, -45))])


def _cab_inside():
    """What the driver sees of the cab: the dashboard with its instrument hood, the wheel, the
    A-pillars and the header framing the windscreen, the mirror and the door trims. All of it is
    inside the cab's body, which hides it from every outside view but through the glass."""
    x = CAB_EYE[0]
    dash_back = 3.86
    dash = (DASH_TOP + 1.55) / 2
    pillar_y = (GLASS_BOTTOM + GLASS_TOP) / 2
    pillar = (0.26, GLASS_TOP - GLASS_BOTTOM + 0.1, 0.1)
    return node("CabInside", children=[
        prim("Dashboard", "box", "cab_dash", (0, dash, (dash_back + 4.38) / 2),
             (2.4, DASH_TOP - 1.55, 4.38 - dash_back)),
        # The top lightens toward the glass, where the daylight falls on it, and a darker lip
        # runs along its edge by the driver.
        prim("DashTop", "box", "cab_dash_top", (0, DASH_TOP + 0.005, 4.24), (2.4, 0.012, 0.28)),
        prim("DashLip", "box", "cab_dash_dark", (0, DASH_TOP - 0.03, dash_back + 0.02),
             (2.4, 0.08, 0.06)),
        prim("InstrumentHood", "box", "cab_dash_dark", (x, DASH_TOP + 0.08, dash_back + 0.17),
             (0.62, 0.12, 0.3)),
        _gauge("DialL", x - 0.15, DASH_TOP + 0.06, dash_back + 0.015),
        _gauge("DialR", x + 0.15, DASH_TOP + 0.06, dash_back + 0.015),
        prim("Console", "box", "cab_dash_dark", (0.35, DASH_TOP - 0.12, dash_back + 0.1),
             (0.5, 0.2, 0.2)),
        *[prim(f"Switch{i}", "box", "warning_yellow" if i == 0 else "rim",
               (0.2 + 0.1 * i, DASH_TOP - 0.08, dash_back - 0.005), (0.05, 0.03, 0.02))
          for i in range(4)],
        _steering_wheel(),
        # The A-pillars, wide enough that the one on the far side still shows at the view's
        # edge.
        prim("PillarL", "box", "truck_frame", (-0.98, pillar_y, 4.32), pillar),
        prim("PillarR", "box", "truck_frame", (0.98, pillar_y, 4.32), pillar),
        prim("Header", "box", "truck_frame", (0, GLASS_TOP + 0.01, 4.3), (2.4, 0.08, 0.14)),
        prim("Mirror", "box", "metal_dark", (0.15, GLASS_TOP - 0.1, 4.22), (0.24, 0.07, 0.03)),
        prim("DoorTrimL", "box", "cab_dash", (-1.2, 1.75, 3.6), (0.06, 0.9, 1.5)),
        prim("DoorTrimR", "box", "cab_dash", (1.2, 1.75, 3.6), (0.06, 0.9, 1.5)),
    ])


def body():
    """The truck as it looks, without physics or behaviours: the main menu may show it too."""
    children = [
        prim("Frame", "box", "truck_frame", (0, 0.95, -0.4), (2.1, 0.3, 9.4)),
        prim("Body", "box", "truck_body_1", (0, 2.05, 3.05), (2.5, 2.0, 2.7)),
        prim("Roof", "box", "truck_roof", (0, 3.1, 3.0), (2.4, 0.12, 2.5)),
        _windscreen(),
        prim("DoorLeft", "box", "truck_door_1", (-1.26, 1.95, 3.0), (0.05, 1.5, 1.3)),
        prim("DoorRight", "box", "truck_door_1", (1.26, 1.95, 3.0), (0.05, 1.5, 1.3)),
        prim("WindowLeft", "box", "truck_glass", (-1.28, 2.55, 3.0), (0.03, 0.5, 1.1)),
        prim("WindowRight", "box", "truck_glass", (1.28, 2.55, 3.0), (0.03, 0.5, 1.1)),
        prim("Grill", "box", "truck_grill_1", (0, 1.75, 4.42), (1.5, 0.14, 0.06)),
        prim("Grill1", "box", "rim", (0, 1.5, 4.42), (1.5, 0.14, 0.06)),
        prim("Grill2", "box", "rim", (0, 1.25, 4.42), (1.5, 0.14, 0.06)),
        prim("Bumper", "box", "metal_dark", (0, 0.85, 4.5), (2.5, 0.3, 0.2)),
        prim("LampL", "box", "headlight_glass", (-0.92, 1.15, 4.44), (0.4, 0.25, 0.05)),
        prim("LampR", "box", "headlight_glass", (0.92, 1.15, 4.44), (0.4, 0.25, 0.05)),
        prim("TailLampL", "box", "taillight", (-1.05, 1.0, CARGO_BACK - 0.12), (0.3, 0.16, 0.04)),
        prim("TailLampR", "box", "taillight", (1.05, 1.0, CARGO_BACK - 0.12), (0.3, 0.16, 0.04)),
        prim("FuelTank", "cylinder", "metal", (-1.0, 0.75, 0.6), (0.5, 1.2, 0.5), (90, 0, 0)),
        prim("Exhaust", "cylinder", "metal", (1.15, 2.6, 1.62), (0.14, 2.2, 0.14)),
        prim("MirrorL", "box", "metal_dark", (-1.45, 2.5, 3.9), (0.08, 0.4, 0.25)),
        prim("MirrorR", "box", "metal_dark", (1.45, 2.5, 3.9), (0.08, 0.4, 0.25)),
        _cargo_box(),
        _cab_inside(),
    ]
    children += _wheels()
    children.append(contact_shadow(5.4, 12.6, (0, 0.03, -0.3)))
    return node("TruckBody", children=children)


def _in_truck(path, name, z=CARGO_MIDDLE, x=0.0):
    return include(path, name=name, pos=(x, FLOOR, z), active=False)


def _herd(name, prefix, path, spots):
    return node(name, active=False, children=[
        include(path, name=f"{prefix}{i}", pos=(x, FLOOR, z), rot=(0, yaw, 0))
        for i, (x, z, yaw) in enumerate(spots)])


def cargo():
    """Every load the truck carries, each hidden until its level's intro puts it in."""
    return node("Cargo", children=[
        _herd("Goats", "Goat", "prefabs/goat.json",
              [(-0.6, -3.8, 10), (0.6, -3.0, -8), (-0.5, -1.8, 0), (0.6, -0.6, 12)]),
        _in_truck("prefabs/cow.json", "Cow"),
        include("prefabs/cage.json", name="Cage", pos=(0, FLOOR, CARGO_MIDDLE), active=False,
                children=[include("prefabs/leopard.json", name="Leopard", pos=(0, 0.12, 0))]),
        _in_truck("prefabs/deer.json", "Deer"),
        _in_truck("prefabs/elephant.json", "Elephant", z=CARGO_MIDDLE - 0.4),
        _in_truck("prefabs/camel.json", "Camel"),
        _herd("Sheep", "Sheep", "prefabs/sheep.json",
              [(-0.6, -3.9, 0), (0.6, -3.0, 10), (-0.6, -1.7, -6), (0.55, -0.5, 4)]),
        _in_truck("prefabs/bear.json", "Bear"),
        _in_truck("prefabs/zebra.json", "Zebra"),
    ])


def _cab_view(rig_pos, rig_rot, eye, eye_pitch):
    """The driver's eye, placed at `eye` (looking ahead, pitched by `eye_pitch`) in the truck's
    frame but held inside the chase rig, so that it is shown and hidden with it."""
    to_rig = clearance.transpose(clearance.euler(rig_rot))
    d = (eye[0] - rig_pos[0], eye[1] - rig_pos[1], eye[2] - rig_pos[2])
    local = clearance.apply(to_rig, d)
    turn = clearance.mat(to_rig, clearance.euler((eye_pitch, 0, 0)))
    return node("CabView", active=False, pos=tuple(round(c, 3) for c in local),
                rot=tuple(round(c, 3) for c in clearance.angles(turn)),
                parts=[camera(11, fov=CAB_FOV, far=1200)])


def _device_tiers():
    """The view distances and the level's traffic by device memory. They sit on the truck, which
    is active from the first frame, rather than on its cameras, which stay off through the
    intro: so a small device never sees the level's traffic appear and vanish. Each camera has
    one owner of its far clip: Qualityadjusting the chase camera's (110 or 200), camfar the cab
    view's (100 or 150)."""
    return [{"kind": "camfar", "cam": "Truck/DriveCamera/CabView"},
            {"kind": "Qualityadjusting", "mycam": "Truck/DriveCamera"}]


def truck():
    """The player's truck as the gameplay scene drives it."""
    return include("prefabs/truck_body.json", name="Truck", tag="Player", parts=[
        {"kind": "RigidBody", "mass": 9000, "drag": 0.01, "angularDrag": 0.05},
        box_collider((2.5, 1.8, 9.6), (0, 1.7, -0.25)),
        {"kind": "VehicleController", "drivingControls": "Canvas/DriveControls",
         "tuning": "truck"},
        {"kind": "PlayerVORN", "GameVorn": "GameManager", "plyer": "Truck",
         "CabView": "Truck/DriveCamera/CabView"},
    ] + _device_tiers(), children=[
        # The chase camera rides with the truck; the view button swaps it to the driver's eye.
        # It sits high and off to the road's side, so that the view takes in the cab and looks
        # down into the cargo box.
        node("DriveCamera", active=False, pos=CHASE_EYE, rot=CHASE_ROT,
             parts=[camera(10, fov=CHASE_FOV, far=1200),
                    {"kind": "ChaseCamera", "offset": list(CHASE_EYE), "lookAt": list(CHASE_TARGET),
                     "smoothing": CHASE_SMOOTHING, "rigidWhile": "Truck/DriveCamera/CabView",
                     "leadSeconds": CHASE_LEAD}],
             children=[_cab_view(CHASE_EYE, CHASE_ROT, CAB_EYE, CAB_PITCH)]),
        _headlights(),
        _back_door(),
        _ramp(),
        cargo(),
        node("EngineSound", pos=(0, 1.2, 3.5),
             parts=[audio("engine", volume=0.7, loop=True, play_on_awake=True)]),
        node("Radio", pos=(0, 2.2, 3.0), parts=[audio("radio", volume=0.8, loop=True)]),
        node("SeatBelt", pos=(0, 2.2, 3.0),
             parts=[audio("seatbelt", volume=0.0, loop=True, play_on_awake=True)]),
    ])


def prefabs():
    return {"truck_body": body(), "truck": truck()}
