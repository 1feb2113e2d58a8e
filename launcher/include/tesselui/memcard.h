/* Blank PlayStation memory card images (128 KiB, the standard layout). */
#ifndef TESSELUI_MEMCARD_H
#define TESSELUI_MEMCARD_H

#ifdef __cplusplus
extern "C" {
#endif

#define TESSELUI_MEMCARD_SIZE 131072

/* Writes a blank card image to path, replacing an existing file only once
 * the new one is complete: 0 on success, -1 otherwise. */
int tesselui_memcard_format_file(const char* path);

#ifdef __cplusplus
}
#endif

#endif
