#!/usr/bin/env bash
# Checks that the README and the documents in docs/ are true: every code block in them has a row
# in the table below, and each row's check passes; every link to a file or a section resolves
# (a section of another document too). The quick checks run in the test suite
# (Tools.ReadmeIsTrue); --long also runs the long commands, for about 25 minutes, printing each
# one's time (they write under out/ and leave the checkout as it was). A new section with a code
# block adds its row here.
#   tools/readme_check.sh [--long] [--only REGEX] [DOCUMENT...]   (default: README.md docs/*.md)
# --only runs the checks of the blocks whose first line matches REGEX (grep -E) alone.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# KIND@@FIRST LINE OF THE BLOCK@@HOW IT IS CHECKED
#   shown   runs the command (the third field, or the first line without "$ " when that is "-")
#           and compares what it prints with the block's other lines: "..." stands for the
#           repository's folder, and the milliseconds of a time ("12ms") and the figures of a
#           frame-rate line may differ.
#   quick   runs the third field ("-": the block as written) and wants status 0.
#   long    the same, only with --long.
#   ci      CI runs it: the third field is in .ci/run.
#   layout  a listing of folders: the first word of each line exists.
checks=(
  "long@@tools/run.sh [mirrabel|parvissa|orsinek|becquin|kestalin|nuvaro]@@env -u DISPLAY SCREENSHOT=out/readme-check/nuvaro.png tools/run.sh nuvaro"
  "ci@@tools/test.sh@@tools/test.sh"
  "shown@@\$ tools/run.sh kestalin@@env -u DISPLAY tools/run.sh kestalin"
  "long@@tools/record.sh [--update-docs] NAME [SECONDS]@@CLIP_DIR=out/readme-check MP4_DIR=out/readme-check tools/record.sh nuvaro 1"
  "long@@tools/study.sh [--update-docs] NAME [FRAME]      # or: tools/study.sh all [FRAME]@@tools/study.sh nuvaro"
  "shown@@\$ build/bin/assetinfo data/models/uv_head.ply@@-"
  "layout@@framework/        the library every program links: one header and one source per class@@-"
  "long@@cd build@@-"
  "long@@tools/reference_spread.sh@@-"
  "long@@cd build && STUDY_ALL=1 xvfb-run -a -s \"-screen 0 1600x1200x24 -noreset\" ctest -R Study --output-on-failure@@-"
  "long@@tools/random_run.sh [--frames N] [--seed S] [NAME...]@@tools/random_run.sh --frames 200 nuvaro"
  "long@@tools/memcheck.sh [NAME...]@@tools/memcheck.sh nuvaro"
  "quick@@mkdir -p /tmp/ply-corpus@@s/-runs=4000000/-runs=300/"
  "quick@@mkdir -p /tmp/rgbe-corpus@@s/-max_total_time=600/-max_total_time=2/"
  "long@@xvfb-run -a -s \"-screen 0 1600x1200x24 -noreset\" build/bench/frame_time [--frames N] [--repeats N] [PROGRAM...]@@xvfb-run -a -s \"-screen 0 1600x1200x24 -noreset\" build/bench/frame_time --frames 30 --repeats 1 nuvaro"
  "long@@xvfb-run -a -s \"-screen 0 1600x1200x24 -noreset\" build/bench/frame_time --profile PROGRAM [--frames N]@@xvfb-run -a -s \"-screen 0 1600x1200x24 -noreset\" build/bench/frame_time --profile nuvaro --frames 30"
  "long@@git worktree add ../demos-REV REV && ../demos-REV/tools/build.sh@@git worktree add ../demos-readme-check HEAD && BUILD_JOBS=4 ../demos-readme-check/tools/build.sh --target frame_time --target nuvaro"
  "long@@xvfb-run -a -s \"-screen 0 1600x1200x24 -noreset\" build/bench/frame_time --against OTHER_BUILD [PROGRAM...]@@xvfb-run -a -s \"-screen 0 1600x1200x24 -noreset\" build/bench/frame_time --against ../demos-readme-check/build --frames 30 --repeats 1 nuvaro; status=\$?; git worktree remove --force ../demos-readme-check; exit \$status"
  "long@@LD_LIBRARY_PATH=\$(tools/sdl_library.sh sdl3) build/bin/nuvaro@@folders=\$(tools/sdl_library.sh sdl3) || exit 0; LD_LIBRARY_PATH=\$folders timeout 8 xvfb-run -a build/bin/nuvaro >/dev/null; [ \$? = 124 ]"
  "long@@\$ /tmp/empty/bin/nuvaro@@mkdir -p /tmp/empty/bin && cp build/bin/nuvaro /tmp/empty/bin/ && cd /tmp && /tmp/empty/bin/nuvaro 2>&1 | grep -qF 'is in none of /tmp/empty/share/shading-demos/, /tmp/'"
  "long@@tools/build.sh --run-set@@tools/build.sh --run-set && cmake --install build --prefix out/readme-check/prefix >/dev/null"
  "long@@tools/package.sh@@-"
  # What apt installs is tried in fresh roots by tools/package_check.sh; here, that it is there.
  "long@@sudo apt install ./build-package/packages/shading-demos_*.deb@@ls build-package/packages/shading-demos_*.deb >/dev/null"
  "long@@tools/package_check.sh [PACKAGE.deb] [SUITE...]@@tools/package_check.sh"
  "ci@@tools/debian13.sh@@tools/debian13.sh"
  # The renderers' runs: CI's Debian 13 part runs the last of them, which the others vary.
  "ci@@TEST_RENDERER=zink tools/test.sh@@TEST_STACK=sdl3 TEST_RENDERER=\"llvmpipe zink\" bash tools/debian13.sh"
  "long@@tools/debian13.sh 'SPREAD_SETTINGS=\"once sdl3 zink zink-sdl3\" tools/reference_spread.sh'@@-"
  # Built, served, and the index and a page fetched from the printed address.
  "long@@tools/web.sh@@tools/web.sh --build-only >/dev/null && mkdir -p out/readme-check && { WEB_PORT=8000 tools/web.sh >out/readme-check/web.txt 2>&1 & server=\$!; sleep 5; address=\$(grep -o 'http://127.0.0.1:[0-9]*/' out/readme-check/web.txt | head -n 1); python3 -c 'import sys, urllib.request; [urllib.request.urlopen(sys.argv[1] + page) for page in (\"\", \"nuvaro.html\")]' \"\$address\"; status=\$?; kill \$server; exit \$status; }"
)

