#!/usr/bin/env python3
"""Translates the desktop GLSL 1.10 shaders into GLSL ES 3.00 for the WebGL 2 build.

    python3 web/translate_shaders.py IN_DIR OUT_DIR

writes every .vert and .frag file below IN_DIR to the same relative name below OUT_DIR. A
construct with no translation stops the build with FILE:LINE and the reason.

Naming contract with the fixed-function state module (web/gl/WebGLEntryPoints.cpp), which hands
the state to the program at each draw: a built-in gl_Name becomes glName.
  vertex inputs at fixed locations: glVertex 0, glNormal 1, glColor 2, glMultiTexCoordN 3 + N
    (fed by glVertexPointer, glNormalPointer, glColorPointer, glTexCoordPointer of unit N);
  uniforms: mat4 glModelViewMatrix, glProjectionMatrix, glModelViewProjectionMatrix,
    glTextureMatrixN; mat3 glNormalMatrix; glLightSource[i] (struct glLightSourceParameters,
    the desktop's members, positions and directions in eye space); glLightModel.ambient;
    vec4 glClampToBorderS for each global sampler S (see below);
  varyings: gl_TexCoord[N] becomes glTexCoordN, gl_FrontColor (gl_Color in a fragment shader)
    glFrontColor; fragment outputs: gl_FragColor is glFragColor at location 0, gl_FragData[N]
    glFragDataN at location N.
texture2D on a sampler declared at global scope goes through glTexture2DS(uv), which gives
GL_CLAMP's border where the module says so: glClampToBorderS.xy are 1 along an axis that wraps
with GL_CLAMP under linear filtering, .zw the texture's size in texels. WebGL has no GL_CLAMP;
the module sets GL_CLAMP_TO_EDGE, and the shader blends in the border colour (0, 0, 0, 0) by the
share of the filter's footprint that lies past the edge, as the desktop's sampler does. A sampler
passed to a function as a parameter is read with plain texture(): GL_CLAMP reads as
GL_CLAMP_TO_EDGE there (no shipped shader passes a GL_CLAMP texture so).
"""

import os
import re
import sys

# Names that GLSL 1.10 lets a shader use and GLSL ES 3.00 does not: its keywords and reserved
# words, and its built-in functions that 1.10 lacks (a shader may not redeclare those).
ES300_RESERVED = set("""
    layout centroid flat smooth invariant uint uvec2 uvec3 uvec4 lowp mediump highp precision
    sampler3D samplerCube sampler2DShadow samplerCubeShadow sampler2DArray sampler2DArrayShadow
    isampler2D isampler3D isamplerCube isampler2DArray usampler2D usampler3D usamplerCube
    usampler2DArray mat2x2 mat2x3 mat2x4 mat3x2 mat3x3 mat3x4 mat4x2 mat4x3 mat4x4 switch case
    default coherent volatile restrict readonly writeonly resource atomic_uint noperspective patch
    sample subroutine common partition active asm class union enum typedef template this goto
    inline noinline public static extern external interface long short double half fixed
    unsigned superp input output hvec2 hvec3 hvec4 dvec2 dvec3 dvec4 fvec2 fvec3 fvec4
    sampler3DRect filter image1D image2D image3D imageCube iimage1D iimage2D iimage3D iimageCube
    uimage1D uimage2D uimage3D uimageCube image1DArray image2DArray iimage1DArray iimage2DArray
    uimage1DArray uimage2DArray imageBuffer iimageBuffer uimageBuffer sampler1D sampler1DShadow
    sampler1DArray sampler1DArrayShadow isampler1D isampler1DArray usampler1D usampler1DArray
    sampler2DRect sampler2DRectShadow isampler2DRect usampler2DRect samplerBuffer isamplerBuffer
    usamplerBuffer sampler2DMS isampler2DMS usampler2DMS sampler2DMSArray isampler2DMSArray
    usampler2DMSArray sizeof cast namespace using
    texture textureProj textureLod textureOffset texelFetch texelFetchOffset textureProjOffset
    textureLodOffset textureProjLod textureProjLodOffset textureGrad textureGradOffset
    textureProjGrad textureProjGradOffset textureSize sinh cosh tanh asinh acosh atanh trunc
    round roundEven modf isnan isinf floatBitsToInt floatBitsToUint intBitsToFloat
    uintBitsToFloat packSnorm2x16 unpackSnorm2x16 packUnorm2x16 unpackUnorm2x16 packHalf2x16
    unpackHalf2x16 outerProduct transpose determinant inverse
""".split())

