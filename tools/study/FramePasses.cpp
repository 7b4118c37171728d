/*
 * Reads a text trace of GL calls and lists the render passes of one frame: what each wrote, which
 * earlier passes it read or drew over, and the program it used. FindPasses parses the trace line
 * by line into a Call and hands it to PassFinder::Take, which follows the GL state from the start
 * of the trace, since objects and bindings made in earlier frames still apply. Clears, draws and
 * blits open a pass and collect its details; a change of draw framebuffer, a change of program
 * after a draw, or the buffer swap closes it. Images are known by text keys such as "texture 5",
 * which link attachments, bindings and writers.
 */
#include "FramePasses.h"

#include "ShaderNames.h"
#include "TextFiles.h"

#include <algorithm>
#include <regex>
#include <set>
#include <sstream>


// The test is on the format's name, so RGBA16F and LUMINANCE32F both count, as does a name with a
// further suffix.
bool PassImage::IsFloat() const
{
    return format.find("16F") != std::string::npos || format.find("32F") != std::string::npos;
}

// One depth or float image among those written is enough; a pass that wrote nothing needs no dump.
bool Pass::NeedsStateDump() const
{
    return std::any_of(written.begin(), written.end(),
                       [](const PassImage& image) { return image.IsDepth() || image.IsFloat(); });
}

// Turns a quoted string of the dump back into its characters. Text outside quotes is dropped, so
// an argument without quotes gives an empty result.
std::string UnescapeDumpString(const std::string& quoted)
{
    std::string text;
    bool inside = false;
    for (size_t i = 0; i < quoted.size(); ++i) {
        char c = quoted[i];
        if (!inside) {
            inside = c == '"';  // a list of strings is joined: {"a", "b"}
            continue;
        }
        if (c == '"') {
            inside = false;
        } else if (c == '\\' && i + 1 < quoted.size()) {
            char next = quoted[++i];
            switch (next) {
            case 'n': text += '\n'; break;
            case 't': text += '\t'; break;
            case 'r': text += '\r'; break;
            case 'a': text += '\a'; break;
            case 'b': text += '\b'; break;
            case 'f': text += '\f'; break;
            case 'v': text += '\v'; break;
            case 'x': {
                size_t used = 0;
                // Takes at most two hex digits; used says how many were read, so that i ends on
                // the last one. "\x41" gives 65, the letter A. stoi throws if no number follows
                // the x.
                int value = std::stoi(quoted.substr(i + 1, 2), &used, 16);
                text += static_cast<char>(value);
                i += used;
                break;
            }
            default:
                if (next >= '0' && next <= '7') {
                    int value = 0, digits = 0;
                    // i already stands on the first digit here. Up to three octal digits are read:
                    // "\101" gives 64 + 0 + 1 = 65.
                    for (; digits < 3 && i < quoted.size() && quoted[i] >= '0' && quoted[i] <= '7'; ++digits, ++i)
                        value = value * 8 + (quoted[i] - '0');
                    // The inner loop stops one past the last digit and the outer loop will advance
                    // again, so without this step back the next character would be lost.
                    --i;
                    text += static_cast<char>(value);
                } else {
                    text += next;  // \" and \\ .
                }
            }
        } else {
            text += c;
        }
    }
    return text;
}

namespace {

// One line of the dump: "1234 glUseProgram(program = 10)", "2030 glCreateProgram() = 1".
struct Call {
    unsigned number = 0;
    std::string function;  // without a trailing EXT or ARB
    std::map<std::string, std::string> arguments;
    std::string result;

    // An absent argument gives an empty string, so callers can compare it without checking for it
    // first.
    std::string Argument(const std::string& name) const
    {
        auto found = arguments.find(name);
        return found == arguments.end() ? std::string() : found->second;
    }

