/* The settings this host keeps between starts, as "key = value" lines under
 * sections like the launcher's own settings file. The launcher keeps that
 * file only for Super Nintendo games, so a GBA host loads and saves its own. */
#ifndef LAUNCHER_HOST_SETTINGS_H
#define LAUNCHER_HOST_SETTINGS_H

#include <tesselui/launcher_settings.h>

/* In the current folder. */
extern const char kHostSettingsFile[];

/* The factory settings. */
void host_settings_defaults(RecompLauncherCSettings* s);

/* Takes the stored values over s; a missing file, a malformed value or one
 * out of range leaves a setting as it was. */
void host_settings_load(RecompLauncherCSettings* s);

/* Writes the settings that differ from those loaded, one key at a time;
 * every other line of the file stays. */
void host_settings_save(const RecompLauncherCSettings* now, const RecompLauncherCSettings* loaded);

#endif
