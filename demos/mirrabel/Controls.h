#pragma once

#include <SDL/SDL.h>

struct Programs;
struct Settings;

// The room program, the edit mode and the keypad actions on its subject.
void HandleKey(SDLKey key, Settings& settings, Programs& programs);

// The held keypad keys move the current mode's subject by step each frame.
void PollHeldEdits(const Uint8* keys, float step, Settings& settings);

// Turns the light animation's phase by the frame time, one radian per second.
void AnimateLights(Settings& settings, Uint32 frameMilliseconds);