    // Numbers may be written as pointers to them ("&5").
    long Number(const std::string& name) const
    {
        std::string value = Argument(name);
        if (!value.empty() && value[0] == '&')
            value.erase(0, 1);
        // Absent arguments and symbolic names such as GL_TRUE give 0 and do not throw. Callers
        // therefore compare named constants as text and use this for plain numbers.
        try {
            return std::stol(value);
        } catch (const std::exception&) {
            return 0;
        }
    }
};

// Splits at the commas between arguments, not those inside strings, braces or parentheses.
std::vector<std::string> SplitArguments(const std::string& text)
{
    std::vector<std::string> parts;
    std::string current;
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            current += c;
            // The character after a backslash is copied along with it, so an escaped quote does
            // not end the string.
            if (c == '\\' && i + 1 < text.size())
                current += text[++i];
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '(' || c == '{' || c == '[')
            ++depth;
        else if (c == ')' || c == '}' || c == ']')
            --depth;
        if (c == ',' && depth == 0) {
            parts.push_back(Trim(current));
            current.clear();
        } else {
            current += c;
        }
    }
    // An empty remainder is dropped, so a call without arguments gives no parts; an empty piece
    // between two commas is kept.
    if (!Trim(current).empty())
        parts.push_back(Trim(current));
    return parts;
}

