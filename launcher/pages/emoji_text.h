// Text with colour emoji: the emoji elements of a UTF-8 text (with their
// joiners, skin tones and flags) are drawn as pictures in the line, the rest
// as text. Player and lobby names use it.
#pragma once

namespace tesselui {

// Draws text (null is nothing) as one line of items, like
// ImGui::TextUnformatted; an emoji no backend can draw stays text.
void emoji_text(const char* text);
// The width emoji_text gives text on the current line.
float emoji_text_width(const char* text);
// Frees the pictures made so far (the window closes).
void emoji_textures_free();

}  // namespace tesselui
