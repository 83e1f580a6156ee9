# Writes the copy of README.md, WORKBOOK.md, WORKBOOK-FURTHER.md or
# simple-hash.1 that is installed with the docs in DOCDIR, its commands
# made to run there:
#     awk -v docdir=DOCDIR -f cmake/install-docs.awk FILE > INSTALLED-FILE
# POSIX awk (mawk, gawk): every replacement is of literal text.

BEGIN {
    # Quoted for the shell if a character of the path needs it.
    q = docdir ~ /[^-A-Za-z0-9\/._+]/ ? "'" : ""
    dir = q docdir "/" q
    note = "> This is the installed copy, the lessons' commands rewritten to\n" \
        "> run from any directory with `simple-hash` on your PATH (building the\n" \
        "> program itself needs its sources). Run them in an empty scratch\n" \
        "> directory (`cd \"$(mktemp -d)\"` makes one): the copies of the\n" \
        "> program that some of them build are written there. They need bash,\n" \
        "> a C++17 compiler as `c++`, the word list `/usr/share/dict/words` and\n" \
        "> `man`, which the Debian package recommends; where recommended\n" \
        "> packages were left out, as root: `apt-get update && apt-get install\n" \
        "> g++ wamerican man-db`."
    # The sentence that says where to run the commands holds in the source
    # tree; it must be found, so that rewording it fails the install.
    where["README.md"] = "Run the commands below from the top directory of the repository, after\n" \
        "the quick start's first line has built the program."
    there["README.md"] = "Run the commands below in a scratch directory, as the note at the top\n" \
        "says, with the installed `simple-hash` on your PATH."
    where["WORKBOOK.md"] = "Run every command from the top directory of the repository, after\n" \
        "building the program as the README's quick start does."
    there["WORKBOOK.md"] = "Run every command in a scratch directory, as the note at the top says,\n" \
        "with the installed `simple-hash` on your PATH."
    # The further topics say it as the workbook does.
    where["WORKBOOK-FURTHER.md"] = where["WORKBOOK.md"]
    there["WORKBOOK-FURTHER.md"] = there["WORKBOOK.md"]
}

{ text = text $0 "\n" }

END {
    name = FILENAME
    sub(/.*\//, "", name)
    if (name ~ /\.1$/)
        manual()
    else
        markdown()
}

# s with every old in it made new.
function replace(s, old, new,    out, i) {
    out = ""
    while ((i = index(s, old)) > 0) {
        out = out substr(s, 1, i - 1) new
        s = substr(s, i + length(old))
    }
    return out s
}

# The lessons' commands come in fixed forms: ./build/simple-hash; copies of
# main.cpp built as build/NAME and run as ./build/NAME; awk -f
# examples/NAME.awk. Installed, the program comes from the PATH, the copies
# are built in the current directory, main.cpp and the examples are named
# by their installed paths. s is a command, or a code span with its quotes.
function command(s,    out, word, sep) {
    s = replace(s, "./build/simple-hash", "simple-hash")
    while (match(s, /\.\/build\/[A-Za-z0-9_-]/))
        s = substr(s, 1, RSTART + 1) substr(s, RSTART + 8)
    # The rest holds at the start of a word only.
    out = ""
    while (s != "") {
        if (match(s, /[ `]/)) {
            word = substr(s, 1, RSTART - 1)
            sep = substr(s, RSTART, 1)
            s = substr(s, RSTART + 1)
        } else {
            word = s
            sep = s = ""
        }
        if (word ~ /^build\/[A-Za-z0-9_-]/)
            word = substr(word, 7)
        if (word ~ /^(main\.cpp|examples\/)/)
            word = dir word
        out = out word sep
    }
    return out
}

function markdown(    i, n, lines, title) {
    if (!(name in where) || !(i = index(text, where[name]))) {
        print "install-docs.awk: " FILENAME " no longer says where to run" \
            " its commands as expected: \"" where[name] "\"" > "/dev/stderr"
        exit 1
    }
    text = substr(text, 1, i - 1) there[name] substr(text, i + length(where[name]))
    # The file's last newline makes an empty last element.
    n = split(text, lines, "\n")
    # The note goes after the title, if there is one.
    title = lines[1] ~ /^# /
    if (!title)
        print note "\n"
    for (i = 1; i < n; i++) {
        # The built page is installed beside the docs.
        if (lines[i] !~ /^\$ /)
            lines[i] = replace(lines[i], "](build-web/index.html", "](index.html")
        print (lines[i] ~ /^\$ / ? command(lines[i]) : spans(lines[i]))
        if (i == 1 && title)
            print "\n" note
    }
}

# In prose, only the code spans that run something from build/ change.
function spans(rest,    out, span) {
    out = ""
    while (match(rest, /`[^`]*`/)) {
        out = out substr(rest, 1, RSTART - 1)
        span = substr(rest, RSTART, RLENGTH)
        rest = substr(rest, RSTART + RLENGTH)
        out = out (index(span, "./build/") ? command(span) : span)
    }
    return out rest
}

# The manual page names the paths of an installation under /usr/local.
function manual(    roff) {
    roff = replace(docdir, "-", "\\-")
    text = replace(text, "\\-f /usr/local/share/doc/simple\\-hash/", "\\-f " q roff "/" q)
    printf "%s", replace(text, "/usr/local/share/doc/simple\\-hash", roff)
}
