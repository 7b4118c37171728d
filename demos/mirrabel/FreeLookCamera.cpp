#include "FreeLookCamera.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <cmath>

namespace {

const float startOffset[3] = {0.0f, -4.0f, 0.0f};  // the camera starts 4 units above the origin
const float normalSpeed = 0.005f;
const float slowSpeed = 0.001f;
const float degreesPerPixel = 0.2f;

// Column-major product a * b of two 4x4 matrices.
void Multiply(const float* a, const float* b, float* product)
{
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a[4 * k + row] * b[4 * column + k];
            product[4 * column + row] = sum;
        }
    }
}

// The matrix glRotatef(degrees, x, y, z) multiplies on, for one of the unit axes.
void AxisRotation(float degrees, int axis, float* m)
{
    const float radians = degrees * static_cast<float>(M_PI) / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    for (int i = 0; i < 16; ++i)
        m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    const int a = (axis + 1) % 3;
    const int b = (axis + 2) % 3;
    m[4 * a + a] = c;
    m[4 * b + b] = c;
    m[4 * a + b] = s;   // column a, row b
    m[4 * b + a] = -s;  // column b, row a
}

}  // namespace

FreeLookCamera::FreeLookCamera(int width, int height)
    : width(width), height(height), restX(CentreX()), restY(CentreY()),
      cameraOffset{startOffset[0], startOffset[1], startOffset[2]}, moveSpeed(normalSpeed)
{
}

void FreeLookCamera::CentrePointer()
{
    SDL_WarpMouse(CentreX(), CentreY());
    restX = CentreX();
    restY = CentreY();
    warpPending = true;
    pointerAwayFromRest = false;
}

void FreeLookCamera::FollowFullScreen(bool fullScreen)
{
    if (fullScreen == wasFullScreen)
        return;
    // The layer reports where the switch left the pointer by a motion that moves nothing, as it
    // does a warp's landing; the classic library's next motion turns from the centre.
    wasFullScreen = fullScreen;
    restX = CentreX();
    restY = CentreY();
    warpPending = true;
}

void FreeLookCamera::RecentrePointer()
{
    // Once a frame, after the event drain: where a warp queues a motion event of its own (the
    // SDL 1.2 layer over SDL 2 does), warping for each motion would feed the drain forever.
    if (mouseLook && pointerAwayFromRest && !paused)
        CentrePointer();
}

void FreeLookCamera::PauseMouseLook(bool pause)
{
    if (pause == paused)
        return;
    paused = pause;
    if (paused) {
        cursorBeforePause = SDL_ShowCursor(SDL_QUERY);
        SDL_ShowCursor(SDL_ENABLE);
        return;
    }
    SDL_ShowCursor(cursorBeforePause);
    if (mouseLook)
        CentrePointer();
}

bool FreeLookCamera::HandleEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_KEYDOWN:
        switch (event.key.keysym.sym) {
        case SDLK_TAB:
            mouseLook = !mouseLook;
            if (paused) {
                // Shown while paused; what Tab asks for comes with the resume.
                cursorBeforePause = mouseLook ? SDL_DISABLE : SDL_ENABLE;
            } else if (mouseLook) {
                SDL_ShowCursor(SDL_DISABLE);
                CentrePointer();
            } else {
                SDL_ShowCursor(SDL_ENABLE);
            }
            return true;
        case SDLK_BACKSPACE:
            yaw = 0.0f;
            pitch = 0.0f;
            for (int i = 0; i < 3; ++i)
                cameraOffset[i] = startOffset[i];
            return true;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            moveSpeed = slowSpeed;
            return true;
        default:
            return false;
        }
    case SDL_KEYUP:
        if (event.key.keysym.sym != SDLK_LSHIFT && event.key.keysym.sym != SDLK_RSHIFT)
            return false;
        moveSpeed = normalSpeed;
        return true;
    case SDL_MOUSEMOTION:
        if (!mouseLook)
            return true;
        if (warpPending && event.motion.xrel == 0 && event.motion.yrel == 0) {
            // A motion that moves nothing is the warp's landing. On the SDL 1.2 layer in full
            // screen the warp takes the centre as a place on the scaled screen and lands
            // elsewhere: turning from the centre would then turn the view in every frame.
            warpPending = false;
            restX = event.motion.x;
            restY = event.motion.y;
            return true;
        }
        // A motion onto the rest is the pointer's return there (the classic library's warp
        // reports its jump so): nothing to turn by and nothing to recentre.
        if (event.motion.x != restX || event.motion.y != restY) {
            yaw += static_cast<float>(event.motion.x - restX) * degreesPerPixel;
            pitch += static_cast<float>(event.motion.y - restY) * degreesPerPixel;
            pointerAwayFromRest = true;
        }
        return true;
    default:
        return false;
    }
}

void FreeLookCamera::PollMovement(const Uint8* keys, Uint32 frameMilliseconds)
{
    const float s = Step(frameMilliseconds);
    // Of each pair the first key named wins.
    if (keys[SDLK_RIGHT] || keys[SDLK_d])
        strafe = -s;
    else if (keys[SDLK_LEFT] || keys[SDLK_a])
        strafe = s;
    if (keys[SDLK_UP] || keys[SDLK_w])
        advance = s;
    else if (keys[SDLK_DOWN] || keys[SDLK_s])
        advance = -s;
    if (keys[SDLK_SPACE])
        cameraOffset[1] -= s;
    else if (keys[SDLK_LCTRL])
        cameraOffset[1] += s;
}

void FreeLookCamera::UpdateView(float* view)
{
    float pitchRotation[16];
    float yawRotation[16];
    float rotation[16];
    AxisRotation(pitch, 0, pitchRotation);
    AxisRotation(yaw, 1, yawRotation);
    Multiply(pitchRotation, yawRotation, rotation);

    // The rotation's first row is the camera's right axis, its third row the backward axis.
    for (int i = 0; i < 3; ++i)
        cameraOffset[i] += strafe * rotation[4 * i] + advance * rotation[4 * i + 2];
    strafe = 0.0f;
    advance = 0.0f;

    float translation[16];
    for (int i = 0; i < 16; ++i)
        translation[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    for (int i = 0; i < 3; ++i)
        translation[12 + i] = cameraOffset[i];
    Multiply(rotation, translation, view);
}

float FreeLookCamera::NearPlaneReach(int width, int height)
{
    const double halfHeight = zNear * std::tan(fieldOfView * 0.5 * M_PI / 180.0);
    const double halfWidth = halfHeight * width / height;
    return static_cast<float>(std::sqrt(zNear * zNear + halfHeight * halfHeight + halfWidth * halfWidth));
}

void FreeLookCamera::LoadView(const float* view) const
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(fieldOfView, static_cast<double>(width) / height, zNear, zFar);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(view);
}