# Texture functions of 1.10 whose ES 3.00 form only changes the name.
RENAMED_FUNCTIONS = {
    "texture2DLod": "textureLod",
    "texture2DProj": "textureProj",
    "texture2DProjLod": "textureProjLod",
    "textureCube": "texture",
    "textureCubeLod": "textureLod",
    "shadow2D": "texture",
    "shadow2DProj": "textureProj",
}

MATRIX_UNIFORMS = {
    "gl_ModelViewMatrix": "uniform mat4 glModelViewMatrix;",
    "gl_ProjectionMatrix": "uniform mat4 glProjectionMatrix;",
    "gl_ModelViewProjectionMatrix": "uniform mat4 glModelViewProjectionMatrix;",
    "gl_NormalMatrix": "uniform mat3 glNormalMatrix;",
}

VERTEX_INPUTS = {
    "gl_Vertex": "layout(location = 0) in vec4 glVertex;",
    "gl_Normal": "layout(location = 1) in vec3 glNormal;",
    "gl_Color": "layout(location = 2) in vec4 glColor;",
}
MULTI_TEX_COORD_LOCATION = 3
TEXTURE_UNITS = 8
MAX_LIGHTS = 8

LIGHT_STRUCT = """struct glLightSourceParameters {
    vec4 ambient;
    vec4 diffuse;
    vec4 specular;
    vec4 position;
    vec4 halfVector;
    vec3 spotDirection;
    float spotExponent;
    float spotCutoff;
    float spotCosCutoff;
    float constantAttenuation;
    float linearAttenuation;
    float quadraticAttenuation;
};"""
LIGHT_MODEL_STRUCT = """struct glLightModelParameters {
    vec4 ambient;
};
uniform glLightModelParameters glLightModel;"""

# Built-ins that GLSL ES 3.00 keeps as they are.
ES300_BUILT_INS = set("""
    gl_Position gl_PointSize gl_FragCoord gl_FrontFacing gl_FragDepth gl_PointCoord gl_VertexID
    gl_InstanceID gl_DepthRange gl_MaxVertexAttribs gl_MaxVertexUniformVectors
    gl_MaxVertexOutputVectors gl_MaxFragmentInputVectors gl_MaxVertexTextureImageUnits
    gl_MaxCombinedTextureImageUnits gl_MaxTextureImageUnits gl_MaxFragmentUniformVectors
    gl_MaxDrawBuffers gl_MinProgramTexelOffset gl_MaxProgramTexelOffset
""".split())

CLAMPED_TEXTURE_FUNCTION = """// GL_CLAMP under linear filtering: the share of the filter's footprint past the edge reads the
// border colour, (0, 0, 0, 0).
vec4 glTexture2DClamped(sampler2D image, vec2 uv, vec4 clampToBorder)
{
    vec4 colour = texture(image, uv);
    if (clampToBorder.x + clampToBorder.y == 0.0)
        return colour;
    vec2 texels = clamp(uv, 0.0, 1.0) * clampToBorder.zw;
    vec2 inside = clamp(texels + 0.5, 0.0, 1.0) * clamp(clampToBorder.zw - texels + 0.5, 0.0, 1.0);
    inside = mix(vec2(1.0), inside, clampToBorder.xy);
    return colour * (inside.x * inside.y);
}"""


class TranslationError(Exception):
    def __init__(self, line, reason):
        super().__init__(reason)
        self.line = line
        self.reason = reason


def CodeAndComments(source):
    """Yields (is_code, text) runs; comments pass through untouched."""
    position = 0
    for match in re.finditer(r"//[^\n]*|/\*.*?\*/", source, re.S):
        if match.start() > position:
            yield True, source[position:match.start()]
        yield False, match.group(0)
        position = match.end()
    if position < len(source):
        yield True, source[position:]


def LineAt(source, offset):
    return source.count("\n", 0, offset) + 1


