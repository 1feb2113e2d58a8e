#!/usr/bin/env bash
# Every path inside the program is UTF-8 text; on Windows it must reach the
# system as UTF-16. A std::filesystem::path made from a narrow string, the
# narrow C runtime calls and the "A" system calls all read the ANSI code
# page instead, and lose every name outside it. This lists the objects of
# the given Windows libraries that still do one of those, from their
# symbols, and fails when there is any.
#   win32_path_audit.sh NM LIBRARY...
set -euo pipefail
nm=$1
shift
# Called by name from our own code: the runtime's and the system's narrow
# forms of opening, querying, moving and running files.
narrow_calls='fopen|fopen64|freopen|_open|_sopen|_stat|_stat32|_stat64|_stati64|_access|access|remove|rename
|_unlink|unlink|_mkdir|mkdir|_rmdir|rmdir|_chdir|chdir|opendir|_findfirst|_findfirst64|_spawnv|_spawnvp|_execv
|_execvp|_popen|system|CreateFileA|FindFirstFileA|FindFirstFileExA|GetFileAttributesA|GetFileAttributesExA
|DeleteFileA|MoveFileA|MoveFileExA|CopyFileA|ReplaceFileA|CreateDirectoryA|RemoveDirectoryA
|SetCurrentDirectoryA|GetCurrentDirectoryA|CreateProcessA|GetModuleFileNameA|GetFullPathNameA
|GetDiskFreeSpaceExA|GetTempPathA|ShellExecuteA|GetOpenFileNameA'
narrow_calls=$(tr -d '\n' <<<"$narrow_calls")
status=0
for lib in "$@"; do
  found=$("$nm" -A "$lib" | awk -v calls="^(__imp_)?($narrow_calls)\$" '
    { split($1, where, ":"); member = where[2]; sym = $NF }
    $(NF-1) == "U" && sym ~ calls { print member ": calls " sym }
    $(NF-1) == "U" && sym ~ /^_ZNSt13basic_filebufIcSt11char_traitsIcEE4openEPKc/ {
      print member ": opens a file stream by a narrow name" }
    sym ~ /^_ZTVZNSt10filesystem7__cxx114path10_S_convertIcEE/ {
      print member ": makes a path from a narrow string (use u8_path)" }' | sort -u)
  if [ -n "$found" ]; then
    echo "$(basename "$lib"):"
    sed 's/^/  /' <<<"$found"
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "no narrow path conversions or calls in $# libraries"
exit "$status"
