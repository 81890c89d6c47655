"""Each drop site's own look: a market, a neighbour's farmyard, a dairy, a safari park, a
forest reserve, an elephant reserve, a desert ranch, a sheep pasture and the zoo's
enclosures, each with its gate over the road's end and its sign. A level's dressing is a file
of its own (content/levels/sites/NAME.json) that the level includes; its `ViewPoint` is where
the place looks best from (a pose, no parts)."""

from geom import at, look
from nodes import box_collider, include, node, prim, yaw_rot
from road import WIDTH

SITE_OF_LEVEL = ["market", "farmyard", "dairy", "safari", "forest", "reserve", "ranch",
                 "pasture", "zoo", "zoo"]


class Frame:
    """Positions relative to a level's drop: `fwd` along the road, `side` to its right."""

    def __init__(self, L):
        self.centre, self.yaw = L.road.pose(L.drop_s)

    def p(self, fwd, side, up=0.0):
        return at((self.centre[0], 0.0, self.centre[2]), self.yaw, fwd, side, up)

    def box(self, name, material, fwd, side, up, size, turn=0.0, shape="box"):
        return prim(name, shape, material, self.p(fwd, side, up), size,
                    yaw_rot(self.yaw + turn))

    def include(self, prefab, name, fwd, side, turn=0.0):
        return include(f"prefabs/{prefab}.json", name=name, pos=self.p(fwd, side),
                       rot=yaw_rot(self.yaw + turn))


def gate(f, name, post, beam, board, fwd=27.0):
    """An arch over the road's end, in the site's colours."""
    half = WIDTH / 2 + 1.0
    return node(name, children=[
        f.box("PostL", post, fwd, -half, 3.0, (0.8, 6.0, 0.8)),
        f.box("PostR", post, fwd, half, 3.0, (0.8, 6.0, 0.8)),
        f.box("Beam", beam, fwd, 0, 6.3, (2 * half + 1.2, 1.0, 0.7)),
        f.box("Board", board, fwd - 0.4, 0, 6.3, (WIDTH * 0.6, 0.7, 0.06))])


def sign(f, name, board, fwd, side, post="wood_dark"):
    """A board on a post, solid as the roadside's signs are."""
    return node(name, children=[
        node("Stand", pos=f.p(fwd, side), rot=yaw_rot(f.yaw),
             parts=[box_collider((0.3, 2.6, 1.8), (0, 1.3, 0))]),
        f.box("Post", post, fwd, side, 1.1, (0.14, 2.2, 0.14)),
        f.box("Board", board, fwd, side, 2.1, (1.8, 0.9, 0.08), turn=90)])


def row(f, name, prefab_or_prim, fwd0, side0, dfwd, dside, count, **kw):
    out = []
    for i in range(count):
        fwd, side = fwd0 + i * dfwd, side0 + i * dside
        if isinstance(prefab_or_prim, str):
            out.append(f.include(prefab_or_prim, f"{name}{i}", fwd, side, kw.get("turn", 0)))
        else:
            out.append(prefab_or_prim(f"{name}{i}", fwd, side))
    return out


def market(f):
    stalls = []
    awnings = ["awning_red", "awning_blue", "awning_yellow", "awning_red"]
    goods = ["produce_orange", "produce_green", "produce_red", "produce_yellow"]
    for i in range(4):
        fwd, side = 2.0 + i * 5.0, -15.0
        stalls.append(node(f"Stall{i}", children=[
            f.box("Table", "wood", fwd, side, 0.8, (3.6, 0.12, 1.6)),
            f.box("Goods", goods[i], fwd, side, 1.0, (3.2, 0.3, 1.2)),
            f.box("PoleA", "wood_dark", fwd - 1.7, side - 0.7, 1.2, (0.1, 2.4, 0.1)),
            f.box("PoleB", "wood_dark", fwd + 1.7, side - 0.7, 1.2, (0.1, 2.4, 0.1)),
            f.box("Awning", awnings[i], fwd, side, 2.45, (4.0, 0.08, 2.2), turn=0)]))
    return [*stalls, gate(f, "Gate", "brick", "awning_red", "sign_white"),
            sign(f, "Sign", "awning_yellow", -8, 9.5),
            *row(f, "Crate", lambda n, a, s: f.box(n, "produce_crate", a, s, 0.35, (0.7, 0.7, 0.7)),
                 -4, 11.5, 1.2, 0, 5)]


