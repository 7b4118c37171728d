#pragma once

#include <string>

// The SDL libraries this process runs on, read from the loaded libraries themselves rather
// than from where they were found: "1.2.15" for the classic SDL 1.2, "1.2.60 over 2.26.5" for
// the SDL 1.2 layer over SDL 2, "1.2.68 over 2.32.54 over 3.2.10" for the layer over the SDL 2
// interface over SDL 3. Each library underneath is named once it is loaded, which the SDL 1.2
// layer does when it is loaded itself.
std::string SdlStack();

// The stack a description like SdlStack()'s names: "classic", "sdl2" or "sdl3" (the library at
// the bottom), or "" for one that is none of those.
std::string SdlStackName(const std::string& stack);

// Whether the SDL 1.2 of such a description is the layer rather than the classic library: the
// layer numbers its versions from 1.2.50, above any release of the classic library.
bool OnTheSdl12Layer(const std::string& stack);
