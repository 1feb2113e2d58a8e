/* The stored settings: one table of keys, read and written through it. */
#include "host_settings.h"

#include <ctype.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

/* Only the fields listed in kStored are ever loaded or saved; the other values set here, such as
   output_method, stay at these defaults on every start. */
void host_settings_defaults(RecompLauncherCSettings* s) {
  memset(s, 0, sizeof *s);
  s->output_method = 2;
  s->window_scale = 3;
  s->audio_enabled = 1;
  s->audio_frequency = 48000;
  s->volume = 80;
  s->input_source_p1 = RECOMP_LAUNCHER_INPUT_KEYBOARD;
  s->deadzone_p1 = s->deadzone_p2 = 15;
  s->rewind_depth = 100;
  s->rewind_interval = 4;
  s->vsync_mode = 1;
  s->window_width = 1280;
  s->supersampling = 1;
  s->internal_resolution = 2;
  s->fmv_filter = 2;
  s->scanline_strength = 50;
  s->renderer_index = 1;
  snprintf(s->renderer, sizeof s->renderer, "%s", "opengl");
}

const char kHostSettingsFile[] = "launcher_host.ini";

typedef struct StoredSetting {
  const char* section;
  const char* key;
  size_t offset;
  /* Nonzero for text: the field's whole array size, including room for the terminating NUL. */
  size_t text_size; /* 0 for a number */
  /* Inclusive bounds for a number; take_setting rejects a value outside them. */
  int32_t min, max;
} StoredSetting;

/* Each entry records a field's byte offset, so the load and save code can reach any listed field
   of a RecompLauncherCSettings through one loop. */
#define STORED_INT(section, key, field, min, max) {section, key, offsetof(RecompLauncherCSettings, field), 0, min, max}
#define STORED_TEXT(section, key, field) \
  {section, key, offsetof(RecompLauncherCSettings, field), sizeof(((RecompLauncherCSettings*)0)->field), 0, 0}

/* Keys match case-insensitively, and the first entry with a matching section and key wins. */
static const StoredSetting kStored[] = {
    STORED_INT("Graphics", "WindowScale", window_scale, 1, 8),
    STORED_INT("Graphics", "Fullscreen", fullscreen, 0, 2),
    STORED_INT("Graphics", "IgnoreAspectRatio", ignore_aspect_ratio, 0, 1),
    STORED_INT("Graphics", "LinearFiltering", linear_filtering, 0, 1),
    STORED_INT("Graphics", "DisplayAspect", display_aspect, 0, 2),
    STORED_INT("Graphics", "FrameBlend", frame_blend, 0, 1),
    STORED_INT("Graphics", "VSync", vsync_mode, 1, 3),
    STORED_TEXT("Graphics", "Renderer", renderer),
    STORED_INT("Graphics", "RendererIndex", renderer_index, 0, 2),
    STORED_TEXT("Graphics", "Shader", shader_path),
    STORED_INT("Graphics", "SharpScaling", sharp_scaling, 0, 1),
    STORED_INT("Graphics", "AffineFilter", affine_filter, 0, 1),
    STORED_INT("Graphics", "Widescreen", widescreen, 0, 1),
    STORED_INT("Graphics", "AdaptiveView", adaptive_view, 0, 1),
    STORED_INT("Graphics", "WindowWidth", window_width, 960, 1920),
    STORED_INT("Graphics", "Supersampling", supersampling, 1, 4),
    STORED_INT("Graphics", "AntiAliasing", anti_aliasing, 0, 8),
    STORED_INT("Graphics", "TextureFilter", texture_filter, 0, 2),
    STORED_INT("Graphics", "InternalResolution", internal_resolution, 1, 4),
    STORED_INT("Graphics", "FmvFilter", fmv_filter, 1, 4),
    STORED_INT("Graphics", "Scanlines", scanlines, 0, 1),
    STORED_INT("Graphics", "ScanlineStrength", scanline_strength, 1, 100),
    STORED_INT("Graphics", "DisplayLayout", display_layout, 0, 1),
    STORED_INT("Sound", "EnableAudio", audio_enabled, 0, 1),
    STORED_INT("Sound", "AudioFreq", audio_frequency, 8000, 96000),
    STORED_INT("Sound", "Volume", volume, 0, 100),
    STORED_INT("Sound", "HighQuality", spu_hq, 0, 1),
    STORED_INT("General", "SkipLauncher", skip_launcher, 0, 1),
    STORED_INT("General", "RunAhead", run_ahead, 0, 4),
    STORED_INT("General", "Language", language, 0, 3),
    STORED_INT("Rewind", "Enabled", rewind_enabled, 0, 1),
    STORED_INT("Rewind", "Depth", rewind_depth, 1, 600),
    STORED_INT("Rewind", "Interval", rewind_interval, 1, 60),
    STORED_INT("Controller", "SourceP1", input_source_p1, 0, 2),
    STORED_INT("Controller", "SourceP2", input_source_p2, 0, 2),
    STORED_INT("GamepadMap", "Deadzone", deadzone_p1, 0, 100),
    STORED_INT("GamepadMap", "DeadzoneP2", deadzone_p2, 0, 100),
};

