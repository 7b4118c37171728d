#!/usr/bin/env bash
# The test command's report of failed and skipped tests (tools/test_report.awk), from a JUnit
# file as CTest writes it: a gtest failure by its message, a crash by its output's last lines,
# a skipped test by its reason or by the lack of one, and nothing of the tests that passed.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
results=$(mktemp)
trap 'rm -f "$results"' EXIT
cat >"$results" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<testsuite name="(empty)" tests="5" failures="2" disabled="0" skipped="2" hostname="" time="0">
	<testcase name="Suite/Good.Passes/First" classname="Suite/Good.Passes/First" time="0.5" status="run">
		<system-out>[ RUN      ] Suite/Good.Passes/First
a.cpp:1: Failure
printed by a test that passed
[       OK ] Suite/Good.Passes/First (0 ms)
</system-out>
	</testcase>
	<testcase name="Suite/Bad.Compares/Second" classname="Suite/Bad.Compares/Second" time="1.25" status="fail">
		<failure message="Failed"/>
		<system-out>[ RUN      ] Suite/Bad.Compares/Second
[NON-XML-CHAR-0x1B][?25lb.cpp:7: Failure
Expected equality of these values:
  a &lt; b &amp;&amp; c
[  FAILED  ] Suite/Bad.Compares/Second (1 ms)
 1 FAILED TEST
</system-out>
	</testcase>
	<testcase name="crashing_fuzz" classname="crashing_fuzz" time="2" status="fail">
		<failure message="SEGFAULT"/>
		<system-out>line 1
line 2
line 3
line 4
line 5
line 6
line 7
line 8
line 9
==1==ERROR: the last words
</system-out>
	</testcase>
	<testcase name="Programs/Study.Lists/mirrabel" classname="Programs/Study.Lists/mirrabel" time="0" status="notrun">
		<skipped message="SKIP_REGULAR_EXPRESSION_MATCHED"/>
		<system-out>[ RUN      ] Programs/Study.Lists/mirrabel
c.cpp:186: Skipped
STUDY_ALL=1 studies mirrabel
[  SKIPPED ] Programs/Study.Lists/mirrabel (0 ms)
</system-out>
	</testcase>
	<testcase name="Quiet.Skip" classname="Quiet.Skip" time="0" status="notrun">
		<skipped message="SKIP_REGULAR_EXPRESSION_MATCHED"/>
		<system-out>c.cpp:9: Skipped

[  SKIPPED ] Quiet.Skip (0 ms)
</system-out>
	</testcase>
</testsuite>
XML
expected='Skipped, 2:
  Programs/Study.Lists/mirrabel: STUDY_ALL=1 studies mirrabel
  Quiet.Skip: no reason given
Failed, 2:
  Suite/Bad.Compares/Second (1.2 s)
    b.cpp:7: Failure
    Expected equality of these values:
      a < b && c
  crashing_fuzz (2.0 s)
    line 3
    line 4
    line 5
    line 6
    line 7
    line 8
    line 9
    ==1==ERROR: the last words'
report=$(awk -f "$root/tools/test_report.awk" "$results")
if [ "$report" != "$expected" ]; then
  diff <(echo "$expected") <(echo "$report") >&2
  exit 1
fi
echo "the report names each failure with its message and each skip with its reason"
