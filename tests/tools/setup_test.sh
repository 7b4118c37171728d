#!/usr/bin/env bash
# The set-up as a user who is neither root nor has sudo: with a package missing it says so in one
# line, with the apt command a root user runs, and fails; with nothing missing it says nothing
# and succeeds. The user is made by a PATH that holds only what the set-up looks with and an id
# that answers 1000.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
bin=$(mktemp -d)
trap 'rm -rf "$bin"' EXIT
for tool in dpkg-query grep apt-cache; do
  ln -s "$(command -v "$tool")" "$bin/$tool"
done
printf '#!/bin/sh\n[ "$1" = -u ] && echo 1000 || exec %s "$@"\n' "$(command -v id)" >"$bin/id"
chmod +x "$bin/id"
failed=0

missing=no-such-package-for-the-set-up-test
errors=$(PATH=$bin /bin/bash "$root/tools/setup.sh" --run "$missing" 2>&1 >/dev/null)
status=$?
expected="apt-get install -y --no-install-recommends $missing"
if [ "$status" != 1 ] || [ "$(wc -l <<<"$errors")" != 1 ] || [[ "$errors" != *"neither root nor sudo"* ]] ||
   [[ "$errors" != *"$expected" ]]; then
  echo "a missing package without root or sudo: status $status, said:" >&2
  echo "$errors" >&2
  failed=1
fi

# What the test suite needs is installed where it runs.
output=$(PATH=$bin /bin/bash "$root/tools/setup.sh" 2>&1)
status=$?
if [ "$status" != 0 ] || [ -n "$output" ]; then
  echo "nothing missing, without root or sudo: status $status, said:" >&2
  echo "$output" >&2
  failed=1
fi
[ "$failed" = 0 ] && echo "without root or sudo: one line and status 1 for a missing package, silence and 0 for none"
exit "$failed"
