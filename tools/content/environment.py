"""The looks of the gameplay scene: the weather and time-of-day switcher (`WeatherSelection`)
with its material lists, skies, effects and overlays, the truck's four paint schemes
(`ChangeTruckbodyMaterials`), and the small ambient behaviours that make the world move
(street lights fading with distance, a flickering barn lamp, the flowing river, a windmill and
a water wheel, signs that face the camera, a music player, the farm gate, two farm dogs).

Everything here lives under the scene root `Environment`, except what must sit on an object
made elsewhere: the river's `Scrollwater`, the gate opener's `AnimationController`, the street
lamps' `LightLOD` and each level's dogs and signs, which the other modules ask for by hook.
A behaviour part is written only once the game binary registers its class, so the generator
runs before and after the classes exist."""

import classes
from layout import LEVELS, RIVER_HALF_LENGTH, RIVER_WIDTH, RIVER_Z, ZOO_GATE_Z
from nodes import node, prim, yaw_rot
from road import WIDTH

ROOT = "Environment"

# Sky materials by index, as the switcher addresses them.
SKYBOXES = ["sky_day", "sky_night", "sky_thunder", "sky_snow"]

MATERIAL_LISTS = {
    "terrian_Default_materials": ["grass"],
    "terrian_Snow_materials": ["snow"],
    "terrian_Night_materials": ["grass_night"],
    "road_Default_materials": ["road"],
    "road_Snow_materials": ["road_snow"],
    "road_Night_materials": ["road_night"],
    "water_day": ["water"],
    "water_night": ["water_night"],
}

RENDERERS = {
    "terrian_mesh": "World/Ground/Mesh",
    "Road_mesh": "World/Farm/Driveway/Mesh",
    "Water_mesh": "World/River/Water",
    "Road_mesh1": f"{ROOT}/Roads/FarmLane",
    "Road_mesh2": f"{ROOT}/Roads/ZooLane",
}

# The six paint renderers and the scheme materials each takes, scheme 1 first. The grill's
# colour also goes on the cargo box's side boards, which the chase camera sees best.
PAINT_RENDERERS = {
    "truck_Body_Mesh": "Truck/Body",
    "truck_Door_Mesh": "Truck/DoorLeft",
    "truck_Door_Mesh1": "Truck/DoorRight",
    "grill_Mesh": "Truck/Grill",
    "grill_Mesh1": "Truck/CargoBox/LiveryL",
    "grill_Mesh2": "Truck/CargoBox/LiveryR",
}
PAINT_LISTS = {"truck_body": "truck_body", "truck_door": "truck_door",
               "truck_grill": "truck_grill"}

MUSIC = ["game_music", "menu_music", "radio"]

# A behaviour class the binary does not register yet leaves its part out; the parts it would
# have carried are kept here for the notes.
PENDING = {}


def behaviour(kind, where, **fields):
    """The part list for one behaviour on the object at `where`, empty until the class exists."""
    part = {"kind": kind, **fields}
    if kind not in classes.registered():
        PENDING.setdefault(kind, []).append(where)
        return []
    return [part]


# Materials of the looks, added to the library.
def materials():
    from material_entry import material as _m
    return {
        "road_snow": _m(0.82, 0.84, 0.88, texture="road", tiling=(1 / 12, 1 / 12),
                        color2=(0.55, 0.56, 0.60)),
        "snow_cover": _m(0.93, 0.95, 0.98, texture="snow", tiling=(0.08, 0.08)),
        "snow_cap": _m(0.96, 0.97, 1.0),
        "ice": _m(0.72, 0.84, 0.92, 0.9, texture="water", tiling=(0.05, 0.05),
                  color2=(0.86, 0.92, 0.96)),
        "road_stud": _m(1.0, 0.85, 0.35, emission=2.0),
        "road_paint": _m(0.97, 0.97, 0.94),
        "flower_yellow": _m(0.98, 0.86, 0.20),
        "flower_white": _m(0.97, 0.96, 0.92),
        "sail": _m(0.94, 0.92, 0.86),
        "lamp_warm": _m(1.0, 0.78, 0.45, emission=2.0),
        "dog_brown": _m(0.50, 0.32, 0.18),
        "dog_black": _m(0.10, 0.09, 0.09),
        "dog_white": _m(0.92, 0.90, 0.86),
        "truck_roof": _m(0.90, 0.90, 0.88),
        "sign_blue": _m(0.12, 0.30, 0.70),
    }


