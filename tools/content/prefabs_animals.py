"""The ten animal kinds and the farm hand, from primitives. Each faces +Z with its origin on
the ground under its middle; legs are named Leg* so that a walk motion can swing them."""

from nodes import contact_shadow, node, prim


def _pair(name, shape, material, x, y, z, scale, rot=None):
    """A left and a right piece mirrored across the animal's middle."""
    mirrored = None
    if rot is not None:
        mirrored = [rot[0], -rot[1], -rot[2]]
    return [prim(name + "L", shape, material, (-x, y, z), scale, rot),
            prim(name + "R", shape, material, (x, y, z), scale, mirrored)]


def _legs(material, x, y, front_z, back_z, scale, hoof=None, hoof_h=0.06):
    legs = []
    for label, lz in (("F", front_z), ("B", back_z)):
        for side, lx in (("L", -x), ("R", x)):
            legs.append(prim(f"Leg{label}{side}", "box", material, (lx, y, lz), scale))
            if hoof:
                legs.append(prim(f"Hoof{label}{side}", "box", hoof, (lx, hoof_h / 2, lz),
                                 (scale[0] * 1.1, hoof_h, scale[2] * 1.1)))
    return legs


def _eyes(x, y, z, size=0.05):
    return _pair("Eye", "sphere", "eye", x, y, z, (size, size, size))


def goat():
    parts = [prim("Body", "box", "goat_white", (0, 0.55, 0), (0.36, 0.34, 0.78)),
             prim("Saddle", "box", "goat_tan", (0, 0.64, -0.05), (0.38, 0.18, 0.4))]
    parts += _legs("goat_white", 0.12, 0.2, 0.28, -0.28, (0.08, 0.4, 0.08), hoof="hoof")
    parts += [prim("Neck", "box", "goat_white", (0, 0.76, 0.36), (0.15, 0.32, 0.16), (-30, 0, 0)),
              prim("Head", "box", "goat_tan", (0, 0.92, 0.48), (0.17, 0.17, 0.3)),
              prim("Beard", "box", "goat_white", (0, 0.78, 0.6), (0.05, 0.12, 0.05)),
              prim("Tail", "box", "goat_tan", (0, 0.74, -0.4), (0.06, 0.14, 0.05), (30, 0, 0))]
    parts += _pair("Horn", "cone", "horn", 0.05, 1.05, 0.42, (0.05, 0.18, 0.05), (-35, 0, 0))
    parts += _pair("Ear", "box", "goat_tan", 0.12, 0.96, 0.45, (0.14, 0.04, 0.06), (0, 0, -20))
    parts += _eyes(0.085, 0.96, 0.54, 0.04)
    return node("Goat", children=parts)


def sheep():
    parts = [prim("Fleece", "sphere", "sheep_wool", (0, 0.62, 0), (0.62, 0.56, 0.9)),
             prim("FleeceTop", "sphere", "sheep_wool", (0, 0.8, 0.05), (0.5, 0.3, 0.7)),
             prim("Head", "box", "sheep_face", (0, 0.76, 0.5), (0.2, 0.24, 0.3)),
             prim("Crown", "sphere", "sheep_wool", (0, 0.9, 0.46), (0.22, 0.12, 0.2)),
             prim("Tail", "sphere", "sheep_wool", (0, 0.66, -0.46), (0.14, 0.14, 0.12))]
    parts += _legs("sheep_face", 0.15, 0.2, 0.25, -0.25, (0.07, 0.4, 0.07))
    parts += _pair("Ear", "box", "sheep_face", 0.14, 0.82, 0.46, (0.14, 0.05, 0.07), (0, 0, -25))
    parts += _eyes(0.1, 0.82, 0.65, 0.04)
    return node("Sheep", children=parts)


