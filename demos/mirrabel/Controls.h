#pragma once

#include "SettingTable.h"

#include <SDL/SDL.h>

struct Settings;

// Every key of the program but the camera's, and the panel's controls: the room program, the
// keypad's subject and, for the subject chosen, its keypad edits. perPixel: what one pixel of a
// drag moves a subject by, as far as its held key moves it in one frame's step. The table
// changes settings alone; the passes send what they need of them as they draw.
skeleton::SettingTable MakeSettingTable(Settings& settings, float perPixel);

// The held keypad keys move the current subject by step each frame, through the same changes as
// the panel's drags.
void PollHeldEdits(const Uint8* keys, float step, Settings& settings);
