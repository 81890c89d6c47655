"""The ten animal kinds and the farm hand, from primitives: rounded bodies of overlapping
spheres and cylinders, shaped heads with snouts and ears, tapering legs and tails. Each faces
+Z with its origin on the ground under its middle; legs are upright shapes named Leg* (hooves
Hoof*) reaching up from the ground, so that a walk motion can swing them from the hip."""

import math

import classes

from nodes import contact_shadow, node, prim

ALONG_Z = (90, 0, 0)  # turns a cylinder's axis from +Y to +Z


def _pair(name, shape, material, x, y, z, scale, rot=None):
    """A left and a right piece mirrored across the animal's middle."""
    mirrored = None
    if rot is not None:
        mirrored = [rot[0], -rot[1], -rot[2]]
    return [prim(name + "L", shape, material, (-x, y, z), scale, rot),
            prim(name + "R", shape, material, (x, y, z), scale, mirrored)]


def _barrel(material, y, length, width, height, z=0.0, name="Body"):
    """A capsule lying along Z: a cylinder with a sphere at each end."""
    middle = max(length - height, 0.05)
    return [prim(name, "cylinder", material, (0, y, z), (width, middle, height), ALONG_Z),
            prim(name + "Front", "sphere", material, (0, y, z + middle / 2),
                 (width, height, height)),
            prim(name + "Back", "sphere", material, (0, y, z - middle / 2),
                 (width, height, height))]


def _legs(material, x, front_z, back_z, thickness, length, hoof=None, hoof_h=0.07):
    """Four upright legs from the ground to `length`, each with a hoof at its foot."""
    legs = []
    for label, lz in (("F", front_z), ("B", back_z)):
        for side, lx in (("L", -x), ("R", x)):
            legs.append(prim(classes.named("walkParts", f"Leg{label}{side}"), "cylinder", material, (lx, length / 2, lz),
                             (thickness, length, thickness)))
            if hoof:
                legs.append(prim(classes.named("walkParts", f"Hoof{label}{side}"), "cylinder", hoof, (lx, hoof_h / 2, lz),
                                 (thickness * 1.15, hoof_h, thickness * 1.15)))
    return legs


def _eyes(x, y, z, size=0.05):
    return _pair("Eye", "sphere", "eye", x, y, z, (size, size, size))


def _tail(material, y, z, length, thickness, tilt, tuft=None, tuft_size=0.1):
    """A thin tail hanging back and down from (y, z), tilted `tilt` degrees from hanging."""
    a = math.radians(tilt)
    cy, cz = y - math.cos(a) * length / 2, z - math.sin(a) * length / 2
    parts = [prim("Tail", "cylinder", material, (0, cy, cz), (thickness, length, thickness),
                  (tilt, 0, 0))]
    if tuft:
        ty, tz = y - math.cos(a) * length, z - math.sin(a) * length
        parts.append(prim("TailTuft", "sphere", tuft, (0, ty, tz),
                          (tuft_size, tuft_size * 1.6, tuft_size)))
    return parts


def goat():
    parts = _barrel("goat_white", 0.58, 0.8, 0.36, 0.36)
    parts += [prim("Saddle", "sphere", "goat_tan", (0, 0.7, -0.04), (0.34, 0.16, 0.46)),
              prim("Neck", "cylinder", "goat_white", (0, 0.78, 0.36), (0.15, 0.34, 0.16),
                   (30, 0, 0)),
              prim("Head", "sphere", "goat_tan", (0, 0.94, 0.48), (0.2, 0.2, 0.26)),
              prim("Snout", "sphere", "goat_tan", (0, 0.88, 0.6), (0.13, 0.12, 0.16)),
              prim("Nose", "sphere", "nose_black", (0, 0.88, 0.67), (0.06, 0.04, 0.03)),
              prim("Beard", "cone", "goat_white", (0, 0.76, 0.58), (0.06, 0.14, 0.06),
                   (180, 0, 0))]
    parts.append(prim("Tail", "cone", "goat_tan", (0, 0.8, -0.44), (0.07, 0.16, 0.06),
                      (-30, 0, 0)))
    parts += _legs("goat_white", 0.11, 0.27, -0.27, 0.075, 0.44, hoof="hoof")
    parts += _pair("Horn", "cone", "horn", 0.05, 1.09, 0.42, (0.05, 0.2, 0.05), (-35, 0, 0))
    parts += _pair("Ear", "sphere", "goat_tan", 0.12, 0.97, 0.44, (0.15, 0.04, 0.07),
                   (0, 0, -20))
    parts += _eyes(0.08, 0.98, 0.55, 0.04)
    return node("Goat", children=parts)


