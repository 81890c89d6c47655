"""The splash scene "Splash", the first of the build order: the splash script with its logo and
loading panels, the loading label, and the ads manager with its consent companion, whose object
survives every load (a prefab, so that a run opening another scene first makes it the same)."""

import classes
from hud import image, label, rect, text
from nodes import include, node

C = "Canvas"
BACKDROP = [0.08, 0.14, 0.10, 1.0]
# The loading panel shows from 3.5 s to 10 s: at 16 % a second the label reads "Done" at
# about 9.8 s, just before the menu loads.
LOADING_SPEED = 16
# startgame hides the logo 3.5 s after the splash starts; the consent step waits a moment
# longer, so that the first start's form comes up over the loading panel, never the logo.
LOGO_SECONDS = 3.5
CONSENT_DELAY = LOGO_SECONDS + 0.25


def logo_panel():
    return node("logo", parts=[rect((0.5, 0.5), (0, 0), (1920, 1080))], children=[
        node("Logo", parts=[rect((0.5, 0.5), (0, -170), (720, 360)),
                            {"kind": "Image", "picture": classes.picture("logo")}]),
        node("Truck", parts=[rect((0.5, 0.5), (0, 200), (420, 240)),
                             {"kind": "Image", "picture": classes.picture("truck")}]),
        label("Title", "Wild Cargo", (0.5, 1), (0, -110), (1000, 100), 72, [1, 0.86, 0.3, 1]),
    ])


def loading_panel():
    p = f"{C}/loading"
    return node("loading", active=False, parts=[
        rect((0.5, 0.5), (0, 0), (1920, 1080)),
        {"kind": "countingprogress", "ProgressIndicator": f"{p}/Percent",
         "speed": LOADING_SPEED},
        {"kind": "LoadingBar", "counter": p, "fill": f"{p}/Bar/Fill"}], children=[
        node("Truck", parts=[rect((0.5, 0.5), (0, -120), (420, 240)),
                             {"kind": "Image", "picture": classes.picture("truck")}]),
        label("Caption", "Loading...", (0.5, 0.5), (0, 70), (800, 80), 52),
        node("Bar", parts=[rect((0.5, 0.5), (0, 160), (900, 36)),
                           image([1, 1, 1, 0.25], 18)], children=[
            node("Fill", parts=[rect((0.5, 0.5), (0, 0), (900, 36)),
                                {**image([1, 0.72, 0.2, 1], 18), "fillAmount": 0}]),
        ]),
        node("Percent", parts=[rect((0.5, 0.5), (0, 230), (400, 70)), text("0%", 44)]),
    ])


def ads_manager():
    """The ads manager and UmpManager, which starts the ad service once consent allows it."""
    return {"name": "AdsManager", "parts": [{"kind": "AdsManager"},
                                            {"kind": "UmpManager", "startDelay": CONSENT_DELAY}]}


def prefabs():
    return {"ads_manager": ads_manager()}


def scene():
    return {"objects": [
        node("Splash", parts=[{"kind": "startgame", "logo": f"{C}/logo",
                               "loading": f"{C}/loading"}]),
        # Started once per launch: the ads manager survives every later scene.
        include("prefabs/ads_manager.json",
                parts=[{"kind": "FireBaseCustomScript"}, {"kind": "CrashlyticsInit"}]),
        node(C, parts=[{"kind": "Canvas", "sortOrder": 0},
                       {"kind": "CanvasScaler", "referenceWidth": 1920, "referenceHeight": 1080,
                        "screenMatchMode": "expand"}], children=[
            node("Background", parts=[rect((0.5, 0.5), (0, 0), (1920, 1080)),
                                      image(BACKDROP)]),
            logo_panel(),
            loading_panel(),
        ]),
    ]}