def weather_selection():
    fields = {
        "Directionallight": "World/Sun",
        "wind": f"{ROOT}/Effects/Wind",
        "snow": f"{ROOT}/Effects/Snowfall",
        "headlights": "Truck/Headlights",
        "EnvobjectsinDay": f"{ROOT}/Looks/Day",
        "EnvobjectsinSnow": f"{ROOT}/Looks/Snow",
        "roadinnight": f"{ROOT}/Roads/NightStuds",
        "roadinday": f"{ROOT}/Roads/DayMarkings",
        "streetlights": [f"{L.path}/StreetLights" for L in LEVELS],
        "skyboxes": SKYBOXES,
    }
    fields.update(MATERIAL_LISTS)
    fields.update(RENDERERS)
    return behaviour("WeatherSelection", ROOT, **fields)


def truck_paint():
    fields = {}
    for base in PAINT_LISTS:
        for k in range(4):
            fields[base if k == 0 else f"{base}_{k}"] = [f"{base}_{k + 1}"]
    fields.update(PAINT_RENDERERS)
    return behaviour("ChangeTruckbodyMaterials", ROOT, **fields)


# Effects: particle fields drawn around the camera that renders, wherever it is.
def effects():
    return node("Effects", children=[
        node("Snowfall", active=False, parts=[{
            "kind": "ParticleField", "style": "flakes", "color": [1.0, 1.0, 1.0, 0.9],
            "count": 2500, "radius": 40, "height": 24, "size": 0.14, "fallSpeed": 1.8,
            "wind": [0.7, 0, 0.3]}]),
        # On in the default look: a breeze's dust, faint and short, drifting with the wind.
        node("Wind", active=False, parts=[{
            "kind": "ParticleField", "style": "streaks", "color": [0.95, 0.93, 0.86, 0.34],
            "count": 260, "radius": 35, "height": 8, "size": 0.06, "fallSpeed": 0.2,
            "wind": [7.0, 0, 2.5]}]),
    ])


# Roads the switcher repaints besides the farm's driveway, and the overlays.
def _lane(name, pos, yaw, length):
    return prim(name, "box", "road", pos, (WIDTH * 0.5, 0.3, length), yaw_rot(yaw))


def roads():
    studs, marks = [], []
    # The driveway runs from z = -45 to 32 at x = 0; studs along its edges light up at night.
    for i, z in enumerate(range(-40, 32, 6)):
        for side, x in (("L", -5.7), ("R", 5.7)):
            studs.append(prim(f"Stud{side}{i:02d}", "box", "road_stud", (x, 0.03, z),
                              (0.18, 0.05, 0.3)))
    for i, z in enumerate(range(-42, 30, 4)):
        marks.append(prim(f"Hatch{i:02d}", "box", "road_paint", (0, 0.02, z),
                          (0.25, 0.04, 2.0)))
    return node("Roads", children=[
        # Visual only, laid on the yards: nothing here has a collider.
        _lane("FarmLane", (-20.0, -0.02, -20.0), 90, 30),
        _lane("ZooLane", (0.0, -0.02, ZOO_GATE_Z - 30.0), 0, 22),
        node("DayMarkings", children=marks),
        node("NightStuds", active=False, children=studs),
    ])


def _flowers(name, centre, spread, count, seed):
    import random
    rng = random.Random(seed)
    out = []
    for i in range(count):
        x = centre[0] + rng.uniform(-spread, spread)
        z = centre[2] + rng.uniform(-spread, spread)
        colour = ("flower_red", "flower_yellow", "flower_white")[i % 3]
        out.append(prim(f"Flower{i:02d}", "sphere", colour, (x, 0.14, z), (0.35, 0.25, 0.35)))
    return node(name, children=out)


def _snow_blanket():
    """White ground over every verge and yard, cut open where the river runs so the water
    still shows. It lies between the verges (top at -0.05) and the road tops (0)."""
    y, big = -0.01, 9000.0
    half_w = RIVER_WIDTH / 2
    north = big / 2 - (RIVER_Z + half_w)
    south = big / 2 + (RIVER_Z - half_w)
    side = big / 2 - RIVER_HALF_LENGTH
    return node("Blanket", children=[
        prim("North", "plane", "snow_cover", (0, y, RIVER_Z + half_w + north / 2),
             (big, 1, north)),
        prim("South", "plane", "snow_cover", (0, y, RIVER_Z - half_w - south / 2),
             (big, 1, south)),
        prim("West", "plane", "snow_cover", (-RIVER_HALF_LENGTH - side / 2, y, RIVER_Z),
             (side, 1, RIVER_WIDTH)),
        prim("East", "plane", "snow_cover", (RIVER_HALF_LENGTH + side / 2, y, RIVER_Z),
             (side, 1, RIVER_WIDTH)),
    ])