def sheep():
    parts = [prim("Fleece", "sphere", "sheep_wool", (0, 0.62, 0), (0.66, 0.58, 0.92)),
             prim("FleeceTop", "sphere", "sheep_wool", (0, 0.8, 0.04), (0.52, 0.34, 0.72)),
             prim("FleeceRump", "sphere", "sheep_wool", (0, 0.66, -0.28), (0.56, 0.5, 0.46)),
             prim("Head", "sphere", "sheep_face", (0, 0.78, 0.5), (0.22, 0.26, 0.3)),
             prim("Snout", "sphere", "sheep_face", (0, 0.7, 0.62), (0.15, 0.14, 0.15)),
             prim("Crown", "sphere", "sheep_wool", (0, 0.9, 0.46), (0.24, 0.14, 0.22)),
             prim("Tail", "sphere", "sheep_wool", (0, 0.64, -0.47), (0.14, 0.16, 0.12))]
    parts += _legs("sheep_face", 0.15, 0.25, -0.25, 0.07, 0.42)
    parts += _pair("Ear", "sphere", "sheep_face", 0.15, 0.82, 0.46, (0.16, 0.05, 0.08),
                   (0, 0, -25))
    parts += _eyes(0.1, 0.84, 0.6, 0.04)
    return node("Sheep", children=parts)


def cow():
    parts = _barrel("cow_patches", 1.08, 1.9, 0.82, 0.8)
    parts += [prim("Neck", "cylinder", "cow_patches", (0, 1.2, 0.88), (0.42, 0.46, 0.46),
                   (60, 0, 0)),
              prim("Head", "sphere", "cow_white", (0, 1.32, 1.14), (0.4, 0.42, 0.48)),
              prim("Muzzle", "sphere", "pink", (0, 1.2, 1.38), (0.36, 0.26, 0.22)),
              prim("Nostrils", "sphere", "nose_black", (0, 1.22, 1.48), (0.2, 0.06, 0.03)),
              prim("Udder", "sphere", "pink", (0, 0.66, -0.35), (0.32, 0.2, 0.34))]
    parts += _tail("cow_white", 1.28, -0.9, 0.72, 0.05, 8, tuft="sheep_face")
    parts += _legs("cow_white", 0.25, 0.64, -0.64, 0.16, 0.74, hoof="hoof")
    parts += _pair("Horn", "cone", "horn", 0.16, 1.56, 1.06, (0.07, 0.2, 0.07), (0, 0, -40))
    parts += _pair("Ear", "sphere", "cow_white", 0.26, 1.42, 1.02, (0.2, 0.07, 0.12),
                   (0, 0, -15))
    parts += _pair("Spot", "sphere", "sheep_face", 0.38, 1.14, 0.2, (0.08, 0.42, 0.52))
    parts += _eyes(0.16, 1.42, 1.3, 0.06)
    return node("Cow", children=parts)


