/* A host game in miniature: plain C against the installed library. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <tesselui/digest.h>
#include <tesselui/emoji.h>
#include <tesselui/flash_guard.h>
#include <tesselui/frame_blend.h>
#include <tesselui/launcher_theme.h>
#include <tesselui/moderation.h>
#include <tesselui/patch.h>
#include <tesselui/runtime_ui.h>
#include <tesselui/udp_endpoint.h>

int main(void) {
  static const uint8_t source[] = "abcd";
  static const uint8_t patch[] = "PATCH\0\0\1\0\1XEOF";
  uint8_t* out = NULL;
  uint64_t out_size = 0;
  /* sizeof patch - 1 drops the literal's trailing null; success means exactly 4 bytes out, "abcd"
     becoming "aXcd". */
  if (!rom_patch_apply(source, 4, patch, sizeof patch - 1, &out, &out_size) || out_size != 4 ||
      memcmp(out, "aXcd", 4) != 0)
    return 1;
  /* The patched output is the caller's to release with free. */
  free(out);

  RecompFlashGuard* guard = recomp_flash_guard_create();
  RecompFrameBlend* blend = recomp_frame_blend_create();
  uint32_t frame[4] = {0, 0, 0, 0};
  /* The same 2x2 frame of four zero words goes through both filters; only that they run is tested,
     not what they produce. */
  recomp_flash_guard_apply(guard, (uint8_t*)frame, 2, 2, 8);
  recomp_frame_blend_apply(blend, frame, 2, 2, 8);
  recomp_frame_blend_destroy(blend);
  recomp_flash_guard_destroy(guard);

  size_t at = 0, len = 0;
  const char* text = "hi \xF0\x9F\x98\x80";
  /* The emoji's four UTF-8 bytes start right after "hi ", so the scan must report offset 3 and
     length 4. */
  if (!recomp_emoji_scan(text, strlen(text), 0, &at, &len) || at != 3 || len != 4) return 2;
  if (launcher_endpoint_port("127.0.0.1:7790") != 7790) return 3;
  if (recomp_moderation_count() != 0) return 4;

  /* The ImGui renderer links in Dear ImGui; without an ImGui context it
   * draws nothing. */
  LauncherTheme theme;
  /* The "nes" theme must fill the caller's struct and return its address, with scanlines on and a
     row height of 44. */
  if (launcher_theme_by_name(&theme, "nes") != &theme || !theme.scanlines || theme.row_height != 44.0f) return 5;
  recomp_runtime_ui_render_imgui(NULL);
  /* Each failed check exits with its own code from 1 to 5; reaching here prints the CRC-32 of
     "123456789". */
  printf("tesselui ok %08x\n", (unsigned)tesselui_crc32_compute("123456789", 9));
  return 0;
}