def Translate(source, stage):
    """source: the text of one GLSL 1.10 shader; stage: "vert" or "frag"."""
    vertex = stage == "vert"
    lines = source.split("\n")
    first = lines[0].strip() if lines else ""
    if not re.fullmatch(r"#version\s+110", first):
        raise TranslationError(1, "the first line must be #version 110")
    body = "\n".join(lines[1:])
    code = "".join(text if is_code else " " * len(text) for is_code, text in CodeAndComments(body))

    declarations = {}  # name -> declaration, in first-use order
    used_lights = 0
    light_model = False

    # Global sampler uniforms get the GL_CLAMP wrapper; samplers passed as parameters do not.
    global_samplers = []
    depth = 0
    for match in re.finditer(r"[{}]|\buniform\s+sampler2D\s+(\w+)\s*;", code):
        if match.group(0) == "{":
            depth += 1
        elif match.group(0) == "}":
            depth -= 1
        elif depth == 0:
            global_samplers.append(match.group(1))
    interface_names = set(re.findall(r"\b(?:uniform|attribute)\s+\w+\s+(\w+)", code))
    for name in interface_names:
        if name in ES300_RESERVED:
            raise TranslationError(LineAt(body, re.search(rf"\b{name}\b", code).start()) + 1,
                                   f"'{name}' names a uniform or attribute and is reserved in GLSL ES 3.00")

    def Replace(text, offset):
        nonlocal light_model
        line = LineAt(body, offset) + 1
        if text == "attribute":
            if not vertex:
                raise TranslationError(line, "attribute in a fragment shader")
            return "in"
        if text == "varying":
            return "out" if vertex else "in"
        if text in RENAMED_FUNCTIONS:
            return RENAMED_FUNCTIONS[text]
        if text == "ftransform":
            declarations["glModelViewProjectionMatrix"] = MATRIX_UNIFORMS["gl_ModelViewProjectionMatrix"]
            declarations["glVertex"] = VERTEX_INPUTS["gl_Vertex"]
            return "glFtransform"
        if text in ES300_RESERVED:
            return text + "_"
        if re.match(r"gl[A-Z]", text):
            raise TranslationError(line, f"'{text}' would clash with the translation's own names")
        if not text.startswith("gl_") or text in ES300_BUILT_INS:
            return text
        if text in MATRIX_UNIFORMS:
            declarations[text[0:2] + text[3:]] = MATRIX_UNIFORMS[text]
            return text.replace("_", "", 1)
        if text == "gl_Color" and not vertex:
            declarations["glFrontColor"] = "in vec4 glFrontColor;"
            return "glFrontColor"
        if text in VERTEX_INPUTS:
            if not vertex:
                raise TranslationError(line, f"{text} in a fragment shader")
            declarations[text.replace("_", "", 1)] = VERTEX_INPUTS[text]
            return text.replace("_", "", 1)
        if text == "gl_FrontColor":
            if not vertex:
                raise TranslationError(line, "gl_FrontColor in a fragment shader")
            declarations["glFrontColor"] = "out vec4 glFrontColor;"
            return "glFrontColor"
        unit = re.fullmatch(r"gl_MultiTexCoord([0-7])", text)
        if unit:
            if not vertex:
                raise TranslationError(line, f"{text} in a fragment shader")
            location = MULTI_TEX_COORD_LOCATION + int(unit.group(1))
            declarations[text.replace("_", "", 1)] = f"layout(location = {location}) in vec4 glMultiTexCoord{unit.group(1)};"
            return text.replace("_", "", 1)
        if text == "gl_FragColor":
            if vertex:
                raise TranslationError(line, "gl_FragColor in a vertex shader")
            declarations["glFragColor"] = "layout(location = 0) out vec4 glFragColor;"
            return "glFragColor"
        if text == "gl_LightModel":
            light_model = True
            return "glLightModel"
        raise TranslationError(line, f"{text} has no GLSL ES 3.00 translation")

    # Indexed built-ins first, with a constant index each.
    def ReplaceIndexed(match, offset):
        nonlocal used_lights
        name, index = match.group(1), match.group(2)
        line = LineAt(body, offset) + 1
        if not index.isdigit():
            raise TranslationError(line, f"{name} needs a constant index")
        n = int(index)
        if name == "gl_TexCoord":
            if n >= TEXTURE_UNITS:
                raise TranslationError(line, f"{name}[{n}] is past the last texture unit")
            declarations[f"glTexCoord{n}"] = f"{'out' if vertex else 'in'} vec4 glTexCoord{n};"
            return f"glTexCoord{n}"
        if name == "gl_TextureMatrix":
            if n >= TEXTURE_UNITS:
                raise TranslationError(line, f"{name}[{n}] is past the last texture unit")
            declarations[f"glTextureMatrix{n}"] = f"uniform mat4 glTextureMatrix{n};"
            return f"glTextureMatrix{n}"
        if name == "gl_FragData":
            if vertex:
                raise TranslationError(line, "gl_FragData in a vertex shader")
            declarations[f"glFragData{n}"] = f"layout(location = {n}) out vec4 glFragData{n};"
            return f"glFragData{n}"
        if n >= MAX_LIGHTS:
            raise TranslationError(line, f"{name}[{n}] is past the last light")
        used_lights = max(used_lights, n + 1)
        return f"glLightSource[{n}]"

    indexed = re.compile(r"\b(gl_TexCoord|gl_TextureMatrix|gl_FragData|gl_LightSource)\s*\[\s*([^\]]*?)\s*\]")
    sampler_call = re.compile(r"\btexture2D\s*\(\s*(\w+)\s*,")
    token = re.compile(rf"(?P<indexed>{indexed.pattern})|(?P<call>{sampler_call.pattern})|\b[A-Za-z_]\w*\b")

    def Token(match, base):
        if match.group("indexed"):
            return ReplaceIndexed(re.match(indexed, match.group(0)), base + match.start())
        if match.group("call"):
            sampler = re.match(sampler_call, match.group(0)).group(1)
            if sampler in global_samplers:
                return f"glTexture2D{sampler}("
            return f"texture({sampler},"
        return Replace(match.group(0), base + match.start())

    pieces = []
    offset = 0
    for is_code, text in CodeAndComments(body):
        base = offset
        offset += len(text)
        if is_code:
            text = token.sub(lambda match: Token(match, base), text)
        pieces.append(text)
    leftover = re.search(r"\btexture2D\b(?!\s*\(\s*\w+\s*,)", code)
    if leftover:
        raise TranslationError(LineAt(body, leftover.start()) + 1, "texture2D without a sampler named first")

    prelude = ["#version 300 es",
               "precision highp float;",
               "precision highp int;",
               "precision highp sampler2D;"]
    if used_lights:
        prelude.append(LIGHT_STRUCT)
        prelude.append(f"uniform glLightSourceParameters glLightSource[{used_lights}];")
    if light_model:
        prelude.append(LIGHT_MODEL_STRUCT)
    prelude.extend(declarations.values())
    if "glModelViewProjectionMatrix" in declarations and re.search(r"\bglFtransform\b", "".join(pieces)):
        prelude.append("vec4 glFtransform()\n{\n    return glModelViewProjectionMatrix * glVertex;\n}")
    if global_samplers and re.search(r"\bglTexture2D\w+\(", "".join(pieces)):
        prelude.append(CLAMPED_TEXTURE_FUNCTION)
    # The wrappers need the samplers declared, so they follow the shader's own declarations:
    # they are defined just before the first function of the shader.
    wrappers = []
    for sampler in global_samplers:
        if re.search(rf"\bglTexture2D{sampler}\(", "".join(pieces)):
            wrappers.append(f"uniform vec4 glClampToBorder{sampler};\n"
                            f"vec4 glTexture2D{sampler}(vec2 uv)\n"
                            f"{{\n    return glTexture2DClamped({sampler}, uv, glClampToBorder{sampler});\n}}")
    translated = "".join(pieces)
    if wrappers:
        translated = _InsertBeforeFirstFunction(translated, "\n".join(wrappers))
    # Keeps the shader's own lines at their desktop numbers in compile logs.
    return "\n".join(prelude) + "\n#line 2\n" + translated


