// The netplay pages (netplay, lobby, mode, server) and their dialogs. Thin
// over the model's netplay functions.
#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "model/record.h"
#include "model/netplay/netplay_lobby.h"
#include "pages/emoji_text.h"
#include "pages/ui.h"
#include "tesselui/launcher_window.h"
#include "window/imgui_compat.h"

namespace tesselui {
namespace {

// Width of every netplay modal. begin_dialog uses it as the fixed width and leaves the height at
// 0, so ImGui fits the height to the content.
constexpr float kDialogWidth = 520.0f;

// Returns null when there is no model or no game. draw_netplay treats a null table as "no online
// play", and each helper that takes cb checks it before calling through it.
const RecompLauncherCNetplayCallbacks* np(const LauncherModel* m) {
  return m && m->game ? m->game->netplay : nullptr;
}

// The lobby's state, read only: its changes go through the model's calls.
const LauncherNetplayLobby& lobby_state(const LauncherModel* m) { return *launcher_model_np_state(m); }

// A text field of the lobby: ImGui edits a copy that the model takes back.
// Returns what the widget returns.
bool lobby_text(LauncherModel* m, int which, const char* id, const char* hint = nullptr,
                ImGuiInputTextFlags flags = 0) {
  // Stack copy that ImGui edits. Its size also caps room below, so a model limit larger than 256
  // can never overrun it.
  char text[256];
  // Example: a model room of 64 lets ImGui accept 63 characters plus the terminator. A model room
  // of 1024 is cut back to 256.
  const size_t room = std::min(launcher_model_np_text_room(which), sizeof text);
  // Reloaded from the model every frame, so the widget always starts from the model's current
  // value. snprintf truncates to room.
  std::snprintf(text, room, "%s", launcher_model_np_text(m, which));
  const bool answer = hint ? ImGui::InputTextWithHint(id, hint, text, room, flags)
                           : ImGui::InputText(id, text, room, flags);
  // The model is told only when the text really changed, so an idle field makes no setter call.
  // Callers still get the widget's own result, for example Enter under EnterReturnsTrue.
  if (std::strcmp(text, launcher_model_np_text(m, which)) != 0) launcher_model_np_set_text(m, which, text);
  return answer;
}

// Wrapped text in the theme's dim colour. The push and pop are paired, so nothing leaks to later
// widgets.
void dim(const LauncherTheme& theme, const char* text) {
  ImGui::PushStyleColor(ImGuiCol_Text, colour(theme.text_dim));
  ImGui::TextWrapped("%s", text);
  ImGui::PopStyleColor();
}

void red_line(const LauncherTheme& theme, const char* text) {
  // A null or empty message draws nothing. This lets callers pass the model's message fields
  // without checking them first.
  if (!text || !*text) return;
  ImGui::PushStyleColor(ImGuiCol_Text, colour(theme.warn));
  ImGui::TextWrapped("%s", text);
  ImGui::PopStyleColor();
}

void hover_text(const char* text) {
  // AllowWhenDisabled lets the tooltip appear over a disabled item. That is how a disabled Create
  // Lobby or PLAY shows its reason.
  if (text && *text && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) ImGui::SetTooltip("%s", text);
}

// Begins the modal of dialog id when the model says it is open.
bool begin_dialog(LauncherModel* m, int id, const char* title, float width) {
  // The model's netplay_dialog names at most one dialog. Every dialog function runs each frame,
  // and all but the open one leave here without touching ImGui.
  if (lobby_state(m).netplay_dialog != id) return false;
  // OpenPopup is called only while the popup is not yet open. After that, BeginPopupModal keeps it
  // up.
  if (!ImGui::IsPopupOpen(title)) ImGui::OpenPopup(title);
  const ImVec2 size = ImGui::GetIO().DisplaySize;
  // ImGuiCond_Always with a 0.5/0.5 pivot recentres the modal on the display every frame, so it
  // stays centred when the window resizes. NoMove below matches this.
  ImGui::SetNextWindowPos(ImVec2(size.x * 0.5f, size.y * 0.5f), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
  ImGui::SetNextWindowSize(ImVec2(width, 0));
  // p_open is null, so the modal has no close box. Closing goes through the model and end_dialog.
  return ImGui::BeginPopupModal(title, nullptr,
                                ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
}

void end_dialog(LauncherModel* m) {
  // A button in the body may have set the dialog to none this frame. The popup is closed here,
  // before EndPopup, and the next frame begin_dialog returns false.
  if (lobby_state(m).netplay_dialog == LAUNCHER_NP_DIALOG_NONE) ImGui::CloseCurrentPopup();
  ImGui::EndPopup();
}

// ---- Host Lobby, step by step ----

void lan_only_box(LauncherModel* m) {
  // Checkbox needs a bool*, so the model's int flag is copied out. The model changes only through
  // the setter, and only on a click.
  bool lan = lobby_state(m).lan_only != 0;
  if (ImGui::Checkbox("LAN / Direct IP only", &lan)) launcher_model_np_set_lan_only(m, lan);
  note_button("LAN / Direct IP only");
}

void lobby_name_field(LauncherModel* m, const LauncherTheme& theme) {
  ImGui::SetNextItemWidth(-1);
  lobby_text(m, LAUNCHER_NP_TEXT_LOBBY_NAME, "##lobby_name", "Lobby name");
  note_button("##lobby_name", "Lobby name");
  // lobby_name_message is used only as a flag. The text shown is fixed here, not taken from the
  // model.
  if (lobby_state(m).lobby_name_message) red_line(theme, "That lobby name can't be used. Please rename the lobby.");
}

// Only for games that link consoles: one console or two.
void lobby_type_choice(LauncherModel* m, const RecompLauncherCNetplayCallbacks* cb, const LauncherTheme& theme) {
  // Each callback pointer is checked before it is called. A game without these callbacks, or one
  // that answers false, gets no lobby type section at all.
  if (!cb || !cb->lobby_types_supported || !cb->lobby_types_supported(cb->user_data)) return;
  ImGui::TextUnformatted("Lobby Type");
  // A missing lobby_type callback reads as type 0, the standard choice.
  const int type = cb->lobby_type ? cb->lobby_type(cb->user_data) : 0;
  // The selected state comes from the game's callback each frame, so the radios show what the game
  // reports after the model's setter.
  if (ImGui::RadioButton("Standard — 1 console, 2 players", type == 0)) launcher_model_np_set_lobby_type(m, 0);
  note_button("Standard — 1 console, 2 players");
  if (ImGui::RadioButton("PSX-Link — 2 consoles, 4 players", type == 1)) launcher_model_np_set_lobby_type(m, 1);
  note_button("PSX-Link — 2 consoles, 4 players");
  if (type == 1) dim(theme, "P1/P2 on console A, P3/P4 on console B");
}

// The room's size, disabled with the model's note when it is fixed; a LAN
// room smaller than an online one says so.
void max_players_choice(LauncherModel* m, const LauncherTheme& theme) {
  // room caps the choices along with the fixed limit of 8. A room of 4 offers 2, 3 and 4; a room
  // of 12 offers 2 to 8.
  const int room = launcher_model_np_host_room_size(m);
  const char* note = launcher_model_np_max_players_note(m);
  // A non-null note means the size is fixed. The combo is disabled and the note is drawn beside
  // it.
  ImGui::BeginDisabled(note != nullptr);
  char current[8];
  std::snprintf(current, sizeof current, "%d", launcher_model_np_max_players(m));
  ImGui::SetNextItemWidth(120);
  // The open state is kept so note_button can attach to the combo itself before the popup's
  // entries are submitted.
  const bool max_open = ImGui::BeginCombo("Max Players", current);
  note_button("Max Players");
  if (max_open) {
    for (int n = 2; n <= room && n <= 8; ++n) {
      char label[8];
      std::snprintf(label, sizeof label, "%d", n);
      if (choice(label, n == launcher_model_np_max_players(m))) launcher_model_np_set_max_players(m, n);
    }
    ImGui::EndCombo();
  }
  ImGui::EndDisabled();
  if (note) {
    ImGui::SameLine();
    dim(theme, note);
  }
  // The second argument selects online (0) or LAN (1). Example: online 8 and LAN 4 with lan_only
  // ticked shows both lines; equal limits show neither.
  const int online = launcher_model_netplay_room_max_players(m, 0);
  const int lan = launcher_model_netplay_room_max_players(m, 1);
  if (lobby_state(m).lan_only && lan < online) {
    char a[64], b[64];
    std::snprintf(a, sizeof a, "(LAN / Direct IP rooms are %d-player)", lan);
    std::snprintf(b, sizeof b, "Host online for up to %d players.", online);
    dim(theme, a);
    dim(theme, b);
  }
}

// Spectators come only through a lobby server.
void spectators_choice(LauncherModel* m, const RecompLauncherCNetplayCallbacks* cb, const LauncherTheme& theme) {
  // The box vanishes as soon as lan_only is ticked. The model's spectators value is not changed
  // here.
  if (!cb || !cb->spectators_offered || !cb->spectators_offered(cb->user_data) || lobby_state(m).lan_only) return;
  bool spectators = lobby_state(m).spectators != 0;
  if (ImGui::Checkbox("Allow Spectators", &spectators)) launcher_model_np_set_spectators(m, spectators);
  note_button("Allow Spectators");
  ImGui::SameLine();
  dim(theme, "up to 4, on top of the players");
}

// Two or more local addresses make the host IP a list of adapters;
// otherwise it is typed.
void host_ip_field(LauncherModel* m) {
  const LauncherNetplayLobby& l = lobby_state(m);
  // With zero or one local address there is nothing to choose from, so the field is free text.
  if (l.local_address_count < 2) {
    lobby_text(m, LAUNCHER_NP_TEXT_HOST_IP, "##host_ip");
    note_button("##host_ip", "Host IP");
    return;
  }
  // The preview is the current host_ip text, which may be typed or picked.
  const bool ip_open = ImGui::BeginCombo("##host_ip", l.host_ip);
  note_button("##host_ip", "Host IP");
  if (!ip_open) return;
  for (int i = 0; i < l.local_address_count; ++i) {
    char label[160];
    // Each entry reads "adapter (address)". snprintf cuts anything longer than 159 bytes.
    std::snprintf(label, sizeof label, "%s (%s)", l.local_adapter[i], l.local_address[i]);
    // The entry whose address equals host_ip is shown as selected. Picking passes the index to the
    // model, not the text.
    if (choice(label, std::strcmp(l.host_ip, l.local_address[i]) == 0)) launcher_model_np_pick_host_ip(m, i);
  }
  ImGui::EndCombo();
}

// Host IP and port side by side, under their titles.
void host_address_row(LauncherModel* m) {
  const float gap = ImGui::GetStyle().ItemSpacing.x;
  const float port_w = 140.0f;
  // Example: 500 px available and an 8 px gap gives ip_w 352. The Port title and the port field
  // then both start at row_x + 360.
  const float ip_w = ImGui::GetContentRegionAvail().x - port_w - gap;
  const float row_x = ImGui::GetCursorPosX();
  ImGui::TextUnformatted("Host IP");
  // SameLine with an absolute x puts the Port title directly above the port field, whatever the
  // width of the Host IP text.
  ImGui::SameLine(row_x + ip_w + gap);
  ImGui::TextUnformatted("Port");
  ImGui::SetNextItemWidth(ip_w);
  host_ip_field(m);
  ImGui::SameLine(row_x + ip_w + gap);
  ImGui::SetNextItemWidth(port_w);
  lobby_text(m, LAUNCHER_NP_TEXT_HOST_PORT, "##host_port", nullptr, ImGuiInputTextFlags_CharsDecimal);
  // Fires once, when the port field loses focus after a change, not on every keystroke. The text
  // itself is already stored by lobby_text.
  if (ImGui::IsItemDeactivatedAfterEdit()) launcher_model_np_host_port_edited(m);
  note_button("##host_port", "Port");
}

// Cancel and Create Lobby; a disabled Create tells why on hover.
void host_buttons(LauncherModel* m, const LauncherTheme& theme) {
  if (ImGui::Button("Cancel", ImVec2(120, 0))) launcher_model_np_close_dialog(m);
  note_button("Cancel");
  ImGui::SameLine();
  char why[160];
  // create_usable both answers and writes its reason into why. hover_text then shows that reason
  // over the disabled button.
  const bool usable = launcher_model_np_create_usable(m, why, sizeof why);
  ImGui::BeginDisabled(!usable);
  if (ImGui::Button("Create Lobby", ImVec2(160, 0))) launcher_model_np_create_lobby(m);
  note_button("Create Lobby");
  ImGui::EndDisabled();
  hover_text(why);
  // Errors from a create attempt arrive as the model's dialog_message and appear under the
  // buttons.
  red_line(theme, lobby_state(m).dialog_message);
}

void host_dialog(LauncherModel* m, const LauncherTheme& theme) {
  if (!begin_dialog(m, LAUNCHER_NP_DIALOG_HOST, "Host Lobby", kDialogWidth)) return;
  // cb may be null here. Only lobby_type_choice and spectators_choice use it, and both check it.
  const RecompLauncherCNetplayCallbacks* cb = np(m);
  lobby_name_field(m, theme);
  lobby_type_choice(m, cb, theme);
  lan_only_box(m);
  max_players_choice(m, theme);
  spectators_choice(m, cb, theme);
  host_address_row(m);
  ImGui::SetNextItemWidth(-1);
  lobby_text(m, LAUNCHER_NP_TEXT_HOST_PASSWORD, "##host_password", "Password (optional)", ImGuiInputTextFlags_Password);
  note_button("##host_password", "Password");
  ImGui::Spacing();
  host_buttons(m, theme);
  end_dialog(m);
}

void join_lobby_dialog(LauncherModel* m, const LauncherTheme& theme) {
  if (!begin_dialog(m, LAUNCHER_NP_DIALOG_JOIN_LOBBY, "Join Lobby", kDialogWidth)) return;
  ImGui::SetNextItemWidth(-1);
  // This uses the same text slot as the password field in Join Direct, so a password typed in one
  // dialog shows in the other.
  lobby_text(m, LAUNCHER_NP_TEXT_JOIN_PASSWORD, "##join_password", "Password", ImGuiInputTextFlags_Password);
  note_button("##join_password", "Password");
  if (ImGui::Button("Cancel", ImVec2(120, 0))) launcher_model_np_close_dialog(m);
  note_button("Cancel");
  ImGui::SameLine();
  // Join is never disabled. A failed join reports back through dialog_message.
  if (ImGui::Button("Join", ImVec2(120, 0))) launcher_model_np_join_lobby(m);
  note_button("Join");
  red_line(theme, lobby_state(m).dialog_message);
  end_dialog(m);
}

void join_direct_dialog(LauncherModel* m, const LauncherTheme& theme) {
  if (!begin_dialog(m, LAUNCHER_NP_DIALOG_JOIN_DIRECT, "Join Direct", kDialogWidth)) return;
  dim(theme,
      "Join a LAN or Direct IP lobby by its address: ask the host for the IP and port shown in their waiting "
      "room. Over the internet the host's port must be forwarded for UDP.");
  ImGui::Spacing();
  ImGui::TextUnformatted("Host IP");
  ImGui::SetNextItemWidth(-1);
  lobby_text(m, LAUNCHER_NP_TEXT_DIRECT_IP, "##direct_ip");
  note_button("##direct_ip", "Host IP");
  ImGui::TextUnformatted("Port");
  ImGui::SetNextItemWidth(-1);
  lobby_text(m, LAUNCHER_NP_TEXT_DIRECT_PORT, "##direct_port", nullptr, ImGuiInputTextFlags_CharsDecimal);
  note_button("##direct_port", "Port");
  ImGui::TextUnformatted("Password (optional)");
  ImGui::SetNextItemWidth(-1);
  lobby_text(m, LAUNCHER_NP_TEXT_JOIN_PASSWORD, "##direct_password", nullptr, ImGuiInputTextFlags_Password);
  note_button("##direct_password", "Password");
  ImGui::Spacing();
  if (ImGui::Button("Cancel", ImVec2(120, 0))) launcher_model_np_close_dialog(m);
  note_button("Cancel");
  ImGui::SameLine();
  // Join Direct stays disabled until the model accepts the typed address.
  ImGui::BeginDisabled(!launcher_model_np_join_direct_usable(m));
  if (ImGui::Button("Join Direct", ImVec2(160, 0))) launcher_model_np_join_direct(m);
  note_button("Join Direct");
  ImGui::EndDisabled();
  red_line(theme, lobby_state(m).dialog_message);
  end_dialog(m);
}

void network_dialog(LauncherModel* m, const LauncherTheme& theme) {
  if (!begin_dialog(m, LAUNCHER_NP_DIALOG_NETWORK, "Network Settings", kDialogWidth)) return;
  ImGui::TextUnformatted("Lobby server URL");
  ImGui::SetNextItemWidth(-1);
  // With EnterReturnsTrue, lobby_text returns true only when Enter is pressed. So Enter in the URL
  // field saves just like the Save button.
  const bool enter =
      lobby_text(m, LAUNCHER_NP_TEXT_LOBBY_URL, "##lobby_url", nullptr, ImGuiInputTextFlags_EnterReturnsTrue);
  note_button("##lobby_url", "Lobby server URL");
  // Cancel here goes through network_cancel, not close_dialog like the other dialogs.
  if (ImGui::Button("Cancel", ImVec2(120, 0))) launcher_model_np_network_cancel(m);
  note_button("Cancel");
  ImGui::SameLine();
  ImGui::BeginDisabled(!launcher_model_np_network_save_usable(m));
  const bool save = ImGui::Button("Save", ImVec2(120, 0));
  note_button("Save");
  if (save || enter) launcher_model_np_network_save(m);
  ImGui::EndDisabled();
  red_line(theme, lobby_state(m).dialog_message);
  end_dialog(m);
}

void player_name_dialog(LauncherModel* m, const LauncherTheme& theme) {
  if (!begin_dialog(m, LAUNCHER_NP_DIALOG_PLAYER_NAME, "Player Name", kDialogWidth)) return;
  ImGui::SetNextItemWidth(-1);
  lobby_text(m, LAUNCHER_NP_TEXT_PLAYER_NAME, "##player_name", "Player name");
  note_button("##player_name", "Player name");
  red_line(theme, lobby_state(m).player_name_message);
  // OK only closes the dialog. The name is already stored by lobby_text each frame.
  if (ImGui::Button("OK", ImVec2(120, 0))) launcher_model_np_close_dialog(m);
  note_button("OK");
  end_dialog(m);
}

void lobby_list(LauncherModel* m, const LauncherTheme& theme) {
  const RecompLauncherCNetplayCallbacks* cb = np(m);
  // Both lobby_count and lobby_at must exist. If either is missing, the list counts as empty.
  const int count = cb && cb->lobby_count && cb->lobby_at ? cb->lobby_count(cb->user_data) : 0;
  if (count <= 0) {
    dim(theme, "No lobbies listed. Host one, or join a LAN / Direct IP lobby by its address.");
    return;
  }
  // EndTable is reached only when BeginTable returned true, as ImGui requires.
  if (!ImGui::BeginTable("##lobbies", 3, ImGuiTableFlags_RowBg)) return;
  // Stretch weights of 4:1:1 give the name two thirds of the table width.
  ImGui::TableSetupColumn("name", ImGuiTableColumnFlags_WidthStretch, 4.0f);
  ImGui::TableSetupColumn("players", ImGuiTableColumnFlags_WidthStretch, 1.0f);
  ImGui::TableSetupColumn("join", ImGuiTableColumnFlags_WidthStretch, 1.0f);
  for (int i = 0; i < count; ++i) {
    RecompLauncherCNetplayLobby lobby;
    // The struct is zeroed so any field the callback leaves unset reads as zero. A false return
    // skips that row.
    std::memset(&lobby, 0, sizeof lobby);
    if (!cb->lobby_at(cb->user_data, i, &lobby)) continue;
    // Every row has a button labelled "Join". PushID(i) keeps their IDs apart.
    ImGui::PushID(i);
    ImGui::TableNextColumn();
    emoji_text(lobby.name);
    ImGui::TableNextColumn();
    ImGui::Text("%d / %d", lobby.players, lobby.max_players);
    ImGui::TableNextColumn();
    // The lobby's id goes with the dialog, so Join Lobby knows which lobby to join.
    if (ImGui::SmallButton("Join")) launcher_model_np_open_dialog(m, LAUNCHER_NP_DIALOG_JOIN_LOBBY, lobby.id);
    char focus_name[160];
    // Each row gets its own focus name, "Join <lobby name>", even though the button labels are the
    // same.
    std::snprintf(focus_name, sizeof focus_name, "Join %s", lobby.name);
    note_button("Join", focus_name);
    ImGui::PopID();
  }
  ImGui::EndTable();
}

void netplay_home(LauncherModel* m, const LauncherTheme& theme) {
  section_title(theme, "NETPLAY");
  if (ImGui::Button("Host Lobby", ImVec2(180, 0))) launcher_model_np_open_dialog(m, LAUNCHER_NP_DIALOG_HOST, nullptr);
  note_button("Host Lobby");
  // A player arriving by keys or pad starts on the page's first action, not
  // on the header's Back.
  imgui_compat::answer_default_focus_with_last_item();
  ImGui::SameLine();
  if (ImGui::Button("Join Direct", ImVec2(180, 0)))
    launcher_model_np_open_dialog(m, LAUNCHER_NP_DIALOG_JOIN_DIRECT, nullptr);
  note_button("Join Direct");
  ImGui::SameLine();
  if (ImGui::Button("Network Settings", ImVec2(180, 0)))
    launcher_model_np_open_dialog(m, LAUNCHER_NP_DIALOG_NETWORK, nullptr);
  note_button("Network Settings");
  ImGui::Spacing();
  section_title(theme, "LOBBIES");
  lobby_list(m, theme);
  red_line(theme, lobby_state(m).lobby_message);
}

// name + suffix, the name cut on a character boundary (with "…") to fit
// width: a long name must not run into the next column.
std::string fit_name(const char* name, const char* suffix, float width) {
  // The full name plus suffix is kept unless it is too wide. The loop only ever shortens the name.
  std::string s = std::string(name) + suffix;
  // end counts bytes of name. Each pass steps back one whole UTF-8 character and measures again.
  for (size_t end = std::strlen(name); end > 0 && emoji_text_width(s.c_str()) > width;) {
    do --end;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xc0) == 0x80);
    // If even end 0 is too wide, the loop stops with just the ellipsis and the suffix.
    s = std::string(name, end) + "\xe2\x80\xa6" + suffix;
  }
  return s;
}

void waiting_room(LauncherModel* m, const LauncherTheme& theme) {
  const RecompLauncherCNetplayCallbacks* cb = np(m);
  section_title(theme, lobby_state(m).lobby_host ? "YOUR LOBBY" : "LOBBY");
  if (lobby_state(m).lobby_endpoint[0]) dim(theme, lobby_state(m).lobby_endpoint);
  // member_count and member must both exist. If either is missing, the room has no member rows.
  const int count = cb && cb->member_count && cb->member ? cb->member_count(cb->user_data) : 0;
  // The "not in a lobby" notice shows only when all three hold: no members, not the host, and no
  // endpoint. Any one of them brings up the room.
  if (count <= 0 && !lobby_state(m).lobby_host && !lobby_state(m).lobby_endpoint[0]) {
    dim(theme, "You are not in a lobby. Host one or join one from the netplay page.");
    if (ImGui::Button("Netplay")) launcher_model_set_view(m, LAUNCHER_VIEW_NETPLAY);
    note_button("Netplay");
    red_line(theme, lobby_state(m).lobby_message);
    return;
  }
  if (ImGui::BeginTable("##members", 3, ImGuiTableFlags_RowBg)) {
    // Fixed weights: right from the first frame (fitting to content would
    // squeeze the columns in the frame the room appears).
    ImGui::TableSetupColumn("player", ImGuiTableColumnFlags_WidthStretch, 3.0f);
    ImGui::TableSetupColumn("state", ImGuiTableColumnFlags_WidthStretch, 2.0f);
    ImGui::TableSetupColumn("ping", ImGuiTableColumnFlags_WidthStretch, 1.0f);
    for (int i = 0; i < count; ++i) {
      RecompLauncherCNetplayMember mem;
      std::memset(&mem, 0, sizeof mem);
      if (!cb->member(cb->user_data, i, &mem)) continue;
      ImGui::TableNextColumn();
      // The column's right edge is taken before the name is drawn, for note_label.
      const float column_end = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x;
      // Example: a long name with " (you)" is cut so the whole label fits the column. The suffix
      // is never cut.
      const std::string shown = fit_name(mem.name, mem.is_self ? " (you)" : "", ImGui::GetContentRegionAvail().x);
      emoji_text(shown.c_str());
      note_label(shown.c_str(), column_end);
      ImGui::TableNextColumn();
      // The spectator state wins over ready.
      ImGui::TextUnformatted(mem.spectator ? "spectator" : mem.ready ? "ready" : "not ready");
      ImGui::TableNextColumn();
      // Your own row has no ping. A negative ping shows a dash.
      if (mem.is_self) ImGui::TextUnformatted("");
      else if (mem.ping_ms < 0) ImGui::TextUnformatted("\xe2\x80\x93");  // not measured yet
      else ImGui::Text("%d ms", mem.ping_ms);
    }
    ImGui::EndTable();
  }
  ImGui::Spacing();
  // Footer.
  if (lobby_state(m).lobby_host) {
    bool rollback = lobby_state(m).rollback != 0;
    if (ImGui::Checkbox("Rollback", &rollback)) launcher_model_np_set_rollback(m, rollback);
    note_button("Rollback");
    ImGui::SameLine();
    // Null means PLAY is allowed. Any other value is the reason, shown as the disabled button's
    // tooltip.
    const char* blocked = launcher_model_np_play_blocked(m);
    ImGui::BeginDisabled(blocked != nullptr);
    ImGui::PushStyleColor(ImGuiCol_Button, colour(theme.primary));
    ImGui::PushStyleColor(ImGuiCol_Text, colour(theme.on_primary));
    if (ImGui::Button("PLAY", ImVec2(140, 0))) launcher_model_np_play(m);
    note_button("PLAY");
    // Pops the two colours pushed above together.
    ImGui::PopStyleColor(2);
    ImGui::EndDisabled();
    hover_text(blocked);
  } else {
    // A guest with no copy of the game selected gets a button that leads to the home page to
    // choose one.
    const bool selected = launcher_model_np_rom_ready(m);
    if (!selected) {
      if (ImGui::Button(launcher_model_np_guest_label(m))) launcher_model_set_view(m, LAUNCHER_VIEW_HOME);
      note_button(launcher_model_np_guest_label(m));
      hover_text("The match cannot start until you select your copy of the game.");
    } else if (count >= 2) {  // alone, nobody is going to start
      ImGui::AlignTextToFramePadding();
      dim(theme, launcher_model_np_guest_label(m));
    }
  }
  // Leave Lobby joins the row only when something was drawn before it. That is PLAY for the host,
  // the guest's button, or the guest's label when there are two or more members. A lone guest with
  // a ROM starts a new line.
  if (lobby_state(m).lobby_host || !launcher_model_np_rom_ready(m) || count >= 2) ImGui::SameLine();
  if (ImGui::Button("Leave Lobby")) launcher_model_np_leave_lobby(m);
  note_button("Leave Lobby");
  red_line(theme, lobby_state(m).lobby_message);
}

}  // namespace

void draw_netplay(LauncherModel* m, const LauncherTheme& theme, UiContext&) {
  // Without callbacks the page shows only a notice. It skips the model's frame call and all the
  // dialogs.
  if (!np(m)) {
    section_title(theme, "NETPLAY");
    dim(theme, "This game has no online play.");
    return;
  }
  // The model's per-frame netplay step runs before anything on the page reads the lobby state.
  launcher_model_np_frame(m);
  // Views without their own case, including the netplay view, get the netplay home page.
  switch (m->view) {
    case LAUNCHER_VIEW_LOBBY: waiting_room(m, theme); break;
    case LAUNCHER_VIEW_NETPLAY_MODE: {
      section_title(theme, "NETPLAY MODE");
      lan_only_box(m);
      dim(theme, "LAN and Direct IP lobbies need no lobby server; players join by address.");
      break;
    }
    case LAUNCHER_VIEW_LOBBY_SERVER:
      section_title(theme, "LOBBY SERVER");
      // An empty lobby_url shows the placeholder text.
      dim(theme, lobby_state(m).lobby_url[0] ? lobby_state(m).lobby_url : "No lobby server set.");
      if (ImGui::Button("Network Settings")) launcher_model_np_open_dialog(m, LAUNCHER_NP_DIALOG_NETWORK, nullptr);
      note_button("Network Settings");
      break;
    default: netplay_home(m, theme); break;
  }
  // Dialogs are drawn after the page on every view. A dialog opened from any page, such as Network
  // Settings on the lobby server page, therefore appears; only the open one draws.
  host_dialog(m, theme);
  join_lobby_dialog(m, theme);
  join_direct_dialog(m, theme);
  network_dialog(m, theme);
  player_name_dialog(m, theme);
}

}  // namespace tesselui
