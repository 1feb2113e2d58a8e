// Whole-file replacement that never leaves a truncated file where a good one
// was: the bytes go to a temporary file beside the target, which is flushed
// to disk and then renamed over it.
#pragma once

#include <cstddef>

namespace tesselui {

// 0 on success, -1 on any failure (the old file, if any, is then untouched
// and the temporary file removed).
int replace_file_atomically(const char* path, const void* data, size_t size);

}  // namespace tesselui
