"""One material library entry, with its keys in the order the library files keep them."""


def material(r, g, b, a=1.0, texture=None, tiling=None, emission=None, color2=None, sky=None):
    entry = {"color": [r, g, b, a]}
    if color2:
        entry["color2"] = list(color2)
    if texture:
        entry["texture"] = texture
    if sky:
        entry["sky"] = sky
    if tiling:
        entry["tiling"] = list(tiling)
    if emission:
        entry["emission"] = emission
    return entry
