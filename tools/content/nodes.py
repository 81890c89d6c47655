"""Builders for scene objects and parts. Primitive meshes are unit shapes (a 1 m box, a sphere
and a cylinder 1 m across, a cone 1 m across its base and 1 m tall along +Y, a 1 m plane)
sized by the object's scale. Only leaf objects carry a scale, and colliders sit on unscaled
objects with an explicit size, so that no size depends on how scale is inherited."""

import classes


def node(name, children=None, parts=None, pos=None, rot=None, scale=None, tag=None,
         active=None):
    obj = {"name": name}
    if tag is not None:
        obj["tag"] = tag
    if active is not None:
        obj["active"] = active
    if pos is not None:
        obj["position"] = list(pos)
    if rot is not None:
        obj["rotation"] = list(rot)
    if scale is not None:
        obj["scale"] = list(scale) if isinstance(scale, (list, tuple)) else scale
    if parts:
        obj["parts"] = parts
    if children:
        obj["children"] = children
    return obj


def include(path, name=None, pos=None, rot=None, tag=None, active=None, parts=None,
            children=None):
    obj = {"include": path}
    if name is not None:
        obj["name"] = name
    for key, value in (("tag", tag), ("active", active)):
        if value is not None:
            obj[key] = value
    if pos is not None:
        obj["position"] = list(pos)
    if rot is not None:
        obj["rotation"] = list(rot)
    if parts:
        obj["parts"] = parts
    if children:
        obj["children"] = children
    return obj


def mesh(shape, *materials):
    return {"kind": "MeshRenderer", "shape": shape, "materials": list(materials)}


def prim(name, shape, material, pos, scale, rot=None, active=None):
    """A visible primitive: a leaf object with a mesh renderer."""
    return node(name, parts=[mesh(shape, material)], pos=pos, rot=rot, scale=scale,
                active=active)


def contact_shadow(width, length, pos=(0.0, 0.03, 0.0)):
    """A soft dark disc `width` by `length` metres on the ground under an object (its origin
    on the ground): the renderer's contact shadow, drawn where the sun casts no shadow map."""
    return node("ContactShadow", parts=[{"kind": "MeshRenderer", "shape": "shadow"}], pos=pos,
                scale=(width, 1.0, length))


def yaw_rot(yaw):
    return [0.0, yaw, 0.0]


def box_collider(size, center=(0.0, 0.0, 0.0), trigger=False):
    part = {"kind": "BoxCollider", "center": list(center), "size": list(size)}
    if trigger:
        part["isTrigger"] = True
    return part


def trigger_zone(name, tag, pos, yaw, size, center=(0.0, 1.5, 0.0), children=None,
                 active=None):
    """An invisible volume the truck drives into; its tag says what it is."""
    return node(name, tag=tag, pos=pos, rot=yaw_rot(yaw), active=active,
                parts=[box_collider(size, center, trigger=True)], children=children)


def solid(name, pos, yaw, size, center=(0.0, 0.0, 0.0), children=None):
    """A static collider (no rigid body): road slabs, walls, rails."""
    return node(name, pos=pos, rot=yaw_rot(yaw), parts=[box_collider(size, center)],
                children=children)


def animator(motion, enabled=True):
    part = {"kind": "Animator", "motion": classes.choice("Animator", "motion", motion)}
    if not enabled:
        part["enabled"] = False
    return part


def follower(points, speed, enabled=True, loop=False):
    part = {"kind": "WaypointFollower", "points": [list(p) for p in points], "speed": speed}
    if loop:
        part["loop"] = True
    if not enabled:
        part["enabled"] = False
    return part


def audio(clip, volume=1.0, loop=False, play_on_awake=False):
    part = {"kind": "AudioSource", "clip": clip, "volume": volume}
    if loop:
        part["loop"] = True
    if play_on_awake:
        part["playOnAwake"] = True
    return part


def camera(depth, fov=55.0, far=1500.0):
    return {"kind": "Camera", "depth": depth, "fieldOfView": fov, "farClip": far}


def timeline(camera_path, keys, activations):
    """Keys: (t, position, angles); activations: (t, path, on)."""
    part = {"kind": "Timeline"}
    if camera_path:
        part["camera"] = camera_path
    part["cameraKeys"] = [{"t": t, "position": list(p), "angles": list(a)} for t, p, a in keys]
    part["activations"] = [{"t": t, "target": path, "on": on} for t, path, on in activations]
    return part
