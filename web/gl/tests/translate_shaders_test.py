#!/usr/bin/env python3
"""The shader translator: every shipped shader translates and compiles as GLSL ES 3.00, every
program the demonstrations build links (glslangValidator, from Debian's glslang-tools), and the
translation keeps what the desktop shader meant.

    python3 -m unittest discover -s web/gl/tests -p '*_test.py'
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "web"))

sys.dont_write_bytecode = True
import translate_shaders  # noqa: E402

VALIDATOR = shutil.which("glslangValidator")


def ProgramPairs():
    """The vertex and fragment files of every program object the demonstrations build, read from
    their sources: each ShaderProgram is made from two literal file names."""
    pairs = set()
    for folder, _, files in os.walk(os.path.join(ROOT, "demos")):
        for name in files:
            if name.endswith((".cpp", ".h")):
                with open(os.path.join(folder, name), encoding="utf-8") as file:
                    text = file.read()
                pairs.update(re.findall(r'"shaders/([^"]+\.vert)"\s*,\s*"shaders/([^"]+\.frag)"', text))
    return sorted(pairs)


def Validate(*files):
    """glslangValidator's verdict and log on one shader, or with two the linked pair."""
    command = [VALIDATOR] + (["-l"] if len(files) > 1 else []) + list(files)
    result = subprocess.run(command, capture_output=True, text=True)
    return result.returncode == 0, result.stdout + result.stderr


@unittest.skipIf(VALIDATOR is None, "glslangValidator (glslang-tools) is not installed")
class ShippedShaders(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp()
        translate_shaders.TranslateFolder(os.path.join(ROOT, "shaders"), cls.folder)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder)

    def test_every_shader_compiles(self):
        names = []
        for folder, _, files in os.walk(os.path.join(ROOT, "shaders")):
            names += [os.path.relpath(os.path.join(folder, name), os.path.join(ROOT, "shaders"))
                      for name in files if name.endswith((".vert", ".frag"))]
        self.assertGreaterEqual(len(names), 40)
        for name in names:
            with self.subTest(shader=name):
                compiled, log = Validate(os.path.join(self.folder, name))
                self.assertTrue(compiled, log)

    def test_every_program_links(self):
        pairs = ProgramPairs()
        self.assertGreaterEqual(len(pairs), 29)
        for vertex, fragment in pairs:
            with self.subTest(vertex=vertex, fragment=fragment):
                linked, log = Validate(os.path.join(self.folder, vertex), os.path.join(self.folder, fragment))
                self.assertTrue(linked, log)

    def test_a_dropped_line_fails(self):
        # The check above can fail: without its varying the full-screen vertex shader no longer
        # feeds the copy shader, and without its output the copy shader no longer compiles.
        for name, line in [("simple.vert", "out vec4 glTexCoord0;"),
                           ("simple.frag", "layout(location = 0) out vec4 glFragColor;")]:
            with self.subTest(shader=name):
                with open(os.path.join(self.folder, name), encoding="utf-8") as file:
                    text = file.read()
                self.assertIn(line + "\n", text)
                with tempfile.TemporaryDirectory() as folder:
                    for other in ("simple.vert", "simple.frag"):
                        with open(os.path.join(self.folder, other), encoding="utf-8") as file:
                            content = file.read()
                        if other == name:
                            content = content.replace(line + "\n", "")
                        with open(os.path.join(folder, other), "w", encoding="utf-8") as file:
                            file.write(content)
                    linked, _ = Validate(os.path.join(folder, "simple.vert"), os.path.join(folder, "simple.frag"))
                    self.assertFalse(linked)


