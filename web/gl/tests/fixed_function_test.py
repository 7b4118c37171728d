#!/usr/bin/env python3
"""web/gl against the desktop: fixed_function_check.cpp runs natively on Mesa (under Xvfb when
there is no display) and in headless Chromium on SwiftShader through web/gl with its shaders
translated, and every value each prints must agree; and in the browser every program of the
demonstrations links from its translated shaders.

    python3 -m unittest discover -s web/gl/tests -p '*_test.py'

Needs g++ with SDL 1.2 and GLEW (the desktop build's packages), Xvfb (when there is no display),
Debian's emscripten and chromium.
"""

import html
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "web"))
sys.path.insert(0, HERE)

import translate_shaders  # noqa: E402
from translate_shaders_test import ProgramPairs  # noqa: E402

# How far the browser's value may lie from the desktop's, as measured (SwiftShader in Debian 12's
# Chromium against llvmpipe in Mesa 22.3, with this check): the matrices and light values came
# out identical but for the normal matrix (Mesa inverts by its own route in single precision:
# 1.2e-7 at most, of values up to 1.5; the tolerance is relative to the value or to 1, whichever
# is larger); a linearly filtered 8-bit sample differed by at most 1 level (GL_CLAMP's border
# included); nearest samples, uploads and clears were identical.
RELATIVE_FLOAT_TOLERANCE = 5e-7
FILTERED_LEVEL_TOLERANCE = 1
TOLERANCES = [
    (re.compile(r"(clamp|repeat)(_s_repeat_t|_to_edge)?_linear(_on_unit_1)?$"), "levels", FILTERED_LEVEL_TOLERANCE),
    (re.compile(r"clamp_nearest|bgra?_upload|single_draw_buffer|errors|programs_linked_and_failed"), "levels", 0),
    (re.compile(r".*"), "relative", RELATIVE_FLOAT_TOLERANCE),
]

SOURCES = ["web/gl/tests/fixed_function_check.cpp", "framework/ShaderProgram.cpp",
           "framework/Shader.cpp", "framework/DataFolders.cpp"]
DEFINES = ['-DDEMOS_INSTALLED_DATA_FOLDER="."', '-DDEMOS_BUILD_TREE_FILE="data-folder"']

PAGE = """<!doctype html>
<html><body><canvas id="canvas" width="64" height="64"></canvas><pre id="output"></pre>
<script>
var output = document.getElementById('output');
var Module = {
  canvas: document.getElementById('canvas'),
  print: function (text) { output.textContent += text + '\\n'; },
  printErr: function (text) { output.textContent += 'stderr ' + text + '\\n'; },
};
</script>
<script src="check.js"></script>
</body></html>
"""


def Run(command, **options):
    result = subprocess.run(command, capture_output=True, text=True, cwd=ROOT, **options)
    if result.returncode != 0:
        raise AssertionError(f"{' '.join(command)} failed:\n{result.stdout}{result.stderr}")
    return result.stdout


def WriteProgramList(folder):
    """The demonstrations' programs, one "VERTEX FRAGMENT" line each, names below shaders/."""
    path = os.path.join(folder, "programs.txt")
    with open(path, "w", encoding="utf-8") as file:
        file.writelines(f"{vertex} {fragment}\n" for vertex, fragment in ProgramPairs())
    return path