long=0
only=""
while [ $# -gt 0 ]; do
  case "$1" in
    --long) long=1; shift ;;
    --only) only=$2; shift 2 ;;
    *) break ;;
  esac
done
documents=("$@")
[ ${#documents[@]} -gt 0 ] || documents=(README.md docs/*.md)
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# The code blocks of all the documents: runs of lines indented by four spaces after a blank
# line, the indent removed, each block's lines joined by a line holding only a form feed. (An
# indented line that continues a list item is no block: it follows no blank line.)
blocks=$(awk '
  FNR == 1 { inside = 0; blank = 0 }
  /^    / && (inside || blank) { sub(/^    /, ""); if (!inside && count++) print "\f"; print; inside = 1; blank = 0; next }
  /^$/ { blank = 1; next }
  { inside = 0; blank = 0 }
' "${documents[@]}")
mapfile -t firsts < <(awk 'BEGIN { RS = "\f\n" } { split($0, lines, "\n"); print lines[1] }' <<<"$blocks")

block_of() {
  awk -v wanted="$1" 'BEGIN { RS = "\f\n" } { split($0, lines, "\n"); if (lines[1] == wanted) { printf "%s", $0; exit } }' <<<"$blocks"
}

# Every block has its row, and every row its block.
declare -A known
for row in "${checks[@]}"; do
  first=${row#*@@}
  first=${first%%@@*}
  known[$first]=1
  printf '%s\n' "${firsts[@]}" | grep -xF -- "$first" >/dev/null || fail "a row for a block no document has any more: $first"
done
for first in "${firsts[@]}"; do
  [ -n "${known[$first]:-}" ] || fail "a code block with no check (add a row to tools/readme_check.sh): $first"
done

# Printed output as the README shows it: the repository's folder as "...", times as "Nms".
normalised() {
  sed -e "s|$root|...|g" -e 's/[0-9][0-9]*ms$/Nms/' \
      -e 's/^[0-9]* frames in 5 seconds = [0-9.]* FPS$/N frames in 5 seconds = N FPS/'
}

run_check() {
  local kind=$1 first=$2 how=$3 block command
  block=$(block_of "$first")
  case "$how" in
    -) command=$block ;;
    s/*) command=$(sed "$how" <<<"$block") ;;
    *) command=$how ;;
  esac
  case "$kind" in
    shown)
      [ "$how" = - ] && command=${first#\$ }
      local expected actual
      expected=$(tail -n +2 <<<"$block" | normalised)
      actual=$(bash -c "$command" 2>&1 | normalised)
      if [ "$actual" != "$expected" ]; then
        fail "$first printed otherwise:"
        diff <(echo "$expected") <(echo "$actual") | head -n 20 >&2
      fi
      ;;
    quick|long)
      local log start=$SECONDS
      log=$(mktemp)
      if bash -c "set -e; $command" >"$log" 2>&1; then
        [ "$kind" = long ] && echo "ok, $((SECONDS - start)) s: $first"
      else
        fail "$first (run as: $command):"
        tail -n 10 "$log" >&2
      fi
      rm -f "$log"
      ;;
    ci) grep -qF -- "$how" .ci/run || fail "$first: not in .ci/run" ;;
    layout)
      local folder
      while read -r folder _; do
        folder=${folder//NAME/skeleton}
        [ -e "$folder" ] || fail "the layout names $folder, which does not exist"
      done <<<"$block"
      ;;
  esac
}

for row in "${checks[@]}"; do
  kind=${row%%@@*}
  how=${row##*@@}
  first=${row#*@@}
  first=${first%@@*}
  [ "$kind" = long ] && [ "$long" = 0 ] && continue
  [ -z "$only" ] || grep -Eq -- "$only" <<<"$first" || continue
  run_check "$kind" "$first" "$how"
done

# A document's sections, as links name them.
headings_of() {
  sed -n 's/^#\{1,6\} //p' "$1" | tr 'A-Z' 'a-z' | sed 's/[^a-z0-9 -]//g; s/ /-/g'
}

# Links to files resolve from their document's folder; links to sections, to a heading of that
# document or of the one named.
links=0
for document in "${documents[@]}"; do
  while read -r target; do
    [ -n "$target" ] || continue
    links=$((links + 1))
    case "$target" in
      http*://*) ;;
      \#*) headings_of "$document" | grep -qxF -- "${target#\#}" || fail "$document: a link to no section: $target" ;;
      *)
        file=$(dirname "$document")/${target%%#*}
        if [ ! -e "$file" ]; then
          fail "$document: a link to no file: $target"
        elif [[ "$target" == *#* ]] && ! headings_of "$file" | grep -qxF -- "${target#*#}"; then
          fail "$document: a link to no section of ${target%%#*}: $target"
        fi
        ;;
    esac
  done < <(grep -o '](\([^)]*\))' "$document" | sed 's/^](//; s/)$//')
done

if [ "$failures" -eq 0 ]; then
  if [ -n "$only" ]; then
    echo "${documents[*]}: ${#firsts[@]} code blocks, each with its row; the checks of those matching $only pass; $links links resolve"
  else
    echo "${documents[*]}: ${#firsts[@]} code blocks, each checked$([ "$long" = 1 ] || echo ' (the long ones with --long)'); $links links resolve"
  fi
fi
exit $((failures > 0))
