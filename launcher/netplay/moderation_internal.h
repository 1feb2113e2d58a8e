// The moderation list's reader, apart from the file it comes from.
#pragma once

#include <cstddef>
#include <string_view>

namespace tesselui {

// Longest line the loader accepts, without its line end.
inline constexpr size_t kModerationLineMax = 511;

// Adds the entries of a moderation.ini text to the list, up to its capacity.
void moderation_parse(std::string_view content);

// Empties the list without touching the path or the loaded flag.
void moderation_clear();

}  // namespace tesselui
