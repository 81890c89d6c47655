"""The main-menu scene "MainMenued": the menu's controller with every field bound, the menu
music and the canvas with the menu's panels (menu_panels.py)."""

import menu_panels as mp
from hud import image, rect
from nodes import audio, node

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
    return node("MenuManager", parts=[part])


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


def canvas():
    panels = mp.panels()
    for p in panels:
        if p["name"] == "ProfilePanel":
            p["parts"].append(profile_behaviour())
    return node(mp.C, parts=[{"kind": "Canvas", "sortOrder": 0},
                             {"kind": "CanvasScaler", "referenceWidth": 1920,
                              "referenceHeight": 1080, "screenMatchMode": "expand"}],
                children=[node("Background", parts=[rect((0.5, 0.5), (0, 0), (1920, 1080)),
                                                    image([0.12, 0.26, 0.16, 1])])] + panels)


def scene():
    return {"objects": [
        menu_manager(),
        node("MenuMusic", parts=[audio("menu_music", 0.7, loop=True, play_on_awake=True)]),
        canvas(),
    ]}
