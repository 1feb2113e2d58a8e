/* Netplay moderation list: the players the user has ignored (their chat is
 * hidden) or blocked (hidden everywhere, and the matchmaker is asked not to
 * pair them), keyed by the lobby server's opaque account id. One list per
 * process, kept in "moderation.ini" in the folder given to
 * recomp_moderation_load; every change is written at once. */
#ifndef TESSELUI_MODERATION_H
#define TESSELUI_MODERATION_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
  RECOMP_MODERATION_NONE = 0,
  RECOMP_MODERATION_IGNORED = 1,
  RECOMP_MODERATION_BLOCKED = 2
};

/* Empties the list and reads "<folder>/moderation.ini" (folder null or empty
 * means "."). A missing or unreadable file gives an empty list. */
void recomp_moderation_load(const char* folder);

/* Writes the whole file: 0 on success, -1 before any load or when the file
 * cannot be written. */
int recomp_moderation_save(void);

/* The id's level: 0 none, 1 ignored, 2 blocked. */
int recomp_moderation_level(const char* account_id);
/* 1 when the id has an entry of any level (blocked players are ignored too). */
int recomp_moderation_is_ignored(const char* account_id);
int recomp_moderation_is_blocked(const char* account_id);

/* Adds, changes or (level 0) removes the id's entry, then saves. A changed
 * entry keeps its label when the new label is null or empty. Ids are kept
 * and compared cut to 39 characters. An id the file cannot hold (a control
 * character or "=", blanks at either end, a leading "#", ";" or "[") is kept
 * for this session only and never written. */
void recomp_moderation_set(const char* account_id, const char* label, int level);

int recomp_moderation_count(void);

/* Copies entry index into the buffers that are present and non-empty
 * (truncated, always terminated) and stores its level: 1, or 0 for an index
 * out of range. */
int recomp_moderation_get(int index, char* id, size_t id_size, char* label, size_t label_size, int* level);

/* The ids of all blocked entries joined by ";". Returns the length of the
 * whole joined text; a result not below size means the text was cut (whole
 * ids only). A null buffer or size 0 writes nothing. */
size_t recomp_moderation_blocked_list(char* buffer, size_t size);

#ifdef __cplusplus
}
#endif

#endif