def farmyard(f):
    return [gate(f, "Gate", "wood_dark", "wood", "barn_red"),
            sign(f, "Sign", "sign_white", -8, 9.5),
            f.box("Silo", "metal", 12, 15, 5.0, (3.2, 10.0, 3.2), shape="cylinder"),
            f.box("SiloCap", "roof_red", 12, 15, 10.6, (3.4, 1.4, 3.4), shape="cone"),
            f.box("Trough", "water_trough", -4, 12.5, 0.35, (3.0, 0.7, 0.9)),
            *row(f, "Bale", "hay_bale", 4, 12.5, 1.6, 0, 4)]


def dairy(f):
    tanks = [node(f"Tank{i}", children=[
        f.box("Body", "dairy_white", 6 + 5 * i, 16, 4.0, (3.6, 8.0, 3.6), shape="cylinder"),
        f.box("Top", "dairy_blue", 6 + 5 * i, 16, 8.5, (3.8, 1.2, 3.8), shape="cone")])
        for i in range(3)]
    return [*tanks, gate(f, "Gate", "dairy_white", "dairy_blue", "dairy_white"),
            sign(f, "Sign", "dairy_blue", -8, 9.5, post="metal"),
            f.box("MilkTank", "metal", -6, 14, 1.3, (2.0, 2.0, 5.0), turn=90, shape="cylinder"),
            f.box("Plinth", "concrete", -6, 14, 0.15, (1.8, 0.3, 4.6), turn=90),
            *row(f, "Can", lambda n, a, s: f.box(n, "metal", a, s, 0.45, (0.5, 0.9, 0.5),
                                                 shape="cylinder"), -2, 11, 0.7, 0, 5)]


def _tree(f, name, fwd, side, trunk, crown, crown_material, crown_y, crown_size):
    """A bare trunk `trunk` metres tall under a flat crown."""
    return node(name, children=[
        f.box("Trunk", "bark", fwd, side, trunk / 2, (0.35, trunk, 0.35), shape="cylinder"),
        f.box(crown, crown_material, fwd, side, crown_y, crown_size, shape="sphere")])


def _acacia(f, name, fwd, side):
    return _tree(f, name, fwd, side, 4.0, "Canopy", "foliage_savanna", 4.3, (6.0, 0.9, 6.0))


def safari(f):
    return [gate(f, "Gate", "wood_dark", "thatch", "sign_green"),
            sign(f, "Sign", "sign_green", -8, 9.5),
            _acacia(f, "AcaciaA", 10, -18), _acacia(f, "AcaciaB", 24, -20),
            f.box("MoundA", "rock_red", 6, -14, 1.0, (2.4, 2.6, 2.4), shape="cone"),
            f.box("MoundB", "rock_red", 14, -13, 0.8, (1.8, 2.0, 1.8), shape="cone")]


def forest(f):
    cabin = node("Cabin", children=[
        f.box("Walls", "log", 10, -18, 1.6, (7.0, 3.2, 5.0)),
        f.box("Roof", "roof_green", 10, -18, 3.7, (7.6, 1.0, 5.8)),
        f.box("Door", "door", 10, -15.45, 1.0, (1.0, 2.0, 0.06), turn=90)])
    return [cabin, gate(f, "Gate", "log", "log", "forest_sign"),
            sign(f, "Sign", "forest_sign", -8, 9.5),
            *row(f, "Pine", "pine", 2, 14, 6, 1.5, 4),
            *row(f, "Log", lambda n, a, s: f.box(n, "log", a, s, 0.3, (0.6, 3.0, 0.6), turn=90,
                                                 shape="cylinder"), -4, -13, 0, -0.65, 3)]


