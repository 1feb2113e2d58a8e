#!/usr/bin/env bash
# A folder's *_internal.h is for that folder's own files and tests. What other
# folders need from it belongs in a header with a real name. Lists every
# include that crosses a folder and fails when there is one.
set -euo pipefail
root=${1:?usage: internal_headers.sh SOURCE_ROOT}
cd "$root"
found=0
while IFS=: read -r file _ text; do
  header=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"$text")
  owner=${header%%/*}
  case "$file" in
    launcher/"$owner"/* | "$owner"/*) ;;
    *) echo "$file includes $header"; found=1 ;;
  esac
done < <(grep -rnE '#include "[a-z_]+/[a-z_0-9]+_internal\.h"' launcher builder testing examples tools \
           --include='*.cc' --include='*.h' --include='*.c' || true)
exit $found
