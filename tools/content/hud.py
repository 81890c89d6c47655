"""The gameplay HUD: one Canvas (1920x1080 reference pixels, anchors 0..1 with y = 0 at the
top, a rect centred on anchor + offset) holding every panel, button and prompt."""

import classes
from nodes import animator, node

# A button whose list calls a behaviour class that the game binary does not register yet is
# written with an empty list, and its intended list is kept in PENDING_CLICKS for the notes.
PENDING_CLICKS = {}

# A dialog dims what is behind it and stands on an opaque framed panel, so nothing under it
# shows through its text.
DIM = [0.0, 0.0, 0.0, 0.66]
FRAME = "panel_dialog"
BUTTON = [0.95, 0.62, 0.12, 1.0]
WHITE = [1.0, 1.0, 1.0, 1.0]


def rect(anchor, offset, size):
    return {"kind": "UiRect", "anchor": list(anchor), "offset": list(offset), "size": list(size)}


def image(color, radius=0.0):
    part = {"kind": "Image", "color": list(color)}
    if radius:
        part["cornerRadius"] = radius
    return part


def text(value, size=32, color=WHITE, align="center"):
    return {"kind": "TextLabel", "text": value, "fontSize": size, "color": list(color),
            "align": align}


def call(target, arg=None):
    action = {"call": target}
    if arg is not None:
        action["arg"] = arg
    return action


def on(path):
    return {"activate": path}


def off(path):
    return {"deactivate": path}


def _clicks(path, actions):
    if any("call" in a and a["call"].split(".")[0] not in classes.registered() for a in actions):
        PENDING_CLICKS[path] = actions
        return []
    return actions


def hud_widget(role):
    """Marks an element the window's HUD draws or handles itself (see docs/render.md)."""
    return {"kind": "HudWidget", "role": classes.choice("HudWidget", "role", role)}


def button(parent, name, label, anchor, offset, size, actions, color=BUTTON, active=None,
           font=34, role=None):
    path = f"{parent}/{name}"
    parts = [rect(anchor, offset, size), image(color, 18),
             {"kind": "Button", "text": label, "onClick": _clicks(path, actions)},
             text(label, font, [0.1, 0.08, 0.05, 1.0])]
    if role:
        parts.append(hud_widget(role))
    return node(name, active=active, parts=parts)


def picture_image(name, color=WHITE):
    return {"kind": "Image", "picture": classes.picture(name), "color": list(color)}


def label(name, value, anchor, offset, size, font=32, color=WHITE, align="center", active=None):
    return node(name, active=active, parts=[rect(anchor, offset, size), text(value, font, color,
                                                                             align)])


def panel(name, children, size=(900, 560), active=False, backdrop=DIM, frame=FRAME, parts=()):
    """A full-screen panel: a dimmed backdrop, a framed box in the middle, then its content."""
    return node(name, active=active, parts=[rect((0.5, 0.5), (0, 0), (1920, 1080)),
                                            image(backdrop), *parts], children=[
        node("Frame", parts=[rect((0.5, 0.5), (0, 0), size),
                             {**picture_image(frame), "cornerRadius": 28}])] + children)


def blackout(name, fading=False):
    parts = [rect((0.5, 0.5), (0, 0), (1920, 1080)), image([0, 0, 0, 1])]
    if fading:
        parts.append(animator("fade"))
    return node(name, active=False, parts=parts)


C = "Canvas"

# The loading screen after Restart, Home or Next stays up for 2 to 6.5 s: a backdrop with the
# truck and a bar that fills at 16 % a second, so it never reads as a black screen.
LOADING_BACKDROP = [0.08, 0.14, 0.10, 1.0]
LOADING_SPEED = 16


def loading_screen():
    p = f"{C}/loadingpnl"
    return node("loadingpnl", active=False, parts=[
        rect((0.5, 0.5), (0, 0), (1920, 1080)), image(LOADING_BACKDROP),
        {"kind": "countingprogress", "ProgressIndicator": f"{p}/Percent",
         "speed": LOADING_SPEED},
        {"kind": "LoadingBar", "counter": p, "fill": f"{p}/Bar/Fill"}], children=[
        node("Truck", parts=[rect((0.5, 0.5), (0, -120), (420, 240)), picture_image("truck")]),
        label("Caption", "Loading...", (0.5, 0.5), (0, 70), (800, 80), 52),
        node("Bar", parts=[rect((0.5, 0.5), (0, 160), (900, 36)), image([1, 1, 1, 0.25], 18)],
             children=[node("Fill", parts=[rect((0.5, 0.5), (0, 0), (900, 36)),
                                           {**image([1, 0.72, 0.2, 1], 18), "fillAmount": 0}])]),
        label("Percent", "0%", (0.5, 0.5), (0, 230), (400, 70), 44),
    ])


