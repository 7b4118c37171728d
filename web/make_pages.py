#!/usr/bin/env python3
"""Makes the site's pages: one per program from web/pages/program.html, and the index of all of
them with a picture and a line each. The line is the first sentence of the comment that opens the
program's main.cpp; the picture the program's screenshot in docs/screenshots/.

Usage: web/make_pages.py SOURCE_ROOT SITE_FOLDER PROGRAM...
"""
import html
import pathlib
import re
import shutil
import sys

SHARED_KEYS = "F1 full screen · F2 settings · Q quits"
MOUSE_LOOK_KEYS = "click the picture to look around with the mouse, Escape gives the pointer back"


def description(main_source):
    comment = []
    for line in main_source.read_text().splitlines():
        if not line.startswith("//"):
            break
        comment.append(line[2:].strip())
    text = " ".join(comment)
    sentence = re.match(r"(.+?\.)(\s|$)", text)
    return sentence.group(1) if sentence else text


def uses_mouse_look(program_folder):
    return any("SDL_WarpMouse" in source.read_text() for source in program_folder.glob("*.cpp"))


def main():
    root, site = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    programs = sys.argv[3:]
    pages = root / "web" / "pages"
    (site / "pictures").mkdir(parents=True, exist_ok=True)
    for shared in ("program.js", "style.css"):
        shutil.copyfile(pages / shared, site / shared)
    template = (pages / "program.html").read_text()
    entries = []
    for program in programs:
        title = program.capitalize()
        folder = root / "demos" / program
        mouse_look = uses_mouse_look(folder)
        keys = SHARED_KEYS + (" · " + MOUSE_LOOK_KEYS if mouse_look else "")
        page = (template.replace("@TITLE@", title)
                .replace("@KEYS@", html.escape(keys))
                .replace("@MOUSE_LOOK@", "true" if mouse_look else "false"))
        (site / (program + ".html")).write_text(page)
        shutil.copyfile(root / "docs" / "screenshots" / (program + ".png"),
                        site / "pictures" / (program + ".png"))
        entries.append(
            f'<li><a href="{program}.html"><img src="pictures/{program}.png" alt="{title}">'
            f'<h2>{title}</h2></a><p>{html.escape(description(folder / "main.cpp"))}</p></li>')
    index = (pages / "index.html").read_text().replace("@PROGRAMS@", "\n".join(entries))
    (site / "index.html").write_text(index)


if __name__ == "__main__":
    main()
