#!/usr/bin/env python3
"""The order of the game's folders, and a check of the sources against it.

    python3 tools/check_layers.py [--root DIR]   print each violation, exit 1 on any
    python3 tools/check_layers.py --self-test    show on a scratch tree that each rule catches
    python3 tools/check_layers.py --cmake        the table for CMake: folder|folders|libraries

LAYERS below is the one place the order is written: CMake reads it (--cmake) to link each
folder's library to exactly the folders and libraries listed, and builds a link check per
library that fails on anything used but not listed. This script checks the #include lines:
a folder includes only itself and the folders it lists, a third-party header only in a folder
that lists its library, and a back end never takes the whole runtime (it gets runtime::World).
Only direct includes are checked: a header a folder may use is free to pull in what its own
folder may. Folders not in the table (tests/, bench/, fuzz/, tools/) are unrestricted.

A row may name a sub-folder (render/ui): it is a layer of its own, and its files belong to it,
not to the folder above, which keeps only the files outside its listed sub-folders. A sub-folder
that is not a row belongs to its folder. So render/ui/ including render/input/ is checked like
any two folders.

A violation reads `file:line: <folder> must not include <header> (<reason>)`, or for the
back-end rule `file:line: <folder> must not take runtime::Runtime (<reason>)`. A folder or
library the table lists for a folder that none of its files includes is reported too: the
links are to be exactly what each folder uses.
"""

import argparse
import pathlib
import re
import sys
import tempfile

