#!/usr/bin/env bash
# The suite's short run of a fuzzer, the same run each time and leaving nothing behind: from
# the committed seeds alone (the corpus it grows starts empty), with the fixed seed and runs the
# arguments give, its corpus, scratch file and any finding in one folder (in memory where there
# is such a folder) that is removed at the end. A finding's bytes are printed first (base64), so
# that the log keeps it.
#   short_run.sh FUZZER SEEDS [LIBFUZZER OPTIONS...]
set -uo pipefail
fuzzer=$1 seeds=$2
shift 2
parent=/dev/shm
[ -w "$parent" ] || parent=${TMPDIR:-/tmp}
work=$(mktemp -d "$parent/fuzz-run.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/corpus"
status=0
TMPDIR=$work "$fuzzer" "$@" -artifact_prefix="$work/" "$work/corpus" "$seeds" || status=$?
for finding in "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-* "$work"/slow-unit-*; do
  [ -e "$finding" ] || continue
  echo "finding: $(basename "$finding"), $(stat -c %s "$finding") bytes, in base64:"
  base64 -w 76 "$finding"
done
exit "$status"