def _snowman(name, pos):
    return node(name, pos=pos, children=[
        prim("Base", "sphere", "snow_cap", (0, 0.5, 0), (1.0, 1.0, 1.0)),
        prim("Middle", "sphere", "snow_cap", (0, 1.25, 0), (0.7, 0.7, 0.7)),
        prim("Head", "sphere", "snow_cap", (0, 1.8, 0), (0.45, 0.45, 0.45)),
        prim("Nose", "cone", "flower_red", (0, 1.8, 0.28), (0.08, 0.25, 0.08), (90, 0, 0)),
        prim("Hat", "cylinder", "dog_black", (0, 2.1, 0), (0.35, 0.3, 0.35))])


def looks():
    return node("Looks", children=[
        node("Day", children=[
            _flowers("FarmFlowers", (-30, 0, -5), 6, 24, 11),
            _flowers("ZooFlowers", (-30, 0, ZOO_GATE_Z - 18), 7, 18, 12),
        ]),
        node("Snow", active=False, children=[
            _snow_blanket(),
            _snowman("SnowmanFarm", (-30, 0, -8)),
            _snowman("SnowmanZoo", (-28, 0, ZOO_GATE_Z - 16)),
            # The river's edges freeze; the middle keeps flowing.
            prim("IceSouth", "box", "ice", (0, -0.02, RIVER_Z - RIVER_WIDTH / 2 + 2.5),
                 (2 * RIVER_HALF_LENGTH, 0.04, 5)),
            prim("IceNorth", "box", "ice", (0, -0.02, RIVER_Z + RIVER_WIDTH / 2 - 2.5),
                 (2 * RIVER_HALF_LENGTH, 0.04, 5)),
        ]),
    ])


def windmill():
    """A farm windmill whose sails turn about their hub's forward axis."""
    where = f"{ROOT}/Farm/Windmill/Hub"
    blades = []
    for i in range(4):
        blades.append(node(f"Arm{i}", rot=(0, 0, 90 * i), children=[
            prim("Sail", "box", "sail", (0, 2.6, 0), (0.8, 4.4, 0.06)),
            prim("Spar", "box", "wood_dark", (0, 2.6, -0.05), (0.12, 5.2, 0.08))]))
    return node("Windmill", pos=(-38, 0, -28), rot=yaw_rot(30), children=[
        prim("Tower", "cone", "stone", (0, 4.5, 0), (3.2, 9.5, 3.2)),
        prim("Cap", "box", "wood_dark", (0, 8.8, 0), (1.4, 1.0, 2.0)),
        node("Hub", pos=(0, 8.8, 1.2),
             parts=behaviour("wheelrotator", where, speed=45.0, x=False, y=False, z=True),
             children=blades),
    ])


def water_wheel():
    """A mill wheel in the river, east of the bridge, turning about its axle (local x)."""
    where = f"{ROOT}/River/WaterWheel/Wheel"
    paddles = [node(f"Paddle{i}", rot=(45 * i, 0, 0), children=[
        prim("Spoke", "box", "wood_dark", (0, 0, 0.95), (0.14, 0.12, 1.5)),
        prim("Board", "box", "plank", (0, 0, 2.1), (1.6, 0.08, 0.9))]) for i in range(8)]
    return node("River", children=[
        node("WaterWheel", pos=(40, 0, RIVER_Z - RIVER_WIDTH / 2 + 8), children=[
            prim("Axle", "cylinder", "wood_dark", (0, 2.0, 0), (0.3, 2.2, 0.3), (0, 0, 90)),
            prim("PostL", "box", "wood_dark", (-1.2, 1.2, 0), (0.25, 2.4, 0.25)),
            prim("PostR", "box", "wood_dark", (1.2, 1.2, 0), (0.25, 2.4, 0.25)),
            node("Wheel", pos=(0, 2.0, 0),
                 parts=behaviour("wheelrotator", where, speed=-30.0, x=True, y=False, z=False),
                 children=paddles +
                 [prim("Hub", "cylinder", "wood", (0, 0, 0), (0.9, 1.5, 0.9), (0, 0, 90))]),
        ])])