def deer():
    parts = _barrel("deer_brown", 1.02, 1.15, 0.4, 0.44)
    parts += [prim("Belly", "sphere", "deer_light", (0, 0.88, 0), (0.34, 0.2, 0.9)),
              prim("Neck", "cylinder", "deer_brown", (0, 1.36, 0.5), (0.17, 0.58, 0.2),
                   (40, 0, 0)),
              prim("Head", "sphere", "deer_brown", (0, 1.62, 0.7), (0.2, 0.22, 0.3)),
              prim("Snout", "sphere", "deer_brown", (0, 1.56, 0.84), (0.13, 0.13, 0.18)),
              prim("Nose", "sphere", "nose_black", (0, 1.56, 0.93), (0.07, 0.05, 0.04)),
              prim("Tail", "sphere", "deer_light", (0, 1.12, -0.6), (0.1, 0.16, 0.07))]
    parts += _legs("deer_brown", 0.13, 0.4, -0.4, 0.07, 0.88, hoof="hoof")
    parts += _pair("Ear", "sphere", "deer_brown", 0.14, 1.74, 0.62, (0.18, 0.05, 0.09),
                   (0, 0, -30))
    parts += _pair("Antler", "cylinder", "antler", 0.08, 1.92, 0.64, (0.035, 0.42, 0.035),
                   (-15, 0, -25))
    parts += _pair("AntlerTine", "cylinder", "antler", 0.17, 2.02, 0.72, (0.03, 0.22, 0.03),
                   (-50, 0, -10))
    parts += _eyes(0.095, 1.68, 0.78, 0.04)
    return node("Deer", children=parts)


def elephant():
    parts = [prim("Body", "sphere", "elephant_grey", (0, 1.95, 0), (1.8, 1.8, 2.8)),
             prim("Head", "sphere", "elephant_grey", (0, 2.45, 1.45), (1.1, 1.15, 1.0)),
             prim("Brow", "sphere", "elephant_grey", (0, 2.85, 1.35), (0.9, 0.5, 0.7)),
             prim("Trunk1", "cylinder", "elephant_grey", (0, 2.0, 1.95), (0.34, 0.7, 0.34),
                  (20, 0, 0)),
             prim("Trunk2", "cylinder", "elephant_grey", (0, 1.42, 2.08), (0.27, 0.62, 0.27),
                  (5, 0, 0)),
             prim("Trunk3", "cylinder", "elephant_grey", (0, 0.9, 2.14), (0.2, 0.5, 0.2),
                  (-20, 0, 0)),
             prim("TrunkTip", "sphere", "elephant_grey", (0, 0.66, 2.22), (0.22, 0.16, 0.22))]
    parts += _tail("elephant_grey", 2.3, -1.35, 0.9, 0.08, 20, tuft="elephant_ear",
                   tuft_size=0.12)
    parts += _legs("elephant_grey", 0.5, 0.75, -0.8, 0.6, 1.3)
    parts += _pair("Ear", "sphere", "elephant_ear", 0.6, 2.4, 1.3, (0.14, 1.1, 0.9), (0, 25, 0))
    parts += _pair("Tusk", "cone", "ivory", 0.26, 1.85, 1.9, (0.12, 0.6, 0.12), (70, 0, 0))
    parts += _eyes(0.42, 2.6, 1.82, 0.09)
    return node("Elephant", children=parts)


def camel():
    parts = _barrel("camel_sand", 1.58, 1.4, 0.62, 0.64)
    parts += [prim("Hump", "sphere", "camel_sand", (0, 2.0, -0.05), (0.56, 0.64, 0.74)),
              prim("Neck", "cylinder", "camel_sand", (0, 1.82, 0.82), (0.24, 0.72, 0.28),
                   (45, 0, 0)),
              prim("NeckTop", "cylinder", "camel_sand", (0, 2.2, 1.06), (0.22, 0.44, 0.24),
                   (15, 0, 0)),
              prim("Head", "sphere", "camel_sand", (0, 2.44, 1.18), (0.24, 0.26, 0.36)),
              prim("Muzzle", "sphere", "camel_dark", (0, 2.38, 1.38), (0.2, 0.18, 0.2))]
    parts += _tail("camel_dark", 1.72, -0.76, 0.42, 0.05, 15, tuft="camel_dark",
                   tuft_size=0.08)
    parts += _legs("camel_sand", 0.2, 0.5, -0.5, 0.13, 1.32, hoof="camel_dark", hoof_h=0.1)
    parts += _pair("Ear", "sphere", "camel_dark", 0.12, 2.56, 1.1, (0.06, 0.12, 0.06))
    parts += _eyes(0.12, 2.5, 1.28, 0.05)
    return node("Camel", children=parts)


