#!/usr/bin/env bash
# A host links the launcher library into its own program, so every name the
# library defines at global scope can collide with one of the host's. C++
# names live in the tesselui namespace; this lists the unmangled (C) names
# that the library defines and fails on any that neither carries one of the
# library's prefixes nor is declared by one of its headers on purpose.
#   library_symbols.sh NM LIBRARY SOURCE_ROOT
set -euo pipefail
nm=$1
lib=$2
root=$3
prefixes='^(launcher_|tesselui_|tui_|recomp_|lng_)'
# Names that a header of the library declares: the public C headers and the
# C interfaces that its folders (and their sub-folders) share among themselves.
# Comments are dropped first: a word in a sentence declares nothing.
# So are member calls (x.begin()): they name no global.
declared=$(cat "$root"/launcher/include/tesselui/*.h "$root"/launcher/*/*.h "$root"/launcher/*/*/*.h |
  perl -0ne 's{/\*.*?\*/}{}gs; s{//[^\n]*}{}g; print "$1\n" while /(?<![.>:\w])([A-Za-z_]\w*)\s*[(\[;]/g' |
  sort -u)
found=$("$nm" -A -g --defined-only "$lib" | awk '
  NF >= 3 && $(NF-1) ~ /^[TDBRVWGSu]$/ {
    split($1, where, ":"); sym = $NF
    if (sym ~ /^_/ || sym ~ /\./) next  # mangled C++ names and the compiler'"'"'s own
    print sym " " where[2] }' | sort -u)
bad=$(while read -r sym member; do
  [ -z "$sym" ] && continue
  [[ $sym =~ $prefixes ]] && continue
  grep -qxF "$sym" <<<"$declared" && continue
  echo "  $sym (defined in $member)"
done <<<"$found")
count=$(wc -l <<<"$found")
if [ -n "$bad" ]; then
  echo "$(basename "$lib") defines global names a host may define too:"
  echo "$bad"
  exit 1
fi
echo "$count unmangled global names in $(basename "$lib"), all prefixed or declared by its headers"
