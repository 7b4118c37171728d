/*
 * Turns a TrueType font into one texture and one quad per printable character, then draws strings
 * with them. The constructor rasterises the glyphs in code order, records their sizes, builds the
 * quads and uploads these to a shared buffer, after which the font and the arrays are dropped. A
 * glyph's index, its code minus 32, ties everything together: it selects the size, the texture,
 * the four vertices and the six indices. Print walks the string and advances the modelview matrix
 * by the width of each glyph drawn.
 */
#include "Text.h"

#include "DataFolders.h"

#include "Texture.h"
#include "Timer.h"

#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>

#include <iostream>
#include <stdexcept>

namespace {

// SDL_ttf is needed only while the glyphs are made.
class TtfSession {
public:
    TtfSession() { TTF_Init(); }
    ~TtfSession() { TTF_Quit(); }
    TtfSession(const TtfSession&) = delete;
    TtfSession& operator=(const TtfSession&) = delete;
};

struct FontCloser {
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};

struct SurfaceFreer {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePointer = std::unique_ptr<SDL_Surface, SurfaceFreer>;

}  // namespace

Text::Text(const std::string& fontFile, int pointSize) : lineSkip(0)
{
    Timer timer;
    glyphSizes.resize(glyphCount);
    // With 95 glyphs this makes 380 vertices: 1140 position floats, 760 texture coordinates and
    // 570 indices.
    vertices.resize(glyphCount * 4 * 3);
    texCoords.resize(glyphCount * 4 * 2);
    indices.resize(glyphCount * 6);

    // Declared before the font so that, if something below throws, the font is closed before
    // TTF_Quit runs.
    TtfSession session;
    std::cout << "Loading " << fontFile << std::endl;
    const DataFile found = DataFolders::Find(fontFile);
    std::unique_ptr<TTF_Font, FontCloser> font(TTF_OpenFont(found.path.c_str(), pointSize));
    if (!font)
        throw std::invalid_argument("Text::Text - Cannot open the font" + found.notFound);
    lineSkip = TTF_FontLineSkip(font.get());

    timer.Restart();
    const SDL_Color white = {255, 255, 255, 0};
    for (int glyph = 0; glyph < glyphCount; ++glyph) {
        const char characterString[2] = {static_cast<char>(firstCharacter + glyph), '\0'};
        SurfacePointer rendered(TTF_RenderText_Blended(font.get(), characterString, white));
        if (!rendered)
            throw std::invalid_argument("Text::Text - Cannot render a character");
        // MakeGlyphQuad reads the size from here, so it has to be stored first.
        glyphSizes[glyph] = {rendered->w, rendered->h};
        MakeGlyphQuad(glyph);

        // Blending the glyph onto a zero-filled surface leaves its coverage in the colour
        // channels (white on black) and 0 in alpha: made for additive blending.
        SurfacePointer rgba(SDL_CreateRGBSurface(0, rendered->w, rendered->h, 32, 0x00FF0000,
                                                 0x0000FF00, 0x000000FF, 0xFF000000));
        if (!rgba)
            throw std::invalid_argument("Text::Text - Cannot render a character");
        SDL_UpperBlit(rendered.get(), nullptr, rgba.get(), nullptr);
        rendered.reset();
        // Appending in loop order keeps textures[glyph] in step with glyphSizes[glyph].
        textures.push_back(std::make_unique<Texture>(rgba.get()));
    }
    timer.Stop();
    std::cout << "Character textures creation: " << timer.GetInterval() << "ms" << std::endl;
    font.reset();

    buffer.SetVertices(glyphCount * 4, vertices.data(), GL_STATIC_DRAW);
    buffer.SetTexCoords(glyphCount * 4, texCoords.data(), GL_STATIC_DRAW);
    buffer.SetIndices(glyphCount * 6, indices.data(), GL_STATIC_DRAW);
    // Swapping with an empty temporary gives the memory back, whereas clear() would keep the
    // capacity.
    std::vector<GLuint>().swap(indices);
    std::vector<GLfloat>().swap(texCoords);
    std::vector<GLfloat>().swap(vertices);
    // Print binds once for all of its glyphs.
    buffer.SetBindOnDraw(false);
}

// Defined here because destroying the unique_ptrs needs the complete Texture type, which the
// header only forward-declares.
Text::~Text() = default;

void Text::MakeGlyphQuad(int glyph)
{
    const GLfloat width = static_cast<GLfloat>(glyphSizes[glyph].width);
    const GLfloat height = static_cast<GLfloat>(glyphSizes[glyph].height);
    // Top-left origin: texture row 0, the surface's top row, lies at y = 0.
    const GLfloat corners[4][5] = {
        {width, height, 0.0f, 1.0f, 1.0f},
        {0.0f, height, 0.0f, 0.0f, 1.0f},
        {0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        {width, 0.0f, 0.0f, 1.0f, 0.0f},
    };
    for (int corner = 0; corner < 4; ++corner) {
        // For 'A' (code 65) the glyph is 33, so its vertices are 132 to 135 and its indices fill
        // entries 198 to 203.
        const int vertex = 4 * glyph + corner;
        for (int axis = 0; axis < 3; ++axis)
            vertices[3 * vertex + axis] = corners[corner][axis];
        texCoords[2 * vertex] = corners[corner][3];
        texCoords[2 * vertex + 1] = corners[corner][4];
    }
    const GLuint first = 4 * glyph;
    // Two triangles that share the diagonal from the bottom right corner to the top left one.
    const GLuint quadIndices[6] = {first, first + 1, first + 2, first, first + 2, first + 3};
    for (int i = 0; i < 6; ++i)
        indices[6 * glyph + i] = quadIndices[i];
}

int Text::GlyphOf(char character)
{
    // Where char is signed, a byte such as 0xE9 would be negative; the cast makes it 233, which
    // the range check turns into -1.
    const int code = static_cast<unsigned char>(character);
    if (code < firstCharacter || code >= firstCharacter + glyphCount)
        return -1;
    return code - firstCharacter;
}

int Text::GetGlyphWidth(char character) const
{
    const int glyph = GlyphOf(character);
    if (glyph < 0)
        throw std::out_of_range("Text::GetGlyphWidth - not a printable character");
    return glyphSizes[glyph].width;
}

int Text::GetGlyphHeight(char character) const
{
    const int glyph = GlyphOf(character);
    if (glyph < 0)
        throw std::out_of_range("Text::GetGlyphHeight - not a printable character");
    return glyphSizes[glyph].height;
}

void Text::Print(const std::string& text)
{
    buffer.Bind();
    glPushMatrix();
    int lineWidth = 0;
    for (char character : text) {
        if (character == '\n') {
            // Undoes the advances of this line and steps down. After glyphs 10 and 12 wide, x
            // moves by -22 and is back at the left edge.
            glTranslatef(static_cast<GLfloat>(-lineWidth), static_cast<GLfloat>(lineSkip), 0.0f);
            lineWidth = 0;
            continue;
        }
        const int glyph = GlyphOf(character);
        if (glyph < 0)
            continue;  // no glyph outside the printable range
        textures[glyph]->Bind();
        // Each glyph owns six consecutive indices, so its quad starts at 6 * glyph.
        buffer.DrawElements(6 * glyph, 6);
        const int width = glyphSizes[glyph].width;
        lineWidth += width;
        glTranslatef(static_cast<GLfloat>(width), 0.0f, 0.0f);
    }
    glPopMatrix();
}