def cow():
    parts = [prim("Body", "box", "cow_patches", (0, 1.05, 0), (0.75, 0.75, 1.7)),
             prim("Neck", "box", "cow_patches", (0, 1.18, 0.88), (0.4, 0.5, 0.3)),
             prim("Head", "box", "cow_white", (0, 1.32, 1.1), (0.36, 0.38, 0.46)),
             prim("Muzzle", "box", "pink", (0, 1.2, 1.38), (0.34, 0.22, 0.14)),
             prim("Udder", "sphere", "pink", (0, 0.64, -0.35), (0.3, 0.18, 0.34)),
             prim("Tail", "box", "cow_white", (0, 0.95, -0.88), (0.05, 0.7, 0.05), (10, 0, 0)),
             prim("TailTuft", "sphere", "sheep_face", (0, 0.58, -0.92), (0.1, 0.16, 0.1))]
    parts += _legs("cow_white", 0.25, 0.35, 0.62, -0.62, (0.16, 0.7, 0.16), hoof="hoof")
    parts += _pair("Horn", "cone", "horn", 0.16, 1.56, 1.02, (0.07, 0.2, 0.07), (0, 0, -40))
    parts += _pair("Ear", "box", "cow_white", 0.25, 1.42, 1.0, (0.18, 0.06, 0.1), (0, 0, -15))
    parts += _pair("Spot", "box", "sheep_face", 0.38, 1.12, 0.25, (0.02, 0.36, 0.5))
    parts += _eyes(0.15, 1.4, 1.3, 0.06)
    return node("Cow", children=parts)


def deer():
    parts = [prim("Body", "box", "deer_brown", (0, 1.0, 0), (0.38, 0.42, 1.1)),
             prim("Belly", "box", "deer_light", (0, 0.8, 0), (0.32, 0.06, 0.9)),
             prim("Neck", "box", "deer_brown", (0, 1.35, 0.52), (0.16, 0.55, 0.18), (-40, 0, 0)),
             prim("Head", "box", "deer_brown", (0, 1.62, 0.7), (0.18, 0.2, 0.34)),
             prim("Nose", "box", "nose_black", (0, 1.6, 0.88), (0.1, 0.08, 0.05)),
             prim("Tail", "box", "deer_light", (0, 1.12, -0.58), (0.1, 0.16, 0.06), (25, 0, 0))]
    parts += _legs("deer_brown", 0.13, 0.42, 0.4, -0.4, (0.07, 0.84, 0.07), hoof="hoof")
    parts += _pair("Ear", "box", "deer_brown", 0.14, 1.74, 0.62, (0.16, 0.05, 0.08), (0, 0, -30))
    parts += _pair("Antler", "cylinder", "antler", 0.08, 1.92, 0.64, (0.035, 0.42, 0.035),
                   (-15, 0, -25))
    parts += _pair("AntlerTine", "cylinder", "antler", 0.17, 2.02, 0.72, (0.03, 0.22, 0.03),
                   (-50, 0, -10))
    parts += _eyes(0.095, 1.68, 0.78, 0.04)
    return node("Deer", children=parts)


def elephant():
    parts = [prim("Body", "sphere", "elephant_grey", (0, 1.95, 0), (1.8, 1.8, 2.8)),
             prim("Head", "sphere", "elephant_grey", (0, 2.45, 1.45), (1.1, 1.15, 1.0)),
             prim("Trunk1", "cylinder", "elephant_grey", (0, 2.0, 1.95), (0.34, 0.7, 0.34),
                  (20, 0, 0)),
             prim("Trunk2", "cylinder", "elephant_grey", (0, 1.42, 2.08), (0.27, 0.62, 0.27),
                  (5, 0, 0)),
             prim("Trunk3", "cylinder", "elephant_grey", (0, 0.9, 2.14), (0.2, 0.5, 0.2),
                  (-20, 0, 0)),
             prim("Tail", "cylinder", "elephant_grey", (0, 1.9, -1.45), (0.08, 0.9, 0.08),
                  (20, 0, 0))]
    for label, lz in (("F", 0.75), ("B", -0.8)):
        for side, lx in (("L", -0.5), ("R", 0.5)):
            parts.append(prim(f"Leg{label}{side}", "cylinder", "elephant_grey", (lx, 0.62, lz),
                              (0.6, 1.25, 0.6)))
    parts += _pair("Ear", "sphere", "elephant_ear", 0.6, 2.4, 1.3, (0.14, 1.1, 0.9), (0, 25, 0))
    parts += _pair("Tusk", "cone", "ivory", 0.26, 1.85, 1.9, (0.12, 0.6, 0.12), (70, 0, 0))
    parts += _eyes(0.42, 2.6, 1.82, 0.09)
    return node("Elephant", children=parts)


