"""The desktop build as the browser tests' reference: its screenshots, and the places of the nodes the
tests tap, read from its scene dumps (device pixels of a 720×1280 screen, the browser tests' viewport)."""

import json
import pathlib
import subprocess
import tempfile

WIDTH, HEIGHT = 720, 1280


def run(binary, script_lines, workdir, seed=7):
    """Runs the desktop game headless on a fresh data folder with the script; returns its log."""
    workdir = pathlib.Path(workdir)
    workdir.mkdir(parents=True, exist_ok=True)
    script = workdir / "script.txt"
    script.write_text("\n".join(script_lines) + "\n", encoding="utf-8")
    data = workdir / "data"
    result = subprocess.run([binary, "--headless", "--data-dir", str(data), "--seed", str(seed), "--fixed-dt", "0.033",
                             "--script", str(script)], capture_output=True, text=True, timeout=120)
    log = (data / "tallyfern.log").read_text(encoding="utf-8") if (data / "tallyfern.log").exists() else ""
    if result.returncode != 0:
        raise RuntimeError(f"the desktop game failed ({result.returncode}): {result.stderr}\n{log}")
    return log


def centres(dump_file):
    """Each active node's path with the centre of its screen rectangle, from a scene dump. A node without a
    widget of its own (a tile, a button over a card) takes the box around its descendants' rectangles."""
    dump = json.loads(pathlib.Path(dump_file).read_text(encoding="utf-8"))
    boxes = {}
    for node in dump["nodes"]:
        rect = node.get("screenRect")
        if not node.get("active") or not rect:
            continue
        box = (rect["x"], rect["y"], rect["x"] + rect["width"], rect["y"] + rect["height"])
        boxes[node["path"]] = box
        path = node["path"]
        while "/" in path:  # every ancestor without a rectangle of its own grows to hold this one
            path = path.rsplit("/", 1)[0]
            if path in boxes and not path.endswith("+"):
                break
            old = boxes.get(path + "+", box)
            boxes[path + "+"] = (min(old[0], box[0]), min(old[1], box[1]), max(old[2], box[2]), max(old[3], box[3]))
    found = {}
    for node in dump["nodes"]:
        path = node["path"]
        box = boxes.get(path) or boxes.get(path + "+")
        if node.get("active") and box:
            found[path] = ((box[0] + box[2]) / 2, (box[1] + box[3]) / 2)
    return found


class Reference:
    """The desktop's pictures and node places for the screens the browser tests visit."""

    PLAY = "UI Root/Pages/HomePage/play_btn"
    SETTINGS = "UI Root/Pages/HomePage/settings_btn"
    GROUP = "UI Root/Pages/StageView/scrollview/StageCell[0]/level_cells/LevelCell[0]/btn_self"
    LEVEL = "UI Root/Pages/LevelView/scrollview/SubLevelCell[0]/btn_self"
    TILE = "UI Root/Pages/GamePage/wordSpace/Word[{}]"
    NAME = "UI Root/Pages/SettingsPage/card/rows/name_row/username_txt"

    def __init__(self, binary):
        self.folder = pathlib.Path(tempfile.mkdtemp(prefix="tallyfern-desktop-"))
        f = self.folder
        run(binary, ["wait 2", f"screenshot {f}/home.png", f"dump {f}/home.json",
                     f'tap-node "{self.PLAY}"', "wait 1.2", f"screenshot {f}/stages.png", f"dump {f}/stages.json",
                     f'tap-node "{self.GROUP}"', "wait 1.2", f"screenshot {f}/levels.png", f"dump {f}/levels.json",
                     f'tap-node "{self.LEVEL}"', "wait 1.6", f"screenshot {f}/game.png", f"dump {f}/game.json",
                     "quit"], f / "flow")
        run(binary, ["wait 0.6", f'tap-node "{self.SETTINGS}"', "wait 0.8", f"dump {f}/settings.json", "quit"],
            f / "settings")
        self.home_png = f / "home.png"
        self.pictures = {name: f / f"{name}.png" for name in ("home", "stages", "levels", "game")}
        self.places = {}
        for name in ("home", "stages", "levels", "game", "settings"):
            self.places.update(centres(f / f"{name}.json"))

    def at(self, path):
        if path not in self.places:
            raise KeyError(f"the desktop's dumps have no active node {path}")
        return self.places[path]
