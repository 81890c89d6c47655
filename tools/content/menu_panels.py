"""The panels and dialogs of the main menu "MainMenued": the main panel with the player card
and coin balance, the mode panel, the level panel with its locked buttons, the settings and
exit dialogs, the profile panel and the two loading panels. Every button's click list is the
one the scene page (SCENES.md) gives it."""

import classes
from hud import (button, call, image, label, off, on, panel, picture_image, rect,
                 scheme_highlight, text)
from nodes import node

C = "Canvas"
MENU = f"{C}/menupnl"
MODE = f"{C}/modepnl"
LEVELS = f"{C}/LevelPanel"
SETTINGS = f"{C}/SettingsDialog"
EXIT = f"{C}/ExitDialog"
PROFILE = f"{C}/ProfilePanel"
# Shown only when the player card opens the panel: the first start still asks for a name.
PROFILE_BACK = f"{PROFILE}/Back"
LOADING = f"{C}/loading"
LOADING_LEVEL = f"{C}/LoadingVN"

AVATARS = [f"avatar{i}" for i in range(6)]
MM = "MainMenu_Vorn"
GOLD = [1.0, 0.86, 0.3, 1.0]
MUTED = [0.55, 0.58, 0.62, 1.0]
# Show_Intersti's panel is up for 4 s, LoadingEP's for 5.5 s: each label reads "Done" just
# before its panel goes.
LOADING_SPEED = 26
LEVEL_LOADING_SPEED = 19


def picture(name, anchor, offset, size):
    return [rect(anchor, offset, size), {"kind": "Image", "picture": classes.picture(name)}]


SCHEMES = ["Touch", "Wheel", "Tilt"]


def schemes(parent, y):
    ops = list(zip(SCHEMES, ["TouchScreen", "SteeringVn", "Tilt"]))
    return [button(parent, name, name, (0.5, 0.5), (-260 + 260 * i, y), (230, 90),
                   [call(f"{MM}.{op}")], font=32) for i, (name, op) in enumerate(ops)]


def player_card():
    opens = [on(PROFILE), off(MENU), on(PROFILE_BACK)]
    return node("PlayerCard", parts=[
        # A card, not a button face: its picture and name are what it shows.
        rect((0, 0), (250, 90), (420, 120)), {**picture_image("panel_dark"), "cornerRadius": 30},
        {"kind": "Button", "text": "", "onClick": opens}], children=[
        node("Avatar", parts=picture(AVATARS[0], (0, 0.5), (60, 0), (96, 96))),
        node("Name", parts=[rect((0, 0.5), (270, 0), (260, 60)), text("", 36, align="left")]),
    ])


def coins():
    return node("Coins", parts=[rect((1, 0), (-190, 90), (300, 90)), image([0, 0, 0, 0.55], 40)],
                children=[node("Icon", parts=picture("coin", (0, 0.5), (45, 0), (60, 60))),
                          label("totelcoins", "0", (0.5, 0.5), (30, 0), (200, 70), 44)])


def main_panel():
    links = [("Rate", "Rate us", "RateUS"), ("More", "More games", "MoerGame"),
             ("Privacy", "Privacy", "PrivacyPlicy")]
    children = [
        player_card(), coins(),
        label("Title", "Wild Cargo", (0.5, 0), (0, 260), (1100, 140), 110, GOLD),
        button(MENU, classes.autoplay_button("MainMenu_Vorn.menupnl", "Play"), "PLAY", (0.5, 1),
               (0, -250), (420, 140), [call(f"{MM}.Playbtn")], color=[0.3, 0.8, 0.3, 1],
               font=60),
        button(MENU, "Settings", "Settings", (0, 1), (150, -90), (220, 90),
               [call(f"{MM}.Setting_Btn"), on(SETTINGS)], font=30),
        button(MENU, "Exit", "Exit", (1, 1), (-150, -90), (220, 90),
               [call(f"{MM}.Exit_Button"), on(EXIT)], color=[0.85, 0.25, 0.2, 1], font=30),
        button(MENU, "PromotedGame", "Our new game", (1, 0.5), (-190, 0), (280, 200),
               [call(f"{MM}.Mode_AD")], color=[0.35, 0.6, 0.95, 1], font=30),
    ]
    children += [button(MENU, name, caption, (0.5, 1), (-400 + 400 * i, -90), (300, 90),
                        [call(f"{MM}.{op}")], color=[0.9, 0.9, 0.9, 1], font=28)
                 for i, (name, caption, op) in enumerate(links)]
    return node("menupnl", parts=[rect((0.5, 0.5), (0, 0), (1920, 1080))], children=children)


