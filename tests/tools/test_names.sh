#!/usr/bin/env bash
# Every test CTest knows has a readable name that is the same on every build: no value printed
# as gtest prints what it cannot name (bytes, pointers), no bare case number, nothing a shell
# or a regular expression would have to quote.
#   test_names.sh CTEST BUILD_DIR
set -euo pipefail
ctest=$1
names=$(cd "$2" && "$ctest" -N | sed -n 's/^ *Test *#[0-9]*: //p')
count=$(grep -c . <<<"$names" || true)
if [ "$count" -lt 1 ]; then
  echo "no tests listed" >&2
  exit 1
fi
bad=$(grep -Ev '^[A-Za-z0-9_./]+$' <<<"$names" || true)
numbered=$(grep -E '/[0-9]+$' <<<"$names" || true)
if [ -n "$bad" ] || [ -n "$numbered" ]; then
  [ -z "$bad" ] || printf 'names with bytes, spaces or signs:\n%s\n' "$(head -n 5 <<<"$bad")" >&2
  [ -z "$numbered" ] || printf 'cases named only by their number:\n%s\n' "$(head -n 5 <<<"$numbered")" >&2
  exit 1
fi
echo "$count test names, all readable"
