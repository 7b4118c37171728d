#include "PanelInput.h"

#include <imgui.h>

#include <iterator>

namespace skeleton::panel_input {

namespace {

struct KeyPair {
    SDLKey sdl;
    ImGuiKey imgui;
};

// The keys ImGui's controls use (text entry after a ctrl-click on a slider), named alike in
// every version.
const KeyPair keyPairs[] = {
    {SDLK_TAB, ImGuiKey_Tab},         {SDLK_LEFT, ImGuiKey_LeftArrow},
    {SDLK_RIGHT, ImGuiKey_RightArrow}, {SDLK_UP, ImGuiKey_UpArrow},
    {SDLK_DOWN, ImGuiKey_DownArrow},   {SDLK_PAGEUP, ImGuiKey_PageUp},
    {SDLK_PAGEDOWN, ImGuiKey_PageDown}, {SDLK_HOME, ImGuiKey_Home},
    {SDLK_END, ImGuiKey_End},         {SDLK_INSERT, ImGuiKey_Insert},
    {SDLK_DELETE, ImGuiKey_Delete},   {SDLK_BACKSPACE, ImGuiKey_Backspace},
    {SDLK_SPACE, ImGuiKey_Space},     {SDLK_RETURN, ImGuiKey_Enter},
    {SDLK_ESCAPE, ImGuiKey_Escape},   {SDLK_a, ImGuiKey_A},
    {SDLK_c, ImGuiKey_C},             {SDLK_v, ImGuiKey_V},
    {SDLK_x, ImGuiKey_X},             {SDLK_y, ImGuiKey_Y},
    {SDLK_z, ImGuiKey_Z},
};

// SDL 1.2 numbers its buttons from 1: left, middle, right, then the wheel's two directions.
int ImGuiButton(Uint8 sdlButton)
{
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
    }
}

Uint32 lastTicks = 0;

#if IMGUI_VERSION_NUM < 18700
// Before 1.87 ImGui reads the buttons' and the keys' state once a frame: a press released in the
// same drain must still read as down for that frame, or the click or the tap is lost.
bool pressedThisFrame[3] = {};
bool held[3] = {};
// The keys by their place in keyPairs, which is also what ImGui's key map names: SDL's own key
// numbers run past the 512 states ImGui keeps in the browser's SDL.
constexpr size_t keyCount = std::size(keyPairs);
bool keyPressedThisFrame[keyCount] = {};
bool keyHeld[keyCount] = {};
#endif

// The modifiers of the last key event. The classic library gives a modifier's own press the
// state from before it, so its own state is asked too (a ctrl-click types on every library).
unsigned keyModifiers = 0;

void SetModifiers(unsigned modifiers)
{
    ImGuiIO& io = ImGui::GetIO();
#if IMGUI_VERSION_NUM >= 18900
    io.AddKeyEvent(ImGuiMod_Ctrl, (modifiers & KMOD_CTRL) != 0);
    io.AddKeyEvent(ImGuiMod_Shift, (modifiers & KMOD_SHIFT) != 0);
    io.AddKeyEvent(ImGuiMod_Alt, (modifiers & KMOD_ALT) != 0);
#elif IMGUI_VERSION_NUM >= 18700
    io.AddKeyEvent(ImGuiKey_ModCtrl, (modifiers & KMOD_CTRL) != 0);
    io.AddKeyEvent(ImGuiKey_ModShift, (modifiers & KMOD_SHIFT) != 0);
    io.AddKeyEvent(ImGuiKey_ModAlt, (modifiers & KMOD_ALT) != 0);
#else
    io.KeyCtrl = (modifiers & KMOD_CTRL) != 0;
    io.KeyShift = (modifiers & KMOD_SHIFT) != 0;
    io.KeyAlt = (modifiers & KMOD_ALT) != 0;
#endif
}

void PassKey(const SDL_KeyboardEvent& key, bool down)
{
    ImGuiIO& io = ImGui::GetIO();
    keyModifiers = key.keysym.mod;
    SetModifiers(keyModifiers | SDL_GetModState());
    for (size_t i = 0; i < std::size(keyPairs); ++i) {
        if (keyPairs[i].sdl != key.keysym.sym)
            continue;
#if IMGUI_VERSION_NUM >= 18700
        io.AddKeyEvent(keyPairs[i].imgui, down);
#else
        keyHeld[i] = down;
        if (down)
            keyPressedThisFrame[i] = true;
#endif
    }
    // Unicode translation is on while the panel exists; control characters are keys above.
    if (down && key.keysym.unicode >= 32 && key.keysym.unicode != 127)
        io.AddInputCharacter(key.keysym.unicode);
}

void PassButton(const SDL_MouseButtonEvent& button, bool down)
{
    ImGuiIO& io = ImGui::GetIO();
    SetModifiers(keyModifiers | SDL_GetModState());
#if IMGUI_VERSION_NUM >= 18700
    io.AddMousePosEvent(button.x, button.y);
#else
    io.MousePos = ImVec2(button.x, button.y);
#endif
    if (down && (button.button == SDL_BUTTON_WHEELUP || button.button == SDL_BUTTON_WHEELDOWN)) {
        const float wheel = button.button == SDL_BUTTON_WHEELUP ? 1.0f : -1.0f;
#if IMGUI_VERSION_NUM >= 18700
        io.AddMouseWheelEvent(0.0f, wheel);
#else
        io.MouseWheel += wheel;
#endif
        return;
    }
    const int index = ImGuiButton(button.button);
    if (index < 0)
        return;
#if IMGUI_VERSION_NUM >= 18700
    io.AddMouseButtonEvent(index, down);
#else
    held[index] = down;
    if (down)
        pressedThisFrame[index] = true;
#endif
}

}  // namespace

