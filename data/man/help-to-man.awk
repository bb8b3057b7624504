# Turns the text of `vantorelle --help` into the man page vantorelle.1, so
# that the page says what the program says. Usage:
#   vantorelle --help | awk -v version=V -v date=D -f help-to-man.awk > vantorelle.1
# Blocks are separated by blank lines: "Usage:" starts the synopsis, a line
# ending in ":" starts a section of its own (one entry per line), and any
# other block is a paragraph of the description.

function roff(text) {
    gsub(/\\/, "\\e", text)
    gsub(/-/, "\\-", text)
    sub(/^[.']/, "\\\\&&", text)
    return text
}

function trim(text) {
    sub(/^[ \t]+/, "", text)
    sub(/[ \t]+$/, "", text)
    return text
}

# A command line of the help: the program's name in bold, the rest as is.
function commandLine(text) {
    text = trim(text)
    if (index(text, "vantorelle") == 1)
        return "\\fBvantorelle\\fR" roff(substr(text, 11))
    return roff(text)
}

function flush() {
    if (packed)
        sections = sections ".PD\n"
    packed = 0
    if (kind == "paragraph")
        description = description ".PP\n" paragraph "\n"
    kind = ""
    paragraph = ""
}

BEGIN {
    kind = ""
    packed = 0
    print ".TH VANTORELLE 1 \"" date "\" \"vantorelle " version "\" \"User Commands\""
    print ".SH NAME"
    print "vantorelle \\- launch groups of applications together"
}

/^[ \t]*$/ { flush(); next }

kind == "" && /^Usage:/ {
    kind = "synopsis"
    synopsis = synopsis commandLine(substr($0, 7)) "\n.br\n"
    next
}
kind == "synopsis" {
    synopsis = synopsis commandLine($0) "\n.br\n"
    next
}

kind == "" && /:[ \t]*$/ {
    kind = "section"
    title = trim($0)
    sub(/:$/, "", title)
    sections = sections ".SH " toupper(roff(title)) "\n"
    next
}
kind == "section" {
    # An entry with its explanation after two spaces or more, or a bare one.
    line = trim($0)
    # Bare entries follow each other without a blank line.
    if (match(line, /  +/)) {
        sections = sections (packed ? ".PD\n" : "") ".TP\n" \
                   commandLine(substr(line, 1, RSTART - 1)) "\n" \
                   roff(substr(line, RSTART + RLENGTH)) "\n"
        packed = 0
    } else {
        sections = sections (packed ? "" : ".PD 0\n") ".TP\n" commandLine(line) "\n"
        packed = 1
    }
    next
}

{
    kind = "paragraph"
    paragraph = paragraph (paragraph == "" ? "" : "\n") roff(trim($0))
}

END {
    flush()
    print ".SH SYNOPSIS"
    printf "%s", synopsis
    print ".SH DESCRIPTION"
    print "Vantorelle launches groups of applications (\\fIapp sets\\fR) together. The window,"
    print "the tray and the subcommands below create, change and launch the sets; applications"
    print "are named by their desktop file ID (the name of their \\fI.desktop\\fR entry without"
    print "the suffix)."
    printf "%s", description
    printf "%s", sections
    print ".SH FILES"
    print ".TP"
    print ".I $XDG_CONFIG_HOME/vantorelle/vantorelle.conf"
    print "The sets and the settings (by default in \\fI~/.config\\fR)."
    print ".TP"
    print ".I $XDG_CACHE_HOME/vantorelle/catalog.conf"
    print "The list of installed applications, read again when it is out of date."
    print ".TP"
    print ".I $XDG_CONFIG_HOME/autostart/com.trovendale.Vantorelle.desktop"
    print "Present when the program starts at login."
}
