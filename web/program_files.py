#!/usr/bin/env python3
"""Prints the data files one program loads, one relative name a line ("shaders/simple.vert",
"data/models/uv_head.ply"): every "shaders/..." or "data/..." string in the program's own
sources and in the skeleton sources whose headers they include, so that a page preloads its own
program's files and no other's.

Usage: web/program_files.py PROGRAM_FOLDER SKELETON_FOLDER
"""
import pathlib
import re
import sys

LOADED_NAME = re.compile(r'"((?:shaders|data)/[^"]+)"')
INCLUDE = re.compile(r'#include\s+"([^"]+)\.h"')


def sources_of(program_folder, skeleton_folder):
    sources = sorted(program_folder.glob("*.cpp")) + sorted(program_folder.glob("*.h"))
    seen = set()
    pending = list(sources)
    while pending:
        source = pending.pop()
        for stem in INCLUDE.findall(source.read_text()):
            skeleton_source = skeleton_folder / (stem + ".cpp")
            if skeleton_source.exists() and skeleton_source not in seen:
                seen.add(skeleton_source)
                sources.append(skeleton_source)
                pending.append(skeleton_source)
    return sources


def main():
    program_folder, skeleton_folder = (pathlib.Path(argument) for argument in sys.argv[1:3])
    names = set()
    for source in sources_of(program_folder, skeleton_folder):
        names.update(LOADED_NAME.findall(source.read_text()))
    for name in sorted(names):
        print(name)


if __name__ == "__main__":
    main()
