#!/usr/bin/env bash
# The web build's tests: builds the six pages (tools/web.sh --build-only, which installs what the
# build needs) and the desktop build's driver_script (whose runs and panel cases the pages'
# tests play), installs the harness's npm packages from tests/web/package-lock.json (npm ci,
# never a browser: the tests drive Debian's Chromium), then runs the translator's and the web
# platform's own checks and the pages' tests in headless Chromium (node --test in tests/web/).
# WEB_BUILD_DIR and BUILD_DIR pick the two build folders; a failed comparison's actual, expected
# and difference images go to test-output/ in the web build's folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
web_build=${WEB_BUILD_DIR:-$root/build-web}

site=$(WEB_BUILD_DIR=$web_build "$root/tools/web.sh" --build-only | tail -n 1)
BUILD_DIR=$build "$root/tools/build.sh" --target driver_script
# The translator's checks compile every translated shader with glslangValidator.
"$root/tools/setup.sh" glslang-tools
(cd "$root/tests/web" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)

status=0
echo "Translator and fixed-function checks (web/gl/tests):"
(cd "$root" && python3 -m unittest discover -s web/gl/tests -p '*_test.py') || status=1
if [ -d "$root/web/platform/tests" ]; then
  echo "Decoders and glyphs against the desktop's (web/platform/tests):"
  (cd "$root" && WEB_BUILD_DIR=$web_build python3 -m unittest discover -s web/platform/tests -p '*_test.py') || status=1
fi
echo "The pages in headless Chromium (tests/web):"
(cd "$root/tests/web" &&
  WEB_SITE=$site DRIVER_SCRIPT=$build/bin/driver_script WEB_TEST_OUTPUT=$web_build/test-output node --test) || status=1
exit $status