def bear():
    parts = [prim("Body", "sphere", "bear_brown", (0, 0.85, 0), (0.95, 0.95, 1.55)),
             prim("Shoulders", "sphere", "bear_brown", (0, 1.0, 0.42), (0.9, 0.82, 0.7)),
             prim("Head", "sphere", "bear_brown", (0, 1.08, 0.9), (0.56, 0.5, 0.56)),
             prim("Muzzle", "sphere", "bear_muzzle", (0, 1.0, 1.17), (0.28, 0.22, 0.26)),
             prim("Nose", "sphere", "nose_black", (0, 1.06, 1.3), (0.1, 0.08, 0.08)),
             prim("Tail", "sphere", "bear_brown", (0, 0.92, -0.78), (0.16, 0.16, 0.14))]
    parts += _legs("bear_brown", 0.28, 0.45, -0.45, 0.3, 0.6)
    parts += _pair("Ear", "sphere", "bear_brown", 0.2, 1.32, 0.82, (0.16, 0.16, 0.08))
    parts += _eyes(0.13, 1.16, 1.12, 0.06)
    return node("Bear", children=parts)


def _banded(name, y, z, length, width, height, pitch=0.0, bands=9):
    """A rounded body part in white rings parted by narrower black ones along its length
    (tilted `pitch` degrees from +Z toward +Y): a texture laid on by projection cannot wrap
    stripes round a curve."""
    parts = []
    whites, blacks = (bands + 1) // 2, bands // 2
    unit = length / (whites * 1.5 + blacks * 0.5)
    a = math.radians(pitch)
    start = -length / 2
    for k in range(bands):
        black = k % 2 == 1
        step = unit * (0.5 if black else 1.5)
        d = start + step / 2
        start += step
        t = d / (length / 2)  # -1 at the back end, 1 at the front
        taper = math.sqrt(max(1 - t * t, 0.0)) if abs(t) > 0.7 else 1.0
        taper = max(taper, 0.7)
        parts.append(prim(f"{name}{k}", "cylinder", "zebra_black" if black else "cow_white",
                          (0, round(y + math.sin(a) * d, 4), round(z + math.cos(a) * d, 4)),
                          (width * taper, step, height * taper), (90 - pitch, 0, 0)))
    return parts


def zebra():
    parts = _banded("Body", 1.14, 0.0, 1.55, 0.64, 0.68, bands=11)
    parts += _banded("Neck", 1.5, 0.72, 0.7, 0.26, 0.34, pitch=55, bands=5)
    parts += [prim("Mane", "cylinder", "zebra_black", (0, 1.66, 0.64), (0.06, 0.66, 0.12),
                   (35, 0, 0)),
              prim("Head", "sphere", "cow_white", (0, 1.78, 0.98), (0.22, 0.26, 0.36)),
              prim("Face", "cylinder", "zebra_stripes", (0, 1.66, 1.14), (0.18, 0.34, 0.2),
                   (-55, 0, 0)),
              prim("Muzzle", "sphere", "zebra_black", (0, 1.56, 1.28), (0.17, 0.16, 0.16))]
    parts += _tail("zebra_black", 1.3, -0.76, 0.56, 0.05, 12, tuft="zebra_black")
    parts += _legs("zebra_stripes", 0.16, 0.52, -0.52, 0.11, 0.88, hoof="zebra_black")
    parts += _pair("Ear", "cone", "zebra_stripes", 0.08, 2.02, 0.9, (0.07, 0.18, 0.06))
    parts += _eyes(0.11, 1.84, 1.02, 0.05)
    return node("Zebra", children=parts)


