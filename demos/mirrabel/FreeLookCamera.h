#pragma once

#include <SDL/SDL.h>

// Mouse look with the pointer held at the window centre, and movement by held keys scaled by
// the frame time. Yields the projection and the view matrix of every pass.
class FreeLookCamera {
public:
    // The far plane of the projection, also the ambient occlusion's.
    static constexpr float zFar = 60.0f;
    static constexpr double zNear = 0.1;
    static constexpr double fieldOfView = 45.0;  // degrees, vertical

    // How far from the eye the corners of the near plane lie, for a window of that size:
    // nothing farther from the eye than this is cut away by the near plane.
    static float NearPlaneReach(int width, int height);

    FreeLookCamera(int width, int height);

    // Tab (mouse look on and off), Backspace (back to the start), the shift keys (slow
    // movement while held) and mouse motion. True when the event was the camera's.
    bool HandleEvent(const SDL_Event& event);

    // Brings the pointer back to the window centre if mouse look moved it away: call once
    // after each event drain.
    void RecentrePointer();

    // Whether the window is full screen: call before each event the camera is handed. A switch
    // moves the window under the pointer, so the next motion is measured afresh.
    void FollowFullScreen(bool fullScreen);

    // Paused, the mouse is not the camera's (the settings panel has it): motion turns nothing,
    // the pointer is not recentred and shows. Resuming brings the pointer back as it was, at the
    // centre again where mouse look is on. Call after each event drain; a repeat changes nothing.
    void PauseMouseLook(bool pause);

    // The distance a held key moves things in a frame of that many milliseconds.
    float Step(Uint32 frameMilliseconds) const { return moveSpeed * static_cast<float>(frameMilliseconds); }

    // Reads the held movement keys; the movement is applied by the next UpdateView.
    void PollMovement(const Uint8* keys, Uint32 frameMilliseconds);

    // Applies this frame's movement along the camera's own axes and writes the view matrix,
    // column-major: rotations by pitch about x and yaw about y, then the offset.
    void UpdateView(float* view);

    // Sets the projection and loads the view matrix into the modelview.
    void LoadView(const float* view) const;

    float Yaw() const { return yaw; }
    float Pitch() const { return pitch; }
    const float* Offset() const { return cameraOffset; }
    bool MouseLook() const { return mouseLook; }

private:
    void CentrePointer();
    // The window centre, where the pointer is held.
    Uint16 CentreX() const { return static_cast<Uint16>(width * 0.5); }
    Uint16 CentreY() const { return static_cast<Uint16>(height * 0.5); }

    int width;
    int height;
    // Where the pointer rests once warped, which motion is measured from: the centre, except
    // where the library's warp misses it (the layer in full screen) and says so.
    int restX;
    int restY;
    bool warpPending = false;
    bool wasFullScreen = false;
    bool mouseLook = true;
    float yaw = 0.0f;    // degrees
    float pitch = 0.0f;  // degrees
    float cameraOffset[3];
    float moveSpeed;     // units per millisecond
    float strafe = 0.0f;
    float advance = 0.0f;
    bool pointerAwayFromRest = false;
    bool paused = false;
    int cursorBeforePause = SDL_ENABLE;  // SDL_ShowCursor's state to bring back
};
