// Textures from files, surfaces, float and byte arrays: formats, sizes, filters and pixels.
#include "CapturedOutput.h"
#include "GLContext.h"
#include "Png.h"
#include "ScratchFiles.h"
#include "Texture.h"

#include <SDL/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// DEMOS_SOURCE_ROOT is joined by literal concatenation, so the build must define it as a quoted
// string. The trailing slash lets the tests append a bare file name.
const std::string fixtures = DEMOS_SOURCE_ROOT "/tests/fixtures/texture/";

// Reads level 0 of whatever is bound to GL_TEXTURE_2D on the active unit, so the texture under
// test must be bound first. If the query raises a GL error, the starting zero comes back.
GLint BoundLevelParameter(GLenum name)
{
    GLint value = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, name, &value);
    return value;
}

// Filters belong to the texture object and not to a level, so this also works on a texture that
// has no image yet.
GLint BoundParameter(GLenum name)
{
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    return value;
}

GLuint BoundTexture()
{
    GLint name = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
    return static_cast<GLuint>(name);
}

// The properties a load decides, compared as one value so that a failed EXPECT_EQ prints all of
// them through the operator below.
struct Shape {
    GLint internalFormat;
    GLint width;
    GLint height;
    GLint magFilter;
    GLint minFilter;
    bool operator==(const Shape& other) const
    {
        return internalFormat == other.internalFormat && width == other.width &&
               height == other.height && magFilter == other.magFilter && minFilter == other.minFilter;
    }
};

// GoogleTest picks this up for failure messages because it sits in the same namespace as Shape.
// Enum values print in hex to match the GL headers, and the stream is set back to decimal at the
// end.
std::ostream& operator<<(std::ostream& out, const Shape& shape)
{
    return out << "format 0x" << std::hex << shape.internalFormat << std::dec << ", " << shape.width
               << " x " << shape.height << ", filters 0x" << std::hex << shape.magFilter << "/0x"
               << shape.minFilter << std::dec;
}

// The values must stay in the field order of Shape: all of them are GLint, so a swapped pair would
// still compile.
Shape BoundShape()
{
    return {BoundLevelParameter(GL_TEXTURE_INTERNAL_FORMAT), BoundLevelParameter(GL_TEXTURE_WIDTH),
            BoundLevelParameter(GL_TEXTURE_HEIGHT), BoundParameter(GL_TEXTURE_MAG_FILTER),
            BoundParameter(GL_TEXTURE_MIN_FILTER)};
}

// The count is in bytes and must cover the whole image, because glGetTexImage writes all of it
// without knowing the size of the vector. Pack alignment 1 keeps the rows tight: a row of 3 RGB
// pixels takes 9 bytes, where the default alignment of 4 would write 12 and run past the end. The
// pack setting stays changed afterwards.
std::vector<uint8_t> BoundBytes(GLenum format, int count)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(count));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, bytes.data());
    return bytes;
}

// Here the count is in floats, not bytes. Normalised formats come back scaled to 0..1, so an 8-bit
// 51 reads as 0.2.
std::vector<float> BoundFloats(GLenum format, int count)
{
    std::vector<float> values(static_cast<size_t>(count));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, format, GL_FLOAT, values.data());
    return values;
}

// Turns the outcome into a string, so one EXPECT_EQ checks both that the exception came and what
// it says. An action that returns normally yields the fallback text, which matches no expected
// message. Exceptions of other types pass through and fail the test in GoogleTest.
template <typename Action>
std::string MessageOfInvalidArgument(Action action)
{
    try {
        action();
    } catch (const std::invalid_argument& error) {
        return error.what();
    }
    return "no std::invalid_argument";
}

class TextureTest : public GLTest {};

// --- byte arrays -------------------------------------------------------------------------

