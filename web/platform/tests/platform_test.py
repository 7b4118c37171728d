#!/usr/bin/env python3
"""The browser's textures and glyphs are the desktop's to the byte: platform_check.cpp built
natively (SDL_image, SDL_ttf) and in the web build (web/platform/: libjpeg-turbo, stb_image,
FreeType, the software surfaces) must print the same lines for every texture of data/textures/
and every glyph of the programs' font.

    python3 -m unittest discover -s web/platform/tests -p '*_test.py'

from the repository root, after the web build (WEB_BUILD_DIR, default build-web/); it needs g++
with libsdl1.2-dev, libsdl-image1.2-dev and libsdl-ttf2.0-dev (the desktop's set-up) and node.
"""

import os
import pathlib
import subprocess
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[3]
CHECK_SOURCE = ROOT / "web" / "platform" / "tests" / "platform_check.cpp"
FONT = "data/fonts/blaklitn.ttf"
POINTS = "24"


def web_build():
    return pathlib.Path(os.environ.get("WEB_BUILD_DIR", ROOT / "build-web"))


def run(command):
    return subprocess.run(command, cwd=ROOT, check=True, capture_output=True, text=True).stdout


class PlatformTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.images = sorted(str(path.relative_to(ROOT))
                            for path in (ROOT / "data" / "textures").iterdir())
        cls.folder = tempfile.TemporaryDirectory()
        native = pathlib.Path(cls.folder.name) / "platform_check"
        flags = run(["pkg-config", "--cflags", "--libs", "sdl", "SDL_image", "SDL_ttf"]).split()
        run(["g++", "-O2", "-o", str(native), str(CHECK_SOURCE)] + flags)
        arguments = [FONT, POINTS] + cls.images
        cls.desktop = run([str(native)] + arguments).splitlines()
        web = web_build() / "web" / "platform_check.js"
        if not web.exists():
            raise unittest.SkipTest(f"{web} is not built (tools/web.sh --build-only)")
        # Emscripten's loader takes Node's fetch for a web one where Node has it.
        cls.browser = run(["node", "--no-experimental-fetch", str(web)] + arguments).splitlines()

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def compare(self, prefix):
        desktop = [line for line in self.desktop if line.startswith(prefix)]
        browser = [line for line in self.browser if line.startswith(prefix)]
        self.assertTrue(desktop, f"no line starting {prefix!r} from the desktop's check")
        for expected, actual in zip(desktop, browser):
            self.assertEqual(actual, expected)
        self.assertEqual(len(browser), len(desktop))

    def test_every_texture_is_decoded_to_the_same_bytes(self):
        self.compare("data/textures/")

    def test_every_glyph_texture_is_the_same_bytes(self):
        self.compare("glyph ")

    def test_the_line_skip_is_the_same(self):
        self.compare("line skip ")


if __name__ == "__main__":
    unittest.main()
