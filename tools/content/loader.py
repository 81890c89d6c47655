"""What the game binary's own loader makes of a content folder: a scene as it builds it
(`--dump-scene`, includes resolved and their overrides applied) and every problem it would
refuse the content for (`--check-content`). The generator checks geometry on the former, so
it never re-derives the loader's include rules."""

import json
import os
import subprocess

import classes


class LoaderError(Exception):
    """The loader refuses the content; the message is its problems, one a line."""


def _run(content_dir, *args):
    env = dict(os.environ, WILDCARGO_CONTENT=str(content_dir))
    return subprocess.run([str(classes.binary()), *args], env=env, capture_output=True,
                          text=True, check=False)


def expanded_scene(content_dir, name):
    """The root objects of scenes/NAME.json as the loader builds them: each with its name,
    the tag, active, position, rotation and scale its definitions gave, its parts as written
    and its children."""
    run = _run(content_dir, "--dump-scene", name)
    if run.returncode != 0:
        raise LoaderError((run.stderr or run.stdout).strip())
    try:
        return json.loads(run.stdout)["objects"]
    except (ValueError, KeyError, TypeError) as e:
        raise LoaderError(f"{classes.binary()} --dump-scene {name}: expected JSON with a list "
                          f"\"objects\" ({e})") from e


def problems(content_dir):
    """What `--check-content` says of the folder; empty when it all loads."""
    run = _run(content_dir, "--check-content")
    return "" if run.returncode == 0 else (run.stderr or run.stdout).strip()
