#!/usr/bin/env python3
"""Checks the #include lines of the game's sources against the layer rules.

    python3 tools/check_layers.py [--root DIR]   print each violation, exit 1 on any
    python3 tools/check_layers.py --self-test    show on a scratch tree that bad includes are caught

A violation reads `file:line: <folder> must not include <header> (<reason>)`. Only direct
includes are checked: a header a layer may use is free to pull in what its own layer may.
"""

import argparse
import pathlib
import re
import sys
import tempfile

SOURCE_SUFFIXES = {".cpp", ".hpp", ".h", ".cc", ".inl"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')

BEHAVIOURS = {"gameplay", "truck", "frontend", "environment", "ads", "analytics"}
BACK_ENDS = {"physics", "render", "audio", "sdk"}

# Which project folders each layer may include (None: any), and why not the others. Folders not
# listed here (tests/, bench/, fuzz/, tools/) are unrestricted.
ALLOWED = {"engine": ({"engine"}, "engine/ is the bottom layer"),
           "runtime": ({"engine", "runtime"}, "runtime/ may include only engine/")}
for _folder in BACK_ENDS:
    ALLOWED[_folder] = ({"engine", "runtime", _folder},
                        "a back end may include only runtime/, engine/ and itself")
for _folder in BEHAVIOURS:
    ALLOWED[_folder] = ({"engine"} | BEHAVIOURS,
                        "behaviours see the world only through engine/")
ALLOWED["app"] = (None, "")

# Third-party libraries tied to one back end: (library, folders that may include it).
LIBRARIES = [
    ("Bullet", {"physics"},
     lambda h: re.match(r"(bullet/)?(btBullet|Bullet|LinearMath/)", h) is not None),
    ("SDL", {"render", "audio"},
     lambda h: re.match(r"(SDL2?/|SDL[._])", h) is not None or h.startswith("imgui_impl_sdl")),
    ("GL and EGL", {"render"},
     lambda h: re.match(r"(GLES\d*|GL|EGL|KHR)/", h) is not None
     or h.startswith("imgui_impl_opengl")),
]


def project_folder(header, quoted, source, root):
    """The top-level project folder a header lives in, or None for a system or library header."""
    if quoted:
        beside = (source.parent / header).resolve()
        if beside.is_file() and beside.is_relative_to(root):
            return beside.relative_to(root).parts[0]
    first = header.split("/", 1)[0]
    return first if "/" in header and (root / first).is_dir() else None


def violation(folder, header, quoted, source, root):
    """The reason `folder` may not include `header`, or None when it may."""
    target = project_folder(header, quoted, source, root)
    if target is not None:
        allowed, reason = ALLOWED[folder]
        return None if allowed is None or target in allowed else reason
    for library, owners, matches in LIBRARIES:
        if matches(header) and folder not in owners:
            return library + " headers belong to " + " and ".join(sorted(o + "/" for o in owners))
    return None


def sources(root):
    for folder in sorted(ALLOWED):
        base = root / folder
        if base.is_dir():
            for path in sorted(base.rglob("*")):
                if path.suffix in SOURCE_SUFFIXES and path.is_file():
                    yield folder, path


def check(root):
    root = root.resolve()
    problems = []
    for folder, path in sources(root):
        text = path.read_text(encoding="utf-8", errors="replace")
        for number, line in enumerate(text.splitlines(), start=1):
            match = INCLUDE.match(line)
            if not match:
                continue
            quoted, header = match.group(1) == '"', match.group(2)
            reason = violation(folder, header, quoted, path, root)
            if reason is not None:
                problems.append("%s:%d: %s must not include %s (%s)"
                                % (path.relative_to(root), number, folder, header, reason))
    return problems


SELF_TEST_TREE = {
    "engine/object.hpp": '#include <string>\n#include "engine/time.hpp"\n',
    "engine/bad.cpp": '#include "runtime/runtime.hpp"\n',
    "runtime/runtime.cpp": '#include "engine/object.hpp"\n#include "physics/vehicle.hpp"\n',
    "physics/vehicle.hpp": "#include <btBulletDynamicsCommon.h>\n#include <SDL.h>\n",
    "render/window.cpp": '#include <SDL.h>\n#include <GLES3/gl3.h>\n#include "audio/mixer.hpp"\n',
    "audio/mixer.hpp": "#include <SDL.h>\n#include <EGL/egl.h>\n",
    "gameplay/game.cpp": ('#include "truck/player.hpp"\n'
                          '#include "helper.hpp"\n'
                          '#  include "runtime/scene.hpp"\n'
                          "// #include <SDL.h>\n"),
    "gameplay/helper.hpp": "#include <LinearMath/btVector3.h>\n",
    "truck/player.hpp": '#include "engine/object.hpp"\n#include "../render/window.hpp"\n',
    "app/main.cpp": ('#include "render/window.hpp"\n#include "physics/vehicle.hpp"\n'
                     "#include <SDL2/SDL.h>\n#include <bullet/btBulletCollisionCommon.h>\n"),
    "tests/anything.cpp": "#include <SDL.h>\n#include <btBulletDynamicsCommon.h>\n",
    "render/window.hpp": "",
}

SELF_TEST_EXPECTED = [
    "app/main.cpp:3: app must not include SDL2/SDL.h (SDL headers belong to audio/ and render/)",
    "app/main.cpp:4: app must not include bullet/btBulletCollisionCommon.h"
    " (Bullet headers belong to physics/)",
    "audio/mixer.hpp:2: audio must not include EGL/egl.h (GL and EGL headers belong to render/)",
    "engine/bad.cpp:1: engine must not include runtime/runtime.hpp (engine/ is the bottom layer)",
    "gameplay/game.cpp:3: gameplay must not include runtime/scene.hpp"
    " (behaviours see the world only through engine/)",
    "gameplay/helper.hpp:1: gameplay must not include LinearMath/btVector3.h"
    " (Bullet headers belong to physics/)",
    "physics/vehicle.hpp:2: physics must not include SDL.h"
    " (SDL headers belong to audio/ and render/)",
    "render/window.cpp:3: render must not include audio/mixer.hpp"
    " (a back end may include only runtime/, engine/ and itself)",
    "runtime/runtime.cpp:2: runtime must not include physics/vehicle.hpp"
    " (runtime/ may include only engine/)",
    "truck/player.hpp:2: truck must not include ../render/window.hpp"
    " (behaviours see the world only through engine/)",
]


def self_test():
    with tempfile.TemporaryDirectory(prefix="check_layers_") as scratch:
        root = pathlib.Path(scratch)
        for name, text in SELF_TEST_TREE.items():
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(text)
        found = check(root)
    if found == SELF_TEST_EXPECTED:
        print("check_layers self-test: %d bad includes caught" % len(found))
        return 0
    print("check_layers self-test failed", file=sys.stderr)
    for line in sorted(set(found) - set(SELF_TEST_EXPECTED)):
        print("  unexpected: " + line, file=sys.stderr)
    for line in sorted(set(SELF_TEST_EXPECTED) - set(found)):
        print("  missed:     " + line, file=sys.stderr)
    return 1


def main():
    parser = argparse.ArgumentParser(description="Check #include lines against the layer rules.")
    parser.add_argument("--root", type=pathlib.Path,
                        default=pathlib.Path(__file__).resolve().parent.parent)
    parser.add_argument("--self-test", action="store_true")
    args = parser.parse_args()
    if args.self_test:
        return self_test()
    if not args.root.is_dir():
        print("check_layers: %s is not a directory" % args.root, file=sys.stderr)
        return 2
    problems = check(args.root)
    for line in problems:
        print(line)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