TEST_F(TextureTest, ByteArrayUploadsWithLinearFilteringAndReadsBack)
{
    struct Case {
        GLint internalFormat;
        GLenum pixelFormat;
        int components;
    };
    for (const Case& format : {Case{GL_RGB8, GL_RGB, 3}, Case{GL_RGBA8, GL_RGBA, 4}}) {
        SCOPED_TRACE(format.components);
        // 4 pixels a row keeps the rows 4-byte aligned, as the default unpack state expects.
        const int width = 4, height = 3;
        std::vector<uint8_t> pixels(static_cast<size_t>(width * height * format.components));
        // Multiplying by the odd number 7 makes every byte of the image different, even after
        // wrapping: the last RGBA byte, i = 47, gives 332, stored as 76. Swapped channels or
        // shifted rows therefore show up.
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<uint8_t>(i * 7 + 3);

        // Unit 3 instead of the initial unit 0: a constructor that bound its texture on unit 0 and
        // then switched back would leave unit 3 without it.
        glActiveTexture(GL_TEXTURE3);
        Texture texture(format.internalFormat, width, height, pixels.data());

        EXPECT_EQ(BoundTexture(), texture.GetId()) << "left bound on the active unit";
        EXPECT_EQ(BoundShape(), (Shape{format.internalFormat, width, height, GL_LINEAR, GL_LINEAR}));
        EXPECT_EQ(BoundBytes(format.pixelFormat, static_cast<int>(pixels.size())), pixels);
    }
}

TEST_F(TextureTest, ByteArrayRefusesAnythingButRGB8AndRGBA8)
{
    // 2 x 2 pixels of four bytes are 16, so the array is large enough for each format in the list.
    const uint8_t pixels[16] = {};
    // The unsized names and the plain component counts 3 and 4 are accepted by the float overload
    // but refused here.
    for (GLint format : {GL_RGB, GL_RGBA, 3, 4, GL_LUMINANCE8, GL_RGBA16F_ARB}) {
        SCOPED_TRACE(format);
        // Constructed and bound outside the lambda, so the object outlives the exception and its
        // state can still be read.
        Texture texture;
        texture.Bind();
        EXPECT_EQ(MessageOfInvalidArgument([&] { texture.Load(format, 2, 2, pixels); }),
                  "Texture::Load - Unknown internal format");
        // The filters are already set; no image was given.
        EXPECT_EQ(BoundShape(), (Shape{BoundShape().internalFormat, 0, 0, GL_LINEAR, GL_LINEAR}));
    }
}

// --- float arrays ------------------------------------------------------------------------

TEST_F(TextureTest, FloatArrayPicksThePixelFormatFromTheInternalFormat)
{
    struct Case {
        GLint internalFormat;
        GLenum pixelFormat;  // how the data is laid out, and how it is read back
        int components;
    };
    // The table pairs sized, unsized and floating-point formats with the layout the data must be
    // read in. The bare numbers 1 to 4 are the legacy GL way to name an internal format by its
    // component count.
    const Case cases[] = {
        {GL_RGB16F_ARB, GL_RGB, 3},
        {GL_RGB32F_ARB, GL_RGB, 3},
        {GL_RGBA16F_ARB, GL_RGBA, 4},
        {GL_RGBA32F_ARB, GL_RGBA, 4},
        {GL_RGBA8, GL_RGBA, 4},
        {GL_RGBA, GL_RGBA, 4},
        {4, GL_RGBA, 4},
        {GL_RGB8, GL_RGB, 3},
        {GL_RGB, GL_RGB, 3},
        {3, GL_RGB, 3},
        {GL_LUMINANCE8_ALPHA8, GL_LUMINANCE_ALPHA, 2},
        {GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, 2},
        {2, GL_LUMINANCE_ALPHA, 2},
        {GL_LUMINANCE8, GL_LUMINANCE, 1},
        {GL_LUMINANCE, GL_LUMINANCE, 1},
        {1, GL_LUMINANCE, 1},
        {GL_DEPTH_COMPONENT, GL_DEPTH_COMPONENT, 1},
        {GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, 1},
        {GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, 1},
        {GL_DEPTH_COMPONENT32, GL_DEPTH_COMPONENT, 1},
    };
    for (const Case& format : cases) {
        SCOPED_TRACE(testing::Message() << "internal format 0x" << std::hex << format.internalFormat);
        // With 3 pixels a row even one-component rows are 12 bytes, since a float has 4, so the
        // default unpack alignment adds no padding.
        const int width = 3, height = 2;
        // Multiples of 1/255 survive 8 bits and 16-bit depth exactly (255 divides 65535) and
        // half floats within 2^-11; neighbours differ by far more, so a wrong layout shows.
        std::vector<float> data(static_cast<size_t>(width * height * format.components));
        // Steps of 37 modulo 256 keep all values of one image distinct: i = 6 gives 222/255, and i
        // = 7 gives 259, which wraps to 3/255.
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<float>((i * 37) % 256) / 255.0f;

        Texture texture(format.internalFormat, width, height, data.data());

        // The internal format is not compared, since an unsized request such as GL_RGBA leaves the
        // stored precision to the driver. The values read back check the data instead.
        const Shape shape = BoundShape();
        EXPECT_EQ(shape.width, width);
        EXPECT_EQ(shape.height, height);
        EXPECT_EQ(shape.magFilter, GL_NEAREST);
        EXPECT_EQ(shape.minFilter, GL_NEAREST);
        const std::vector<float> readBack = BoundFloats(format.pixelFormat, static_cast<int>(data.size()));
        ASSERT_EQ(readBack.size(), data.size());
        // The tolerance lies above the half-float error of about 0.0005 and below one 8-bit step
        // of about 0.0039, so a value that is off by a single step fails.
        for (size_t i = 0; i < data.size(); ++i)
            EXPECT_NEAR(readBack[i], data[i], 1e-3) << "component " << i;
    }
}