def camel():
    parts = [prim("Body", "box", "camel_sand", (0, 1.55, 0), (0.62, 0.62, 1.4)),
             prim("Hump", "sphere", "camel_sand", (0, 2.0, -0.05), (0.56, 0.6, 0.72)),
             prim("Neck", "box", "camel_sand", (0, 1.78, 0.82), (0.22, 0.7, 0.26), (-45, 0, 0)),
             prim("NeckTop", "box", "camel_sand", (0, 2.18, 1.05), (0.2, 0.42, 0.22), (15, 0, 0)),
             prim("Head", "box", "camel_sand", (0, 2.42, 1.2), (0.22, 0.24, 0.46)),
             prim("Muzzle", "box", "camel_dark", (0, 2.36, 1.44), (0.2, 0.16, 0.08)),
             prim("Tail", "box", "camel_dark", (0, 1.45, -0.74), (0.06, 0.4, 0.05), (15, 0, 0))]
    parts += _legs("camel_sand", 0.2, 0.64, 0.5, -0.5, (0.13, 1.28, 0.13), hoof="camel_dark")
    parts += _pair("Ear", "box", "camel_dark", 0.12, 2.56, 1.08, (0.05, 0.1, 0.05))
    parts += _eyes(0.12, 2.5, 1.3, 0.05)
    return node("Camel", children=parts)


def bear():
    parts = [prim("Body", "sphere", "bear_brown", (0, 0.85, 0), (0.95, 0.95, 1.55)),
             prim("Shoulders", "sphere", "bear_brown", (0, 1.0, 0.42), (0.9, 0.8, 0.7)),
             prim("Head", "sphere", "bear_brown", (0, 1.08, 0.9), (0.56, 0.5, 0.56)),
             prim("Muzzle", "box", "bear_muzzle", (0, 1.0, 1.17), (0.24, 0.2, 0.24)),
             prim("Nose", "sphere", "nose_black", (0, 1.06, 1.3), (0.1, 0.08, 0.08)),
             prim("Tail", "sphere", "bear_brown", (0, 0.92, -0.78), (0.16, 0.16, 0.14))]
    for label, lz in (("F", 0.45), ("B", -0.45)):
        for side, lx in (("L", -0.28), ("R", 0.28)):
            parts.append(prim(f"Leg{label}{side}", "cylinder", "bear_brown", (lx, 0.26, lz),
                              (0.28, 0.52, 0.3)))
    parts += _pair("Ear", "sphere", "bear_brown", 0.2, 1.32, 0.82, (0.16, 0.16, 0.08))
    parts += _eyes(0.13, 1.16, 1.12, 0.06)
    return node("Bear", children=parts)


def zebra():
    parts = [prim("Body", "box", "zebra_stripes", (0, 1.1, 0), (0.5, 0.55, 1.4)),
             prim("Neck", "box", "zebra_stripes", (0, 1.48, 0.72), (0.22, 0.62, 0.32), (-35, 0, 0)),
             prim("Mane", "box", "zebra_black", (0, 1.62, 0.64), (0.06, 0.62, 0.1), (-35, 0, 0)),
             prim("Head", "box", "zebra_stripes", (0, 1.72, 1.02), (0.2, 0.24, 0.56), (30, 0, 0)),
             prim("Muzzle", "box", "zebra_black", (0, 1.56, 1.26), (0.18, 0.16, 0.14), (30, 0, 0)),
             prim("Tail", "box", "zebra_black", (0, 1.08, -0.78), (0.05, 0.55, 0.05), (15, 0, 0))]
    parts += _legs("zebra_stripes", 0.16, 0.42, 0.52, -0.52, (0.11, 0.84, 0.11), hoof="zebra_black")
    parts += _pair("Ear", "box", "zebra_stripes", 0.08, 1.98, 0.86, (0.05, 0.16, 0.06))
    parts += _eyes(0.11, 1.82, 1.0, 0.05)
    return node("Zebra", children=parts)


