/* The public headers of the settings and bindings modules, and the
 * launcher model record with the bindings record in it, compile as C. */
#include "model/record.h"
#include "tesselui/gb_binds.h"
#include "tesselui/genesis_binds.h"
#include "tesselui/keybinds.h"
#include "tesselui/launcher_binds.h"
#include "tesselui/launcher_settings.h"
#include "tesselui/n64_binds.h"
#include "tesselui/nes_binds.h"
#include "tesselui/pad_binds.h"
#include "tesselui/psx_binds.h"

int tui_c_headers_check(void) {
  LauncherModel model = {0};
  RecompLauncherCGame game = {0};
  model.game = &game;
  return (int)sizeof model.settings + tesselui_keybinds_button_count();
}
