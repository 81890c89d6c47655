#!/usr/bin/env python3
"""Writes the game's content: content/materials.json, content/prefabs/*.json,
content/levels/*.json, content/scenes/Splash.json, MainMenued.json and GamePlayed.json, and
docs/gameplay-scene.md.

    python3 tools/content/build.py          write the files
    python3 tools/content/build.py --check  exit 1 if any written file would change

The class facts it needs come from the game binary (`--describe-classes`): build/wildcargo,
or the one named by --binary PATH or by WILDCARGO_BINARY. Nothing is written until the same
binary has loaded the new content from a staging copy of content/: it must load all of it
(`--check-content`), and the generator's geometry checks run on the gameplay scene as the
loader builds it (`--dump-scene`). Exit 3, writing nothing, if either refuses it.
"""

import pathlib
import shutil
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
sys.dont_write_bytecode = True

import checks        # noqa: E402
import classes       # noqa: E402
import docgen        # noqa: E402
import jsonfmt       # noqa: E402
import levels        # noqa: E402
import loader        # noqa: E402
import main_menu     # noqa: E402
import materials     # noqa: E402
import prefabs_animals  # noqa: E402
import prefabs_props    # noqa: E402
import prefabs_truck    # noqa: E402
import roadside      # noqa: E402
import site_dressing  # noqa: E402
import scene         # noqa: E402
import sites         # noqa: E402
import splash        # noqa: E402

ROOT = HERE.parent.parent


def outputs():
    files = {"content/materials.json": jsonfmt.dumps(materials.library())}
    prefabs = {}
    for module in (prefabs_animals, prefabs_props, prefabs_truck, roadside, splash):
        prefabs.update(module.prefabs())
    for name, obj in prefabs.items():
        files[f"content/prefabs/{name}.json"] = jsonfmt.dumps(obj)
    world = sites.world()
    files["content/levels/world.json"] = jsonfmt.dumps(world)
    roots = levels.all_levels()
    for root in roots:
        files[f"content/levels/{root['name'].lower()}.json"] = jsonfmt.dumps(root)
    sites_files = site_dressing.files(levels.LEVELS)
    for rel, obj in sites_files.items():
        files[f"content/{rel}"] = jsonfmt.dumps(obj)
    gameplay = scene.scene()
    files["content/scenes/Splash.json"] = jsonfmt.dumps(splash.scene())
    files["content/scenes/MainMenued.json"] = jsonfmt.dumps(main_menu.scene())
    files["content/scenes/GamePlayed.json"] = jsonfmt.dumps(gameplay)
    paths = checked_by_loader(files)
    files["docs/gameplay-scene.md"] = docgen.document(gameplay, paths)
    return files


def checked_by_loader(files):
    """Loads content/ with `files` in place of their current text, in a staging copy, and runs
    the geometry checks on the gameplay scene as the loader builds it; returns its objects by
    path. Raises loader.LoaderError or checks.ContentError."""
    with tempfile.TemporaryDirectory(prefix="wildcargo-content-") as scratch:
        staged = pathlib.Path(scratch) / "content"
        shutil.copytree(ROOT / "content", staged, symlinks=True)
        for rel, text in files.items():
            if not rel.startswith("content/"):
                continue
            path = staged / pathlib.Path(rel).relative_to("content")
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text, encoding="utf-8")
        problems = loader.problems(staged)
        if problems:
            raise loader.LoaderError(problems)
        return checks.check_all(loader.expanded_scene(staged, "GamePlayed"), levels.road_from)


def main(argv):
    check = "--check" in argv
    if "--binary" in argv:
        at = argv.index("--binary")
        if at + 1 >= len(argv):
            print("build.py: --binary: expected the game binary's path after it", file=sys.stderr)
            return 2
        classes.use_binary(argv[at + 1])
    try:
        files = outputs()
    except classes.BinaryError as e:
        print(f"build.py: {e}", file=sys.stderr)
        return 2
    except loader.LoaderError as e:
        print(f"build.py: the game refuses the content; nothing written:\n{e}", file=sys.stderr)
        return 3
    except checks.ContentError as e:
        print(f"build.py: the content fails a check; nothing written: {e}", file=sys.stderr)
        return 3
    stale = []
    for rel, text in files.items():
        path = ROOT / rel
        old = path.read_text(encoding="utf-8") if path.exists() else None
        if old == text:
            continue
        stale.append(rel)
        if not check:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text, encoding="utf-8")
    if check and stale:
        print("out of date: " + ", ".join(stale))
        return 1
    if not check:
        print(f"wrote {len(stale)} file(s)" if stale else "up to date")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