def _InsertBeforeFirstFunction(code, text):
    """Puts text at the start of the line of the first function definition at global scope."""
    depth = 0
    stripped = "".join(t if c else " " * len(t) for c, t in CodeAndComments(code))
    for match in re.finditer(r"[{}]|\b\w+\s+\w+\s*\([^;{}]*\)\s*\{", stripped):
        token = match.group(0)
        if token == "{":
            depth += 1
        elif token == "}":
            depth -= 1
        elif depth == 0:
            line_start = code.rfind("\n", 0, match.start()) + 1
            # Written as one line so that the following lines keep their numbers.
            one_line = " ".join(part.strip() for part in text.split("\n") if part.strip())
            return code[:line_start] + one_line + " " + code[line_start:]
    return code + "\n" + text


def TranslateFolder(in_dir, out_dir):
    count = 0
    for root, _, files in os.walk(in_dir):
        for name in sorted(files):
            stage = os.path.splitext(name)[1][1:]
            if stage not in ("vert", "frag"):
                continue
            source_path = os.path.join(root, name)
            relative = os.path.relpath(source_path, in_dir)
            with open(source_path, encoding="utf-8") as file:
                source = file.read()
            try:
                translated = Translate(source, stage)
            except TranslationError as error:
                raise SystemExit(f"{source_path}:{error.line}: {error.reason}")
            target = os.path.join(out_dir, relative)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            # Unchanged files keep their time, so that what depends on them is not rebuilt.
            if os.path.exists(target):
                with open(target, encoding="utf-8") as file:
                    if file.read() == translated:
                        count += 1
                        continue
            with open(target, "w", encoding="utf-8") as file:
                file.write(translated)
            count += 1
    return count


def main(arguments):
    if len(arguments) != 2:
        raise SystemExit("usage: translate_shaders.py IN_DIR OUT_DIR")
    in_dir, out_dir = arguments
    if not os.path.isdir(in_dir):
        raise SystemExit(f"translate_shaders.py: {in_dir} is no folder")
    if TranslateFolder(in_dir, out_dir) == 0:
        raise SystemExit(f"translate_shaders.py: no .vert or .frag file below {in_dir}")


if __name__ == "__main__":
    main(sys.argv[1:])
