/* The system's open-file dialog, for one file. */
#ifndef TESSELUI_FILE_DIALOG_H
#define TESSELUI_FILE_DIALOG_H

#ifdef __cplusplus
extern "C" {
#endif

/* Shows a modal open-file dialog and waits for the user. title and
   description may be null; default_path (a folder or file to start in) may
   be null or empty; patterns holds pattern_count shell patterns such as
   "*.gba". Returns the chosen path, valid until the next call on the same
   thread, or null when the user cancelled or no dialog can be shown. */
const char* tesselui_open_file_dialog(const char* title, const char* default_path, int pattern_count,
                                      const char* const* patterns, const char* description);

#ifdef __cplusplus
}
#endif

#endif
