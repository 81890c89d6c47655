"""The classes the game binary registers, read from `wildcargo --describe-classes`: the
generator takes class facts (intro lengths) and the set of classes that exist from the binary
instead of keeping copies.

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


class BinaryError(Exception):
    pass


def use_binary(path):
    global _binary, _classes
    _binary = pathlib.Path(path)
    _classes = None


def binary():
    if _binary is not None:
        return _binary
    env = os.environ.get("WILDCARGO_BINARY")
    return pathlib.Path(env) if env else DEFAULT_BINARY


def _load():
    global _classes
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
            listed = json.loads(run.stdout)["classes"]
        except (ValueError, KeyError, TypeError) as e:
            raise BinaryError(f"{path} --describe-classes: expected JSON with a list "
                              f"\"classes\" ({e})") from e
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