// Accepts a line that starts with a decimal call number and holds the whole call up to its closing
// parenthesis. Other lines return false, and call must then not be used, as it may hold an older
// call or half of this one.
bool ParseCall(const std::string& line, Call& call)
{
    size_t space = line.find(' ');
    if (space == std::string::npos || space == 0 ||
        !std::all_of(line.begin(), line.begin() + space, [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    size_t open = line.find('(', space);
    if (open == std::string::npos)
        return false;
    // The caller reuses one Call for the whole trace, so arguments and result of the line before
    // must go.
    call = Call();
    call.number = static_cast<unsigned>(std::stoul(line.substr(0, space)));
    call.function = line.substr(space + 1, open - space - 1);
    // Lets the extension forms of a call share one branch in Take: glBindFramebufferEXT becomes
    // glBindFramebuffer.
    for (const char* suffix : {"EXT", "ARB"}) {
        if (call.function.size() > 3 && call.function.compare(call.function.size() - 3, 3, suffix) == 0)
            call.function.erase(call.function.size() - 3);
    }
    // The argument list ends at its matching parenthesis, strings skipped.
    int depth = 0;
    bool inString = false;
    size_t close = std::string::npos;
    for (size_t i = open; i < line.size(); ++i) {
        char c = line[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')' && --depth == 0) {
            close = i;
            break;
        }
    }
    if (close == std::string::npos)
        return false;
    for (const std::string& argument : SplitArguments(line.substr(open + 1, close - open - 1))) {
        // The first " = " separates name and value, so a later one inside a string stays in the
        // value. An argument without a name is left out.
        size_t equals = argument.find(" = ");
        if (equals != std::string::npos)
            call.arguments[argument.substr(0, equals)] = argument.substr(equals + 3);
    }
    // Searching from the closing parenthesis keeps the " = " of the arguments from being taken for
    // the result.
    size_t result = line.find(" = ", close);
    if (result != std::string::npos)
        call.result = Trim(line.substr(result + 3));
    return true;
}

// The sampler uniforms a shader declares, comments left out.
std::vector<std::string> SamplersDeclared(const std::string& source)
{
    // Comments go first, so that a uniform that is commented out is not found; each leaves a
    // space, so the words around it do not run together. Both expressions are static because
    // compiling them for every shader would be wasted work.
    static const std::regex comments(R"(//[^\n]*|/\*[\s\S]*?\*/)");
    static const std::regex declaration(R"(uniform\s+sampler2D\s+([^;]+);)");
    const std::string code = std::regex_replace(source, comments, " ");
    std::vector<std::string> names;
    for (auto it = std::sregex_iterator(code.begin(), code.end(), declaration); it != std::sregex_iterator(); ++it) {
        std::istringstream list((*it)[1].str());
        std::string name;
        // One declaration may name several samplers: "uniform sampler2D a, b[2];" gives a and b,
        // the array size cut off.
        while (std::getline(list, name, ',')) {
            name = Trim(name.substr(0, name.find('[')));
            if (!name.empty())
                names.push_back(name);
        }
    }
    return names;
}

// The colour formats the driver's profile names; it calls every other one "other format".
std::string ProfileFormat(const std::string& format)
{
    static const std::set<std::string> named = {"RGBA8",   "RGB8",    "RGBA",         "RGB",
                                                "RGBA16F", "RGB16F",  "RGBA32F",      "RGB32F",
                                                "LUMINANCE16F", "LUMINANCE32F"};
    return named.count(format) ? format : "other format";
}

// Size and format as the allocating call gave them, the format without its GL_ prefix. An image
// whose allocation was not seen keeps the empty format and zero size.
struct ImageInfo {
    std::string format;
    int width = 0;
    int height = 0;
};

// The default is GL's own for a framebuffer object: drawing goes to colour attachment 0 until
// glDrawBuffers or glDrawBuffer says otherwise.
struct Framebuffer {
    std::map<std::string, std::string> attachments;  // "GL_COLOR_ATTACHMENT0" -> image key
    std::vector<std::string> drawBuffers = {"GL_COLOR_ATTACHMENT0"};
};

// The window has no texture or renderbuffer behind it, so its two images get fixed keys that
// cannot collide with the numbered ones.
const std::string windowColour = "window colour";
const std::string windowDepth = "window depth";

// The GL state the passes depend on, followed call by call through the whole trace, and the
// studied frame's passes cut as the profile cuts them.
class PassFinder {
public:
    PassFinder(unsigned frame, int windowWidth, int windowHeight, const std::string& shadersFolder)
        : studied(frame), windowWidth(windowWidth), windowHeight(windowHeight), shaderNames(shadersFolder)
    {
        // Framebuffer 0 is the window, whose colour buffer is GL_BACK and not an attachment;
        // ColourKeys accepts any name but GL_NONE for it.
        framebuffers[0].drawBuffers = {"GL_BACK"};
    }

    // Returns false once the studied frame is complete.
    bool Take(const Call& call);

    // Close adds the passes here, in the order they end. The list is complete once Take has
    // returned false.
    FramePasses result;

private:
    // What is gathered about a pass until Close numbers it. The writtenKeys entries and
    // pass.written grow together, so the same index means the same image in both; the written set
    // is there to refuse a second entry for one image.
    struct OpenPass {
        Pass pass;
        std::vector<std::string> writtenKeys;  // beside pass.written
        std::set<std::string> written;
        std::set<std::string> cleared;
        std::set<unsigned> otherTextures;
    };

    // The frame number counts the swaps seen so far, so the first frame is 0.
    bool InStudiedFrame() const { return frame == studied; }
    std::string DepthKey(unsigned framebuffer);
    std::vector<std::string> ColourKeys(unsigned framebuffer);
    void Write(const std::string& key, unsigned framebuffer);
    void Read(const std::string& key);
    void DrawnOver(const std::string& key);
    void Clear(long mask);
    void Draw(unsigned call);
    void Blit(const Call& call);
    void BindFramebuffer(const std::string& target, unsigned name);
    void UseProgram(unsigned name);
    void Close();
    std::string TargetName(unsigned framebuffer);

    unsigned studied;
    int windowWidth, windowHeight;
    unsigned frame = 0;

    ShaderNames shaderNames;
    // A draw finds its textures through these maps in turn: the program's shaders give sampler
    // names, samplerUnits gives the unit set for each name, and unitTextures the texture bound
    // there. uniformNames, by program and location, is what turns a glUniform1i call into an entry
    // of samplerUnits.
    std::map<unsigned, std::vector<std::string>> shaderSamplers;
    std::map<unsigned, std::map<long, std::string>> uniformNames;
    std::map<unsigned, std::map<std::string, long>> samplerUnits;
    long activeUnit = 0;
    std::map<long, unsigned> unitTextures;
    std::map<std::string, ImageInfo> images;
    unsigned boundRenderbuffer = 0;
    std::map<unsigned, Framebuffer> framebuffers;
    unsigned drawFramebuffer = 0, readFramebuffer = 0;
    // GL's initial state: depth test and blending off, depth writes on.
    bool depthTest = false, depthMask = true, blend = false;
    unsigned program = 0;

    // As the profile: a pass is open once it has cleared, drawn or copied something.
    bool open = false, drew = false, blitted = false;
    // The program of the open pass's first draw. It can differ from the bound program, as a clear
    // may come before the program is bound.
    unsigned passProgram = 0;
    OpenPass current;
    std::map<std::string, PassRead> writers;  // image key -> the pass of this frame that wrote it
};

// Returns an empty key when the framebuffer has no depth; Write and Read both ignore that key, so
// callers may pass it on unchecked.
std::string PassFinder::DepthKey(unsigned framebuffer)
{
    if (framebuffer == 0)
        return windowDepth;
    const auto& attachments = framebuffers[framebuffer].attachments;
    for (const char* name : {"GL_DEPTH_ATTACHMENT", "GL_DEPTH_STENCIL_ATTACHMENT"}) {
        auto found = attachments.find(name);
        if (found != attachments.end())
            return found->second;
    }
    return "";
}

// Gives the images that drawing reaches at present, not all those attached: a draw buffer that is
// GL_NONE or has nothing attached adds no key. The window's key may appear twice, which Write
// filters out.
std::vector<std::string> PassFinder::ColourKeys(unsigned framebuffer)
{
    std::vector<std::string> keys;
    const Framebuffer& target = framebuffers[framebuffer];
    for (const std::string& buffer : target.drawBuffers) {
        if (framebuffer == 0) {
            if (buffer != "GL_NONE")
                keys.push_back(windowColour);
        } else {
            auto found = target.attachments.find(buffer);
            if (found != target.attachments.end())
                keys.push_back(found->second);
        }
    }
    return keys;
}

// Adds the image to the open pass's written images.
void PassFinder::Write(const std::string& key, unsigned framebuffer)
{
    // insert reports whether the key is new, so repeated draws to one image leave a single entry,
    // in the order of first writes.
    if (key.empty() || !current.written.insert(key).second)
        return;
    PassImage image;
    if (framebuffer == 0) {
        image.width = windowWidth;
        image.height = windowHeight;
        image.format = "window";
        if (key == windowColour) {
            image.slot = "colour";
            image.attachment = 0;
        } else {
            image.slot = "depth";
        }
    } else {
        const ImageInfo& info = images[key];
        image.width = info.width;
        image.height = info.height;
        image.format = info.format;
        // Taken as depth unless the key turns up under a colour attachment below.
        // GL_COLOR_ATTACHMENT2 gives attachment 2 and the slot "colour 2".
        image.slot = "depth";
        for (const auto& [name, attached] : framebuffers[framebuffer].attachments) {
            const std::string colour = "GL_COLOR_ATTACHMENT";
            if (attached == key && name.compare(0, colour.size(), colour) == 0) {
                image.attachment = std::stoi(name.substr(colour.size()));
                image.slot = "colour " + std::to_string(image.attachment);
            }
        }
    }
    current.pass.written.push_back(image);
    current.writtenKeys.push_back(key);
}

// Records a dependency on an earlier pass of the same frame. An image without a writer is left
// out, and the same pass and slot are listed once however often a draw samples them.
void PassFinder::Read(const std::string& key)
{
    auto writer = writers.find(key);
    if (writer == writers.end())
        return;
    for (const PassRead& read : current.pass.reads) {
        if (read.pass == writer->second.pass && read.slot == writer->second.slot)
            return;
    }
    current.pass.reads.push_back(writer->second);
}

// Notes the latest earlier pass whose result still lies under this one's drawing. A clear in this
// pass wiped that result, so it no longer counts. Pass numbers start at 1, which leaves 0 to mean
// none.
void PassFinder::DrawnOver(const std::string& key)
{
    if (current.cleared.count(key))
        return;
    auto writer = writers.find(key);
    if (writer != writers.end())
        current.pass.drawnOver = std::max(current.pass.drawnOver, writer->second.pass);
}

void PassFinder::Clear(long mask)
{
    // The flags that decide where passes begin and end are kept in all frames; the details are
    // gathered in the studied one alone. A clear that touches neither colour nor depth still opens
    // a pass.
    open = true;
    if (!InStudiedFrame())
        return;
    // GL's values for the two buffer bits; Take builds the mask from the names in the trace with
    // the same numbers, so the two places must agree.
    const long colourBit = 0x4000, depthBit = 0x100;
    if (mask & colourBit) {
        for (const std::string& key : ColourKeys(drawFramebuffer)) {
            current.cleared.insert(key);
            Write(key, drawFramebuffer);
        }
    }
    if (mask & depthBit) {
        std::string key = DepthKey(drawFramebuffer);
        current.cleared.insert(key);
        Write(key, drawFramebuffer);
    }
}

void PassFinder::Draw(unsigned call)
{
    // Set at the first draw, not when the pass opens, so a clear made under another program does
    // not name the pass.
    if (!drew)
        passProgram = program;
    open = drew = true;
    if (!InStudiedFrame())
        return;
    current.pass.lastCall = call;
    for (const std::string& key : ColourKeys(drawFramebuffer)) {
        DrawnOver(key);
        Write(key, drawFramebuffer);
    }
    // One blended draw over an earlier pass's image marks the whole pass; blending onto targets
    // that no earlier pass wrote, or that this pass cleared, does not.
    if (current.pass.drawnOver != 0 && blend)
        current.pass.blended = true;
    const std::string depth = DepthKey(drawFramebuffer);
    // With the depth test off, GL neither compares nor writes depth, whatever the depth mask says,
    // so the depth image is then left out altogether.
    if (depthTest && !depth.empty()) {
        // Depth left by an earlier pass decides which pixels appear, so that pass is recorded,
        // unless this one cleared the depth itself.
        if (!current.cleared.count(depth) && writers.count(depth))
            current.pass.depthFrom = writers[depth].pass;
        if (depthMask)
            Write(depth, drawFramebuffer);
    }
    // A set, because the vertex and fragment shader may declare the same sampler, which is still
    // one uniform of the program.
    std::set<std::string> samplers;
    for (unsigned shader : shaderNames.ShadersOf(program)) {
        for (const std::string& name : shaderSamplers[shader])
            samplers.insert(name);
    }
    for (const std::string& name : samplers) {
        const auto& units = samplerUnits[program];
        auto unit = units.find(name);
        // A sampler whose unit was not set reads unit 0, as uniforms start at zero in GL. A unit
        // with nothing bound gives texture 0, which is skipped.
        unsigned texture = unitTextures[unit == units.end() ? 0 : unit->second];
        if (texture == 0)
            continue;
        const std::string key = "texture " + std::to_string(texture);
        // A texture written by an earlier pass of this frame becomes a dependency; the rest, such
        // as textures loaded from files, are just counted, each once per pass.
        if (writers.count(key))
            Read(key);
        else
            current.otherTextures.insert(texture);
    }
}

void PassFinder::Blit(const Call& call)
{
    open = blitted = true;
    if (!InStudiedFrame())
        return;
    current.pass.lastCall = call.number;
    const std::string mask = call.Argument("mask");
    if (mask.find("GL_DEPTH_BUFFER_BIT") != std::string::npos) {
        // The source is looked up on the read framebuffer and the destination on the draw
        // framebuffer, which may be two different ones here.
        Read(DepthKey(readFramebuffer));
        Write(DepthKey(drawFramebuffer), drawFramebuffer);
    }
    if (mask.find("GL_COLOR_BUFFER_BIT") != std::string::npos) {
        // Colour is taken from attachment 0 of a framebuffer object. If nothing is attached there
        // the key is empty and Read finds no writer for it.
        Read(readFramebuffer == 0 ? windowColour : framebuffers[readFramebuffer].attachments["GL_COLOR_ATTACHMENT0"]);
        for (const std::string& key : ColourKeys(drawFramebuffer))
            Write(key, drawFramebuffer);
    }
}

// GL_FRAMEBUFFER sets both bindings, the other two targets one each. A change of the read binding
// does not end a pass, since drawing still goes to the same place.
void PassFinder::BindFramebuffer(const std::string& target, unsigned name)
{
    const bool draw = target == "GL_FRAMEBUFFER" || target == "GL_DRAW_FRAMEBUFFER";
    if (target == "GL_FRAMEBUFFER" || target == "GL_READ_FRAMEBUFFER")
        readFramebuffer = name;
    if (!draw)
        return;
    // Close must run before drawFramebuffer changes, because it names the target from it. Binding
    // the same framebuffer again keeps the pass open.
    if (name != drawFramebuffer && open)
        Close();
    drawFramebuffer = name;
}

void PassFinder::UseProgram(unsigned name)
{
    // A pass that has only cleared or copied stays open, so a clear followed by glUseProgram and
    // draws is one pass. After a draw, another program starts a new one.
    if (name != program && open && drew && passProgram != name)
        Close();
    program = name;
}

// As the profile names a framebuffer: "FBO 1 640x480 2 x RGBA8 + depth", "window".
std::string PassFinder::TargetName(unsigned framebuffer)
{
    if (framebuffer == 0)
        return "window";
    std::vector<std::string> formats;
    int width = 0, height = 0;
    for (const auto& [name, key] : framebuffers[framebuffer].attachments) {
        // The lengths 19 and 8 are those of the two prefixes. Depth is added at the end, and
        // colour renderbuffers are not described.
        if (name.compare(0, 19, "GL_COLOR_ATTACHMENT") != 0 || key.compare(0, 8, "texture ") != 0)
            continue;
        const ImageInfo& info = images[key];
        formats.push_back(ProfileFormat(info.format));
        width = info.width;
        height = info.height;
    }
    std::string name = "FBO " + std::to_string(framebuffer);
    // Equal formats are counted, as in "2 x RGBA8", and mixed ones joined, as in "RGBA8+RGB16F".
    // Without a colour texture the size is left out too: "FBO 3 + depth".
    if (!formats.empty()) {
        name += " " + std::to_string(width) + "x" + std::to_string(height) + " ";
        bool same = std::all_of(formats.begin(), formats.end(), [&](const std::string& f) { return f == formats[0]; });
        if (same && formats.size() > 1) {
            name += std::to_string(formats.size()) + " x " + formats[0];
        } else {
            for (size_t i = 0; i < formats.size(); ++i)
                name += (i ? "+" : "") + formats[i];
        }
    }
    if (!DepthKey(framebuffer).empty())
        name += " + depth";
    return name;
}

// Ends the open pass: records it if it belongs to the studied frame and resets the gathering in
// any case. Callers check open first; otherwise an empty pass would be added.
void PassFinder::Close()
{
    if (InStudiedFrame()) {
        Pass& pass = current.pass;
        pass.number = static_cast<unsigned>(result.passes.size()) + 1;
        // Drawing outranks copying, and copying outranks clearing, so a pass that cleared and then
        // drew carries its program's name.
        pass.program = drew ? shaderNames.ProgramName(passProgram) : blitted ? "blit" : "clear";
        pass.window = drawFramebuffer == 0;
        pass.target = TargetName(drawFramebuffer);
        pass.otherTextures = static_cast<unsigned>(current.otherTextures.size());
        // Writers are updated only when a pass ends, so while it is open, Read, DrawnOver and the
        // depth lookup see earlier passes and not the pass itself. A later writer of the same
        // image replaces the earlier one.
        for (size_t i = 0; i < pass.written.size(); ++i)
            writers[current.writtenKeys[i]] = PassRead{pass.number, pass.written[i].slot};
        result.passes.push_back(pass);
    }
    current = OpenPass();
    open = drew = blitted = false;
}

// Keeps the state up to date in all frames, because a texture or program set up long before the
// studied frame is still in use there. Calls that are not listed here are ignored.
bool PassFinder::Take(const Call& call)
{
    const std::string& f = call.function;
    if (f == "glXSwapBuffers") {
        // The swap ends the frame's last pass, which has to be closed before the frame test
        // returns or it would be missing from the result.
        if (open)
            Close();
        if (InStudiedFrame())
            return false;
        ++frame;
    } else if (f == "glCreateShader") {
        shaderNames.Created(static_cast<unsigned>(std::stoul(call.result)), call.Argument("type") == "GL_FRAGMENT_SHADER");
    } else if (f == "glShaderSource") {
        const unsigned shader = static_cast<unsigned>(call.Number("shader"));
        const std::string source = UnescapeDumpString(call.Argument("string"));
        shaderNames.Sourced(shader, source);
        // Sourcing a shader again replaces its sampler names, as it replaces the source.
        shaderSamplers[shader] = SamplersDeclared(source);
    } else if (f == "glAttachShader") {
        shaderNames.Attached(static_cast<unsigned>(call.Number("program")),
                             static_cast<unsigned>(call.Number("shader")));
    } else if (f == "glGetUniformLocation") {
        // GL calls set uniforms by location, so the name is remembered here, at the query. The
        // result must be a number, or stol throws.
        uniformNames[static_cast<unsigned>(call.Number("program"))][std::stol(call.result)] =
            UnescapeDumpString(call.Argument("name"));
    } else if (f == "glUniform1i" || f == "glProgramUniform1i") {
        // glUniform1i acts on the bound program, while glProgramUniform1i names its own.
        const unsigned target = f == "glUniform1i" ? program : static_cast<unsigned>(call.Number("program"));
        const std::string& name = uniformNames[target][call.Number("location")];
        // A location that was not queried has no name and is skipped. Integers that are no
        // samplers are stored too, but Draw looks up nothing but sampler names.
        if (!name.empty())
            samplerUnits[target][name] = call.Number("v0");
    } else if (f == "glActiveTexture") {
        // "GL_TEXTURE3" gives unit 3.
        activeUnit = std::stol(call.Argument("texture").substr(std::string("GL_TEXTURE").size()));
    } else if (f == "glBindTexture") {
        if (call.Argument("target") == "GL_TEXTURE_2D")
            unitTextures[activeUnit] = static_cast<unsigned>(call.Number("texture"));
    } else if (f == "glTexImage2D") {
        // The base level alone sets the size; a smaller mip level would otherwise overwrite it.
        // The call names no texture, so the one bound to the active unit is meant.
        if (call.Argument("target") == "GL_TEXTURE_2D" && call.Number("level") == 0) {
            std::string format = call.Argument("internalformat");
            if (format.compare(0, 3, "GL_") == 0)
                format.erase(0, 3);
            images["texture " + std::to_string(unitTextures[activeUnit])] =
                ImageInfo{format, static_cast<int>(call.Number("width")), static_cast<int>(call.Number("height"))};
        }
    } else if (f == "glBindRenderbuffer") {
        boundRenderbuffer = static_cast<unsigned>(call.Number("renderbuffer"));
    } else if (f == "glRenderbufferStorage") {
        std::string format = call.Argument("internalformat");
        if (format.compare(0, 3, "GL_") == 0)
            format.erase(0, 3);
        images["renderbuffer " + std::to_string(boundRenderbuffer)] =
            ImageInfo{format, static_cast<int>(call.Number("width")), static_cast<int>(call.Number("height"))};
    } else if (f == "glFramebufferTexture2D" || f == "glFramebufferRenderbuffer") {
        // GL_FRAMEBUFFER means the draw binding here, as in GL itself.
        const unsigned target = call.Argument("target") == "GL_READ_FRAMEBUFFER" ? readFramebuffer : drawFramebuffer;
        const std::string key = f == "glFramebufferTexture2D" ? "texture " + std::to_string(call.Number("texture"))
                                                              : "renderbuffer " + std::to_string(call.Number("renderbuffer"));
        framebuffers[target].attachments[call.Argument("attachment")] = key;
    } else if (f == "glDrawBuffers") {
        std::string list = call.Argument("bufs");
        // SplitArguments does not split inside braces, so they are blanked first:
        // "{GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1}" then gives two names, the spaces trimmed
        // off.
        std::replace(list.begin(), list.end(), '{', ' ');
        std::replace(list.begin(), list.end(), '}', ' ');
        std::vector<std::string> buffers;
        for (const std::string& buffer : SplitArguments(list))
            buffers.push_back(buffer);
        // Stored with the framebuffer and not globally, since GL keeps the draw buffers per
        // framebuffer and they return when it is bound again.
        framebuffers[drawFramebuffer].drawBuffers = buffers;
    } else if (f == "glDrawBuffer") {
        framebuffers[drawFramebuffer].drawBuffers = {call.Argument("mode")};
    } else if (f == "glBindFramebuffer") {
        BindFramebuffer(call.Argument("target"), static_cast<unsigned>(call.Number("framebuffer")));
    } else if (f == "glUseProgram") {
        UseProgram(static_cast<unsigned>(call.Number("program")));
    } else if (f == "glEnable" || f == "glDisable") {
        const std::string cap = call.Argument("cap");
        if (cap == "GL_DEPTH_TEST")
            depthTest = f == "glEnable";
        else if (cap == "GL_BLEND")
            blend = f == "glEnable";
    } else if (f == "glDepthMask") {
        depthMask = call.Argument("flag") == "GL_TRUE";
    } else if (f == "glClear") {
        long mask = 0;
        const std::string bits = call.Argument("mask");
        if (bits.find("GL_COLOR_BUFFER_BIT") != std::string::npos)
            mask |= 0x4000;
        if (bits.find("GL_DEPTH_BUFFER_BIT") != std::string::npos)
            mask |= 0x100;
        Clear(mask);
        // Clear is not given the call number, so it is noted here; the last clear, draw or blit of
        // a pass thus sets its lastCall.
        if (InStudiedFrame())
            current.pass.lastCall = call.number;
    } else if (f == "glDrawElements" || f == "glDrawRangeElements" || f == "glDrawArrays" || f == "glEnd") {
        // glEnd stands for a draw in immediate mode, where the geometry is complete at that call.
        Draw(call.number);
    } else if (f == "glBlitFramebuffer") {
        Blit(call);
    }
    return true;
}

}  // namespace

// Reads the stream no further than the swap that ends the studied frame, with frames counted from
// 0. An empty list means that the frame is not complete in the trace, or that it had no passes.
FramePasses FindPasses(std::istream& dump, unsigned frame, int windowWidth, int windowHeight,
                       const std::string& shadersFolder)
{
    PassFinder finder(frame, windowWidth, windowHeight, shadersFolder);
    std::string line;
    Call call;
    while (std::getline(dump, line)) {
        if (ParseCall(line, call) && !finder.Take(call))
            return finder.result;
    }
    // The trace ended before the studied frame's swap.
    finder.result.passes.clear();
    return finder.result;
}
