#pragma once

#include "SettingTable.h"

#include <SDL/SDL.h>

struct Programs;
struct Settings;

// Every key of the program but the camera's, and the panel's controls: the room program, the
// keypad's subject (the edit mode) and, for the subject chosen, its keypad edits. perPixel: what
// one pixel of a drag moves a subject by, as far as its held key moves it in one frame's step.
skeleton::SettingTable MakeSettingTable(Settings& settings, Programs& programs, float perPixel);

// The held keypad keys move the current mode's subject by step each frame, through the same
// changes as the panel's drags.
void PollHeldEdits(const Uint8* keys, float step, Settings& settings);

// Turns the light animation's phase by the frame time, one radian per second.
void AnimateLights(Settings& settings, Uint32 frameMilliseconds);
