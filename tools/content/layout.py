"""Where everything is: the road of each level, where its truck starts, where its loads wait
and where its zones lie. All levels share one world (only the chosen level's root is active),
so the farm, the forest station, the sanctuary and the zoo serve several levels each."""

from dataclasses import dataclass, field

from geom import at
from road import LANE, Road

# Shared sites.
FARM = (0.0, 0.0, 0.0)
RIVER_Z = 400.0          # the river runs east-west across the farm road of levels 1 and 2
RIVER_WIDTH = 30.0
RIVER_HALF_LENGTH = 500.0
STATION = (800.0, 0.0, -900.0)
SANCTUARY = (-800.0, 0.0, -900.0)
ZOO_GATE_Z = -1463.0

TRUCK_Y = 0.0            # the truck's origin rests at road level


@dataclass
class LevelLayout:
    index: int                      # 0-based, as the game's level index
    terrain: str                    # material of the ground beside the road
    points: list                    # road corners (x, z)
    radius: object                  # corner radius, one for all or one per corner
    start_s: float                  # where the truck's middle starts, along the road
    load_fwd: float = -12.0         # where the load waits, relative to the truck
    load_side: float = 0.0
    zones: dict = field(default_factory=dict)   # name -> distance along the road
    drop_back: float = 25.0         # the drop zone lies this far before the road's end
    road: Road = None

    def __post_init__(self):
        self.road = Road(self.points, self.radius)

    @property
    def name(self):
        return f"Level{self.index + 1:02d}"

    @property
    def path(self):
        return f"Levels/{self.name}"

    @property
    def start(self):
        """The truck's start pose: a point on its lane and a heading."""
        pos = self.road.point(self.start_s, LANE)
        return (pos[0], TRUCK_Y, pos[2]), self.road.heading(self.start_s)

    @property
    def drop_s(self):
        return self.road.length - self.drop_back

    def lane(self, s, up=0.0):
        return self.road.point(s, LANE, up)

    def truck_at(self, fwd=0.0, side=0.0, up=0.0):
        pos, yaw = self.start
        return at((pos[0], 0.0, pos[2]), yaw, fwd, side, up)

    @property
    def load_spot(self):
        return self.truck_at(self.load_fwd, self.load_side)


# Levels 1 and 2 leave the farm through its gate and cross the river on the same bridge, where
# their encounters (leopards, crocodiles) happen in front of the same scene camera: the truck
# stops some 30 m short of the water and the animals cross on the bank before the bridge.
CROSSING_Z = 362.0
CROSSING_S = CROSSING_Z + 30.0       # the farm road starts at z = -30
CROSSING_ZONE_S = CROSSING_S - 8.0

LEVELS = [
    LevelLayout(0, "grass", [(0, -30), (0, 470), (250, 640), (520, 640), (700, 820)], 150, 25,
                zones={"checkpoint": 230, "leopards": CROSSING_ZONE_S}),
    LevelLayout(1, "grass", [(0, -30), (0, 480), (-220, 640), (-560, 660), (-700, 520)],
                [150, 150, 120], 25, load_fwd=-11, load_side=-19,
                zones={"goat_sounds": 95, "crocodiles": CROSSING_ZONE_S}),
    LevelLayout(2, "meadow", [(20, 10), (400, 10), (700, 150), (1000, 150), (1250, 350)], 150,
                18, load_fwd=-14, load_side=-11,
                zones={"crow_sounds": 300, "elephants": 820}),
    LevelLayout(3, "grass_dry",
                [(-620, 250), (-1000, 250), (-1200, 450), (-1500, 450), (-1650, 650)], 150, 40,
                zones={"zebras": 700}),
    LevelLayout(4, "forest_floor",
                [(820, -900), (1150, -900), (1350, -700), (1650, -700), (1800, -500)], 150, 30,
                load_side=-15),
    LevelLayout(5, "grass_dry",
                [(-820, -900), (-1150, -900), (-1350, -1100), (-1650, -1100), (-1800, -1300)],
                150, 30, load_side=15),
    LevelLayout(6, "sand",
                [(1500, 1300), (1500, 1700), (1700, 1900), (2000, 1900), (2150, 2150)], 150, 30,
                load_side=-14),
    LevelLayout(7, "meadow",
                [(-1500, 1300), (-1500, 1700), (-1700, 1900), (-2000, 1900), (-2150, 2150)],
                150, 30, load_side=-14, zones={"sheep_sounds": 260}),
    LevelLayout(8, "forest_floor", [(780, -900), (300, -900), (0, -1200), (0, -1450)], 200, 30,
                load_side=10, drop_back=20),
    LevelLayout(9, "grass_dry", [(-780, -900), (-300, -900), (0, -1200), (0, -1450)], 200, 30,
                load_side=10, drop_back=20),
]

# The drop-point marker of each level, by its place in GamePlayVorn.Hide_Drop_Point: levels 7
# and 10 use entries 7 and 6.
DROP_MARKER_SLOT = {0: 0, 1: 1, 2: 2, 3: 3, 4: 4, 5: 5, 6: 7, 7: 8, 8: 9, 9: 6}
