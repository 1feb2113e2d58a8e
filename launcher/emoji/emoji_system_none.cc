#include "emoji/emoji_internal.h"
#include "tesselui/emoji.h"

namespace tesselui {

// No system colour emoji backend on this platform.
int system_render(const char*, size_t, int, RecompEmojiImage*) { return 0; }

}  // namespace tesselui
