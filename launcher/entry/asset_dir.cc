// recomp_launcher_set_asset_dir: the host's own folder of launcher assets.
#include "model/rom/asset_folders.h"
#include "tesselui/launcher_window.h"

extern "C" void recomp_launcher_set_asset_dir(const char* folder) { tesselui::set_host_asset_folder(folder); }