def reserve(f):
    return [gate(f, "Gate", "stone", "wood_dark", "sign_white"),
            sign(f, "Sign", "sign_white", -8, 9.5),
            f.box("Pool", "water", 10, -18, 0.02, (10.0, 0.06, 7.0)),
            f.box("PoolEdge", "sand", 10, -18, -0.02, (12.0, 0.06, 9.0)),
            *row(f, "Boulder", lambda n, a, s: f.box(n, "rock", a, s, 0.7, (2.4, 1.6, 2.0),
                                                     shape="sphere"), 2, 14, 5, 1.2, 4)]


def _palm(f, name, fwd, side):
    return _tree(f, name, fwd, side, 6.0, "Leaves", "foliage", 6.2, (3.6, 0.7, 3.6))


def ranch(f):
    return [gate(f, "Gate", "adobe", "wood_dark", "adobe"),
            sign(f, "Sign", "adobe", -8, 9.5),
            f.box("Adobe", "adobe", 12, -17, 1.8, (7.0, 3.6, 5.0)),
            f.box("AdobeRoof", "wood_dark", 12, -17, 3.7, (7.4, 0.2, 5.4)),
            f.box("Trough", "water_trough", -3, 12.5, 0.35, (3.0, 0.7, 0.9)),
            _palm(f, "PalmA", 4, -14), _palm(f, "PalmB", 22, 15)]


def pasture(f):
    return [gate(f, "Gate", "stone", "stone", "sign_green"),
            sign(f, "Sign", "sign_green", -8, 9.5),
            f.box("Shed", "plaster_blue", 10, -17, 1.5, (6.0, 3.0, 4.0)),
            f.box("ShedRoof", "roof_grey", 10, -17, 3.15, (6.4, 0.3, 4.4)),
            f.box("WallA", "stone", 6, 13, 0.5, (0.6, 1.0, 14.0), turn=90),
            f.box("WallB", "stone", 13, 19.5, 0.5, (0.6, 1.0, 13.0))]


def zoo(f):
    flags = ["flower_red", "awning_yellow", "sign_green", "awning_blue"]
    return [f.box("Pool", "water", 2, -16, 0.02, (8.0, 0.06, 6.0)),
            f.box("PoolRock", "rock", 2, -19, 0.8, (3.0, 1.8, 2.0), shape="sphere"),
            *row(f, "Flag", lambda n, a, s: f.box(n, flags[int(n[-1]) % 4], a, s, 3.5,
                                                  (0.8, 1.0, 0.05), turn=90), -6, 10, 3, 0, 4),
            *row(f, "FlagPole", lambda n, a, s: f.box(n, "metal", a, s, 2.0, (0.08, 4.0, 0.08),
                                                      shape="cylinder"), -6.45, 10, 3, 0, 4),
            sign(f, "Sign", "awning_blue", -10, 9.5, post="metal")]


THEMES = {"market": market, "farmyard": farmyard, "dairy": dairy, "safari": safari,
          "forest": forest, "reserve": reserve, "ranch": ranch, "pasture": pasture, "zoo": zoo}


YARDS = {"market": "brick", "farmyard": "dirt", "dairy": "dairy_tiles", "safari": "red_earth",
         "forest": "wood_chips", "reserve": "sand", "ranch": "packed_clay",
         "pasture": "meadow_flowers", "zoo": "gravel"}


def yard(f, site):
    """The site's own ground round the drop, under the road's end and either side of it."""
    return f.box("Yard", YARDS[site], 6, 0, -0.04, (44.0, 0.04, 44.0))


def view_point(f):
    eye = f.p(-18, 4, 8)
    return node("ViewPoint", pos=eye, rot=look(eye, f.p(8, 0, 1.0)))


def dressing(L):
    """The dressing file of level L's drop site: (file name, root object)."""
    site = SITE_OF_LEVEL[L.index]
    f = Frame(L)
    return site, node(f"Site_{site}", children=[yard(f, site)] + THEMES[site](f) +
                      [view_point(f)])


def files(levels):
    out = {}
    for L in levels:
        name, root = dressing(L)
        out.setdefault(f"levels/sites/{name}.json", root)
    return out


def hook(L):
    """The include a level root carries for its drop site."""
    return {"include": f"levels/sites/{SITE_OF_LEVEL[L.index]}.json"}
