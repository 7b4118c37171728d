# The failed and the skipped tests of a CTest run, from its JUnit file (ctest --output-junit):
# each failure with its name, time and cause (gtest's failure lines, or the output's last lines
# for a test that is not gtest's or that crashed), without the lines a Wayland program prints
# as it starts, which only the whole log keeps; each skipped test with the reason it gave,
# wrapped. Prints nothing when every test passed.
#   awk -f test_report.awk RESULTS.xml

# The text as printed, without the terminal's control sequences (CTest marks the characters XML
# cannot hold).
function decoded(text) {
    gsub(/\[NON-XML-CHAR-0x1B\]\[[0-9;?]*[A-Za-z]/, "", text)
    gsub(/\[NON-XML-CHAR-0x1B\]\][^[]*\[NON-XML-CHAR-0x7\]/, "", text)
    gsub(/\[NON-XML-CHAR-0x1B\]([()][A-Z0-9]|=|&gt;)/, "", text)
    gsub(/\[NON-XML-CHAR-0x[0-9A-F]+\]/, "", text)
    gsub(/&lt;/, "<", text)
    gsub(/&gt;/, ">", text)
    gsub(/&quot;/, "\"", text)
    gsub(/&apos;/, "'", text)
    gsub(/&amp;/, "\\&", text)
    return text
}

function attribute(line, name,    start, rest) {
    start = index(line, " " name "=\"")
    if (start == 0)
        return ""
    rest = substr(line, start + length(name) + 3)
    return decoded(substr(rest, 1, index(rest, "\"") - 1))
}

# What a program on weston prints whatever happens: SDL's window decorations (libdecor) finding
# no plugin.
function start_up_noise(line) {
    return line ~ /Couldn't open plugin directory/ || line ~ /No plugins found, falling back on no decorations/
}

# The text cut at spaces into lines of at most 100 characters, the first one after first, the
# later ones after indent.
function wrapped(text, first, indent,    out, width, words, n, i, line) {
    width = 100
    n = split(text, words, " ")
    out = ""
    line = first words[1]
    for (i = 2; i <= n; i++) {
        if (length(line) + 1 + length(words[i]) > width) {
            out = out line "\n"
            line = indent words[i]
        } else
            line = line " " words[i]
    }
    return out line "\n"
}

# gtest's lines from each "Failure" (or a sanitizer's report) to the test's end, at most 12;
# otherwise the last 8 lines of what the test printed.
function failure_message(    i, from, shown, text) {
    text = ""
    shown = 0
    for (i = 1; i <= lines && shown < 12; i++) {
        if (output[i] ~ /: Failure$/ || output[i] ~ /(ERROR|WARNING): [A-Za-z]+Sanitizer/ ||
            output[i] ~ /runtime error:/)
            from = 1
        if (output[i] ~ /^\[  FAILED  \]/ || output[i] ~ /^\[       OK \]/)
            from = 0
        if (from && !start_up_noise(output[i])) {
            text = text "    " output[i] "\n"
            shown++
        }
    }
    if (text != "")
        return text
    for (i = lines; i >= 1 && shown < 8; i--)
        if (output[i] !~ /^[[:space:]]*$/ && !start_up_noise(output[i])) {
            text = "    " output[i] "\n" text
            shown++
        }
    return text == "" ? "    (no output)\n" : text
}

# What follows gtest's "file:line: Skipped" line, up to the SKIPPED line.
function skip_reason(    i, reason, after) {
    reason = ""
    after = 0
    for (i = 1; i <= lines; i++) {
        if (output[i] ~ /^\[  SKIPPED \]/)
            break
        if (after && output[i] !~ /^[[:space:]]*$/)
            reason = reason (reason == "" ? "" : " ") output[i]
        if (output[i] ~ /: Skipped$/)
            after = 1
    }
    return reason == "" ? "no reason given" : reason
}

/<testcase / {
    name = attribute($0, "name")
    seconds = attribute($0, "time")
    status = attribute($0, "status")
    lines = 0
    in_output = 0
}
/<system-out>/ {
    in_output = 1
    sub(/.*<system-out>/, "")
}
in_output {
    last = index($0, "</system-out>") > 0
    if (last)
        sub(/<\/system-out>.*/, "")
    output[++lines] = decoded($0)
    if (last)
        in_output = 0
    next
}
/<\/testcase>/ {
    if (status == "fail")
        failed[++failures] = sprintf("  %s (%.1f s)\n%s", name, seconds, failure_message())
    else if (status == "notrun" || status == "disabled")
        skipped[++skips] = wrapped(name ": " skip_reason(), "  ", "      ")
}
END {
    if (skips > 0) {
        printf "Skipped, %d:\n", skips
        for (i = 1; i <= skips; i++)
            printf "%s", skipped[i]
    }
    if (failures > 0) {
        printf "Failed, %d:\n", failures
        for (i = 1; i <= failures; i++)
            printf "%s", failed[i]
    }
}
