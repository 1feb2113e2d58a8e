// The font file of the colour emoji back end, for a program that carries
// its own copy. Where the platform's back end needs no file (DirectWrite
// uses the system's font), it is ignored.
#pragma once

namespace tesselui {

// Uses the font at path (null or "" restores the system's font). Call it
// before the first render: the back end is probed once per process.
void set_emoji_font_file(const char* path);

}  // namespace tesselui
