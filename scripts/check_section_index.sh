#!/usr/bin/env bash
# Run by the format check: a source file of the game's own folders that is longer than 400 lines
# opens with an index of its sections (a "// Sections:" line among its first twelve lines), so that
# a reader finds their way in it before scrolling. Tests and benchmarks are left out: their
# sections are their test names.
set -euo pipefail
cd "$(dirname "$0")/.."
missing=0
while IFS= read -r -d '' file; do
  lines=$(wc -l < "$file")
  if [ "$lines" -gt 400 ] && ! head -n 12 "$file" | grep -q '^// Sections:'; then
    echo "$file: $lines lines and no index of its sections (\"// Sections:\" near the top, \"// ---- name ----\" headings)"
    missing=1
  fi
done < <(find platform engine I3d game PathFind world ui gi tools datagen \
           -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print0)
exit $missing