def farm():
    lamp = f"{ROOT}/Farm/BarnLamp"
    # Three quick flickers and a long steady stretch, over and over.
    curve = [{"t": t, "value": v} for t, v in [(0.0, 2.2), (0.1, 0.3), (0.2, 2.0), (0.3, 0.5),
                                                (0.45, 2.2), (3.5, 2.2), (3.6, 0.2),
                                                (3.7, 2.2), (6.0, 2.2)]]
    return node("Farm", children=[
        windmill(),
        node("BarnLamp", pos=(22, 4.4, -29.5), parts=[
            {"kind": "Light", "type": "point", "color": [1.0, 0.78, 0.45, 1.0],
             "intensity": 2.2, "range": 14},
            *behaviour("LightAnimation", lamp, lightIntenseCurve=curve, m_DefaultIntensity=2.2,
                       disableOnAnimEnd=False, m_LoopAnimation=True)],
             children=[prim("Bulb", "sphere", "lamp_warm", (0, 0, 0), (0.3, 0.3, 0.3))]),
    ])


def root():
    """The `Environment` scene root: the switchers, the effects, the looks' objects and the
    farm's moving things."""
    return node(ROOT, parts=weather_selection() + truck_paint(), children=[
        effects(), roads(), looks(), farm(), water_wheel()])


# Hooks for objects made by other modules.
def water_parts():
    """On the river's water surface: its texture flows downstream."""
    return behaviour("Scrollwater", "World/River/Water", scrollSpeed=0.03)


def tune_parts():
    """On the game-music source: the Tune button changes its track, so the Music button
    silences whatever Tune picked and no second track ever plays beside it."""
    return behaviour("RandomSoundsScript", "Sounds/Game_Play_Sound", musicList=MUSIC)


def gate_parts():
    """On the farm gate's opener volume: the leaves open for the truck and close behind it."""
    return behaviour("AnimationController", "World/Farm/Gate/Opener",
                     Animatorcontrolr="World/Farm/Gate/Leaves")


def lamp_parts(L, name):
    """On each street lamp: it brightens as the truck comes near."""
    return behaviour("LightLOD", f"{L.path}/StreetLights/{name}", target="Truck",
                     maxDistance=110.0, Intensity=2.4)


def _dog(name, pos, coat, patch, follow_kind, followed, where):
    """A farm dog that trots after someone; no collider, so it never stops the truck."""
    body = [prim("Body", "box", coat, (0, 0.45, 0), (0.3, 0.3, 0.8)),
            prim("Chest", "box", patch, (0, 0.42, 0.32), (0.26, 0.26, 0.2)),
            prim("Head", "box", coat, (0, 0.68, 0.5), (0.22, 0.22, 0.3)),
            prim("Snout", "box", patch, (0, 0.62, 0.68), (0.12, 0.1, 0.14)),
            prim("Nose", "sphere", "nose_black", (0, 0.64, 0.76), (0.05, 0.05, 0.05)),
            prim("EarL", "box", "dog_black", (-0.08, 0.82, 0.46), (0.06, 0.12, 0.06)),
            prim("EarR", "box", "dog_black", (0.08, 0.82, 0.46), (0.06, 0.12, 0.06)),
            prim("Tail", "box", coat, (0, 0.6, -0.46), (0.06, 0.06, 0.3), (-35, 0, 0))]
    for label, z in (("F", 0.28), ("B", -0.28)):
        for side, x in (("L", -0.1), ("R", 0.1)):
            body.append(prim(f"Leg{label}{side}", "box", coat, (x, 0.16, z), (0.07, 0.32, 0.07)))
    parts = [{"kind": "NavAgent", "speed": 2.0, "stoppingDistance": 1.2},
             {"kind": "Animator", "motion": "walk"}]
    parts += behaviour(follow_kind, where, ai=where, player=followed, aianimation=where)
    return node(name, pos=pos, parts=parts, children=body)


def level_objects(L):
    """What a level root gains: a sign that turns to face the camera near the start, and on
    levels 2 and 8 a dog at the heels of the farm hand or the shepherd."""
    out = []
    s = L.start_s + 60
    p = L.road.point(s, -(WIDTH / 2 + 4.0))
    sign = f"{L.path}/WelcomeSign/Board"
    out.append(node("WelcomeSign", pos=p, children=[
        prim("Post", "box", "metal", (0, 1.2, 0), (0.12, 2.4, 0.12)),
        # Bound to the chase camera: the main camera at start is the intro's, left behind.
        node("Board", pos=(0, 2.9, 0), parts=behaviour("LookAtCamera", sign,
                                                      lookAtCamera="Truck/DriveCamera",
                                                      lookOnlyOnAwake=False), children=[
            prim("Face", "cylinder", "sign_blue", (0, 0, 0), (1.3, 0.06, 1.3), (90, 0, 0)),
            prim("Rim", "cylinder", "sign_white", (0, 0, -0.02), (1.45, 0.04, 1.45),
                 (90, 0, 0))])]))
    if L.index == 1:
        hand = f"{L.path}/FarmHand"
        start = L.load_spot
        out.append(_dog("Dog", (start[0] + 5, 0, start[2] - 4), "dog_brown", "dog_white",
                        "DogFollow", hand, f"{L.path}/Dog"))
    if L.index == 7:
        shepherd = f"{L.path}/Shepherd"
        start = L.load_spot
        out.append(_dog("Collie", (start[0] + 5, 0, start[2] + 4), "dog_black", "dog_white",
                        "CogFollow", shepherd, f"{L.path}/Collie"))
    return out


