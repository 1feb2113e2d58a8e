/* Per-controller gamepad profiles ("input.ini"): one base mapping of console
 * buttons to SDL game-controller inputs plus up to 16 per-pad overrides keyed
 * by SDL joystick GUID, for the PSX, SNES, N64 and GBA front ends.
 *
 * One generic engine (tui_pad_binds_*) is driven by a constant PadSpec per
 * console; the per-console families pass their spec. Each store is process
 * wide, loaded lazily on first use, reloaded by init, by a call with another
 * path or by any call with a null path ("input.ini"), and written back after
 * every change. Files are replaced atomically; an existing file that cannot
 * be read is never replaced.
 *
 * Tests: tui_pad_binds_reset_for_testing() (input/pad_binds_internal.h)
 * releases every store so the next call starts from a fresh process. */
#ifndef TESSELUI_PAD_BINDS_H
#define TESSELUI_PAD_BINDS_H

#ifdef __cplusplus
extern "C" {
#endif

#define TUI_PAD_MAX_STORES 4
#define TUI_PAD_MAX_BUTTONS 24
#define TUI_PAD_MAX_PROFILES 16

/* Source kinds of tui_pad_binds_set. */
enum { TUI_PAD_SOURCE_NONE = 0, TUI_PAD_SOURCE_BUTTON = 1, TUI_PAD_SOURCE_AXIS = 2 };

typedef struct PadSpec {
  const char* const* key_names;       /* one per button, file order */
  const char* const* default_sources; /* binding of each button in a new file */
  int button_count;                   /* at most TUI_PAD_MAX_BUTTONS */
  int dpad_first;                     /* index of up; then down, left, right */
  int dpad_count;                     /* 4 */
  int default_deadzone;               /* percent */
  int key_width;                      /* 0: max(11, longest key) */
  const char* header;                 /* top of a new file */
  const char* const* upgrade_markers; /* null-terminated list, or null */
} PadSpec;

/* Generic engine; path null means "input.ini". */
void tui_pad_binds_init(const PadSpec* spec, const char* path);
void tui_pad_binds_remember(const PadSpec* spec, const char* path, const char* guid, const char* device_name,
                            int deadzone);
void tui_pad_binds_save_profile(const PadSpec* spec, const char* path, const char* guid, const char* name,
                                int name_is_custom, int deadzone);
void tui_pad_binds_rename(const PadSpec* spec, const char* path, const char* guid, const char* name);
void tui_pad_binds_delete(const PadSpec* spec, const char* path, const char* guid);
void tui_pad_binds_set(const PadSpec* spec, const char* path, const char* guid, int button, int kind, int code,
                       int direction);
void tui_pad_binds_reset(const PadSpec* spec, const char* path, const char* guid);
void tui_pad_binds_label(const PadSpec* spec, const char* path, const char* guid, int button, char* out,
                         int size);
int tui_pad_binds_known_count(const PadSpec* spec, const char* path);
int tui_pad_binds_known_at(const PadSpec* spec, const char* path, int index, char* guid_out, int guid_size,
                           char* name_out, int name_size);
void tui_pad_binds_name(const PadSpec* spec, const char* path, const char* guid, char* out, int size);
int tui_pad_binds_name_is_custom(const PadSpec* spec, const char* path, const char* guid);
int tui_pad_binds_deadzone(const PadSpec* spec, const char* path, const char* guid);

/* base_path's folder (through its last '/' or '\') followed by file_name. */
void tui_pad_binds_sibling_path(const char* base_path, const char* file_name, char* out, int size);

/* Per-console families: the generic operation with the console's spec. */
#define TUI_PAD_BINDS_FAMILY(prefix)                                                                          \
  void prefix##_init(const char* path);                                                                      \
  void prefix##_set(const char* path, const char* guid, int button, int kind, int code, int direction);      \
  void prefix##_reset(const char* path, const char* guid);                                                   \
  void prefix##_remember(const char* path, const char* guid, const char* device_name, int deadzone);         \
  void prefix##_save_profile(const char* path, const char* guid, const char* name, int name_is_custom,       \
                             int deadzone);                                                                  \
  void prefix##_rename(const char* path, const char* guid, const char* name);                                \
  void prefix##_delete(const char* path, const char* guid);                                                  \
  int prefix##_known_count(const char* path);                                                                \
  int prefix##_known_at(const char* path, int index, char* guid_out, int guid_size, char* name_out,          \
                        int name_size);                                                                      \
  void prefix##_name(const char* path, const char* guid, char* out, int size);                               \
  int prefix##_name_is_custom(const char* path, const char* guid);                                           \
  int prefix##_deadzone(const char* path, const char* guid);

TUI_PAD_BINDS_FAMILY(tui_psx_pad_binds)
TUI_PAD_BINDS_FAMILY(tui_snes_pad_binds)
TUI_PAD_BINDS_FAMILY(tui_n64_pad_binds)
TUI_PAD_BINDS_FAMILY(tui_gba_pad_binds)
#undef TUI_PAD_BINDS_FAMILY

void tui_psx_pad_binds_label(const char* path, const char* guid, int button, char* out, int size);
void tui_snes_pad_binds_label(const char* path, const char* guid, int button, char* out, int size);
/* GBA keys: up, down, left, right, a, b, l, r, start, select. */
void tui_gba_pad_binds_label(const char* path, const char* guid, int button, char* out, int size);
void tui_n64_pad_binds_source(const char* path, const char* guid, int button, char* out, int size);

/* SDL name of an older source word (dpadup, l1, rb, ...), or null. */
const char* tui_snes_pad_binds_legacy_token(const char* word);
/* The launcher's SNES button position 0..11 to the file's key index; -1 else. */
int tui_snes_pad_binds_index_from_ui(int ui_index);
/* The "input.ini" beside base_path. */
void tui_n64_pad_binds_path(const char* base_path, char* out, int size);

#ifdef __cplusplus
}
#endif

#endif
