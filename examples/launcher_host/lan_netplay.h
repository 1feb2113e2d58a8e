/* A small LAN / Direct IP netplay layer for the example host: one host and
 * one guest over UDP, enough to meet in the launcher's waiting room and
 * agree on a match. Not a game transport. */
#ifndef LAUNCHER_HOST_LAN_NETPLAY_H
#define LAUNCHER_HOST_LAN_NETPLAY_H

#include <tesselui/launcher_window.h>

typedef struct LanNetplay LanNetplay;

/* A zeroed layer whose player is called name; null when memory runs out. */
LanNetplay* lan_netplay_create(const char* name);
void lan_netplay_destroy(LanNetplay* np);
/* Fills the launcher's callback table for this layer. */
void lan_netplay_callbacks(LanNetplay* np, RecompLauncherCNetplayCallbacks* table);

#endif
