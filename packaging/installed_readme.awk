# The README a package installs, made from the project's own: what the programs are, how to start
# them, their keys, the panel, the data's licences. What only a checkout has goes: the set-up
# and build commands, the pictures and clips, the links into docs/, installing from the source.
#   awk -f installed_readme.awk README.md > share/doc/NAME/README.md
BEGIN { RS = ""; ORS = "\n\n"; keep = 1 }

# A paragraph at a time. A heading decides whether its section stays.
/^## / {
    keep = $0 !~ /^## (The two commands|Installing|Where to read on)/
    if ($0 ~ /^## The two commands/) {
        print "## Starting a program"
        print "Start a program from the desktop's menu (Graphics), or by its name in a terminal: " \
              "`nuvaro`, `kestalin`, `becquin`, `orsinek`, `parvissa` or `mirrabel`. Each needs " \
              "OpenGL 2.0 and a display (X11, or a Wayland session), and finds its shaders and data " \
              "in `share/shading-demos/` beside its `bin/` folder: `/usr/share/shading-demos/` " \
              "for the Debian package."
        next
    }
}
!keep { next }
# Pictures, clips and whatever points into the checkout.
/\]\(docs\// || /tools\// { next }
{
    n = split($0, lines, "\n")
    text = ""
    for (i = 1; i <= n; i++) {
        if (lines[i] ~ /!\[/ || lines[i] ~ /^\| still \|/)
            continue
        # The separator under a table head that was left out.
        if (lines[i] ~ /^\|---\|---\|$/ && (i == 1 || lines[i - 1] ~ /^\| still \|/))
            continue
        text = text (text == "" ? "" : "\n") lines[i]
    }
    if (text != "")
        print text
}