void Start()
{
    ImGuiIO& io = ImGui::GetIO();
    io.BackendPlatformName = "SDL 1.2";
    // Where the panel was is not kept between runs: no file is written beside the program.
    io.IniFilename = nullptr;
#if IMGUI_VERSION_NUM < 18700
    for (size_t i = 0; i < keyCount; ++i)
        io.KeyMap[keyPairs[i].imgui] = static_cast<int>(i);
#endif
    SDL_EnableUNICODE(1);
    lastTicks = SDL_GetTicks();
}

bool HandleEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        PassKey(event.key, event.type == SDL_KEYDOWN);
        return false;
    case SDL_MOUSEMOTION:
#if IMGUI_VERSION_NUM >= 18700
        ImGui::GetIO().AddMousePosEvent(event.motion.x, event.motion.y);
#else
        ImGui::GetIO().MousePos = ImVec2(event.motion.x, event.motion.y);
#endif
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        PassButton(event.button, event.type == SDL_MOUSEBUTTONDOWN);
        return true;
    default:
        return false;
    }
}

void BeginFrame()
{
    ImGuiIO& io = ImGui::GetIO();
    const SDL_Surface* screen = SDL_GetVideoSurface();
    if (screen != nullptr)
        io.DisplaySize = ImVec2(static_cast<float>(screen->w), static_cast<float>(screen->h));
    const Uint32 now = SDL_GetTicks();
    // ImGui needs a time that moves; the first frame, or one within the same tick, counts 1 ms.
    io.DeltaTime = now > lastTicks ? (now - lastTicks) / 1000.0f : 0.001f;
    lastTicks = now;
#if IMGUI_VERSION_NUM < 18700
    for (int i = 0; i < 3; ++i)
        io.MouseDown[i] = held[i] || pressedThisFrame[i];
    for (size_t i = 0; i < keyCount; ++i)
        io.KeysDown[i] = keyHeld[i] || keyPressedThisFrame[i];
#endif
}

void EndFrame()
{
#if IMGUI_VERSION_NUM < 18700
    for (bool& pressed : pressedThisFrame)
        pressed = false;
    for (bool& pressed : keyPressedThisFrame)
        pressed = false;
#endif
}

}  // namespace skeleton::panel_input
