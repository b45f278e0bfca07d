#!/usr/bin/env python3
"""Writes the dark theme's sprites, assets/sprites/<name>_dark.svg, by recolouring the light ones.

Light surfaces (cards, rows, white buttons) have their lightness turned over, so that a white card becomes
a dark slate one and its dark marks and icons light; near-black shadows stay as they are. Greys take the
slate's blue hue. The teal buttons are dimmed, so that white or light text on them reads at 4.5:1; page
grounds are deepened. Run it after changing one of the listed sprites and commit
what it writes; the game's list of dark sprites (ui/Theme.cpp) names the same files.

    tools/sprites/make_dark_sprites.py [--sprites assets/sprites]
"""
import argparse
import colorsys
import pathlib
import re
import sys

TURNED = [
    "bar_bg", "btn_back", "btn_close", "btn_secondary", "btn_settings", "btn_share", "btn_stats",
    "cell_level", "cell_stage", "dialog", "dialog_field", "dialog_row", "home_btn_shop", "stage_card",
    "stage_row", "stage_row_press", "stage_track",
]
DIMMED = ["btn_primary", "btn_round"]
DEEPENED = ["bg_game", "board", "frame_blue", "frame_blue_hills", "frame_green", "panel_dark"]

SLATE_HUE = 205 / 360
SHADOW = 0.12  # lightness under which a colour is a shadow and stays


def grey(hue, light, saturation):
    return (SLATE_HUE, light, 0.22) if saturation < 0.15 else (hue, light, saturation)


def turned(hue, light, saturation):
    if light < SHADOW:
        return hue, light, saturation
    return grey(hue, 0.14 + (1 - light) * 0.75, saturation)


def dimmed(hue, light, saturation):
    return hue, light * 0.62, saturation


def deepened(hue, light, saturation):
    return hue, light * 0.55, saturation * 0.85


def recolour(svg, rule):
    def swap(match):
        rgb = [int(match.group(0)[i:i + 2], 16) / 255 for i in (1, 3, 5)]
        hue, light, saturation = colorsys.rgb_to_hls(*rgb)
        hue, light, saturation = rule(hue, light, saturation)
        out = colorsys.hls_to_rgb(hue, light, saturation)
        return "#" + "".join(f"{round(c * 255):02X}" for c in out)

    return re.sub(r"#[0-9A-Fa-f]{6}\b", swap, svg)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sprites", default=str(pathlib.Path(__file__).resolve().parents[2] / "assets/sprites"))
    folder = pathlib.Path(parser.parse_args().sprites)
    for names, rule in ((TURNED, turned), (DIMMED, dimmed), (DEEPENED, deepened)):
        for name in names:
            source = folder / f"{name}.svg"
            if not source.is_file():
                sys.exit(f"{source}: missing; the dark sprites are made from it")
            (folder / f"{name}_dark.svg").write_text(recolour(source.read_text(), rule))
    print(f"wrote {len(TURNED) + len(DIMMED) + len(DEEPENED)} dark sprites into {folder}")


if __name__ == "__main__":
    main()
