#!/usr/bin/env python3
"""Checks the installed tree and the Debian package against what a player's machine needs.

  package_check.py installed BUILD_DIR SOURCE_DIR   install, move the tree, play the campaign
  package_check.py desktop BUILD_DIR                validate the desktop entry, metainfo and
                                                    man page
  package_check.py deb BUILD_DIR VERSION            build the .deb and list what it holds

Exit status 77 means a tool the check needs is missing (CTest shows the test as skipped).
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

APP_ID = "io.wildcargo.WildCargo"
SKIP = 77
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256, 512)

# What an installed prefix holds, relative to it.
INSTALLED_FILES = [
    "bin/wildcargo",
    "share/wildcargo/scenes/index.json",
    "share/wildcargo/scenes/Splash.json",
    "share/wildcargo/levels/level10.json",
    "share/wildcargo/prefabs/truck.json",
    "share/wildcargo/materials.json",
    "share/wildcargo/config/ads.json",
    "share/wildcargo/vehicles/truck.json",
    f"share/applications/{APP_ID}.desktop",
    f"share/metainfo/{APP_ID}.metainfo.xml",
    "share/man/man6/wildcargo.6",
] + [f"share/icons/hicolor/{n}x{n}/apps/{APP_ID}.png" for n in ICON_SIZES]


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def run(command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, **kwargs)


def check_installed(build_dir, source_dir):
    with tempfile.TemporaryDirectory(prefix="wildcargo-install-") as scratch:
        first = os.path.join(scratch, "first")
        done = run(["cmake", "--install", build_dir, "--prefix", first, "--strip"])
        if done.returncode != 0:
            fail("cmake --install failed:\n" + done.stdout + done.stderr)
        # The tree must work wherever it is put: play it from somewhere else.
        moved = os.path.join(scratch, "moved", "elsewhere")
        os.makedirs(os.path.dirname(moved))
        os.rename(first, moved)
        missing = [f for f in INSTALLED_FILES if not os.path.isfile(os.path.join(moved, f))]
        if missing:
            fail("not installed: " + ", ".join(missing))
        binary = os.path.join(moved, "bin", "wildcargo")
        with open(binary, "rb") as f:
            image = f.read()
        for tree in (source_dir, build_dir):
            if os.fsencode(os.path.realpath(tree)) in image:
                fail(f"the installed binary names the tree {tree}")
        data = os.path.join(scratch, "data")
        env = {k: v for k, v in os.environ.items() if k != "WILDCARGO_CONTENT"}
        game = run([binary, "--headless", "--autoplay", "--data-dir", data], env=env,
                   cwd=scratch, timeout=600)
        if game.returncode != 0:
            fail(f"the moved game exited {game.returncode}:\n{game.stdout[-2000:]}{game.stderr[-2000:]}")
        with open(os.path.join(data, "prefs.json")) as f:
            coins = json.load(f)["ints"].get("coins")
        if coins != 10000:
            fail(f"the campaign ended with {coins} coins, expected 10000")
        # Without its share folder the binary says where it looked.
        share = os.path.join(moved, "share", "wildcargo")
        os.rename(share, share + ".away")
        lost = run([binary, "--headless", "--until", "0", "--data-dir", data], env=env)
        if lost.returncode != 3 or f"no game content in {share}" not in lost.stderr:
            fail(f"without content: exit {lost.returncode}, {lost.stderr}")
    print("installed tree moved and played: 10000 coins")


def check_desktop(build_dir):
    tools = [shutil.which(t) for t in ("desktop-file-validate", "appstreamcli", "groff")]
    if None in tools:
        print("desktop-file-validate, appstreamcli or groff is missing")
        sys.exit(SKIP)
    folder = os.path.join(build_dir, "packaging")
    checks = [
        [tools[0], os.path.join(folder, APP_ID + ".desktop")],
        [tools[1], "validate", "--no-net", os.path.join(folder, APP_ID + ".metainfo.xml")],
        [tools[2], "-man", "-ww", "-z", os.path.join(folder, "man", "wildcargo.6")],
    ]
    for command in checks:
        done = run(command)
        # desktop-file-validate reports hints on stdout with status 0; groff warns on stderr.
        quiet = {tools[0]: done.stdout, tools[2]: done.stderr}.get(command[0], "")
        if done.returncode != 0 or quiet.strip():
            fail(" ".join(command) + ":\n" + done.stdout + done.stderr)
    print("desktop entry, metainfo and man page are valid")


def check_deb(build_dir, version):
    if shutil.which("dpkg-deb") is None or shutil.which("dpkg-shlibdeps") is None:
        print("dpkg-deb or dpkg-shlibdeps is missing")
        sys.exit(SKIP)
    with tempfile.TemporaryDirectory(prefix="wildcargo-deb-") as scratch:
        done = run(["cpack", "-G", "DEB", "--config", os.path.join(build_dir, "CPackConfig.cmake"),
                    "-B", scratch])
        if done.returncode != 0:
            fail("cpack failed:\n" + done.stdout + done.stderr)
        debs = [f for f in os.listdir(scratch) if f.endswith(".deb")]
        if len(debs) != 1:
            fail(f"expected one .deb, found {debs}")
        deb = os.path.join(scratch, debs[0])
        listing = run(["dpkg-deb", "-c", deb]).stdout
        paths = {line.split()[-1].lstrip(".") for line in listing.splitlines() if line}
        missing = [f for f in INSTALLED_FILES if "/usr/" + f not in paths]
        if missing:
            fail("not in the package: " + ", ".join(missing) + "\n" + listing)
        fields = {}
        for field in ("Package", "Version", "Depends", "Section"):
            fields[field] = run(["dpkg-deb", "-f", deb, field]).stdout.strip()
        if fields["Package"] != "wildcargo" or fields["Version"] != version:
            fail(f"package {fields['Package']} {fields['Version']}, expected wildcargo {version}")
        # The dependencies are worked out from the binary's libraries.
        for needed in ("libsdl2", "libbullet", "libc6", "fonts-dejavu-core"):
            if needed not in fields["Depends"]:
                fail(f"Depends lacks {needed}: {fields['Depends']}")
        print(f"{debs[0]}: {len(paths)} entries; Depends: {fields['Depends']}")


def main(argv):
    if len(argv) >= 3 and argv[1] == "installed":
        check_installed(argv[2], argv[3])
    elif len(argv) == 3 and argv[1] == "desktop":
        check_desktop(argv[2])
    elif len(argv) == 4 and argv[1] == "deb":
        check_deb(argv[2], argv[3])
    else:
        print(__doc__)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
