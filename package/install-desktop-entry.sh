#!/bin/sh
# Adds Thornvale to the desktop's application menu: writes a desktop entry
# that starts ThornvaleBuilder in this folder, wherever it was unpacked. A
# desktop entry needs an absolute path, so run this again after moving the
# folder. "--remove" takes the entry away again.
set -eu

here=$(CDPATH='' cd -- "$(dirname -- "$0")" && pwd -P)
base=${XDG_DATA_HOME:-}
if [ -z "$base" ]; then
  if [ -z "${HOME:-}" ]; then
    echo "Neither XDG_DATA_HOME nor HOME is set: no applications folder to write to." >&2
    exit 1
  fi
  base=$HOME/.local/share
fi
apps=$base/applications
entry=$apps/thornvale.desktop

if [ "${1:-}" = "--remove" ]; then
  rm -f -- "$entry"
  echo "Removed $entry"
  exit 0
fi
if [ $# -gt 0 ]; then
  echo "usage: $0 [--remove]" >&2
  exit 2
fi

case $here in
  *'
'* | *"$(printf '\r')"*)
    echo "This folder's path holds a line break, which a desktop entry cannot name: $here" >&2
    exit 1 ;;
  # Written as %%, but GLib looks for the program before it reads %% as %,
  # so GNOME's menu would not start it.
  *%*)
    echo "This folder's path holds a percent sign, which desktop menus cannot start: $here" >&2
    echo "Move the folder to a path without one and run this again." >&2
    exit 1 ;;
esac

# A value of the entry file: a backslash is written doubled, a tab as \t.
value() { printf '%s' "$1" | sed -e 's/\\/\\\\/g' -e "s/$(printf '\t')/\\\\\\\\t/g"; }
# One Exec argument: in double quotes, with " ` $ \ escaped by a backslash,
# then written as a value.
exec_arg() { value "\"$(printf '%s' "$1" | sed -e 's/[\\"`$]/\\&/g')\""; }

mkdir -p -- "$apps"
tmp=$apps/.thornvale.desktop.$$
trap 'rm -f -- "$tmp"' EXIT
# printf, not echo: some shells' echo reads the backslashes.
printf '%s\n' "[Desktop Entry]" "Type=Application" "Version=1.0" "Name=Thornvale" \
  "Comment=Builds the game from your own ROM and BIOS, then plays it" \
  "Exec=$(exec_arg "$here/ThornvaleBuilder")" "TryExec=$(value "$here/ThornvaleBuilder")" \
  "Icon=$(value "$here/thornvale.svg")" "Terminal=false" "Categories=Game;" >"$tmp"
chmod 0644 "$tmp"
mv -f -- "$tmp" "$entry"
trap - EXIT
echo "Added Thornvale to the application menu: $entry"
