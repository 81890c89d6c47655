"""The material library, content/materials.json. A material is a base colour (0..1, alpha
below 1 is see-through), optionally a procedural texture drawn by the renderer with its second
colour and its tiling in repeats a metre (coat patterns: features a metre), an emission
strength for lamps and markers, and for skies the gradient and what shows in it."""

from material_entry import material as _m
import world_materials


def _sky(top, horizon, ground, sun, stars, clouds):
    return {"top": list(top), "horizon": list(horizon), "ground": list(ground), "sun": sun,
            "stars": stars, "clouds": clouds}


MATERIALS = {
    # Ground, roads and water.
    "asphalt": _m(0.30, 0.30, 0.32, texture="asphalt", tiling=(0.08, 0.08)),
    # A 12 m road slab: one repeat across its width puts the centre line and edge lines on it.
    "road": _m(0.30, 0.30, 0.32, texture="road", tiling=(1 / 12, 1 / 12),
               color2=(0.95, 0.95, 0.90)),
    "road_night": _m(0.16, 0.16, 0.19, texture="road", tiling=(1 / 12, 1 / 12),
                     color2=(0.75, 0.75, 0.70)),
    "asphalt_night": _m(0.16, 0.16, 0.19, texture="asphalt", tiling=(0.08, 0.08)),
    "asphalt_snow": _m(0.78, 0.80, 0.84, texture="snow", tiling=(0.1, 0.1)),
    "road_line": _m(0.95, 0.95, 0.90),
    "road_edge": _m(0.92, 0.80, 0.20),
    "grass": _m(0.33, 0.55, 0.22, texture="grass", tiling=(0.1, 0.1)),
    "grass_night": _m(0.12, 0.22, 0.12, texture="grass", tiling=(0.1, 0.1)),
    "grass_dry": _m(0.62, 0.58, 0.30, texture="grass", tiling=(0.1, 0.1)),
    "meadow": _m(0.40, 0.62, 0.26, texture="grass", tiling=(0.1, 0.1)),
    "forest_floor": _m(0.26, 0.38, 0.18, texture="grass", tiling=(0.1, 0.1)),
    "snow": _m(0.92, 0.94, 0.97, texture="snow", tiling=(0.1, 0.1)),
    "sand": _m(0.86, 0.74, 0.50, texture="sand", tiling=(0.1, 0.1)),
    "dirt": _m(0.50, 0.38, 0.25, texture="dirt", tiling=(0.1, 0.1)),
    "mud": _m(0.30, 0.22, 0.14, texture="dirt", tiling=(0.2, 0.2)),
    "gravel": _m(0.58, 0.56, 0.52, texture="dirt", tiling=(0.3, 0.3)),
    "water": _m(0.18, 0.42, 0.58, 0.85, texture="water", tiling=(0.05, 0.05),
                color2=(0.10, 0.30, 0.45)),
    "water_night": _m(0.06, 0.12, 0.22, 0.9, texture="water", tiling=(0.05, 0.05),
                      color2=(0.03, 0.06, 0.12)),
    "rock": _m(0.48, 0.46, 0.44),
    "rock_red": _m(0.66, 0.38, 0.24),
    # Sky, one per look.
    "sky_day": _m(0.52, 0.74, 0.95, texture="sky", sky=_sky(
        (0.25, 0.50, 0.90), (0.75, 0.85, 0.95), (0.45, 0.45, 0.42), 1, 0, 0.4)),
    "sky_night": _m(0.04, 0.06, 0.16, texture="sky", sky=_sky(
        (0.01, 0.02, 0.07), (0.08, 0.10, 0.20), (0.03, 0.03, 0.05), 0, 1, 0.15)),
    # Storm clouds over a paler band at the horizon where a low sun glimmers through: weather,
    # not a grey screen.
    "sky_thunder": _m(0.38, 0.42, 0.50, texture="sky", sky=_sky(
        (0.20, 0.25, 0.34), (0.58, 0.60, 0.62), (0.24, 0.24, 0.22), 0.25, 0, 1)),
    "sky_snow": _m(0.78, 0.82, 0.88, texture="sky", sky=_sky(
        (0.55, 0.62, 0.72), (0.85, 0.88, 0.92), (0.70, 0.72, 0.75), 0.3, 0, 0.8)),
    # Buildings and props.
    "wood": _m(0.55, 0.38, 0.22, texture="wood", tiling=(1, 1)),
    "wood_dark": _m(0.35, 0.23, 0.13, texture="wood", tiling=(1, 1)),
    "plank": _m(0.66, 0.50, 0.32, texture="wood", tiling=(1, 1)),
    "fence_white": _m(0.92, 0.90, 0.86),
    "hay": _m(0.86, 0.74, 0.36),
    "brick": _m(0.66, 0.34, 0.26, texture="bricks", tiling=(0.5, 0.5)),
    "plaster": _m(0.92, 0.88, 0.78),
    "plaster_blue": _m(0.62, 0.74, 0.84),
    "barn_red": _m(0.62, 0.16, 0.12, texture="wood", tiling=(0.5, 0.5)),
    "roof_red": _m(0.60, 0.22, 0.16),
    "roof_grey": _m(0.36, 0.38, 0.40),
    "roof_green": _m(0.22, 0.40, 0.26),
    "thatch": _m(0.70, 0.58, 0.32),
    "window": _m(0.55, 0.72, 0.85, 0.8),
    "door": _m(0.42, 0.26, 0.14),
    "concrete": _m(0.70, 0.70, 0.68),
    "stone": _m(0.60, 0.58, 0.54),
    "metal": _m(0.62, 0.64, 0.66, texture="metal", tiling=(1, 1)),
    "metal_dark": _m(0.22, 0.23, 0.25),
    "cage_bars": _m(0.30, 0.32, 0.34),
    "crane_yellow": _m(0.95, 0.72, 0.10),
    "sign_green": _m(0.10, 0.45, 0.22),
    "sign_white": _m(0.95, 0.95, 0.95),
    "warning_yellow": _m(0.98, 0.80, 0.10),
    "cactus": _m(0.30, 0.52, 0.26),
    "bark": _m(0.40, 0.28, 0.18, texture="bark", tiling=(1, 1)),
    "foliage": _m(0.24, 0.50, 0.20, texture="leaves", tiling=(1, 1)),
    "foliage_dark": _m(0.14, 0.34, 0.16, texture="leaves", tiling=(1, 1)),
    "foliage_autumn": _m(0.78, 0.52, 0.16),
    "flower_red": _m(0.85, 0.20, 0.20),
    "lamp_glass": _m(1.0, 0.92, 0.70, emission=1.5),
    "headlight_glass": _m(1.0, 1.0, 0.92, emission=1.0),
    "taillight": _m(0.85, 0.06, 0.05, emission=0.6),
    # Markers.
    "marker_drop": _m(0.15, 0.95, 0.30, 0.45, emission=0.8),
    "marker_arrow": _m(0.20, 1.0, 0.35, emission=1.0),
    "checkpoint_ahead": _m(1.0, 0.78, 0.10, emission=0.5),
    "checkpoint_passed": _m(0.20, 0.90, 0.30, emission=0.5),
    # The truck: four paint schemes for the body, the doors and the grill (whose colour the
    # cargo box's side boards carry too): strong hues far apart, which read from behind the
    # truck under any weather.
    "truck_body_1": _m(0.86, 0.10, 0.08),
    "truck_body_2": _m(0.06, 0.32, 0.90),
    "truck_body_3": _m(0.22, 0.78, 0.16),
    "truck_body_4": _m(1.00, 0.74, 0.04),
    "truck_door_1": _m(0.90, 0.14, 0.10),
    "truck_door_2": _m(0.10, 0.38, 0.95),
    "truck_door_3": _m(0.26, 0.84, 0.20),
    "truck_door_4": _m(1.00, 0.80, 0.10),
    "truck_grill_1": _m(0.86, 0.10, 0.08),
    "truck_grill_2": _m(0.06, 0.32, 0.90),
    "truck_grill_3": _m(0.22, 0.78, 0.16),
    "truck_grill_4": _m(1.00, 0.74, 0.04),
    "truck_frame": _m(0.14, 0.14, 0.15),
    "truck_glass": _m(0.35, 0.50, 0.60, 0.7),
    # Inside the cab.
    "cab_dash": _m(0.21, 0.20, 0.19),
    "cab_dash_top": _m(0.33, 0.32, 0.30),
    "cab_dash_dark": _m(0.11, 0.11, 0.11),
    "cab_gauge": _m(0.70, 0.74, 0.68, emission=0.25),
    "tyre": _m(0.08, 0.08, 0.08),
    "rim": _m(0.70, 0.70, 0.72),
    # Traffic.
    "car_red": _m(0.78, 0.10, 0.10),
    "car_blue": _m(0.12, 0.28, 0.70),
    "car_yellow": _m(0.95, 0.78, 0.12),
    "car_glass": _m(0.20, 0.28, 0.34, 0.8),
    # People.
    "skin": _m(0.87, 0.68, 0.52),
    "skin_dark": _m(0.55, 0.38, 0.26),
    "shirt_red": _m(0.75, 0.18, 0.16, texture="checks", tiling=(4, 4)),
    "shirt_blue": _m(0.22, 0.36, 0.66),
    "shirt_khaki": _m(0.62, 0.56, 0.36),
    "jeans": _m(0.20, 0.28, 0.46),
    "boots": _m(0.28, 0.18, 0.10),
    "straw": _m(0.90, 0.80, 0.46),
    # Animals.
    "eye": _m(0.04, 0.04, 0.04),
    "nose_black": _m(0.08, 0.07, 0.07),
    "hoof": _m(0.18, 0.14, 0.12),
    "horn": _m(0.82, 0.78, 0.66),
    "ivory": _m(0.96, 0.94, 0.86),
    "pink": _m(0.92, 0.62, 0.62),
    "goat_white": _m(0.93, 0.91, 0.86),
    "goat_tan": _m(0.72, 0.56, 0.38),
    "sheep_wool": _m(0.95, 0.94, 0.90, texture="wool", tiling=(4, 4)),
    "sheep_face": _m(0.12, 0.11, 0.10),
    "cow_patches": _m(0.96, 0.96, 0.94, texture="patches", tiling=(1.5, 1.5),
                      color2=(0.06, 0.05, 0.05)),
    "cow_white": _m(0.95, 0.95, 0.93),
    "deer_brown": _m(0.62, 0.40, 0.22),
    "deer_light": _m(0.92, 0.86, 0.76),
    "antler": _m(0.78, 0.70, 0.56),
    "elephant_grey": _m(0.52, 0.52, 0.54, texture="skin", tiling=(1, 1)),
    "elephant_ear": _m(0.58, 0.54, 0.56),
    "camel_sand": _m(0.80, 0.64, 0.40),
    "camel_dark": _m(0.60, 0.44, 0.26),
    "bear_brown": _m(0.36, 0.22, 0.12, texture="fur", tiling=(2, 2)),
    "bear_muzzle": _m(0.62, 0.46, 0.30),
    "zebra_stripes": _m(0.97, 0.97, 0.95, texture="stripes", tiling=(3, 3),
                        color2=(0.04, 0.04, 0.04)),
    "zebra_black": _m(0.06, 0.06, 0.06),
    "leopard_spots": _m(0.90, 0.68, 0.30, texture="spots", tiling=(3, 3),
                        color2=(0.16, 0.10, 0.05)),
    "leopard_belly": _m(0.96, 0.90, 0.78),
    "crocodile": _m(0.22, 0.34, 0.16, texture="scales", tiling=(3, 3)),
    "crocodile_belly": _m(0.72, 0.70, 0.46),
    "teeth": _m(0.98, 0.98, 0.94),
}


# The world's dressing (sites, roadside, horizon) keeps its materials in its own module.
MATERIALS.update(world_materials.MATERIALS)


def _with_looks():
    import environment
    MATERIALS.update(environment.materials())


_with_looks()


def library():
    return {"materials": MATERIALS}


def check(name):
    if name not in MATERIALS:
        raise KeyError(f"unknown material {name!r}")
    return name