def leopard():
    parts = [prim("Body", "box", "leopard_spots", (0, 0.56, 0), (0.36, 0.36, 1.15)),
             prim("Belly", "box", "leopard_belly", (0, 0.4, 0), (0.3, 0.06, 0.9)),
             prim("Head", "sphere", "leopard_spots", (0, 0.74, 0.68), (0.32, 0.28, 0.32)),
             prim("Muzzle", "box", "leopard_belly", (0, 0.68, 0.84), (0.14, 0.1, 0.08)),
             prim("Nose", "box", "nose_black", (0, 0.72, 0.88), (0.06, 0.04, 0.03)),
             prim("Tail", "cylinder", "leopard_spots", (0, 0.62, -0.95), (0.07, 0.85, 0.07),
                  (-65, 0, 0)),
             prim("TailTip", "sphere", "zebra_black", (0, 0.82, -1.33), (0.08, 0.08, 0.08))]
    parts += _legs("leopard_spots", 0.12, 0.21, 0.42, -0.42, (0.1, 0.42, 0.1))
    parts += _pair("Ear", "cone", "leopard_spots", 0.1, 0.9, 0.64, (0.08, 0.1, 0.05))
    parts += _eyes(0.08, 0.8, 0.82, 0.04)
    return node("Leopard", children=parts)


def crocodile(back="crocodile", flank="crocodile_flank"):
    """Low and long: a broad scaly back with a row of scutes, paler flanks, a tapering snout
    with its teeth showing, splayed legs and a tail in three tapering pieces."""
    parts = [prim("Body", "box", back, (0, 0.26, 0), (0.78, 0.3, 1.7)),
             prim("FlankL", "box", flank, (-0.36, 0.2, 0), (0.12, 0.22, 1.6)),
             prim("FlankR", "box", flank, (0.36, 0.2, 0), (0.12, 0.22, 1.6)),
             prim("Belly", "box", "crocodile_belly", (0, 0.1, 0), (0.7, 0.06, 1.6)),
             prim("Neck", "box", back, (0, 0.25, 1.0), (0.6, 0.26, 0.5)),
             prim("Head", "box", back, (0, 0.28, 1.35), (0.54, 0.26, 0.4)),
             prim("Snout", "box", back, (0, 0.22, 1.85), (0.36, 0.16, 0.8)),
             prim("Nostrils", "box", "nose_black", (0, 0.31, 2.2), (0.14, 0.03, 0.08)),
             prim("Jaw", "box", "crocodile_belly", (0, 0.1, 1.75), (0.34, 0.07, 0.9)),
             prim("Teeth", "box", "teeth", (0, 0.15, 1.8), (0.38, 0.04, 0.78)),
             prim("Tail1", "box", back, (0, 0.22, -1.15), (0.56, 0.24, 0.7)),
             prim("Tail2", "box", back, (0, 0.19, -1.75), (0.38, 0.18, 0.6)),
             prim("Tail3", "cone", back, (0, 0.17, -2.45), (0.3, 0.9, 0.14), (-90, 0, 0))]
    for i in range(7):
        z = 0.75 - i * 0.3
        parts.append(prim(f"Scute{i}", "cone", "crocodile_scute", (0, 0.44, z),
                          (0.12, 0.1, 0.16)))
    for i in range(3):
        parts += _pair(f"ScuteSide{i}", "cone", "crocodile_scute", 0.2, 0.42, 0.5 - i * 0.45,
                       (0.09, 0.08, 0.12))
    for label, lz in (("F", 0.6), ("B", -0.55)):
        for side, lx in (("L", -0.5), ("R", 0.5)):
            parts.append(prim(f"Leg{label}{side}", "box", back, (lx, 0.11, lz),
                              (0.26, 0.16, 0.22), (0, 0, 25 if lx > 0 else -25)))
            parts.append(prim(f"Foot{label}{side}", "box", flank, (lx * 1.3, 0.03, lz + 0.06),
                              (0.2, 0.06, 0.26)))
    parts += _pair("EyeBump", "sphere", back, 0.15, 0.42, 1.32, (0.14, 0.12, 0.16))
    parts += _pair("Eye", "sphere", "crocodile_eye", 0.17, 0.45, 1.37, (0.08, 0.07, 0.08))
    parts += _pair("Pupil", "sphere", "eye", 0.19, 0.46, 1.4, (0.035, 0.05, 0.035))
    return node("Crocodile", children=parts)


