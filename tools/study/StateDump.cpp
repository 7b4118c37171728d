/*
 * Pulls the float and depth images out of the replayer's JSON state dump. The whole file is read
 * into one string and a single cursor walks it once: the reader descends into the framebuffer
 * section and steps over the other sections without building a tree. An image's base64 text
 * becomes bytes, and bytes that open like a PFM become floats, while other images are passed by.
 * The callbacks share the reader's cursor, so each must consume exactly the value after its key.
 * Malformed input ends in a std::runtime_error that names the path.
 */
#include "StateDump.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

// Just enough of JSON to walk the dump. Its strings may hold raw line ends (the shader sources
// and the base64 data are written so), which a strict reader refuses.
class JsonReader {
public:
    explicit JsonReader(const std::string& text) : text(text) {}

    void SkipSpace()
    {
        while (at < text.size() && std::strchr(" \t\r\n", text[at]))
            ++at;
    }

    // Leaves the cursor on the character it returns, past any white space, so a caller can test it
    // and then step over it with ++at.
    char Peek()
    {
        SkipSpace();
        if (at >= text.size())
            throw std::runtime_error("the state dump ends early");
        return text[at];
    }

    void Expect(char c)
    {
        if (Peek() != c)
            throw std::runtime_error(std::string("the state dump has no '") + c + "' where expected");
        ++at;
    }

    std::string String()
    {
        Expect('"');
        std::string value;
        while (at < text.size() && text[at] != '"') {
            char c = text[at++];
            if (c == '\\' && at < text.size()) {
                char escaped = text[at++];
                switch (escaped) {
                case 'n': value += '\n'; break;
                case 't': value += '\t'; break;
                case 'r': value += '\r'; break;
                case 'b': value += '\b'; break;
                case 'f': value += '\f'; break;
                case 'u': value += '?'; at += 4; break;  // not in the parts read here
                default: value += escaped;
                }
            } else {
                value += c;
            }
        }
        Expect('"');
        return value;
    }

    void SkipValue()
    {
        char c = Peek();
        if (c == '"') {
            // Skipped without copying: most of a dump is the bound textures' data.
            for (++at; at < text.size() && text[at] != '"'; ++at) {
                // Steps over the escaped character too, so that an escaped quote does not end the
                // string early.
                if (text[at] == '\\')
                    ++at;
            }
            ++at;
        } else if (c == '{') {
            Object([this](const std::string&) { SkipValue(); });
        } else if (c == '[') {
            ++at;
            if (Peek() == ']') {
                ++at;
                return;
            }
            for (;;) {
                SkipValue();
                if (Peek() == ',') {
                    ++at;
                    continue;
                }
                Expect(']');
                return;
            }
        } else {
            // Numbers, true, false and null run up to the next separator, which is left for the
            // caller to read.
            while (at < text.size() && !std::strchr(",}] \t\r\n", text[at]))
                ++at;
        }
    }

    // Calls member(key) for each member; it must read the value.
    template <typename Member>
    void Object(Member member)
    {
        Expect('{');
        if (Peek() == '}') {
            ++at;
            return;
        }
        for (;;) {
            std::string key = String();
            Expect(':');
            member(key);
            if (Peek() == ',') {
                ++at;
                continue;
            }
            Expect('}');
            return;
        }
    }

private:
    const std::string& text;
    size_t at = 0;
};

}  // namespace

std::string DecodeBase64(const std::string& text)
{
    std::string bytes;
    unsigned accumulator = 0;
    int bits = 0;
    for (char c : text) {
        int value;
        if (c >= 'A' && c <= 'Z') value = c - 'A';
        else if (c >= 'a' && c <= 'z') value = c - 'a' + 26;
        else if (c >= '0' && c <= '9') value = c - '0' + 52;
        else if (c == '+') value = 62;
        else if (c == '/') value = 63;
        else continue;  // line ends, padding
        // Six bits come in per character and a byte goes out once eight are held. For "UGY=", U is
        // 20 and G is 6, together 1286 in 12 bits, and 1286 >> 4 is 80, 'P'. Y is 24 and makes 10
        // bits with the 4 left over, the upper 8 being 102, 'f'. Bits short of a byte at the end
        // are dropped.
        accumulator = (accumulator << 6) | static_cast<unsigned>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes += static_cast<char>((accumulator >> bits) & 0xFF);
        }
    }
    return bytes;
}

FloatImage DecodePfm(const std::string& bytes)
{
    std::istringstream header(bytes);
    std::string magic;
    FloatImage image;
    double scale = 0.0;
    if (!(header >> magic >> image.width >> image.height >> scale) || image.width <= 0 || image.height <= 0)
        throw std::runtime_error("not a PFM image");
    if (magic == "Pf")
        image.channels = 1;
    else if (magic == "PF")
        image.channels = 3;
    else if (magic == "PX")
        image.channels = 4;
    else
        throw std::runtime_error("not a PFM image: " + magic);
    header.get();  // the one white-space character before the data
    const size_t offset = static_cast<size_t>(header.tellg());
    const size_t count = static_cast<size_t>(image.width) * image.height * image.channels;
    // A one-channel image of 640x400 holds 256000 values and so needs 1024000 bytes after the
    // header. Extra bytes are ignored.
    if (bytes.size() < offset + count * sizeof(float))
        throw std::runtime_error("a PFM image shorter than its size");
    image.values.resize(count);
    std::memcpy(image.values.data(), bytes.data() + offset, count * sizeof(float));
    return image;
}

std::map<std::string, FloatImage> ReadFramebufferFloats(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    const std::string text = content.str();
    std::map<std::string, FloatImage> images;
    // Tells a dump without a framebuffer section, which is an error, from one whose images are all
    // 8-bit, which gives an empty map.
    bool found = false;
    try {
        JsonReader reader(text);
        reader.Object([&](const std::string& section) {
            if (section != "framebuffer") {
                reader.SkipValue();
                return;
            }
            found = true;
            reader.Object([&](const std::string& name) {
                // Stays empty when the image has no such field, and the size test below then
                // passes it by.
                std::string data;
                reader.Object([&](const std::string& field) {
                    if (field == "__data__")
                        data = reader.String();
                    else
                        reader.SkipValue();
                });
                std::string bytes = DecodeBase64(data);
                if (bytes.size() > 1 && bytes[0] == 'P' && std::strchr("fFX", bytes[1]))
                    images[name] = DecodePfm(bytes);
            });
        });
    } catch (const std::exception& error) {
        throw std::runtime_error(path + ": " + error.what());
    }
    if (!found)
        throw std::runtime_error(path + ": no framebuffer in the state dump");
    return images;
}