def references():
    """Every (where, path) that the environment's behaviours name, for the content checks."""
    out = [(f"{ROOT}: {k}", v) for k, v in RENDERERS.items()]
    out += [(f"{ROOT}: {k}", v) for k, v in PAINT_RENDERERS.items()]
    out += [(f"{ROOT}: streetlights", f"{L.path}/StreetLights") for L in LEVELS]
    out += [(f"{ROOT}: Directionallight", "World/Sun"), (f"{ROOT}: headlights",
                                                         "Truck/Headlights")]
    return out


def document():
    """The section of docs/gameplay-scene.md about the looks and the ambient behaviours."""
    out = ["## Looks and ambient behaviours", "",
           f"`{ROOT}` carries `WeatherSelection` and `ChangeTruckbodyMaterials`.", "",
           "| field | bound to |", "|---|---|"]
    ws = {"Directionallight": "World/Sun", "wind": f"{ROOT}/Effects/Wind",
          "snow": f"{ROOT}/Effects/Snowfall", "headlights": "Truck/Headlights",
          "EnvobjectsinDay": f"{ROOT}/Looks/Day (flowers)",
          "EnvobjectsinSnow": f"{ROOT}/Looks/Snow (snow cover, snowmen, ice)",
          "roadinnight": f"{ROOT}/Roads/NightStuds", "roadinday": f"{ROOT}/Roads/DayMarkings",
          "streetlights": "Levels/LevelNN/StreetLights, one per level",
          "skyboxes": ", ".join(SKYBOXES)}
    for field, value in ws.items():
        out.append(f"| `{field}` | `{value}` |")
    for field, value in list(MATERIAL_LISTS.items()) + list(RENDERERS.items()):
        out.append(f"| `{field}` | `{value if isinstance(value, str) else ', '.join(value)}` |")
    for base in PAINT_LISTS:
        out.append(f"| `{base}`, `{base}_1` ... `{base}_3` | `{base}_1` ... `{base}_4` |")
    for field, value in PAINT_RENDERERS.items():
        out.append(f"| `{field}` | `{value}` |")
    out += ["", "Snowfall and wind are `ParticleField` parts, drawn around the camera that "
            "renders. Ambient behaviours:", "",
            "| behaviour | on |", "|---|---|",
            "| `LightLOD` (target `Truck`) | every `Levels/LevelNN/StreetLights/LampNN` |",
            f"| `LightAnimation` (a looping flicker) | `{ROOT}/Farm/BarnLamp` |",
            "| `Scrollwater` | `World/River/Water` |",
            f"| `wheelrotator` | `{ROOT}/Farm/Windmill/Hub` (z), "
            f"`{ROOT}/River/WaterWheel/Wheel` (x) |",
            "| `LookAtCamera` (facing `Truck/DriveCamera`) | `Levels/LevelNN/WelcomeSign/Board` |",
            "| `RandomSoundsScript` (HUD button `Canvas/Tune`, shown while the music is on) | "
            "`Sounds/Game_Play_Sound` |",
            "| `AnimationController` (`Animatorcontrolr` `World/Farm/Gate/Leaves`) | "
            "`World/Farm/Gate/Opener` |",
            "| `DogFollow` (after `Levels/Level02/FarmHand`) | `Levels/Level02/Dog` |",
            "| `CogFollow` (after `Levels/Level08/Shepherd`) | `Levels/Level08/Collie` |", ""]
    if PENDING:
        out += ["Not yet in the scene, until the game binary registers the class: " +
                "; ".join(f"`{k}` on {', '.join(f'`{w}`' for w in v[:3])}"
                          f"{' ...' if len(v) > 3 else ''}" for k, v in sorted(PENDING.items())),
                ""]
    return out