class Translation(unittest.TestCase):
    def test_built_ins_become_the_modules_names(self):
        cases = [
            ("vert", "gl_Position = ftransform();", ["uniform mat4 glModelViewProjectionMatrix;",
                                                      "layout(location = 0) in vec4 glVertex;",
                                                      "gl_Position = glFtransform();"]),
            ("vert", "vec3 n = gl_NormalMatrix * gl_Normal;", ["uniform mat3 glNormalMatrix;",
                                                               "layout(location = 1) in vec3 glNormal;"]),
            ("vert", "gl_TexCoord[1] = gl_TextureMatrix[1] * gl_MultiTexCoord1;",
             ["out vec4 glTexCoord1;", "uniform mat4 glTextureMatrix1;",
              "layout(location = 4) in vec4 glMultiTexCoord1;",
              "glTexCoord1 = glTextureMatrix1 * glMultiTexCoord1;"]),
            ("vert", "gl_FrontColor = gl_Color;", ["out vec4 glFrontColor;", "layout(location = 2) in vec4 glColor;"]),
            ("frag", "gl_FragData[2] = gl_Color;", ["layout(location = 2) out vec4 glFragData2;",
                                                     "in vec4 glFrontColor;", "glFragData2 = glFrontColor;"]),
            ("frag", "gl_FragColor = gl_LightSource[2].position + gl_LightModel.ambient;",
             ["uniform glLightSourceParameters glLightSource[3];", "uniform glLightModelParameters glLightModel;",
              "glFragColor = glLightSource[2].position + glLightModel.ambient;"]),
        ]
        for stage, statement, expected in cases:
            with self.subTest(statement=statement):
                text = translate_shaders.Translate(f"#version 110\nvoid main()\n{{\n    {statement}\n}}\n", stage)
                for piece in expected:
                    self.assertIn(piece, text)
                self.assertNotIn("gl_T", text.split("#line 2")[1])

    def test_qualifiers_follow_the_stage(self):
        source = "#version 110\nattribute vec4 Tangent;\nvarying vec3 eyeNormal;\nvoid main() {}\n"
        self.assertIn("\nin vec4 Tangent;\nout vec3 eyeNormal;", translate_shaders.Translate(source, "vert"))
        fragment = "#version 110\nvarying vec3 eyeNormal;\nvoid main() {}\n"
        self.assertIn("\nin vec3 eyeNormal;", translate_shaders.Translate(fragment, "frag"))

    def test_reserved_words_are_renamed_outside_comments(self):
        source = "#version 110\n// one sample\nvoid main()\n{\n    vec4 sample = vec4(0.0);\n    gl_FragColor = sample;\n}\n"
        text = translate_shaders.Translate(source, "frag")
        self.assertIn("vec4 sample_ = vec4(0.0);", text)
        self.assertIn("glFragColor = sample_;", text)
        self.assertIn("// one sample", text)

    def test_a_reserved_interface_name_is_refused(self):
        # The program sets uniforms by name: a renamed one would silently stop being set.
        source = "#version 110\nuniform float sample;\nvoid main() { gl_FragColor = vec4(sample); }\n"
        with self.assertRaises(translate_shaders.TranslationError) as raised:
            translate_shaders.Translate(source, "frag")
        self.assertEqual(raised.exception.line, 2)

    def test_untranslatable_built_ins_name_their_line(self):
        cases = [("#version 110\nvoid main()\n{\n    gl_FragColor = gl_FrontMaterial.diffuse;\n}\n", 4),
                 ("#version 110\nuniform int i;\nvoid main()\n{\n    gl_FragColor = gl_TexCoord[i];\n}\n", 5),
                 ("#version 120\nvoid main() {}\n", 1),
                 ("#version 110\nuniform sampler2D s[2];\nvoid main()\n{\n    gl_FragColor = texture2D(s[1], vec2(0.0));\n}\n", 5)]
        for source, line in cases:
            with self.subTest(source=source):
                with self.assertRaises(translate_shaders.TranslationError) as raised:
                    translate_shaders.Translate(source, "frag")
                self.assertEqual(raised.exception.line, line)

    def test_only_global_samplers_get_the_border(self):
        source = ("#version 110\nuniform sampler2D Tex0;\n"
                  "vec4 Look(sampler2D image, vec2 uv) { return texture2D(image, uv); }\n"
                  "void main()\n{\n    gl_FragColor = texture2D(Tex0, vec2(0.5)) + Look(Tex0, vec2(0.5));\n}\n")
        text = translate_shaders.Translate(source, "frag")
        self.assertIn("uniform vec4 glClampToBorderTex0;", text)
        self.assertIn("return texture(image, uv);", text)
        self.assertIn("glFragColor = glTexture2DTex0( vec2(0.5))", text)

    @unittest.skipIf(VALIDATOR is None, "glslangValidator (glslang-tools) is not installed")
    def test_line_numbers_stay_the_desktops(self):
        source = "#version 110\nvoid main()\n{\n    float x = 1.0;\n    gl_FragColor = vec4(y);\n}\n"
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "broken.frag")
            with open(path, "w", encoding="utf-8") as file:
                file.write(translate_shaders.Translate(source, "frag"))
            compiled, log = Validate(path)
        self.assertFalse(compiled)
        self.assertRegex(log, r"ERROR: [^\n]*:5: 'y'")


if __name__ == "__main__":
    unittest.main()