# The HUD keeps still whichever banners show: the drive's top banner (the middle of the top
# edge, 150 reference pixels deep), and on the pause, fail and completion screens the top-left
# banner (as deep, 960 wide) with the medium rectangle below it at the left (from 330 down).
# The coins and the look choosers sit in the free band between those at the left, the View
# button in the right-hand columns, and the top centre's labels and the route arrow below the
# top banner, so no banner ever covers them or pushes them about.
BANNER_BAND_Y = 205     # the middle of the left-hand band below the top banners


def top_bar():
    return [
        node("Coins", parts=[rect((0, 0), (170, BANNER_BAND_Y), (280, 76)),
                             image([0, 0, 0, 0.55], 38)],
             children=[node("Icon", parts=[rect((0, 0.5), (40, 0), (56, 56)),
                                           image([1.0, 0.82, 0.12, 1], 28)]),
                       label("totelcoins", "0", (0.5, 0.5), (30, 0), (180, 60), 40)]),
        button(C, "Pause", "II", (1, 0), (-70, 60), (100, 100),
               [call("GamePlayVorn.Pause_Button")], role="pause"),
        button(C, "musiconbtn", "Music", (1, 0), (-190, 60), (110, 100),
               [call("GamePlayVorn.GameMus_OFF"), off(f"{C}/musiconbtn"), on(f"{C}/musicoffbtn"),
                off(f"{C}/Tune")], font=26),
        button(C, "musicoffbtn", "Music off", (1, 0), (-190, 60), (110, 100),
               [call("GamePlayVorn.GameMus_ON"), off(f"{C}/musicoffbtn"), on(f"{C}/musiconbtn"),
                on(f"{C}/Tune")], color=[0.55, 0.55, 0.55, 1], active=False, font=24),
        button(C, "Radio", "Radio", (1, 0), (-310, 60), (110, 100),
               [call("GamePlayVorn.RadioOn")], font=26),
        button(C, "SeatBelt", "Belt", (1, 0), (-70, 180), (100, 100),
               [call("GamePlayVorn.Seatbelt")], font=26),
        button(C, "EngineStart", "Engine", (1, 0), (-70, 300), (100, 100),
               [call("GamePlayVorn.Engine_Start")], color=[0.85, 0.2, 0.15, 1], font=24),
        # A random track on the game music, shown only while the music is on; the radio
        # goes quiet first, so only one track plays.
        button(C, "Tune", "Tune", (1, 0), (-190, 180), (110, 100),
               [call("GamePlayVorn.GameMus_ON"), call("RandomSoundsScript.PlayRandomMusic")],
               font=26),
        button(C, "WeatherBtn", "Weather", (0, 0), (395, BANNER_BAND_Y), (130, 90),
               [on(f"{C}/weatherpnl")], font=26),
        button(C, "PaintBtn", "Paint", (0, 0), (540, BANNER_BAND_Y), (130, 90),
               [on(f"{C}/paintpnl")], font=26),
    ]


# Banners shown when a drive begins, each hiding itself after eight seconds that the player can
# see it: its clock stands still while a panel or a full-screen ad covers the HUD.
OBJECTIVES = [
    ("Deliver", "Drive to the drop point and deliver your load"),
    ("CarefulLoad", "Heavy load: take the curves gently"),
    ("Camel", "Take the camel across the dunes to the market"),
    ("Sheep", "Bring the flock to the wool farm"),
]


OBJECTIVE_COVERS = ["pausepnl", "weatherpnl", "paintpnl", "wifipnl"]
# The objective and the intro captions run below the top banner, between the coins row at the
# left (which ends 605 from the edge) and the View button's column at the right.
TOP_LINE_X = 120
TOP_LINE_W = 880


