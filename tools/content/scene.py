"""The gameplay scene "GamePlayed": the controller with every field bound, the truck, the
drive camera, the sounds, the shared world, the ten levels and the HUD."""

import environment
import hud
import intros
import sites
from layout import DROP_MARKER_SLOT, LEVELS
from nodes import audio, node
from prefabs_truck import truck

TRUCK = "Truck"
C = "Canvas"


def lv(index, rest):
    return f"{LEVELS[index].path}/{rest}"


def _by_slot():
    slots = [None] * 10
    for level, slot in DROP_MARKER_SLOT.items():
        slots[slot] = lv(level, "DropMarker")
    return slots


LISTS = {
    "LevelsVn": [L.path for L in LEVELS],
    "PlayerStartPostion": [lv(i, "StartPoint") for i in range(10)],
    "Hide_Drop_Point": _by_slot(),
    "Goats": [lv(1, "GoatsBoarding"), f"{TRUCK}/Cargo/Goats", lv(1, "GoatsUnloaded")],
    "Man": [lv(1, "FarmHand"), lv(2, "FarmHand"), lv(4, "Ranger"), lv(5, "Keeper"),
            lv(6, "Herder"), lv(7, "Shepherd"), lv(8, "Ranger"), lv(9, "Keeper")],
    "Instruction_Pannel": [f"{C}/Instructions/Prompt{i}" for i in range(7)],
    "Timelines": [lv(i, "Intro") for i in range(10)],
    "camerasanim": ["Cutscenes/RiverCrossing", lv(2, "ElephantCam"), lv(3, "UnloadScene"),
                    lv(3, "ZebraCam")],
    "gates": ["World/Farm/Gate/Opener"],
    "endscene": [lv(1, "EndScene"), "Cutscenes/ZooArrival"],
    "objects": [
        lv(2, "ElephantCrossing"),            # 0  the elephant encounter's herd
        f"{C}/Objectives/Deliver",            # 1  banners shown as the drive begins
        f"{C}/Objectives/CarefulLoad",        # 2
        lv(3, "Unloading/Crane"),             # 3  level 4's unloading crane (animator)
        lv(3, "Unloading/CageInEnclosure"),   # 4  the cage set down at the safari park
        "World/Farm/MilkCans",                # 5  by the cowshed for level 3
        "World/Farm/HayCart",                 # 6  parked where level 3's truck loads
        lv(3, "ZebraLookout"),                # 7  the view ahead to the zebras
        lv(3, "ZebraCrossing"),               # 8  the zebra encounter's herd
        f"{C}/Objectives/Camel",              # 9
        f"{C}/Objectives/Sheep",              # 10
        lv(7, "GrazingFlock"),                # 11 sheep in level 8's paddock
        "World/ForestStation/Rangers",        # 12
        "World/ForestStation/Feed",           # 13
        "World/Sanctuary/Keepers",            # 14
        "World/Farm/Livestock",               # 15
    ],
    "skipbtnz": [f"{C}/Skip{i}" for i in range(1, 5)],
    "dialogbox": [f"{C}/dialogbox{i}" for i in range(1, 4)],
    "traffic": [lv(i, "Traffic") for i in range(10)],
}