def NativeOutput(folder):
    flags = Run(["pkg-config", "--cflags", "--libs", "sdl", "glew"]).split()
    binary = os.path.join(folder, "check_native")
    Run(["g++", "-std=c++17", "-O1", "-Iframework", "-o", binary] + SOURCES + DEFINES + flags)
    environment = dict(os.environ, SDL_VIDEODRIVER="x11")
    command = [binary, os.path.join(HERE, "shaders"), WriteProgramList(folder), os.path.join(ROOT, "shaders")]
    if os.environ.get("DISPLAY"):
        return Run(command, env=environment)
    # A server of its own, on the first free display from 200 on: Xvfb names it once it is up
    # (xvfb-run -a can race with another run for the same one). No reset when the last client
    # leaves: SDL 1.2 closes the connection it probes the display with and opens another at once,
    # which failed in 7 of 20 starts while the server was resetting.
    server, display = None, ""
    for number in range(200, 300):
        read, write = os.pipe()
        server = subprocess.Popen(["Xvfb", f":{number}", "-displayfd", str(write), "-screen", "0", "640x480x24",
                                   "-nolisten", "tcp", "-noreset"], pass_fds=(write,), stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as names:
            display = names.readline().strip()
        if display:
            break
        server.wait()
    try:
        if not display:
            raise AssertionError("Xvfb did not start")
        environment["DISPLAY"] = ":" + display
        return Run(command, env=environment)
    finally:
        server.terminate()
        server.wait()


def WebOutput(folder):
    shaders = os.path.join(folder, "shaders")
    translate_shaders.TranslateFolder(os.path.join(HERE, "shaders"), shaders)
    programs = os.path.join(folder, "programs")
    translate_shaders.TranslateFolder(os.path.join(ROOT, "shaders"), programs)
    environment = dict(os.environ, NODE_PATH=os.environ.get("NODE_PATH", "/usr/share/nodejs"))
    Run(["em++", "-std=c++17", "-O1", "-Iframework", "-Iweb/gl", "-o", os.path.join(folder, "check.js")]
        + SOURCES + ["web/gl/WebGLEntryPoints.cpp", "web/gl/FixedFunctionState.cpp"] + DEFINES
        + ["-sMIN_WEBGL_VERSION=2", "-sMAX_WEBGL_VERSION=2", "-sSINGLE_FILE=1", "-sEXIT_RUNTIME=1",
           "--embed-file", f"{shaders}@/shaders", "--embed-file", f"{programs}@/programs",
           "--embed-file", f"{WriteProgramList(folder)}@/programs.txt"], env=environment)
    page = os.path.join(folder, "check.html")
    with open(page, "w", encoding="utf-8") as file:
        file.write(PAGE)
    dom = Run(["chromium", "--headless=new", "--no-sandbox", "--use-angle=swiftshader",
               "--enable-unsafe-swiftshader", "--allow-file-access-from-files",
               f"--user-data-dir={os.path.join(folder, 'profile')}", "--virtual-time-budget=20000",
               "--dump-dom", "file://" + page], timeout=120)
    found = re.search(r'<pre id="output">(.*?)</pre>', dom, re.S)
    return html.unescape(found.group(1)) if found else dom


def Values(output):
    values = {}
    for line in output.splitlines():
        parts = line.split()
        if len(parts) > 1 and re.fullmatch(r"[a-z0-9_]+", parts[0]) and parts[0] not in ("failed", "stderr"):
            values[parts[0]] = [float(part) for part in parts[1:]]
    return values


class AgainstTheDesktop(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp()
        cls.native_output = NativeOutput(cls.folder)
        cls.web_output = WebOutput(cls.folder)
        cls.native = Values(cls.native_output)
        cls.web = Values(cls.web_output)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder)

    def test_both_ran_to_the_end(self):
        for name, output in (("desktop", self.native_output), ("browser", self.web_output)):
            with self.subTest(side=name):
                self.assertIn("\ndone\n", "\n" + output, output)
                self.assertNotIn("stderr", output)
        self.assertGreaterEqual(len(self.native), 50)
        self.assertEqual(sorted(self.native), sorted(self.web))

    def test_every_program_links_in_the_browser(self):
        # Every program the demonstrations build, from the translated shaders, through WebGL 2.
        self.assertEqual(self.web["programs_linked_and_failed"], [len(ProgramPairs()), 0], self.web_output)
        self.assertEqual(self.native["programs_linked_and_failed"], [len(ProgramPairs()), 0], self.native_output)

    def test_every_value_as_on_the_desktop(self):
        for name, expected in self.native.items():
            actual = self.web.get(name)
            with self.subTest(value=name):
                self.assertIsNotNone(actual)
                self.assertEqual(len(actual), len(expected))
                kind, tolerance = next((k, t) for pattern, k, t in TOLERANCES if pattern.fullmatch(name))
                if kind == "relative":
                    worst = max((abs(a - e) / max(abs(e), 1.0) for a, e in zip(actual, expected)), default=0)
                else:
                    worst = max((abs(a - e) for a, e in zip(actual, expected)), default=0)
                self.assertLessEqual(worst, tolerance, f"desktop {expected}\nbrowser {actual}")


if __name__ == "__main__":
    unittest.main()
