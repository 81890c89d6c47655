"""Materials of the world's dressing: crocodile hides, the drop sites, the roadside and the
distant hills. The material library takes them in with its own."""

from material_entry import material as _m


MATERIALS = {
    # Crocodiles: a dark back, paler flanks and ridged scutes; the second one olive.
    "crocodile_flank": _m(0.42, 0.46, 0.22, texture="scales", tiling=(4, 4)),
    "crocodile_scute": _m(0.14, 0.20, 0.10),
    "crocodile_eye": _m(0.92, 0.78, 0.16),
    "crocodile_olive": _m(0.34, 0.36, 0.14, texture="scales", tiling=(3, 3),
                          color2=(0.12, 0.14, 0.06)),
    "crocodile_olive_flank": _m(0.58, 0.56, 0.30, texture="scales", tiling=(4, 4)),
    # Drop sites.
    "awning_red": _m(1.0, 1.0, 1.0, texture="stripes", tiling=(1.5, 1.5),
                     color2=(0.85, 0.12, 0.10)),
    "awning_blue": _m(1.0, 1.0, 1.0, texture="stripes", tiling=(1.5, 1.5),
                      color2=(0.12, 0.30, 0.80)),
    "awning_yellow": _m(0.98, 0.82, 0.16),
    "produce_orange": _m(0.95, 0.52, 0.10, texture="spots", tiling=(4, 4),
                         color2=(0.85, 0.38, 0.05)),
    "produce_green": _m(0.40, 0.70, 0.20, texture="spots", tiling=(4, 4),
                        color2=(0.20, 0.45, 0.10)),
    "produce_red": _m(0.85, 0.15, 0.15, texture="spots", tiling=(4, 4),
                      color2=(0.55, 0.05, 0.05)),
    "produce_yellow": _m(0.98, 0.88, 0.30),
    "produce_crate": _m(0.74, 0.58, 0.36, texture="wood", tiling=(2, 2)),
    "water_trough": _m(0.30, 0.45, 0.70),
    "dairy_white": _m(0.96, 0.97, 0.98),
    "dairy_blue": _m(0.16, 0.42, 0.82),
    "foliage_savanna": _m(0.50, 0.56, 0.20, texture="leaves", tiling=(1, 1)),
    "log": _m(0.46, 0.30, 0.16, texture="bark", tiling=(1, 1)),
    "forest_sign": _m(0.48, 0.30, 0.12),
    "adobe": _m(0.84, 0.56, 0.34),
    # The drop sites' yards.
    # Pale concrete paving with joints only a shade darker: a strong fine pattern on a yard
    # seen from low down shimmers into stripes.
    "dairy_tiles": _m(0.84, 0.86, 0.86, texture="bricks", tiling=(0.25, 0.25),
                      color2=(0.72, 0.74, 0.74)),
    "red_earth": _m(0.62, 0.36, 0.22, texture="dirt", tiling=(0.1, 0.1)),
    "wood_chips": _m(0.40, 0.27, 0.15, texture="dirt", tiling=(0.3, 0.3)),
    "packed_clay": _m(0.78, 0.60, 0.40, texture="dirt", tiling=(0.1, 0.1)),
    "meadow_flowers": _m(0.40, 0.62, 0.26, texture="spots", tiling=(2, 2),
                         color2=(0.98, 0.92, 0.40)),
    # The horizon: far hills lighter and bluer than near ones, dark tree lines.
    "hill_near": _m(0.36, 0.50, 0.28, texture="grass", tiling=(0.02, 0.02)),
    "hill_far": _m(0.46, 0.56, 0.46),
    "treeline": _m(0.12, 0.26, 0.14),
    # Roadside.
    "pole_wood": _m(0.36, 0.27, 0.18, texture="wood", tiling=(1, 1)),
    "insulator": _m(0.55, 0.75, 0.62),
    "reflector": _m(0.95, 0.45, 0.08, emission=0.3),
    "tuft": _m(0.46, 0.56, 0.22),
}