def objectives():
    out = []
    for name, line in OBJECTIVES:
        out.append(node(name, active=False, parts=[
            rect((0.5, 0), (TOP_LINE_X, 195), (TOP_LINE_W, 70)), image([0, 0, 0, 0.6], 20),
            text(line, 34),
            {"kind": "Timeline", "cameraKeys": [],
             "activations": [{"t": 8, "target": f"{C}/Objectives/{name}", "on": False}],
             "holdWhile": [f"{C}/{p}" for p in OBJECTIVE_COVERS], "holdUnderAds": True}]))
    return node("Objectives", children=out)


def dialog_box(name, speaker, lines):
    children = [label("Speaker", speaker, (0, 0), (170, 30), (300, 50), 30,
                      [1.0, 0.82, 0.3, 1], "left")]
    for i, line in enumerate(lines):
        children.append(label(f"Line{i}", line, (0.5, 0.5), (0, 18), (1300, 120), 36,
                              active=False))
    return node(name, active=False, parts=[rect((0.5, 1), (0, -160), (1400, 230)),
                                           image([0.05, 0.05, 0.05, 0.82], 24)],
                children=children)


def captions(titles):
    return node("Captions", children=[
        node(name, active=False, parts=[rect((0.5, 0), (TOP_LINE_X, 210), (TOP_LINE_W, 100)),
                                        image([0, 0, 0, 0.55], 20), text(title, 44)])
        for name, title in titles])


PROMPTS = [
    ("Leopards ahead!", "Two leopards are crossing the road. Stop the truck and let them pass."),
    ("Crocodiles at the river!", "Crocodiles are coming out of the water. Wait for them."),
    ("Elephants crossing!", "A herd of elephants is on the road. Give way and wait."),
    ("Slow down", "Farm animals on the road ahead."),
    ("Sharp bend", "Brake before the curve."),
    ("Bridge ahead", "Keep to your lane on the bridge."),
    ("Zebras ahead!", "A herd of zebras is crossing. Stop and let them pass."),
]


def prompts():
    out = []
    for i, (title, line) in enumerate(PROMPTS):
        # A band under the objective and the route arrow, above the road ahead.
        out.append(node(f"Prompt{i}", active=False, parts=[
            rect((0.5, 0), (0, 470), (1000, 160)), image([0.55, 0.12, 0.08, 0.9], 28)],
            children=[label("Title", title, (0.5, 0), (0, 45), (900, 70), 50,
                            [1, 0.9, 0.3, 1]),
                      label("Text", line, (0.5, 0), (0, 118), (900, 60), 32)]))
    return node("Instructions", children=out)


def drive_controls():
    """On-screen driving controls, known to the UI by their HudWidget roles: pedals and
    handbrake in every scheme, the arrows for the buttons scheme, the wheel for the wheel
    scheme and the level calibration for tilt. The view button switches between chase and cab
    views."""
    p = f"{C}/DriveControls"

    def pad(name, caption, anchor, offset, size, color, role):
        return node(name, parts=[rect(anchor, offset, size), image(color, 24),
                                 text(caption, 30, [1, 1, 1, 0.9]), hud_widget(role)])

    return node("DriveControls", active=False, children=[
        node("Pedals", children=[
            pad("Accelerator", "GAS", (1, 1), (-140, -170), (170, 260), [0.15, 0.6, 0.2, 0.75],
                "accelerator"),
            pad("Brake", "BRAKE", (1, 1), (-340, -130), (170, 180), [0.7, 0.15, 0.12, 0.75],
                "brake")]),
        node("Arrows", children=[
            pad("Left", "<", (0, 1), (130, -140), (180, 180), [1, 1, 1, 0.35], "left"),
            pad("Right", ">", (0, 1), (340, -140), (180, 180), [1, 1, 1, 0.35], "right")]),
        node("Wheel", children=[
            pad("SteeringWheel", "WHEEL", (0, 1), (240, -220), (340, 340), [1, 1, 1, 0.3],
                "steeringWheel")]),
        pad("Handbrake", "P", (1, 1), (-520, -110), (120, 120), [0.3, 0.3, 0.3, 0.75],
            "handbrake"),
        # The tilt scheme's level, where the arrows and the wheel are in the other schemes.
        pad("TiltCalibrate", "LEVEL", (0, 1), (240, -150), (380, 150), [1, 1, 1, 0.3],
            "tiltCalibrate"),
        node("RouteArrow", parts=[rect((0.5, 0), (0, 300), (120, 120)),
                                  image([0.2, 1.0, 0.35, 0.9], 8), hud_widget("routeArrow")]),
        node("Speed", parts=[rect((1, 1), (-140, -400), (170, 170)), hud_widget("speedometer")]),
        button(p, "ViewButton", "View", (1, 0), (-310, 180), (110, 100),
               [call("PlayerVORN.ChangeView")], font=26, role="viewButton"),
    ])


