"""The classes the game binary registers, read from `wildcargo --describe-classes`: the
generator takes class facts (intro lengths), the set of classes that exist, the choices of
choice fields and the other names content must match (trigger tags, icons, the walk's leg
names) from the binary instead of keeping copies.

The binary is `build/wildcargo` under the repository root, or WILDCARGO_BINARY, or the path
given to build.py with --binary."""

import json
import os
import pathlib
import subprocess

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
DEFAULT_BINARY = ROOT / "build" / "wildcargo"

_binary = None
_classes = None
_names = None


class BinaryError(Exception):
    pass


def use_binary(path):
    global _binary, _classes, _names
    _binary = pathlib.Path(path)
    _classes = None
    _names = None


def binary():
    if _binary is not None:
        return _binary
    env = os.environ.get("WILDCARGO_BINARY")
    return pathlib.Path(env) if env else DEFAULT_BINARY


def _load():
    global _classes, _names
    if _classes is None:
        path = binary()
        if not path.is_file():
            raise BinaryError(f"{path}: no game binary there; build it first, or give its path "
                              "with --binary or WILDCARGO_BINARY")
        run = subprocess.run([str(path), "--describe-classes"], capture_output=True, text=True,
                             check=False)
        if run.returncode != 0:
            raise BinaryError(f"{path} --describe-classes: exit status {run.returncode}: "
                              f"{run.stderr.strip()}")
        try:
            doc = json.loads(run.stdout)
            listed = doc["classes"]
            _names = doc["names"]
        except (ValueError, KeyError, TypeError) as e:
            raise BinaryError(f"{path} --describe-classes: expected JSON with a list "
                              f"\"classes\" and an object \"names\" ({e})") from e
        _classes = {c["name"]: c for c in listed}
    return _classes


def registered():
    """The names of every class the binary registers."""
    return set(_load())


def fact(class_name, name):
    """A constant of a class, whole numbers as ints so that written content keeps its form."""
    classes = _load()
    if class_name not in classes or name not in classes[class_name]["facts"]:
        raise BinaryError(f"{binary()}: class {class_name} has no fact \"{name}\"")
    return [int(v) if float(v).is_integer() else v for v in classes[class_name]["facts"][name]]


def names(key):
    """Names the binary exports for content to match (its "names" object)."""
    _load()
    if key not in _names:
        raise BinaryError(f"{binary()}: --describe-classes lists no names \"{key}\"")
    return _names[key]


def trigger_tag(kind, index=None):
    """The tag the truck knows a zone by: "fail", "checkpoint", ... or ("drop", level index)."""
    tags = names("triggerTags")
    if kind not in tags:
        raise BinaryError(f"{binary()}: the truck knows no trigger tag \"{kind}\"")
    return tags[kind] if index is None else tags[kind][index]


def choice(class_name, field, value):
    """`value`, after checking that it is one of the choices of that choice field."""
    classes = _load()
    fields = {f["name"]: f for f in classes.get(class_name, {}).get("fields", [])}
    if field not in fields or "choices" not in fields[field]:
        raise BinaryError(f"{binary()}: {class_name}.{field} is not a choice field")
    if value not in fields[field]["choices"]:
        raise BinaryError(f"{class_name}.{field}: \"{value}\" is none of "
                          + ", ".join(fields[field]["choices"]))
    return value


def named(key, value):
    """`value`, after checking that the binary lists it under names[key]."""
    if value not in names(key):
        raise BinaryError(f"\"{value}\" is not among the binary's {key}")
    return value


def autoplay_button(owner, name):
    """`name`, after checking that the campaign autoplay presses a button of that name under
    `owner` (a bound panel such as "MainMenu_Vorn.menupnl")."""
    if name not in names("autoplayButtons").get(owner, []):
        raise BinaryError(f"the campaign autoplay presses no button \"{name}\" under {owner}")
    return name


def picture(name):
    """`name`, after checking that the binary draws a picture of that name (an icon, a painted
    picture or a panel)."""
    if name not in names("icons") and name not in names("pictures"):
        raise BinaryError(f"the binary draws no picture \"{name}\"")
    return name