SOURCE_SUFFIXES = {".cpp", ".hpp", ".h", ".cc", ".inl"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')

# Bottom first: (folder, the folders it uses, the third-party libraries it uses). A folder may
# use only folders listed before it.
LAYERS = [
    # The engine, bottom first: the object model (objects, parts, behaviours, the scene tree,
    # the class registry, the trace), the services behaviours call (clock, log, device,
    # preferences, files), the faces of the ad, consent, analytics and crash-report SDKs, then
    # the engine that owns one of each per run, the parts and the per-service accessor headers.
    ("engine/core", [], ["json"]),
    ("engine/services", ["engine/core"], ["threads", "json"]),
    ("engine/sdk", [], []),
    ("engine", ["engine/core", "engine/services", "engine/sdk"], []),
    ("runtime", ["engine/core", "engine/services", "engine/sdk", "engine"], ["json"]),
    ("physics", ["engine/core", "engine/services", "engine", "runtime"], ["bullet", "json"]),
    # The renderer and the window, bottom first: the window and GL, the 3D scene, the game UI's
    # layout and painters, the player's input (no GL: headless runs use it), then the view that
    # composes them.
    ("render/platform", ["engine/services", "engine"], ["sdl", "gl", "imgui", "stb"]),
    ("render/scene", ["engine/core", "engine/services", "engine", "render/platform"],
     ["gl", "stb", "json"]),
    ("render/ui", ["engine/core", "engine/services", "engine/sdk", "engine",
                   "render/platform", "render/scene"], ["gl", "imgui", "stb"]),
    ("render/input", ["engine/core", "engine/services", "engine/sdk", "engine",
                      "runtime", "render/platform", "render/ui"], ["sdl"]),
    ("render", ["engine/core", "engine/services", "engine", "runtime",
                "render/platform", "render/scene", "render/ui", "render/input"], ["imgui"]),
    ("audio", ["engine/core", "engine/services", "engine", "runtime"], ["sdl"]),
    ("sdk", ["engine/core", "engine/services", "engine/sdk", "engine", "runtime"], ["json"]),
    # Names several game folders share (preference keys); header only.
    ("keys", [], []),
    ("ads", ["engine/core", "engine/services", "engine/sdk", "engine"], []),
    ("analytics", ["engine/core", "engine/services", "engine/sdk", "engine"], []),
    ("frontend", ["engine/core", "engine/services", "engine", "keys", "ads"], []),
    ("gameplay", ["engine/core", "engine/services", "engine", "keys", "ads", "frontend"], []),
    ("truck", ["engine/core", "engine/services", "engine", "ads", "gameplay"], []),
    ("environment", ["engine/core", "engine/services", "engine", "ads", "frontend",
                     "gameplay"], []),
    ("app", ["engine/core", "engine/services", "engine/sdk", "engine", "runtime",
             "physics", "render/platform", "render/scene", "render/ui", "render/input",
             "render", "audio", "sdk", "keys", "ads", "analytics", "frontend",
             "gameplay", "truck", "environment"], ["json"]),
]

# Back ends are handed runtime::World and a way to register; only app/ holds the runtime.
BACK_ENDS = {"physics", "render", "audio", "sdk"}
TAKES_RUNTIME = re.compile(r'(?<![\w:])(runtime::)?Runtime\s*[&*]|#\s*include\s*"runtime/runtime\.hpp"')

# Third-party headers by library name (as LAYERS lists them); "threads" has none of its own.
LIBRARY_HEADERS = {
    "bullet": ("Bullet", lambda h: re.match(r"(bullet/)?(btBullet|Bullet|LinearMath/)", h)),
    "sdl": ("SDL", lambda h: re.match(r"(SDL2?/|SDL[._])", h) or h.startswith("imgui_impl_sdl")),
    "gl": ("GL and EGL", lambda h: re.match(r"(GLES\d*|GL|EGL|KHR)/", h)
           or h.startswith("imgui_impl_opengl")),
    "imgui": ("Dear ImGui", lambda h: re.match(r"(imgui/)?imgui(\.h|_internal\.h|_stdlib)", h)),
    "stb": ("stb", lambda h: re.match(r"(stb/)?stb_\w+\.h$", h)),
    "json": ("nlohmann/json", lambda h: h.startswith("nlohmann/")),
}


def table_problems():
    """Faults of LAYERS itself: unknown names, and uses of folders not listed before."""
    problems, seen = [], set()
    for folder, uses, libraries in LAYERS:
        for used in uses:
            if used not in seen:
                problems.append("%s uses %s, which is not listed before it" % (folder, used))
        for library in libraries:
            if library not in LIBRARY_HEADERS and library != "threads":
                problems.append("%s uses the unknown library %s" % (folder, library))
        seen.add(folder)
    return problems


def allowed_folders():
    return {folder: set(uses) | {folder} for folder, uses, _ in LAYERS}


def library_owners():
    owners = {library: set() for library in LIBRARY_HEADERS}
    for folder, _, libraries in LAYERS:
        for library in libraries:
            owners.setdefault(library, set()).add(folder)
    return owners


def row_of(parts):
    """The row a path (as its parts below the root) belongs to: the longest row that holds it."""
    best = None
    for folder, _, _ in LAYERS:
        row = folder.split("/")
        if len(parts) > len(row) and list(parts[:len(row)]) == row:
            if best is None or len(row) > len(best.split("/")):
                best = folder
    return best


def project_folder(header, quoted, source, root):
    """The project folder (row) a header lives in, or None for a system or library header."""
    if quoted:
        beside = (source.parent / header).resolve()
        if beside.is_file() and beside.is_relative_to(root):
            parts = beside.relative_to(root).parts
            return row_of(parts) or parts[0]
    first = header.split("/", 1)[0]
    if "/" not in header or not (root / first).is_dir():
        return None
    return row_of(tuple(header.split("/"))) or first


# An accessor header gives one service of the running engine (engine/access/log.hpp gives
# engine::log()): whoever includes it calls into the service's layer, so it uses that layer too.
ACCESSORS = "engine/access"


def libraries_of(header):
    return {library for library, (_, matches) in LIBRARY_HEADERS.items() if matches(header)}


def uses_of(header, quoted, source, root):
    """The project folder or the third-party libraries an include line uses. A project header
    that wraps a library (render/platform/gl.hpp) uses that library for whoever includes it, so
    the folder must link it too."""
    target = project_folder(header, quoted, source, root)
    if target is None:
        return libraries_of(header)
    path = (source.parent / header) if quoted and (source.parent / header).is_file() else root / header
    wrapped = set()
    gives_service = path.is_file() and path.resolve().is_relative_to(root / ACCESSORS)
    if path.is_file():
        for line in path.read_text(encoding="utf-8", errors="replace").splitlines():
            match = INCLUDE.match(line)
            if match and match.group(1) == "<":
                wrapped |= libraries_of(match.group(2))
            elif match and gives_service:
                wrapped |= {project_folder(match.group(2), True, path, root)} - {None}
    return {target} | wrapped


def violation(folder, header, quoted, source, root):
    """The reason `folder` may not include `header`, or None when it may."""
    target = project_folder(header, quoted, source, root)
    if target is not None:
        allowed = allowed_folders()[folder]
        if target in allowed:
            return None
        return "%s/ may include only %s" % (folder, ", ".join(sorted(a + "/" for a in allowed)))
    owners = library_owners()
    for library, (shown, matches) in LIBRARY_HEADERS.items():
        if matches(header) and folder not in owners[library]:
            return shown + " headers belong to " + ", ".join(sorted(o + "/" for o in owners[library]))
    return None


def sources(root):
    for folder in sorted(allowed_folders()):
        base = root / folder
        if base.is_dir():
            for path in sorted(base.rglob("*")):
                if path.suffix in SOURCE_SUFFIXES and path.is_file() \
                        and row_of(path.relative_to(root).parts) == folder:
                    yield folder, path


def unused_uses(used_by_folder, root):
    """Folders and libraries the table lists for a folder that none of its files includes."""
    problems = []
    for folder, uses, libraries in LAYERS:
        if not (root / folder).is_dir():
            continue
        used = used_by_folder.get(folder, set())
        for name in uses + [library for library in libraries if library in LIBRARY_HEADERS]:
            if name not in used:
                problems.append("tools/check_layers.py: %s lists %s, which none of its files "
                                "includes (links must be what a folder uses)" % (folder, name))
    return problems


def check(root, unused=True):
    root = root.resolve()
    problems = ["tools/check_layers.py: " + p for p in table_problems()]
    used_by_folder = {}
    for folder, path in sources(root):
        text = path.read_text(encoding="utf-8", errors="replace")
        shown = path.relative_to(root)
        for number, line in enumerate(text.splitlines(), start=1):
            if folder in BACK_ENDS and not line.lstrip().startswith("//") \
                    and TAKES_RUNTIME.search(line):
                problems.append("%s:%d: %s must not take runtime::Runtime (a back end gets "
                                "runtime::World and registers through runtime::Systems)"
                                % (shown, number, folder))
                continue
            match = INCLUDE.match(line)
            if not match:
                continue
            quoted, header = match.group(1) == '"', match.group(2)
            used_by_folder.setdefault(folder, set()).update(uses_of(header, quoted, path, root))
            reason = violation(folder, header, quoted, path, root)
            if reason is not None:
                problems.append("%s:%d: %s must not include %s (%s)"
                                % (shown, number, folder, header, reason))
    return problems + (unused_uses(used_by_folder, root) if unused else [])


# The table the rules case below checks against: a copy frozen as the game's folders once were,
# so that the expected lines do not follow every change to LAYERS.
SELF_TEST_LAYERS = [
    ("engine", [], ["threads", "json"]),
    ("runtime", ["engine"], ["json"]),
    ("physics", ["engine", "runtime"], ["bullet", "json"]),
    # The renderer and the window, bottom first: the window and GL, the 3D scene, the game UI's
    # layout and painters, the player's input (no GL: headless runs use it), then the view that
    # composes them.
    ("render/platform", ["engine"], ["sdl", "gl", "imgui", "stb"]),
    ("render/scene", ["engine", "render/platform"], ["gl", "stb", "json"]),
    ("render/ui", ["engine", "render/platform", "render/scene"], ["gl", "imgui", "stb"]),
    ("render/input", ["engine", "runtime", "render/platform", "render/ui"], ["sdl"]),
    ("render", ["engine", "runtime", "render/platform", "render/scene", "render/ui",
                "render/input"], ["imgui"]),
    ("audio", ["engine", "runtime"], ["sdl"]),
    ("sdk", ["engine", "runtime"], ["json"]),
    # Names several game folders share (preference keys); header only.
    ("keys", [], []),
    ("ads", ["engine"], []),
    ("analytics", ["engine"], []),
    ("frontend", ["engine", "keys", "ads"], []),
    ("gameplay", ["engine", "keys", "ads", "frontend"], []),
    ("truck", ["engine", "ads", "gameplay"], []),
    ("environment", ["engine", "ads", "frontend", "gameplay"], []),
    ("app", ["engine", "runtime", "physics", "render/platform", "render/scene", "render/ui",
             "render/input", "render", "audio", "sdk", "keys", "ads", "analytics",
             "frontend", "gameplay", "truck", "environment"], ["json"]),
]

SELF_TEST_TREE = {
    "engine/object.hpp": '#include <string>\n#include "engine/time.hpp"\n#include <nlohmann/json.hpp>\n',
    "engine/bad.cpp": '#include "runtime/world.hpp"\n',
    "runtime/world.hpp": '#include "engine/object.hpp"\n#include "physics/vehicle.hpp"\n',
    "runtime/runtime.hpp": "",
    "physics/vehicle.hpp": "#include <btBulletDynamicsCommon.h>\n#include <SDL.h>\n",
    "physics/autopilot.hpp": ('#include "runtime/world.hpp"\n'
                              "void install(runtime::World& world);\n"
                              "void install(runtime::Runtime& rt);\n"
                              "// Not runtime::Runtime& in a comment\n"
                              "void watch(Runtime *rt);\n"),
    "sdk/services.cpp": '#include "runtime/runtime.hpp"\n#include <nlohmann/json.hpp>\n',
    "render/platform/window.cpp": ('#include <SDL.h>\n#include <GLES3/gl3.h>\n#include "audio/mixer.hpp"\n'
                          "#include <imgui.h>\n#include <stb_image.h>\n"),
    "audio/mixer.hpp": ("#include <SDL.h>\n#include <EGL/egl.h>\n#include <imgui.h>\n"
                        "#include <stb_truetype.h>\n"),
    "keys/pref_keys.hpp": '#include "engine/object.hpp"\n',
    "ads/ads_manager.hpp": '#include "frontend/menu.hpp"\n#include "keys/pref_keys.hpp"\n',
    "frontend/menu.hpp": '#include "keys/pref_keys.hpp"\n#include "gameplay/game.hpp"\n',
    "gameplay/game.hpp": ('#include "truck/player.hpp"\n'
                          '#include "helper.hpp"\n'
                          '#  include "runtime/scene.hpp"\n'
                          '#include "frontend/menu.hpp"\n'
                          "#include <nlohmann/json.hpp>\n"
                          "// #include <SDL.h>\n"),
    "gameplay/helper.hpp": "#include <LinearMath/btVector3.h>\n",
    "truck/player.hpp": ('#include "engine/object.hpp"\n#include "../render/platform/window.hpp"\n'
                         '#include "gameplay/game.hpp"\n#include "environment/gate.hpp"\n'),
    "environment/gate.hpp": '#include "gameplay/game.hpp"\n#include "truck/player.hpp"\n',
    "app/main.cpp": ('#include "render/platform/window.hpp"\n#include "physics/vehicle.hpp"\n'
                     "#include <SDL2/SDL.h>\n#include <bullet/btBulletCollisionCommon.h>\n"
                     '#include "runtime/runtime.hpp"\nvoid play(runtime::Runtime& rt);\n'),
    "tests/anything.cpp": "#include <SDL.h>\n#include <btBulletDynamicsCommon.h>\n",
    "render/platform/window.hpp": "",
}

SELF_TEST_EXPECTED = [
    "ads/ads_manager.hpp:1: ads must not include frontend/menu.hpp (ads/ may include only ads/,"
    " engine/)",
    "ads/ads_manager.hpp:2: ads must not include keys/pref_keys.hpp (ads/ may include only ads/,"
    " engine/)",
    "app/main.cpp:3: app must not include SDL2/SDL.h (SDL headers belong to audio/, render/input/,"
    " render/platform/)",
    "app/main.cpp:4: app must not include bullet/btBulletCollisionCommon.h"
    " (Bullet headers belong to physics/)",
    "audio/mixer.hpp:2: audio must not include EGL/egl.h (GL and EGL headers belong to"
    " render/platform/, render/scene/, render/ui/)",
    "audio/mixer.hpp:3: audio must not include imgui.h (Dear ImGui headers belong to render/,"
    " render/platform/, render/ui/)",
    "audio/mixer.hpp:4: audio must not include stb_truetype.h (stb headers belong to"
    " render/platform/, render/scene/, render/ui/)",
    "engine/bad.cpp:1: engine must not include runtime/world.hpp (engine/ may include only"
    " engine/)",
    "environment/gate.hpp:2: environment must not include truck/player.hpp (environment/ may"
    " include only ads/, engine/, environment/, frontend/, gameplay/)",
    "frontend/menu.hpp:2: frontend must not include gameplay/game.hpp (frontend/ may include only"
    " ads/, engine/, frontend/, keys/)",
    "gameplay/game.hpp:1: gameplay must not include truck/player.hpp (gameplay/ may include only"
    " ads/, engine/, frontend/, gameplay/, keys/)",
    "gameplay/game.hpp:3: gameplay must not include runtime/scene.hpp (gameplay/ may include only"
    " ads/, engine/, frontend/, gameplay/, keys/)",
    "gameplay/game.hpp:5: gameplay must not include nlohmann/json.hpp (nlohmann/json headers"
    " belong to app/, engine/, physics/, render/scene/, runtime/, sdk/)",
    "gameplay/helper.hpp:1: gameplay must not include LinearMath/btVector3.h"
    " (Bullet headers belong to physics/)",
    "keys/pref_keys.hpp:1: keys must not include engine/object.hpp (keys/ may include only"
    " keys/)",
    "physics/autopilot.hpp:3: physics must not take runtime::Runtime (a back end gets"
    " runtime::World and registers through runtime::Systems)",
    "physics/autopilot.hpp:5: physics must not take runtime::Runtime (a back end gets"
    " runtime::World and registers through runtime::Systems)",
    "physics/vehicle.hpp:2: physics must not include SDL.h (SDL headers belong to audio/,"
    " render/input/, render/platform/)",
    "render/platform/window.cpp:3: render/platform must not include audio/mixer.hpp"
    " (render/platform/ may include only engine/, render/platform/)",
    "runtime/world.hpp:2: runtime must not include physics/vehicle.hpp (runtime/ may include only"
    " engine/, runtime/)",
    "sdk/services.cpp:1: sdk must not take runtime::Runtime (a back end gets runtime::World and"
    " registers through runtime::Systems)",
    "truck/player.hpp:2: truck must not include ../render/platform/window.hpp (truck/ may include only"
    " ads/, engine/, gameplay/, truck/)",
    "truck/player.hpp:4: truck must not include environment/gate.hpp (truck/ may include only"
    " ads/, engine/, gameplay/, truck/)",
]


# Rows for sub-folders: each includes a row above it (a back-up include), and a sub-folder that
# is no row (render/ui/widgets) belongs to its folder's row.
SUB_ROW_TREE = {
    "engine/object.hpp": "",
    "render/platform/window.hpp": '#include "engine/object.hpp"\n#include "render/input/pump.hpp"\n',
    "render/ui/layout.hpp": '#include "render/platform/window.hpp"\n#include "render/input/pump.hpp"\n',
    "render/ui/widgets/wheel.hpp": '#include "render/ui/layout.hpp"\n#include "render/view.hpp"\n',
    "render/input/pump.hpp": ('#include "render/ui/layout.hpp"\n#include "../ui/layout.hpp"\n'
                              '#include "render/view.hpp"\n'),
    "render/view.hpp": '#include "render/input/pump.hpp"\n#include "engine/object.hpp"\n',
}

SUB_ROW_EXPECTED = [
    "render/platform/window.hpp:2: render/platform must not include render/input/pump.hpp"
    " (render/platform/ may include only engine/, render/platform/)",
    "render/ui/layout.hpp:2: render/ui must not include render/input/pump.hpp"
    " (render/ui/ may include only engine/, render/platform/, render/ui/)",
    "render/ui/widgets/wheel.hpp:2: render/ui must not include render/view.hpp"
    " (render/ui/ may include only engine/, render/platform/, render/ui/)",
    "render/input/pump.hpp:3: render/input must not include render/view.hpp"
    " (render/input/ may include only engine/, render/input/, render/platform/, render/ui/)",
    "render/view.hpp:2: render must not include engine/object.hpp"
    " (render/ may include only render/, render/input/, render/platform/, render/ui/)",
]


# The engine's own layers: the object model, the services over it, the SDK faces, and the
# engine that gathers them. Each includes a layer above it once; the allowed includes pass.
ENGINE_LAYERS = [
    ("engine/core", [], []),
    ("engine/services", ["engine/core"], []),
    ("engine/sdk", ["engine/core"], []),
    ("engine", ["engine/core", "engine/services", "engine/sdk"], []),
]

ENGINE_TREE = {
    "engine/core/object.hpp": '#include "engine/core/trace.hpp"\n#include "engine/services/log.hpp"\n',
    "engine/core/trace.hpp": "",
    "engine/core/behaviour.cpp": '#include "engine/sdk/crash_reporter.hpp"\n#include "engine/engine.hpp"\n',
    "engine/services/log.hpp": '#include "engine/core/trace.hpp"\n#include "engine/sdk/ads_sdk.hpp"\n',
    "engine/services/device.cpp": '#include "engine/services/log.hpp"\n#include "engine/access/log.hpp"\n',
    "engine/sdk/ads_sdk.hpp": '#include "engine/core/object.hpp"\n#include "engine/services/log.hpp"\n',
    "engine/sdk/crash_reporter.hpp": '#include "engine/engine.hpp"\n',
    "engine/engine.hpp": '#include "engine/services/log.hpp"\n#include "engine/sdk/ads_sdk.hpp"\n',
    "engine/access/log.hpp": '#include "engine/services/log.hpp"\n',
}

ENGINE_EXPECTED = [
    "engine/core/object.hpp:2: engine/core must not include engine/services/log.hpp"
    " (engine/core/ may include only engine/core/)",
    "engine/core/behaviour.cpp:1: engine/core must not include engine/sdk/crash_reporter.hpp"
    " (engine/core/ may include only engine/core/)",
    "engine/core/behaviour.cpp:2: engine/core must not include engine/engine.hpp"
    " (engine/core/ may include only engine/core/)",
    "engine/services/log.hpp:2: engine/services must not include engine/sdk/ads_sdk.hpp"
    " (engine/services/ may include only engine/core/, engine/services/)",
    "engine/services/device.cpp:2: engine/services must not include engine/access/log.hpp"
    " (engine/services/ may include only engine/core/, engine/services/)",
    "engine/sdk/ads_sdk.hpp:2: engine/sdk must not include engine/services/log.hpp"
    " (engine/sdk/ may include only engine/core/, engine/sdk/)",
    "engine/sdk/crash_reporter.hpp:1: engine/sdk must not include engine/engine.hpp"
    " (engine/sdk/ may include only engine/core/, engine/sdk/)",
]


def scratch_check(tree, unused):
    with tempfile.TemporaryDirectory(prefix="check_layers_") as scratch:
        root = pathlib.Path(scratch)
        for name, text in tree.items():
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(text)
        return check(root, unused)


def with_layers(layers, run):
    """`run()` against another layer table (the self-test's own small ones)."""
    global LAYERS
    kept = LAYERS
    LAYERS = layers
    try:
        return run()
    finally:
        LAYERS = kept


def self_test():
    cases = [
        ("bad includes", with_layers(
            SELF_TEST_LAYERS, lambda: scratch_check(SELF_TEST_TREE, unused=False)),
         SELF_TEST_EXPECTED),
        ("unused uses", with_layers(
            [("engine", [], ["json"]), ("ads", ["engine"], []), ("frontend", ["engine", "ads"], [])],
            lambda: scratch_check({"engine/object.hpp": "#include <string>\n",
                                   "ads/ads.hpp": '#include "engine/object.hpp"\n',
                                   "frontend/menu.hpp": '#include "ads/ads.hpp"\n'},
                                  unused=True)),
         ["tools/check_layers.py: engine lists json, which none of its files includes"
          " (links must be what a folder uses)",
          "tools/check_layers.py: frontend lists engine, which none of its files includes"
          " (links must be what a folder uses)"]),
        ("back-up includes between sub-folder rows", with_layers(
            [("engine", [], []),
             ("render/platform", ["engine"], []),
             ("render/ui", ["engine", "render/platform"], []),
             ("render/input", ["engine", "render/platform", "render/ui"], []),
             ("render", ["render/platform", "render/ui", "render/input"], [])],
            lambda: scratch_check(SUB_ROW_TREE, unused=False)), SUB_ROW_EXPECTED),
        ("back-up includes between engine layers", with_layers(
            ENGINE_LAYERS, lambda: scratch_check(ENGINE_TREE, unused=False)), ENGINE_EXPECTED),
        ("uses through accessor headers", with_layers(
            [("engine/services", [], []), ("engine", ["engine/services"], []),
             ("ads", ["engine/services", "engine"], [])],
            lambda: scratch_check({"engine/services/log.hpp": "",
                                   "engine/access/log.hpp": '#include "engine/services/log.hpp"\n',
                                   "ads/ads.cpp": '#include "engine/access/log.hpp"\n'},
                                  unused=True)), []),
        ("table faults", with_layers(
            [("gameplay", ["truck"], ["bullets"]), ("truck", ["gameplay"], [])], table_problems),
         ["gameplay uses truck, which is not listed before it",
          "gameplay uses the unknown library bullets"]),
    ]
    failed = False
    for name, found, expected in cases:
        if sorted(found) == sorted(expected):
            print("check_layers self-test: %d %s caught" % (len(found), name))
            continue
        failed = True
        print("check_layers self-test failed on %s" % name, file=sys.stderr)
        for line in sorted(set(found) - set(expected)):
            print("  unexpected: " + line, file=sys.stderr)
        for line in sorted(set(expected) - set(found)):
            print("  missed:     " + line, file=sys.stderr)
    return 1 if failed else 0


def print_cmake_table():
    """One line per folder, bottom first: folder|used folders|libraries ("-" for none)."""
    problems = table_problems()
    if problems:
        for line in problems:
            print("check_layers: " + line, file=sys.stderr)
        return 1
    for folder, uses, libraries in LAYERS:
        print("%s|%s|%s" % (folder, ",".join(uses) or "-", ",".join(libraries) or "-"))
    return 0


def main():
    parser = argparse.ArgumentParser(description="Check #include lines against the layer rules.")
    parser.add_argument("--root", type=pathlib.Path,
                        default=pathlib.Path(__file__).resolve().parent.parent)
    parser.add_argument("--self-test", action="store_true")
    parser.add_argument("--cmake", action="store_true")
    args = parser.parse_args()
    if args.self_test:
        return self_test()
    if args.cmake:
        return print_cmake_table()
    if not args.root.is_dir():
        print("check_layers: %s is not a directory" % args.root, file=sys.stderr)
        return 2
    problems = check(args.root)
    for line in problems:
        print(line)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