def scheme_highlight(parent, names):
    """Highlights the scheme button (touch, wheel, tilt, in this order) that is in force."""
    return {"kind": "ChoiceHighlight", "options": [f"{parent}/{n}" for n in names],
            "choices": ["touch", "wheel", "tilt"], "shows": "controlScheme"}


def pause_panel():
    p = f"{C}/pausepnl"
    return panel("pausepnl", [
        label("Title", "Paused", (0.5, 0.5), (0, -220), (600, 90), 64),
        button(p, "Resume", "Resume", (0.5, 0.5), (0, -110), (380, 90),
               [call("GamePlayVorn.Resume_Button"), off(p)], role="resume"),
        button(p, "Restart", "Restart", (0.5, 0.5), (-200, 0), (300, 90),
               [call("GamePlayVorn.Restart_Button")]),
        button(p, "Home", "Home", (0.5, 0.5), (200, 0), (300, 90),
               [call("GamePlayVorn.Home_Button")]),
        label("ControlsTitle", "Controls", (0.5, 0.5), (0, 100), (600, 60), 36),
        button(p, "Buttons", "Buttons", (0.5, 0.5), (-260, 190), (230, 90),
               [call("GamePlayVorn.Arrow_Control")], font=30),
        button(p, "Wheel", "Wheel", (0.5, 0.5), (0, 190), (230, 90),
               [call("GamePlayVorn.Stering_Control")], font=30),
        button(p, "Tilt", "Tilt", (0.5, 0.5), (260, 190), (230, 90),
               [call("GamePlayVorn.Tilt_Control")], font=30),
    ], size=(900, 620), parts=[scheme_highlight(p, ["Buttons", "Wheel", "Tilt"])])


def fail_panel():
    p = f"{C}/FailPanel"
    return panel("FailPanel", [
        label("Title", "Mission failed", (0.5, 0.5), (0, -170), (700, 90), 64, [1, 0.4, 0.3, 1]),
        label("Text", "The truck left the road.", (0.5, 0.5), (0, -60), (700, 70), 36),
        button(p, "Restart", "Restart", (0.5, 0.5), (-180, 120), (300, 100),
               [call("GamePlayVorn.Restart_Button")]),
        button(p, "Home", "Home", (0.5, 0.5), (180, 120), (300, 100),
               [call("GamePlayVorn.Home_Button")]),
    ])


def victory_panel():
    stars = [node(f"Star{i}", parts=[rect((0.5, 0.5), (-170 + 170 * i, 55), (140, 140)),
                                     picture_image("icon_star", [1.0, 0.84, 0.1, 1])])
             for i in range(3)]
    return panel("victorypnnl", [
        label("Title", "Delivered!", (0.5, 0.5), (0, -105), (700, 100), 72, [1, 0.9, 0.3, 1]),
    ] + stars, size=(800, 420))


def complete_panel():
    p = f"{C}/Complete_Pannel"
    return panel("Complete_Pannel", [
        label("Title", "Level complete", (0.5, 0.5), (0, -190), (700, 90), 64, [1, 0.9, 0.3, 1]),
        label("Reward", "+1000 coins", (0.5, 0.5), (0, -80), (600, 80), 48),
        button(p, "Home", "Home", (0.5, 0.5), (-280, 130), (240, 100),
               [call("GamePlayVorn.Home_Button")]),
        button(p, "Restart", "Restart", (0.5, 0.5), (0, 130), (240, 100),
               [call("GamePlayVorn.Restart_Button")]),
        button(p, classes.autoplay_button("GamePlayVorn.Complete_Pannel", "Next"), "Next",
               (0.5, 0.5), (280, 130), (240, 100),
               [call("GamePlayVorn.Next_Button")], color=[0.3, 0.8, 0.3, 1]),
    ])


