#!/usr/bin/env python3
"""Prints every character the game can draw, for the font subset of the browser build: printable ASCII,
every character of the assets' text files, and the non-ASCII characters of the sources (their strings).
Usage: font-characters.py FOLDER..."""
import pathlib
import sys

TEXT = {".csv", ".txt", ".json"}
SOURCES = {".cpp", ".h"}


def characters(folders):
    found = {chr(c) for c in range(0x20, 0x7F)}
    for folder in folders:
        for path in sorted(pathlib.Path(folder).rglob("*")):
            if path.suffix not in TEXT | SOURCES or not path.is_file():
                continue
            try:
                text = path.read_text(encoding="utf-8")
            except UnicodeDecodeError as error:
                sys.exit(f"font-characters: {path}: not UTF-8 ({error})")
            if path.suffix in SOURCES:
                found.update(c for c in text if ord(c) > 0x7F)
            else:
                found.update(c for c in text if c.isprintable())
    return "".join(sorted(found))


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    print(characters(sys.argv[1:]))
