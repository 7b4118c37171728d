#!/usr/bin/env bash
# The test command's report of failed and skipped tests (tools/test_report.py), from a JUnit
# file as CTest writes it: a gtest failure by its message, without a Wayland program's start-up
# lines, a long one cut at 12 lines, a crash by its output's last lines, a skipped test by its
# reason (a long one wrapped) or by the lack of one, and nothing of the tests that passed; read
# as XML, whatever the layout of its tags (attributes on lines of their own, as CTest writes its
# testsuite's) and whichever of XML's forms the text takes (a CDATA section, character
# references).
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
results=$(mktemp)
trap 'rm -f "$results"' EXIT
cat >"$results" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<testsuite name="(empty)" tests="9" failures="5" disabled="0" skipped="3" hostname="" time="0">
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
	<testcase name="Programs/OnWayland.Starts/nuvaro" classname="Programs/OnWayland.Starts/nuvaro" time="3" status="fail">
		<failure message="Failed"/>
		<system-out>[ RUN      ] Programs/OnWayland.Starts/nuvaro
d.cpp:3: Failure
Expected equality of these values:
  status
    Which is: 1
  0
Couldn&apos;t open plugin directory: No such file or directory
No plugins found, falling back on no decorations
Quit request not answered in 2 s: ending
[  FAILED  ] Programs/OnWayland.Starts/nuvaro (3000 ms)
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
	<testcase name="Programs/FullScreenOnWayland.ComesBackToTheWindow/mirrabel" classname="x" time="0" status="notrun">
		<skipped message="SKIP_REGULAR_EXPRESSION_MATCHED"/>
		<system-out>e.cpp:590: Skipped
this SDL 2 (1.2.60 over 2.26.5) crashes starting its Wayland back end on weston
[  SKIPPED ] Programs/FullScreenOnWayland.ComesBackToTheWindow/mirrabel (0 ms)
</system-out>
	</testcase>
	<testcase
	name="Spread.Attributes"
	classname="Spread.Attributes"
	time="0.25"
	status="fail"
	>
		<failure message="Failed"/>
		<system-out><![CDATA[f.cpp:2: Failure
a <b> & c]]> &#60;d&#x3E;
[  FAILED  ] Spread.Attributes (250 ms)
</system-out>
	</testcase>
	<testcase name="Long.Failure" classname="Long.Failure" time="1" status="fail">
		<failure message="Failed"/>
		<system-out>g.cpp:5: Failure
@LONG_MESSAGE@
[  FAILED  ] Long.Failure (1000 ms)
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
# A failure of 13 lines after its "Failure" line, of which the report shows the first 11.
message=$(printf '  line %d of the message\n' $(seq 2 14))
xml=$(<"$results")
printf '%s\n' "${xml/@LONG_MESSAGE@/$message}" >"$results"
expected='Skipped, 3:
  Programs/Study.Lists/mirrabel: STUDY_ALL=1 studies mirrabel
  Programs/FullScreenOnWayland.ComesBackToTheWindow/mirrabel: this SDL 2 (1.2.60 over 2.26.5)
      crashes starting its Wayland back end on weston
  Quiet.Skip: no reason given
Failed, 5:
  Suite/Bad.Compares/Second (1.2 s)
    b.cpp:7: Failure
    Expected equality of these values:
      a < b && c
  Programs/OnWayland.Starts/nuvaro (3.0 s)
    d.cpp:3: Failure
    Expected equality of these values:
      status
        Which is: 1
      0
    Quit request not answered in 2 s: ending
  crashing_fuzz (2.0 s)
    line 3
    line 4
    line 5
    line 6
    line 7
    line 8
    line 9
    ==1==ERROR: the last words
  Spread.Attributes (0.2 s)
    f.cpp:2: Failure
    a <b> & c <d>
  Long.Failure (1.0 s)
    g.cpp:5: Failure
'"$(printf '      line %d of the message\n' $(seq 2 12))"
report=$(python3 "$root/tools/test_report.py" "$results")
if [ "$report" != "$expected" ]; then
  diff <(echo "$expected") <(echo "$report") >&2
  exit 1
fi
echo "the report names each failure with its cause and each skip with its reason"