# The weather and paint choosers open at the left, just below the buttons that open them, and
# end above the farmer's dialogue box (whose top is 275 from the bottom edge) and the steering
# arrows, so the truck in the middle of the view shows each choice as it is made; nothing
# behind them takes a press meanwhile.
SIDE_X = 300           # the side panel's centre, from the left edge
SIDE_Y = -10           # and from the middle of the screen
SIDE_SIZE = (540, 520)


def side_panel(name, title, choices):
    """A chooser at the left edge over a clear backdrop: its title, a 2x2 grid of choices
    (name, caption, actions, colour) and OK."""
    p = f"{C}/{name}"

    def at(x, y):
        return (0, 0.5), (SIDE_X + x, SIDE_Y + y)

    grid = []
    for i, (button_name, caption, actions, color) in enumerate(choices):
        anchor, offset = at(-120 + 240 * (i % 2), -95 + 140 * (i // 2))
        grid.append(button(p, button_name, caption, anchor, offset, (210, 120), actions,
                           font=30, **({"color": color} if color else {})))
    anchor, offset = at(0, -212)
    heading = label("Title", title, anchor, offset, (500, 70), 46)
    anchor, offset = at(0, 190)
    ok = button(p, "OK", "OK", anchor, offset, (260, 90), [call("WeatherSelection.Ok"), off(p)])
    return node(name, active=False, parts=[rect((0.5, 0.5), (0, 0), (1920, 1080)),
                                           image([0, 0, 0, 0])], children=[
        node("Frame", parts=[rect((0, 0.5), (SIDE_X, SIDE_Y), SIDE_SIZE),
                             {**picture_image(FRAME), "cornerRadius": 28}]),
        heading] + grid + [ok])


def weather_panel():
    looks = [("Day", "SelectDay"), ("Night", "Selectnight"), ("Thunder", "SelectThunder"),
             ("Snow", "SelectSnow")]
    return side_panel("weatherpnl", "Weather", [
        (name, name, [call(f"WeatherSelection.{op}")], None) for name, op in looks])


PAINT_SWATCHES = [[0.86, 0.10, 0.08, 1], [0.06, 0.32, 0.90, 1], [0.22, 0.78, 0.16, 1],
                  [1.00, 0.74, 0.04, 1]]


def paint_panel():
    return side_panel("paintpnl", "Paint the truck", [
        (f"Paint{i + 1}", str(i + 1), [call(f"ChangeTruckbodyMaterials.SelectTextures{i + 1}")],
         PAINT_SWATCHES[i]) for i in range(4)])


def wifi_panel():
    p = f"{C}/wifipnl"
    return panel("wifipnl", [
        label("Title", "No internet connection", (0.5, 0.5), (0, -150), (800, 80), 52),
        label("Text", "Connect to the internet to change the look.", (0.5, 0.5), (0, -40),
              (800, 70), 34),
        button(p, "OK", "OK", (0.5, 0.5), (0, 130), (260, 90), [call("WeatherSelection.Ok"), off(p)]),
    ], size=(900, 480))


def canvas(dialogs, caption_titles):
    children = top_bar() + [
        objectives(),
        captions(caption_titles),
    ] + dialogs + [
        drive_controls(),
        button(C, "StartBtn", "START", (0.5, 0.5), (0, 220), (380, 130),
               [call("PlayerVORN.instruction_OK"), off(f"{C}/StartBtn")],
               color=[0.3, 0.8, 0.3, 1], active=False, font=56),
    ]
    skip_ops = ["Skip_Button", "Skip_Button2", "Skip_Button3", "Skip_Button4"]
    for i, op in enumerate(skip_ops):
        children.append(button(C, f"Skip{i + 1}", "Skip >>", (1, 1), (-150, -90), (240, 90),
                               [call(f"GamePlayVorn.{op}")], active=False))
    children += [
        prompts(), weather_panel(), paint_panel(), victory_panel(), complete_panel(),
        fail_panel(), pause_panel(), wifi_panel(),
        blackout("Black_Pannel", fading=True), blackout("blkpnlanim", fading=True),
        loading_screen(),
    ]
    return node(C, parts=[{"kind": "Canvas", "sortOrder": 0},
                          {"kind": "CanvasScaler", "referenceWidth": 1920,
                           "referenceHeight": 1080, "screenMatchMode": "expand"}],
                children=children)
