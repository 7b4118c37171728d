#pragma once

#include "VertexBuffer.h"

#include <GL/glew.h>

#include <memory>
#include <string>
#include <vector>

class Texture;

// Printable ASCII (codes 32 to 126) in a TrueType font, drawn as one textured quad per
// character. Every glyph is rasterised once, at construction, into its own texture; the quads
// share one vertex buffer.
class Text {
public:
    // Needs a current OpenGL context. The font file is found through DataFolders.
    Text(const std::string& fontFile, int pointSize);
    ~Text();
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;

    // Draws text from the current modelview position, each glyph extending right and down
    // (a projection in pixels with y pointing down the screen). A newline returns to the
    // left edge one line skip lower; other characters outside the printable range are
    // skipped. The matrix is restored on return.
    void Print(const std::string& text);

    int GetLineSkip() const { return lineSkip; }
    // Width and height in pixels of the glyph of a printable character.
    int GetGlyphWidth(char character) const;
    int GetGlyphHeight(char character) const;

private:
    static constexpr int firstCharacter = 32;
    static constexpr int glyphCount = 95;

    struct GlyphSize {
        int width;
        int height;
    };

    void MakeGlyphQuad(int glyph);
    static int GlyphOf(char character);

    // Construction-time quad arrays, released once uploaded.
    std::vector<GLfloat> vertices;
    std::vector<GLfloat> texCoords;
    std::vector<GLuint> indices;
    VertexBuffer buffer;
    std::vector<std::unique_ptr<Texture>> textures;
    std::vector<GlyphSize> glyphSizes;
    int lineSkip;
};
