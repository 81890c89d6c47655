"""The main-menu scene "MainMenued": the menu's controller with every field bound, the menu
music, a farmyard with the truck that a camera circles slowly behind the menu, and the canvas
with the menu's panels (menu_panels.py)."""

import menu_panels as mp
from environment import behaviour
from nodes import audio, camera, include, node, prim, yaw_rot

# The four outbound links: the game's store page, the publisher's page, the privacy policy
# and the cross-promoted game's store page.
LINKS = {
    "storePageUrl": "https://wildcargo.example.org/store",
    "publisherPageUrl": "https://wildcargo.example.org/studio",
    "privacyPolicyUrl": "https://wildcargo.example.org/privacy",
    "promotedGameUrl": "https://wildcargo.example.org/next-game",
}


def menu_manager():
    part = {"kind": "MainMenu_Vorn",
            "menupnl": mp.MENU,
            "modepnl": mp.MODE,
            "panlanim": mp.LEVELS,
            "ProfilePanel": mp.PROFILE,
            "MenuProfile": f"{mp.MENU}/PlayerCard/Avatar",
            "loading": mp.LOADING,
            "MenuName": f"{mp.MENU}/PlayerCard/Name",
            "Pictures": mp.AVATARS,
            "mainmenucanvas": mp.C,
            "totelcoins": f"{mp.MENU}/Coins/totelcoins"}
    part.update(LINKS)
    link_panel = {"kind": "LinkPanel", "panel": mp.LINK, "address": f"{mp.LINK}/Address",
                  "copyCaption": f"{mp.LINK}/Copy"}
    return node("MenuManager", parts=[part, link_panel])


def profile_behaviour():
    return {"kind": "UserProfileInfo",
            "Nameholder": f"{mp.PROFILE}/NameField",
            "MenuName": f"{mp.MENU}/PlayerCard/Name",
            "placeholder": f"{mp.PROFILE}/SavedName",
            "InfoPanel": mp.PROFILE,
            "Manupanel": mp.MENU,
            "Savebutton": f"{mp.PROFILE}/Savebutton",
            "MenuProfile": f"{mp.MENU}/PlayerCard/Avatar",
            "InfoProfile": f"{mp.PROFILE}/Avatar",
            "Pictures": mp.AVATARS}


# The backdrop: the truck in the middle of a farmyard, seen from a camera on an arm that turns
# once in two minutes round the truck, a little above it and looking down at it. Everything
# taller than the grass stands well inside or well outside the circle the camera rides.
ORBIT_DEGREES_A_SECOND = 3.0
ORBIT_EYE = (0.0, 5.6, -18.0)
ORBIT_PITCH = 11.0


def _yard():
    props = [
        include("prefabs/barn.json", name="Barn", pos=(-28, 0, 16), rot=yaw_rot(30)),
        include("prefabs/house.json", name="House", pos=(26, 0, 20), rot=yaw_rot(-35)),
        include("prefabs/hay_bale.json", name="Bale0", pos=(-7, 0, 6), rot=yaw_rot(10)),
        include("prefabs/hay_bale.json", name="Bale1", pos=(-8.5, 0, 7.6), rot=yaw_rot(80)),
        include("prefabs/cow.json", name="Cow0", pos=(9, 0, -8), rot=yaw_rot(200)),
        include("prefabs/cow.json", name="Cow1", pos=(12, 0, -4), rot=yaw_rot(130)),
        include("prefabs/sheep.json", name="Sheep0", pos=(-9, 0, -9), rot=yaw_rot(40)),
        include("prefabs/sheep.json", name="Sheep1", pos=(-10.5, 0, -7), rot=yaw_rot(100)),
        include("prefabs/goat.json", name="Goat", pos=(5.5, 0, 8), rot=yaw_rot(-60)),
    ]
    trees = [(-26, -18, "tree"), (24, -20, "pine"), (-30, 22, "pine"), (30, 30, "tree"),
             (6, 32, "tree"), (-4, -30, "pine"), (34, 2, "bush"), (-24, -2, "bush")]
    props += [include(f"prefabs/{kind}.json", name=f"Tree{i}", pos=(x, 0, z))
              for i, (x, z, kind) in enumerate(trees)]
    fence = [include("prefabs/fence.json", name=f"Fence{i}", pos=(-20 + 4 * i, 0, -25))
             for i in range(11)]
    return node("Yard", children=[
        prim("Grass", "box", "grass", (0, -0.5, 0), (800, 1.0, 800)),
        prim("Dirt", "box", "dirt", (0, 0.01, 0), (34, 0.02, 30)),
        include("prefabs/truck_body.json", name="Truck", pos=(0, 0, 0), rot=yaw_rot(-20)),
    ] + props + fence)


def backdrop():
    return node("Backdrop", children=[
        node("Sun", rot=(50, -30, 0), parts=[
            {"kind": "Light", "type": "directional", "color": [0.95, 0.93, 0.88, 1.0],
             "intensity": 1.1, "shadows": "none"}]),
        _yard(),
        node("CameraArm", pos=(0, 0, -0.5),
             parts=behaviour("wheelrotator", "Backdrop/CameraArm",
                             speed=ORBIT_DEGREES_A_SECOND, x=False, y=True, z=False),
             children=[node("MenuCamera", pos=ORBIT_EYE, rot=(ORBIT_PITCH, 0, 0),
                            parts=[camera(1, fov=50.0, far=600.0)])]),
    ])


def canvas():
    panels = mp.panels()
    for p in panels:
        if p["name"] == "ProfilePanel":
            p["parts"].append(profile_behaviour())
    return node(mp.C, parts=[{"kind": "Canvas", "sortOrder": 0},
                             {"kind": "CanvasScaler", "referenceWidth": 1920,
                              "referenceHeight": 1080, "screenMatchMode": "expand"}],
                children=panels)


def scene():
    return {"objects": [
        menu_manager(),
        backdrop(),
        node("MenuMusic", parts=[audio("menu_music", 0.7, loop=True, play_on_awake=True)]),
        canvas(),
    ]}