def mode_panel():
    return panel("modepnl", [
        label("Title", "Choose a mode", (0.5, 0.5), (0, -230), (700, 90), 60),
        button(MODE, classes.autoplay_button("MainMenu_Vorn.modepnl", "Career"), "Career",
               (0.5, 0.5), (0, -90), (460, 130),
               [call(f"{MM}.Gotolvlpnl"), off(MODE), on(LEVELS)], color=[0.3, 0.8, 0.3, 1],
               font=52),
        label("Controls", "Controls", (0.5, 0.5), (0, 40), (600, 60), 36),
    ] + schemes(MODE, 130) + [
        button(MODE, "Back", "Back", (0.5, 0.5), (0, 250), (260, 90),
               [call(f"{MM}.Show_Intersti"), off(MODE), on(MENU)], color=MUTED, font=30),
    ], size=(1000, 660), parts=[scheme_highlight(MODE, SCHEMES)])


def level_button(index):
    """Level index+1, its number drawn by its picture; the first level is always open, the
    others start locked."""
    name = classes.autoplay_button("LevelSelection", f"Level{index + 1}")
    col, row = index % 5, index // 5
    parts = [rect((0.5, 0.5), (-560 + 280 * col, -40 + 280 * row), (240, 240)),
             {"kind": "Image", "picture": classes.picture(f"level{index + 1}"),
              "cornerRadius": 24}]
    # The window marks a level done when its completion flag reads 1.
    done = f"VornStudio{index}"
    if index == 0:
        parts.append({"kind": "Button", "doneFlag": done,
                      "onClick": [call("LevelSelection.SelectLevel", 0)]})
        return node(name, parts=parts)
    parts.append({"kind": "Button", "enabled": False, "doneFlag": done,
                  "onClick": [call("LevelSelection.SelectLevel", index)]})
    return node(name, parts=parts, children=[
        node("Lock", parts=[rect((0.5, 0.5), (0, 0), (240, 240)), image([0, 0, 0, 0.55], 24)],
             # Below the level's number, which stays readable through the shade.
             children=[node("Icon", parts=picture("lock", (0.5, 0.5), (0, 62), (96, 96)))])])


def level_panel():
    levels = [level_button(i) for i in range(10)]
    return node("LevelPanel", active=False, parts=[
        rect((0.5, 0.5), (0, 0), (1920, 1080)), image([0.05, 0.09, 0.07, 0.92]),
        {"kind": "Animator", "motion": "slide"},
        {"kind": "LevelSelection", "LevelButton": [f"{LEVELS}/Level{k}" for k in range(2, 11)],
         "LoadingVN": LOADING_LEVEL}], children=[
        label("Title", "Career", (0.5, 0), (0, 130), (800, 100), 70, GOLD),
    ] + levels + [
        button(LEVELS, "Back", "Back", (0, 1), (150, -90), (220, 90),
               [call(f"{MM}.Backtomodepnl"), off(LEVELS), on(MODE)], color=MUTED, font=30),
    ])


