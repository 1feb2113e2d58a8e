#include "emoji/emoji_font.h"
#include "emoji/emoji_internal.h"
#include "tesselui/emoji.h"

namespace tesselui {

// No system colour emoji backend on this platform.
int system_render(const char*, size_t, int, RecompEmojiImage*) { return 0; }
const char* const kSystemBackendName = "none";
void set_emoji_font_file(const char*) {}

}  // namespace tesselui
