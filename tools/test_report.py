"""The failed and the skipped tests of a CTest run, from its JUnit file (ctest --output-junit):
each failure with its name, time and cause (gtest's failure lines, or the output's last lines
for a test that is not gtest's or that crashed), without the lines a Wayland program prints
as it starts, which only the whole log keeps; each skipped test with the reason it gave,
wrapped. Prints nothing when every test passed.
    python3 test_report.py RESULTS.xml
"""
import re
import sys
import xml.etree.ElementTree as ElementTree

# CTest writes a character XML cannot hold as its code in brackets: the terminal's control
# sequences go, then any other such character.
NON_XML = r"\[NON-XML-CHAR-0x{}\]"
CONTROL_SEQUENCES = [
    re.compile(NON_XML.format("1B") + r"\[[0-9;?]*[A-Za-z]"),
    re.compile(NON_XML.format("1B") + r"\][^[]*" + NON_XML.format("7")),
    re.compile(NON_XML.format("1B") + r"([()][A-Z0-9]|=|>)"),
    re.compile(NON_XML.format("[0-9A-F]+")),
]


def printed(text):
    """The text as printed, without the terminal's control sequences."""
    for sequence in CONTROL_SEQUENCES:
        text = sequence.sub("", text)
    return text


def start_up_noise(line):
    """What a program on weston prints whatever happens: SDL's window decorations (libdecor)
    finding no plugin."""
    return ("Couldn't open plugin directory" in line
            or "No plugins found, falling back on no decorations" in line)


def wrapped(text, first, indent, width=100):
    """The text cut at spaces into lines of at most width characters, the first one after
    first, the later ones after indent."""
    words = text.split()
    lines = [first + words[0]]
    for word in words[1:]:
        if len(lines[-1]) + 1 + len(word) > width:
            lines.append(indent + word)
        else:
            lines[-1] += " " + word
    return "\n".join(lines) + "\n"


FAILURE_STARTS = re.compile(r": Failure$|(ERROR|WARNING): [A-Za-z]+Sanitizer|runtime error:")
TEST_ENDS = re.compile(r"^\[  FAILED  \]|^\[       OK \]")


def failure_message(output):
    """gtest's lines from each "Failure" (or a sanitizer's report) to the test's end, at most 12;
    otherwise the last 8 lines of what the test printed."""
    shown = []
    within = False
    for line in output:
        if len(shown) >= 12:
            break
        if FAILURE_STARTS.search(line):
            within = True
        if TEST_ENDS.search(line):
            within = False
        if within and not start_up_noise(line):
            shown.append(line)
    if not shown:
        shown = [line for line in output if line.strip() and not start_up_noise(line)][-8:]
    if not shown:
        return "    (no output)\n"
    return "".join("    " + line + "\n" for line in shown)


def skip_reason(output):
    """What follows gtest's "file:line: Skipped" line, up to the SKIPPED line."""
    reason = []
    after = False
    for line in output:
        if line.startswith("[  SKIPPED ]"):
            break
        if after and line.strip():
            reason.append(line)
        if line.endswith(": Skipped"):
            after = True
    return " ".join(reason) if reason else "no reason given"


def main(path):
    failed = []
    skipped = []
    for case in ElementTree.parse(path).getroot().iter("testcase"):
        name = printed(case.get("name", ""))
        status = case.get("status", "")
        seconds = float(case.get("time") or 0)
        written = case.find("system-out")
        output = [] if written is None else printed(written.text or "").split("\n")
        if status == "fail":
            failed.append("  %s (%.1f s)\n%s" % (name, seconds, failure_message(output)))
        elif status in ("notrun", "disabled"):
            skipped.append(wrapped(name + ": " + skip_reason(output), "  ", "      "))
    if skipped:
        sys.stdout.write("Skipped, %d:\n%s" % (len(skipped), "".join(skipped)))
    if failed:
        sys.stdout.write("Failed, %d:\n%s" % (len(failed), "".join(failed)))


if __name__ == "__main__":
    main(sys.argv[1])