def settings_dialog():
    return panel("SettingsDialog", [
        label("Title", "Settings", (0.5, 0.5), (0, -240), (600, 90), 60),
        label("Controls", "Controls", (0.5, 0.5), (0, -150), (600, 60), 36),
    ] + schemes(SETTINGS, -70) + [
        label("Screen", "Screen", (0.5, 0.5), (0, 40), (600, 60), 36),
        button(SETTINGS, "UiFit", "UI fit", (0.5, 0.5), (-140, 120), (240, 90),
               [call(f"{MM}.Expand")], font=30),
        button(SETTINGS, "UiFill", "UI fill", (0.5, 0.5), (140, 120), (240, 90),
               [call(f"{MM}.MatchScale")], font=30),
        # The consent form again: the player may change the answer at any time.
        button(SETTINGS, "PrivacyChoices", "Privacy choices", (0.5, 0.5), (-180, 240),
               (340, 90), [call(f"{MM}.PrivacyChoices")], color=MUTED, font=30),
        button(SETTINGS, "Save", "Save", (0.5, 0.5), (180, 240), (280, 90),
               [call(f"{MM}.Save_Setting_Btn"), off(SETTINGS)], color=[0.3, 0.8, 0.3, 1]),
    ], size=(1000, 640), parts=[scheme_highlight(SETTINGS, SCHEMES)])


def exit_dialog():
    return panel("ExitDialog", [
        label("Title", "Leave the game?", (0.5, 0.5), (0, -110), (800, 90), 60),
        button(EXIT, "Yes", "Yes", (0.5, 0.5), (-170, 90), (280, 100),
               [call(f"{MM}.EXITGame")], color=[0.85, 0.25, 0.2, 1]),
        button(EXIT, "No", "No", (0.5, 0.5), (170, 90), (280, 100),
               [call(f"{MM}.Continue_Game"), off(EXIT)], color=[0.3, 0.8, 0.3, 1]),
    ], size=(800, 440))


def profile_panel():
    avatars = [button(PROFILE, f"Avatar{i}", "", (0.5, 0.5), (-375 + 150 * i, 110), (120, 120),
                      [call("UserProfileInfo.SelectProfile", i)], color=[1, 1, 1, 0.15])
               for i in range(len(AVATARS))]
    for i, avatar in enumerate(avatars):
        avatar["children"] = [node("Picture", parts=picture(AVATARS[i], (0.5, 0.5), (0, 0),
                                                            (100, 100)))]
    return panel("ProfilePanel", [
        label("Title", "Your profile", (0.5, 0.5), (0, -250), (700, 90), 60),
        node("Avatar", parts=picture(AVATARS[0], (0.5, 0.5), (-300, -110), (150, 150))),
        node("NameField", parts=[rect((0.5, 0.5), (80, -130), (560, 90)),
                                 {"kind": "InputField", "placeholder": "Type your name",
                                  "characterLimit": 16}]),
        node("SavedName", parts=[rect((0.5, 0.5), (80, -55), (560, 50)),
                                 text("", 28, MUTED, "left")]),
    ] + avatars + [
        button(PROFILE, "Savebutton", "Save", (0.5, 0.5), (0, 250), (280, 90),
               [call("UserProfileInfo.Save")], color=[0.3, 0.8, 0.3, 1], active=False),
        button(PROFILE, "Back", "Back", (0.5, 0.5), (-370, 250), (220, 90),
               [off(PROFILE), on(MENU)], color=MUTED, font=30, active=False),
    ], size=(1100, 680), parts=[{"kind": "ChoiceHighlight",
                                 "options": [f"{PROFILE}/Avatar{i}" for i in range(len(AVATARS))],
                                 "choices": [str(i) for i in range(len(AVATARS))],
                                 "shows": "UserProfile"}])


def loading_panel(name, speed):
    return node(name, active=False, parts=[
        rect((0.5, 0.5), (0, 0), (1920, 1080)), image([0.02, 0.04, 0.03, 0.96]),
        {"kind": "countingprogress", "ProgressIndicator": f"{C}/{name}/Percent",
         "speed": speed}], children=[
        node("Truck", parts=picture("truck", (0.5, 0.5), (0, -120), (420, 240))),
        label("Caption", "Loading...", (0.5, 0.5), (0, 70), (800, 80), 52),
        node("Percent", parts=[rect((0.5, 0.5), (0, 170), (400, 70)), text("0%", 44)]),
    ])


def panels():
    return [main_panel(), mode_panel(), level_panel(), settings_dialog(), exit_dialog(),
            profile_panel(), loading_panel("loading", LOADING_SPEED),
            loading_panel("LoadingVN", LEVEL_LOADING_SPEED)]

