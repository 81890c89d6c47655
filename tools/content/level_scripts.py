"""Each level's scripted sequences as GamePlayVorn plays them (level_scripts.json, one entry per
level), written on the level's root as its LevelScript part: the intro `intro` with its
`introSteps`, the `skipSteps` of the first four intros' skip buttons, and the closing sequence
`completion` with its `completionSteps`, which the level's completion plays.

A step is "OP TARGET": on, off (activate or deactivate an object field of GamePlayVorn; a
Timelines entry plays its cut-scene while on), walk (its animator, then its waypoint follower),
animate (its animator), place (the truck at a marker), kinematic; play, pause, stop an audio
field, "volume AUDIO LEVEL"; reward (start Complete); or "wait SECONDS". A skip's steps are
applied at once and leave the scene as its intro's last step would.

Worth knowing when editing the table: level 4's intro places the truck only in its second step;
level 9 leaves its farm hand Man[6] standing; levels 7 and 10 hide drop markers 7 and 6 (the
scene places the markers accordingly). The intros' cut-scenes are timed from these steps
(intros.py)."""

import json
import pathlib

SCRIPTS = json.loads((pathlib.Path(__file__).resolve().parent / "level_scripts.json")
                     .read_text(encoding="utf-8"))


def intro_length(index):
    """Seconds from the intro's start to its last step, when the start button shows."""
    return float(sum(float(step.split()[1]) for step in SCRIPTS[index]["introSteps"]
                     if step.startswith("wait ")))


def step_time(index, prefix):
    """Seconds into the intro at which its first step starting with `prefix` runs."""
    t = 0.0
    for step in SCRIPTS[index]["introSteps"]:
        if step.startswith("wait "):
            t += float(step.split()[1])
        elif step.startswith(prefix):
            return t
    raise KeyError(f"intro {index} has no step {prefix!r}")


def level_script(index):
    """The level root's LevelScript part."""
    return {"kind": "LevelScript", **SCRIPTS[index]}