SINGLES = {
    "DriveCamera": f"{TRUCK}/DriveCamera",
    "ManL8": lv(7, "Shepherd"),
    "DriveControls": f"{C}/DriveControls",
    "FailPanel": f"{C}/FailPanel",
    "Bear": lv(0, "Leopards/LeopardA"),
    "BearA": lv(0, "Leopards/LeopardB"),
    "Complete_Pannel": f"{C}/Complete_Pannel",
    "WoodinPlayer": f"{TRUCK}/Ramp",
    "StartBtn": f"{C}/StartBtn",
    "Elephant_in_Cage": lv(5, "ElephantWaiting"),
    "Elephan_in_player": f"{TRUCK}/Cargo/Elephant",
    "Elephant_mover": lv(5, "ElephantWalking"),
    "Zaibra_in_cage": lv(9, "ZebraWaiting"),
    "Zaibra_in_Player": f"{TRUCK}/Cargo/Zebra",
    "Zaiber_move": lv(9, "ZebraWalking"),
    "musiconbtn": f"{C}/musiconbtn",
    "loadingpnl": f"{C}/loadingpnl",
    "pausepnl": f"{C}/pausepnl",
    "blkpnlanim": f"{C}/blkpnlanim",
    "playerbackdoor": f"{TRUCK}/BackDoor",
    "wifipnl": f"{C}/wifipnl",
    "Black_Pannel": f"{C}/Black_Pannel",
    "Beer_in_Cage": lv(8, "BearWaiting"),
    "Beer_in_Player": f"{TRUCK}/Cargo/Bear",
    "Beer_Move": lv(8, "BearWalking"),
    "Sheep_Still": lv(7, "SheepWaiting"),
    "Sheep_in_player": f"{TRUCK}/Cargo/Sheep",
    "Sheep_Mover": lv(7, "SheepWalking"),
    "Camel_Still": lv(6, "CamelWaiting"),
    "Camel_Move": lv(6, "CamelWalking"),
    "Camel_Player": f"{TRUCK}/Cargo/Camel",
    "Crocdile_one": lv(1, "Crocodiles/CrocodileA"),
    "Crocdile_two": lv(1, "Crocodiles/CrocodileB"),
    "Cow_in_Player": f"{TRUCK}/Cargo/Cow",
    "Cow_Walk": lv(2, "CowWalking"),
    "Cowhide": lv(2, "CowWaiting"),
    "Cage_in_Player": f"{TRUCK}/Cargo/Cage",
    "Deer_in_Player": f"{TRUCK}/Cargo/Deer",
    "Deer_Still": lv(4, "DeerWaiting"),
    "Deer_Move": lv(4, "DeerWalking"),
    "victorypnnl": f"{C}/victorypnnl",
    "manalong_elephant": lv(5, "Keeper"),
    "Goat_Sound": "Sounds/Goat_Sound",
    "Seat_Belt": f"{TRUCK}/SeatBelt",
    "Cow_Sound": "Sounds/Cow_Sound",
    "Crow_Sound": "Sounds/Crow_Sound",
    "Game_Play_Sound": "Sounds/Game_Play_Sound",
    "MainMenuSound": "Sounds/MainMenuSound",
    "Sheep_Sound": "Sounds/Sheep_Sound",
    "radio": f"{TRUCK}/Radio",
    "totelcoins": f"{C}/Coins/totelcoins",
}

# Field order as the controller declares them.
FIELD_ORDER = ["plyrVorn", "LevelsVn", "PlayerStartPostion", "Hide_Drop_Point", "Goats", "Man",
               "Instruction_Pannel", "Timelines", "camerasanim", "gates", "endscene", "objects",
               "skipbtnz", "dialogbox", "traffic", "DriveCamera", "ManL8", "DriveControls",
               "FailPanel", "Bear", "BearA", "Complete_Pannel", "WoodinPlayer", "StartBtn",
               "Elephant_in_Cage", "Elephan_in_player", "Elephant_mover", "Zaibra_in_cage",
               "Zaibra_in_Player", "Zaiber_move", "musiconbtn", "loadingpnl", "pausepnl",
               "blkpnlanim", "playerbackdoor", "wifipnl", "Black_Pannel", "Beer_in_Cage",
               "Beer_in_Player", "Beer_Move", "Sheep_Still", "Sheep_in_player", "Sheep_Mover",
               "Camel_Still", "Camel_Move", "Camel_Player", "Crocdile_one", "Crocdile_two",
               "Cow_in_Player", "Cow_Walk", "Cowhide", "Cage_in_Player", "Deer_in_Player",
               "Deer_Still", "Deer_Move", "victorypnnl", "manalong_elephant", "Goat_Sound",
               "Seat_Belt", "Cow_Sound", "Crow_Sound", "Game_Play_Sound", "MainMenuSound",
               "Sheep_Sound", "radio", "totelcoins"]


def game_manager():
    part = {"kind": "GamePlayVorn"}
    for name in FIELD_ORDER:
        if name == "plyrVorn":
            part[name] = TRUCK
        elif name in LISTS:
            part[name] = LISTS[name]
        else:
            part[name] = SINGLES[name]
    return node("GameManager", parts=[part])


def sounds():
    return node("Sounds", children=[
        node("Goat_Sound", parts=[audio("goat")]),
        node("Cow_Sound", parts=[audio("cow")]),
        node("Crow_Sound", parts=[audio("crow")]),
        node("Sheep_Sound", parts=[audio("sheep")]),
        node("Game_Play_Sound",
             parts=[audio("game_music", 0.6, loop=True), *environment.tune_parts()]),
        # Silent until a level ends or fails, when it is raised to 0.3.
        node("MainMenuSound", parts=[audio("menu_music", 0.0, loop=True, play_on_awake=True)]),
    ])


def truck_root():
    pos, yaw = LEVELS[0].start
    return {"include": "prefabs/truck.json", "position": list(pos), "rotation": [0, yaw, 0]}


def scene():
    dialogs = [hud.dialog_box(name, speaker, lines) for name, speaker, lines in intros.DIALOGS]
    return {"objects": [
        game_manager(),
        truck_root(),
        sounds(),
        {"include": "levels/world.json"},
        environment.root(),
        sites.cutscenes(),
        node("Levels", children=[{"include": f"levels/{L.name.lower()}.json"} for L in LEVELS]),
        hud.canvas(dialogs, intros.CAPTIONS),
    ]}