/* Trims in place: trailing spaces become NULs, and the returned pointer points into s past any
   leading spaces. */
static char* trim(char* s) {
  while (isspace((unsigned char)*s)) ++s;
  size_t n = strlen(s);
  while (n > 0 && isspace((unsigned char)s[n - 1])) s[--n] = '\0';
  return s;
}

/* Takes one "key = value" of a section; a value that is malformed or out of
 * range leaves the setting as it was. */
static void take_setting(RecompLauncherCSettings* s, const char* section, const char* key, const char* value) {
  for (size_t i = 0; i < sizeof kStored / sizeof kStored[0]; ++i) {
    const StoredSetting* d = &kStored[i];
    if (strcasecmp(d->section, section) != 0 || strcasecmp(d->key, key) != 0) continue;
    char* field = (char*)s + d->offset;
    if (d->text_size) {
      /* A value that would not fit with its NUL is dropped. With text_size 32, a value of 31 bytes
         is taken and one of 32 leaves the field as it was. */
      if (strlen(value) < d->text_size) memcpy(field, value, strlen(value) + 1);
      return;
    }
    char* end = NULL;
    /* strtol reads into a long before the range check, so a huge value such as "99999999999" fails
       the max test rather than wrapping on the int32_t cast. */
    const long v = strtol(value, &end, 10);
    /* Rejects an empty value (end == value), trailing text such as "3x" (*end is 'x'), and values
       out of range. For example, WindowScale = 9 is above its max of 8. */
    if (end == value || *end != '\0' || v < d->min || v > d->max) return;
    const int32_t n = (int32_t)v;
    /* Number entries are stored as 4-byte int32_t fields, written through memcpy at the recorded
       offset. */
    memcpy(field, &n, sizeof n);
    return;
  }
}

void host_settings_load(RecompLauncherCSettings* s) {
  FILE* f = fopen(kHostSettingsFile, "r");
  if (!f) return; /* first start: the defaults */
  /* A key before any [section] is looked up under "", which no entry in the table has, so it is
     ignored. */
  char line[1024], section[64] = "";
  while (fgets(line, sizeof line, f)) {
    char* t = trim(line);
    if (*t == '#' || *t == ';' || !*t) continue;
    if (*t == '[') {
      /* A '[' line with no ']' is skipped and the current section stays. A name longer than 63
         bytes is cut by the snprintf below. */
      char* close = strchr(t, ']');
      if (close) {
        *close = '\0';
        snprintf(section, sizeof section, "%s", trim(t + 1));
      }
      continue;
    }
    /* The split is at the first '=', so a value may itself contain '='. */
    char* eq = strchr(t, '=');
    if (!eq) continue;
    *eq = '\0';
    take_setting(s, section, trim(t), trim(eq + 1));
  }
  fclose(f);
}

void host_settings_save(const RecompLauncherCSettings* now, const RecompLauncherCSettings* loaded) {
  for (size_t i = 0; i < sizeof kStored / sizeof kStored[0]; ++i) {
    const StoredSetting* d = &kStored[i];
    const char* a = (const char*)now + d->offset;
    const char* b = (const char*)loaded + d->offset;
    /* Unchanged settings are skipped. For example, if window_scale was 3 when loaded and is 4 now,
       only WindowScale = 4 is written. */
    if (d->text_size ? strcmp(a, b) == 0 : memcmp(a, b, sizeof(int32_t)) == 0) continue;
    /* 16 bytes hold the longest int32_t text, "-2147483648", plus its NUL. */
    char number[16];
    const char* value = a;
    if (!d->text_size) {
      int32_t n;
      memcpy(&n, a, sizeof n);
      snprintf(number, sizeof number, "%d", (int)n);
      value = number;
    }
    launcher_ini_kv_write(kHostSettingsFile, d->section, d->key, value);
  }
}