def leopard():
    parts = _barrel("leopard_spots", 0.58, 1.2, 0.36, 0.38)
    parts += [prim("Belly", "sphere", "leopard_belly", (0, 0.46, 0), (0.3, 0.16, 0.9)),
              prim("Head", "sphere", "leopard_spots", (0, 0.76, 0.7), (0.32, 0.28, 0.32)),
              prim("Muzzle", "sphere", "leopard_belly", (0, 0.7, 0.85), (0.16, 0.12, 0.1)),
              prim("Nose", "sphere", "nose_black", (0, 0.74, 0.89), (0.06, 0.04, 0.03)),
              prim("Tail", "cylinder", "leopard_spots", (0, 0.64, -0.95), (0.07, 0.85, 0.07),
                   (-65, 0, 0)),
              prim("TailTip", "sphere", "zebra_black", (0, 0.82, -1.33), (0.08, 0.08, 0.08))]
    parts += _legs("leopard_spots", 0.12, 0.42, -0.42, 0.1, 0.46)
    parts += _pair("Ear", "cone", "leopard_spots", 0.1, 0.92, 0.66, (0.08, 0.1, 0.05))
    parts += _eyes(0.08, 0.82, 0.84, 0.04)
    return node("Leopard", children=parts)


def crocodile(back="crocodile", flank="crocodile_flank"):
    """Low and long: a broad, rounded scaly back with a row of scutes, paler flanks, a flat
    tapering snout with its teeth showing, splayed legs and a tail in three tapering pieces."""
    parts = _barrel(back, 0.26, 1.9, 0.8, 0.32)
    parts += [prim("FlankL", "sphere", flank, (-0.36, 0.2, 0), (0.16, 0.24, 1.7)),
             prim("FlankR", "sphere", flank, (0.36, 0.2, 0), (0.16, 0.24, 1.7)),
             prim("Belly", "sphere", "crocodile_belly", (0, 0.12, 0), (0.72, 0.1, 1.7)),
             prim("Neck", "sphere", back, (0, 0.25, 1.0), (0.64, 0.28, 0.6)),
             prim("Head", "sphere", back, (0, 0.28, 1.35), (0.56, 0.28, 0.5)),
             prim("Snout", "cylinder", back, (0, 0.22, 1.85), (0.36, 0.8, 0.16), ALONG_Z),
             prim("SnoutTip", "sphere", back, (0, 0.22, 2.25), (0.36, 0.16, 0.2)),
             prim("Nostrils", "box", "nose_black", (0, 0.31, 2.2), (0.14, 0.03, 0.08)),
             prim("Jaw", "box", "crocodile_belly", (0, 0.1, 1.75), (0.34, 0.07, 0.9)),
             prim("Teeth", "box", "teeth", (0, 0.15, 1.8), (0.38, 0.04, 0.78)),
             prim("Tail1", "cylinder", back, (0, 0.22, -1.15), (0.56, 0.7, 0.24), ALONG_Z),
             prim("Tail2", "cylinder", back, (0, 0.19, -1.75), (0.38, 0.6, 0.18), ALONG_Z),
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
    parts = [prim("LegL", "cylinder", "jeans", (-0.11, 0.46, 0), (0.17, 0.84, 0.18)),
             prim("LegR", "cylinder", "jeans", (0.11, 0.46, 0), (0.17, 0.84, 0.18)),
             prim("BootL", "sphere", "boots", (-0.11, 0.06, 0.04), (0.18, 0.13, 0.3)),
             prim("BootR", "sphere", "boots", (0.11, 0.06, 0.04), (0.18, 0.13, 0.3)),
             prim("Torso", "cylinder", "shirt_red", (0, 1.2, 0), (0.5, 0.62, 0.3)),
             prim("ArmL", "cylinder", "shirt_red", (-0.31, 1.2, 0), (0.13, 0.6, 0.14)),
             prim("ArmR", "cylinder", "shirt_red", (0.31, 1.2, 0), (0.13, 0.6, 0.14)),
             prim("Shoulders", "sphere", "shirt_red", (0, 1.5, 0), (0.62, 0.2, 0.3)),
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