def farm_hand():
    parts = [prim("LegL", "box", "jeans", (-0.11, 0.46, 0), (0.16, 0.84, 0.18)),
             prim("LegR", "box", "jeans", (0.11, 0.46, 0), (0.16, 0.84, 0.18)),
             prim("BootL", "box", "boots", (-0.11, 0.05, 0.03), (0.17, 0.1, 0.26)),
             prim("BootR", "box", "boots", (0.11, 0.05, 0.03), (0.17, 0.1, 0.26)),
             prim("Torso", "box", "shirt_red", (0, 1.2, 0), (0.48, 0.62, 0.26)),
             prim("ArmL", "box", "shirt_red", (-0.31, 1.2, 0), (0.13, 0.6, 0.14)),
             prim("ArmR", "box", "shirt_red", (0.31, 1.2, 0), (0.13, 0.6, 0.14)),
             prim("HandL", "sphere", "skin", (-0.31, 0.86, 0), (0.11, 0.11, 0.11)),
             prim("HandR", "sphere", "skin", (0.31, 0.86, 0), (0.11, 0.11, 0.11)),
             prim("Neck", "cylinder", "skin", (0, 1.56, 0), (0.12, 0.1, 0.12)),
             prim("Head", "sphere", "skin", (0, 1.72, 0), (0.26, 0.28, 0.26)),
             prim("HatBrim", "cylinder", "straw", (0, 1.85, 0), (0.46, 0.03, 0.46)),
             prim("HatCrown", "cylinder", "straw", (0, 1.92, 0), (0.25, 0.14, 0.25))]
    parts += _eyes(0.06, 1.75, 0.12, 0.035)
    return node("FarmHand", children=parts)


ANIMALS = {
    "goat": goat, "cow": cow, "deer": deer, "elephant": elephant, "camel": camel,
    "sheep": sheep, "bear": bear, "zebra": zebra, "leopard": leopard, "crocodile": crocodile,
}


# The ground each kind covers, width by length: its contact shadow.
FOOTPRINTS = {
    "goat": (0.7, 1.2), "cow": (1.3, 2.5), "deer": (0.8, 1.6), "elephant": (2.6, 4.0),
    "camel": (1.1, 2.2), "sheep": (0.9, 1.3), "bear": (1.3, 2.0), "zebra": (0.9, 2.0),
    "leopard": (0.7, 1.8), "crocodile": (1.5, 4.2), "crocodile_olive": (1.5, 4.2),
    "farm_hand": (0.8, 0.7),
}


def prefabs():
    out = {name: build() for name, build in ANIMALS.items()}
    out["crocodile_olive"] = crocodile("crocodile_olive", "crocodile_olive_flank")
    out["farm_hand"] = farm_hand()
    for name, animal in out.items():
        animal["children"].append(contact_shadow(*FOOTPRINTS[name]))
    return out