TEST_F(TextureTest, FloatArrayKeepsHighDynamicRangeValues)
{
    // A probe texture: values far above 1 that half floats still hold exactly.
    const float data[2 * 1 * 3] = {0.5f, 2.0f, 1024.0f, 65504.0f, 0.125f, 3.0f};
    // 65504 is the largest finite half float, (2 - 1/1024) * 32768. Clamping to 0..1 anywhere on
    // the way would turn it, 1024, 3 and 2 into 1, and the exact comparison below would fail.
    Texture texture(GL_RGB16F_ARB, 2, 1, data);
    EXPECT_EQ(BoundShape().internalFormat, GL_RGB16F_ARB);
    EXPECT_EQ(BoundFloats(GL_RGB, 6), std::vector<float>(data, data + 6));
}

TEST_F(TextureTest, FloatArrayRefusesAnUnknownInternalFormat)
{
    const float data[4] = {};
    // Near misses: a float format with alpha only, a 16-bit normalised one, a float luminance one,
    // and 5, just past the component counts 1 to 4.
    for (GLint format : {GL_ALPHA16F_ARB, GL_RGBA16, GL_LUMINANCE16F_ARB, 5}) {
        SCOPED_TRACE(format);
        // The exception leaves the constructor here, so no texture object exists afterwards to
        // inspect, unlike in the byte array test, which calls Load.
        EXPECT_EQ(MessageOfInvalidArgument([&] { Texture texture(format, 1, 1, data); }),
                  "Texture::Load - Unknown internal format");
    }
}

