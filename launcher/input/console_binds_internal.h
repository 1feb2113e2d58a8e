// Test-only resets of the consoles' binding modules.
#pragma once

extern "C" {
void tui_psx_binds_reset_for_testing(void);
void tui_nes_binds_reset_for_testing(void);
void tui_n64_binds_reset_for_testing(void);
void tui_genesis_binds_reset_for_testing(void);
void tui_gb_binds_reset_for_testing(void);
}
