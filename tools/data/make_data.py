#!/usr/bin/python3
"""Writes every model, texture and font the programs load.

    make_data.py MESH_DIR FONT_FILE OUTPUT_DIR

MESH_DIR holds head.off and lion-head.off from CGAL's sample data; FONT_FILE
is the Blankenburg TrueType font.  The output is the same on every run."""

import os
import shutil
import sys

import head_maps
import mesh as M
import models
import textures as T


def main():
    if len(sys.argv) != 4:
        raise SystemExit(__doc__)
    mesh_dir, font_file, output = sys.argv[1:]
    model_dir = os.path.join(output, "models")
    texture_dir = os.path.join(output, "textures")
    font_dir = os.path.join(output, "fonts")
    for folder in (model_dir, texture_dir, font_dir):
        os.makedirs(folder, exist_ok=True)

    def written(path):
        print(f"  {os.path.relpath(path, output)}: {os.path.getsize(path)} bytes")

    head, painted_head, eyes = models.human_head(os.path.join(mesh_dir, "head.off"))
    parts = [
        ("uv_head.ply", head),
        ("uv_room.ply", models.room()),
        ("hi_sandrel.ply", models.statue(os.path.join(mesh_dir, "lion-head.off"))),
    ]
    for name, model in parts:
        path = os.path.join(model_dir, name)
        M.write_ply(path, model)
        print(f"  models/{name}: {len(model.positions)} vertices, {len(model.triangles)} triangles")

    toon, colour, normal = head_maps.head_textures(painted_head, eyes)
    brick_colour, brick_relief = T.bricks()
    images = [
        ("head_toon.png", toon),
        ("head_color.png", colour),
        ("head_normal.png", normal),
        ("bricks2_color.jpg", brick_colour),
        ("bricks2_parallax.png", brick_relief),
        ("waterbump.jpg", T.water_bump()),
        ("random_normals.png", T.random_normals()),
        ("marble.jpg", T.marble()),
    ]
    for name, pixels in images:
        path = os.path.join(texture_dir, name)
        T.save(path, pixels)
        written(path)

    font = os.path.join(font_dir, "blaklitn.ttf")
    shutil.copyfile(font_file, font)
    written(font)


if __name__ == "__main__":
    main()