TEST_F(TextureTest, SetFilterChangesBothFiltersAndLeavesTheTextureBound)
{
    const float data[4] = {1, 0, 0, 1};
    Texture texture(GL_RGBA32F_ARB, 1, 1, data);
    Texture other;
    // With another texture current, SetFilter has to bind its own one first; otherwise the new
    // filters would land on this one. The float upload left GL_NEAREST in both filters, so
    // GL_LINEAR is a real change.
    other.Bind();
    texture.SetFilter(GL_LINEAR);
    EXPECT_EQ(BoundTexture(), texture.GetId());
    EXPECT_EQ(BoundParameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(BoundParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
}

TEST_F(TextureTest, DefaultConstructedTextureHasANameAndNoImage)
{
    Texture texture;
    EXPECT_NE(texture.GetId(), 0u);
    // This holds only if no texture is bound when the test body starts.
    EXPECT_EQ(BoundTexture(), 0u) << "the default constructor binds nothing";
    texture.Bind();
    // A generated name counts as a texture only once it has been bound, so this check must follow
    // Bind.
    EXPECT_TRUE(glIsTexture(texture.GetId()));
    EXPECT_EQ(BoundLevelParameter(GL_TEXTURE_WIDTH), 0);
    const uint8_t pixel[3] = {10, 20, 30};
    texture.Load(GL_RGB8, 1, 1, pixel);
    EXPECT_EQ(BoundBytes(GL_RGB, 3), (std::vector<uint8_t>{10, 20, 30}));
}

TEST_F(TextureTest, DestructorReleasesTheName)
{
    GLuint name = 0;
    {
        Texture texture;
        name = texture.GetId();
        // Without this bind glIsTexture would be false from the start, and the final check would
        // pass even if nothing were deleted.
        texture.Bind();
        ASSERT_TRUE(glIsTexture(name));
        // Unbinding first makes the destructor release a texture that is no longer current.
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    EXPECT_FALSE(glIsTexture(name));
}

// --- surfaces ----------------------------------------------------------------------------

struct Colour {
    uint8_t r, g, b, a;
};
// One colour per pixel, row by row. Red and blue differ in every entry, so swapping them is
// noticed, and the varied alphas, 0 among them, reveal lost or premultiplied alpha.
const Colour surfaceColours[] = {{250, 10, 20, 255}, {30, 240, 50, 200}, {60, 70, 230, 100},
                                 {90, 100, 110, 0},  {255, 255, 0, 255}, {5, 128, 250, 9}};
const int surfaceWidth = 3, surfaceHeight = 2;  // 24-bit rows of 9 bytes are padded to 12

// Builds a software surface holding the colours above in the given bit layout. The caller owns the
// result and must release it with SDL_FreeSurface.
SDL_Surface* MakeSurface(int bitsPerPixel, Uint32 redMask, Uint32 greenMask, Uint32 blueMask,
                         Uint32 alphaMask)
{
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, surfaceWidth, surfaceHeight,
                                                bitsPerPixel, redMask, greenMask, blueMask, alphaMask);
    // Maps the running index to a column and a row: i = 4 becomes column 1, row 1.
    for (int i = 0; i < surfaceWidth * surfaceHeight; ++i) {
        SDL_Rect pixel = {static_cast<Sint16>(i % surfaceWidth), static_cast<Sint16>(i / surfaceWidth), 1, 1};
        const Colour& c = surfaceColours[i];
        // Filling 1 x 1 rectangles leaves pixel size and row pitch to SDL, so the same loop serves
        // 24 and 32 bits. SDL_MapRGBA drops the alpha when the format has no alpha mask.
        SDL_FillRect(surface, &pixel, SDL_MapRGBA(surface->format, c.r, c.g, c.b, c.a));
    }
    return surface;
}

// The bytes as BoundBytes returns them: red first whatever the surface masks were, and without row
// padding, so 18 bytes without alpha and 24 with it.
std::vector<uint8_t> ExpectedSurfaceBytes(bool withAlpha)
{
    std::vector<uint8_t> bytes;
    for (const Colour& c : surfaceColours) {
        bytes.insert(bytes.end(), {c.r, c.g, c.b});
        if (withAlpha)
            bytes.push_back(c.a);
    }
    return bytes;
}

TEST_F(TextureTest, SurfaceUploadFollowsTheRedMask)
{
    struct Case {
        const char* name;
        int bitsPerPixel;
        Uint32 red, green, blue, alpha;
    };
    // Masks apply to the pixel read as an integer. On a little-endian machine 0x000000FF is the
    // first byte in memory and 0x00FF0000 the third, so the two orders need different pixel
    // formats for the upload yet must give the same texture.
    const Case cases[] = {
        {"32 bits, red first", 32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000},
        {"32 bits, red third", 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
        {"24 bits, red first", 24, 0x000000FF, 0x0000FF00, 0x00FF0000, 0},
        {"24 bits, red third", 24, 0x00FF0000, 0x0000FF00, 0x000000FF, 0},
    };
    for (const Case& layout : cases) {
        SCOPED_TRACE(layout.name);
        SDL_Surface* surface = MakeSurface(layout.bitsPerPixel, layout.red, layout.green, layout.blue,
                                           layout.alpha);
        ASSERT_NE(surface, nullptr);
        const bool withAlpha = layout.bitsPerPixel == 32;
        // Copies pitch * h bytes, which includes the row padding, so a write into the padding
        // would be noticed too.
        const std::vector<uint8_t> before(static_cast<uint8_t*>(surface->pixels),
                                          static_cast<uint8_t*>(surface->pixels) +
                                              surface->pitch * surface->h);

        Texture texture(surface);

        EXPECT_EQ(BoundShape(), (Shape{withAlpha ? GL_RGBA8 : GL_RGB8, surfaceWidth, surfaceHeight,
                                       GL_LINEAR, GL_LINEAR}));
        const std::vector<uint8_t> expected = ExpectedSurfaceBytes(withAlpha);
        EXPECT_EQ(BoundBytes(withAlpha ? GL_RGBA : GL_RGB, static_cast<int>(expected.size())), expected);
        // The surface stays the caller's, unchanged.
        EXPECT_EQ(std::vector<uint8_t>(static_cast<uint8_t*>(surface->pixels),
                                       static_cast<uint8_t*>(surface->pixels) + surface->pitch * surface->h),
                  before);
        SDL_FreeSurface(surface);
    }
}

TEST_F(TextureTest, SurfaceThatIsNotTruecolourIsRefused)
{
    for (int bitsPerPixel : {8, 16}) {
        SCOPED_TRACE(bitsPerPixel);
        // With all masks zero SDL chooses its own layout for the depth; at 8 bits that is a
        // palette.
        SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, 2, 2, bitsPerPixel, 0, 0, 0, 0);
        ASSERT_NE(surface, nullptr);
        // Makes sure SDL delivered the depth asked for, so that the refusal below is about this
        // depth.
        ASSERT_EQ(surface->format->BitsPerPixel, bitsPerPixel);
        EXPECT_EQ(MessageOfInvalidArgument([&] { Texture texture(surface); }),
                  "Texture::Load - Not a truecolor image");
        SDL_FreeSurface(surface);
    }
}

// --- files -------------------------------------------------------------------------------

struct FileLoad {
    std::string output;
    std::string errorMessage;
    Shape shape{};
    std::vector<uint8_t> bytes;
};

// Constructs a texture from the file and gathers what the tests compare. The byte count must cover
// the whole image when the load succeeds; where a failure is expected it can be 0, because the
// read-back is never reached.
FileLoad LoadFile(const std::string& path, GLenum readFormat, int byteCount)
{
    FileLoad result;
    // Must exist before the texture, whose constructor prints the loading line.
    CapturedOutput output;
    try {
        Texture texture(path);
        // Shape and pixels have to be read inside the try block, since the texture is destroyed at
        // its end.
        result.shape = BoundShape();
        result.bytes = BoundBytes(readFormat, byteCount);
    } catch (const std::invalid_argument& error) {
        result.errorMessage = error.what();
    }
    // Taken after the catch, so output printed before an exception is kept as well.
    result.output = output.Take();
    return result;
}

TEST_F(TextureTest, PngFilesOf32And24BitsUploadTheirPixelsTopRowFirst)
{
    // 32 bits: written here; 24 bits: the committed fixture of the same 4 x 2 picture.
    const std::vector<uint8_t> rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255,
                                      0, 0, 0, 128, 128, 128, 255, 255, 0, 64, 16, 192};
    Image image;
    image.width = 4;
    image.height = 2;
    std::vector<uint8_t> rgba;
    // Adds an alpha that differs for each pixel: 0, 40, 80 up to 240 for the seventh, and 280 for
    // the eighth, which the cast wraps to 24.
    for (size_t i = 0; i < rgb.size(); i += 3)
        rgba.insert(rgba.end(), {rgb[i], rgb[i + 1], rgb[i + 2], static_cast<uint8_t>(40 * (i / 3))});
    image.pixels = rgba;
    const std::string rgbaFile = scratch_files::Path(scratch_files::TestFolder() + "/rgba32.png");
    WritePng(rgbaFile, image);

    FileLoad rgbaLoad = LoadFile(rgbaFile, GL_RGBA, static_cast<int>(rgba.size()));
    EXPECT_EQ(rgbaLoad.errorMessage, "");
    EXPECT_EQ(rgbaLoad.output, "Loading " + rgbaFile + "\n");
    EXPECT_EQ(rgbaLoad.shape, (Shape{GL_RGBA8, 4, 2, GL_LINEAR, GL_LINEAR}));
    // Equal byte order means that the top row of the picture becomes the first row of the texture,
    // with no vertical flip.
    EXPECT_EQ(rgbaLoad.bytes, rgba);

    const std::string rgbFile = fixtures + "rgb24.png";
    FileLoad rgbLoad = LoadFile(rgbFile, GL_RGB, static_cast<int>(rgb.size()));
    EXPECT_EQ(rgbLoad.errorMessage, "");
    EXPECT_EQ(rgbLoad.output, "Loading " + rgbFile + "\n");
    EXPECT_EQ(rgbLoad.shape, (Shape{GL_RGB8, 4, 2, GL_LINEAR, GL_LINEAR}));
    EXPECT_EQ(rgbLoad.bytes, rgb);
}

TEST_F(TextureTest, JpegFileUploadsAs24BitsWithItsColours)
{
    // Two flat 8 x 8 blocks: left (200, 40, 10), right (10, 60, 220); JPEG keeps them within
    // a few steps, far closer than red and blue swapped.
    const std::string file = fixtures + "rgb24.jpg";
    FileLoad load = LoadFile(file, GL_RGB, 16 * 8 * 3);
    // A failed load leaves the byte vector empty, so the test must stop here before indexing into
    // it.
    ASSERT_EQ(load.errorMessage, "");
    EXPECT_EQ(load.shape, (Shape{GL_RGB8, 16, 8, GL_LINEAR, GL_LINEAR}));
    // Row 4, column 3, which is byte 201; the next line takes column 12 of the same row, byte 228.
    // Both lie inside their blocks, away from the edge at column 8.
    const uint8_t* left = &load.bytes[(4 * 16 + 3) * 3];
    const uint8_t* right = &load.bytes[(4 * 16 + 12) * 3];
    const int expectedLeft[3] = {200, 40, 10}, expectedRight[3] = {10, 60, 220};
    for (int c = 0; c < 3; ++c) {
        // A tolerance of 4 leaves room for JPEG rounding, while swapped red and blue would be off
        // by 190 on the left and 210 on the right.
        EXPECT_NEAR(left[c], expectedLeft[c], 4) << "channel " << c;
        EXPECT_NEAR(right[c], expectedRight[c], 4) << "channel " << c;
    }
}

TEST_F(TextureTest, FileLoadFailuresThrowAfterTheLoadingLine)
{
    const std::string missing = scratch_files::Path(scratch_files::TestFolder() + "/missing.png");
    // Clears a leftover file of that name; when there is none, remove just returns false.
    std::filesystem::remove(missing);
    // The content begins like a PNG signature but cannot be decoded, so this load fails in the
    // decoder and not because the file is absent.
    const std::string corrupt =
        scratch_files::Write(scratch_files::TestFolder() + "/corrupt.png", "\x89PNG not really");
    struct Case {
        std::string file;
        const char* message;
    };
    // Missing and undecodable files share one message. The paletted picture does decode and is
    // refused afterwards for its depth, with the same message as an 8-bit surface.
    const Case cases[] = {
        {missing, "Texture::Load - loading error"},
        {corrupt, "Texture::Load - loading error"},
        {fixtures + "paletted8.png", "Texture::Load - Not a truecolor image"},
    };
    for (const Case& failure : cases) {
        SCOPED_TRACE(failure.file);
        FileLoad load = LoadFile(failure.file, GL_RGB, 0);
        EXPECT_EQ(load.errorMessage, failure.message);
        // The line is expected even for the missing file, so it has to be printed before the file
        // is opened.
        EXPECT_EQ(load.output, "Loading " + failure.file + "\n");
    }
}

}  // namespace
