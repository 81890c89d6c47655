#!/usr/bin/env python3
"""The web build's game, headless under node, autoplays each of the ten levels and must write
the desktop binary's trace byte for byte. Where a level's trace differs, the report says where
it first differs and whether the outcome, the coins and the order of the events still agree;
the test fails on any difference.

usage: same_traces.py BUILD_WEB_DIR DESKTOP_BINARY [LEVEL...]   (exit 77: no web build)
"""
import concurrent.futures
import json
import os
import shutil
import subprocess
import sys
import tempfile

LEVELS = range(10)


def content_of(web_dir):
    """The content folder that build-web/share/wildcargo links (node finds no folder beside
    its own binary, which is node itself)."""
    return os.path.dirname(os.path.realpath(os.path.join(web_dir, "share", "wildcargo", "scenes")))


def autoplay(command, cwd, level, work):
    data = os.path.join(work, "data")
    os.makedirs(data)
    trace = os.path.join(work, "trace.jsonl")
    args = command + ["--headless", "--scene", "GamePlayed", "--level", str(level), "--autoplay",
                      "--data-dir", data, "--trace", trace]
    env = dict(os.environ, WILDCARGO_CONTENT=content_of(cwd))
    run = subprocess.run(args, cwd=cwd, env=env, capture_output=True, text=True, timeout=1500)
    with open(trace, "rb") as f:
        return run.returncode, run.stdout.strip().splitlines()[-1:], f.read()


def events(trace):
    """What happened, in order, without the times and the positions that carry the math."""
    out = []
    for line in trace.splitlines():
        entry = json.loads(line)
        if entry.get("ev") == "transform":
            continue
        out.append(json.dumps({k: v for k, v in entry.items() if k not in ("t", "f")},
                              sort_keys=True))
    return out


def coins(trace):
    value = None
    for line in trace.splitlines():
        entry = json.loads(line)
        if entry.get("ev") == "pref" and entry.get("key") == "coins":
            value = entry.get("value")
    return value


def first_difference(a, b):
    for n, (x, y) in enumerate(zip(a.splitlines(), b.splitlines()), 1):
        if x != y:
            return "line %d\n      desktop: %s\n      node:    %s" % (n, x[:300], y[:300])
    return "length (%d against %d lines)" % (len(a.splitlines()), len(b.splitlines()))


def compare(level, web_dir, desktop, scratch):
    work = os.path.join(scratch, "level%d" % level)
    node = ["node", "--no-experimental-fetch", os.path.join(web_dir, "wildcargo_node.js")]
    native = autoplay([desktop], web_dir, level, work + "-desktop")
    web = autoplay(node, web_dir, level, work + "-node")
    if native[0] != 0 or not native[2]:
        # Two runs failing alike would compare equal: the desktop's must have played the level.
        return False, "level %d: the desktop autoplay failed (status %s, %s)" % (
            level, native[0], native[1])
    if native == web:
        return True, "level %d: identical (%d lines)" % (level, native[2].count(b"\n"))
    a, b = native[2].decode(), web[2].decode()
    report = ["level %d: differs at %s" % (level, first_difference(a, b))]
    report.append("    outcome: desktop %s %s, node %s %s" % (native[0], native[1], web[0], web[1]))
    report.append("    coins: desktop %s, node %s" % (coins(a), coins(b)))
    report.append("    events in the same order: %s" % (events(a) == events(b)))
    return False, "\n".join(report)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    web_dir, desktop = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    levels = [int(a) for a in sys.argv[3:]] or list(LEVELS)
    if not os.path.exists(os.path.join(web_dir, "wildcargo_node.js")):
        print("skipped: no node build in %s (scripts/web makes it)" % web_dir)
        sys.exit(77)
    scratch = tempfile.mkdtemp(prefix="wc-traces-")
    try:
        jobs = int(os.environ.get("JOBS", max(1, min(4, (os.cpu_count() or 2) // 2))))
        with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
            results = list(pool.map(lambda n: compare(n, web_dir, desktop, scratch), levels))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    for _, text in results:
        print(text)
    same = sum(1 for ok, _ in results if ok)
    print("%d passed, %d failed" % (same, len(results) - same))
    sys.exit(0 if same == len(results) else 1)


if __name__ == "__main__":
    main()
