"""Deterministic JSON text for content files: short values stay on one line, long ones are
broken up one entry a line, numbers are rounded to millimetres."""

import json
import math

LINE = 100


def clean(value):
    """Rounds floats (3 decimals, no -0) and turns integral floats into ints."""
    if isinstance(value, bool) or value is None or isinstance(value, str):
        return value
    if isinstance(value, int):
        return value
    if isinstance(value, float):
        if math.isnan(value) or math.isinf(value):
            raise ValueError("non-finite number in content")
        v = round(value, 3)
        if v == 0:
            return 0
        return int(v) if v == int(v) else v
    if isinstance(value, (list, tuple)):
        return [clean(v) for v in value]
    if isinstance(value, dict):
        return {k: clean(v) for k, v in value.items()}
    raise TypeError(f"cannot write {type(value).__name__} to content")


def _inline(value):
    return json.dumps(value, ensure_ascii=False, separators=(", ", ": "))


def _emit(value, indent, out):
    text = _inline(value)
    if len(text) + indent <= LINE or not isinstance(value, (list, dict)) or not value:
        out.append(text)
        return
    pad = " " * (indent + 2)
    if isinstance(value, list):
        out.append("[\n")
        for i, item in enumerate(value):
            out.append(pad)
            _emit(item, indent + 2, out)
            out.append(",\n" if i + 1 < len(value) else "\n")
        out.append(" " * indent + "]")
        return
    out.append("{\n")
    items = list(value.items())
    for i, (key, item) in enumerate(items):
        out.append(pad + json.dumps(key, ensure_ascii=False) + ": ")
        _emit(item, indent + 2, out)
        out.append(",\n" if i + 1 < len(items) else "\n")
    out.append(" " * indent + "}")


def dumps(value):
    out = []
    _emit(clean(value), 0, out)
    return "".join(out) + "\n"
