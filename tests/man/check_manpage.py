#!/usr/bin/env python3
"""check_manpage.py PAGE TOOL: the manual page renders without a warning,
has the sections a reader looks for, documents every option the tool's
--help lists, and renders every option and file name as the source writes
it: a font change that lost its backslash shows up as letters glued to a
word ("target.parRP"), which man itself does not warn about."""

import os
import re
import subprocess
import sys

SECTIONS = ["NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS", "FILES", "EXAMPLES"]
# The macros that set their arguments in alternating fonts; their text is
# where the page names options and files.
FONT_MACROS = {".B", ".I", ".BR", ".RB", ".IR", ".RI", ".IB", ".BI"}
OPTION = re.compile(r"(?<![\w-])--?[a-z][a-z-]*")
# A word with a lower-case extension (".pgw", "target.part") or a path.
FILE_NAME = re.compile(r"[\w/-]*\.[a-z][\w.]*|(?<!\w)/[\w/.-]+")
# What a broken \fR, \fP, \fB or \fI leaves: its letter glued to the end of
# a word, maybe twice around a punctuation mark ("partR;P", "parRP"); the
# binary units (KiB, GiB) are words of their own.
FONT_RESIDUE = re.compile(r"(?<!\b[KMGTPE])[a-z0-9][RPBI](?:[^\w\s]?[RPBI])?(?![A-Za-z])")
# The escapes the checked lines may hold, and the text they render as.
ESCAPES = [("\\fB", ""), ("\\fI", ""), ("\\fR", ""), ("\\fP", ""), ("\\-", "-"), ("\\&", ""), ("\\e", "\\")]

# A macro's arguments, as roff splits them: at spaces, where one that opens
# with a double quote runs to the next lone one ("" stands for a quote).
MACRO_ARGUMENT = re.compile(r'"((?:[^"]|"")*)"?|(\S+)')


def render(page, width):
    env = dict(os.environ, MANWIDTH=str(width), LC_ALL="C.UTF-8")
    result = subprocess.run(["man", "--warnings", "-l", page], env=env, capture_output=True, text=True)
    return result.returncode, result.stdout, result.stderr


def help_options(tool):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    text = subprocess.run([tool, "--help"], env=env, capture_output=True, text=True, check=True).stdout
    return sorted(set(re.findall(r"(?<![\w-])--[a-z][a-z-]*", text)))


def plain(roff):
    for escape, text in ESCAPES:
        roff = roff.replace(escape, text)
    return roff


def squeeze(text):
    return " ".join(text.split())


def macro_arguments(text):
    return [quoted.replace('""', '"') or bare for quoted, bare in MACRO_ARGUMENT.findall(text)]


def font_macro_texts(lines):
    """The text each font macro line renders as, its arguments joined."""
    for number, line in enumerate(lines, 1):
        macro, _, arguments = line.partition(" ")
        if macro in FONT_MACROS and arguments:
            yield number, plain("".join(macro_arguments(arguments)))


def control_characters(lines):
    """The lines holding a control character: a form feed in place of a
    "\\f" escape renders as nothing man warns about."""
    return [number for number, line in enumerate(lines, 1) if re.search(r"[\x00-\x08\x0b-\x1f]", line)]


def rendering_faults(page, lines):
    # A line wide enough for every paragraph leaves no break, so no
    # hyphen splits a name.
    status, text, warnings = render(page, 1000)
    if status != 0 or warnings:
        return [f"man exits with {status} on a wide line, warnings:\n{warnings}"]
    rendered = squeeze(text)
    faults = [f"line {number}: control character in the source" for number in control_characters(lines)]
    for number, expected in font_macro_texts(lines):
        if (OPTION.search(expected) or FILE_NAME.search(expected)) and squeeze(expected) not in rendered:
            faults.append(f"line {number}: {squeeze(expected)!r} does not render as written")
    for option in sorted(set(OPTION.findall(plain("\n".join(lines))))):
        if option not in rendered:
            faults.append(f"option {option} does not render")
    faults += [f"font escape residue {m.group()!r} in {text[max(0, m.start() - 30):m.end() + 10]!r}"
               for m in FONT_RESIDUE.finditer(text)]
    return faults


def main():
    page, tool = sys.argv[1:3]
    faults = []
    status, text, warnings = render(page, 80)
    if status != 0 or warnings:
        faults.append(f"man exits with {status}, warnings:\n{warnings}")
    headings = {line.strip() for line in text.splitlines() if line and not line[0].isspace()}
    faults += [f"no section {name}" for name in SECTIONS if name not in headings]

    with open(page, encoding="utf-8") as source:
        lines = source.read().split("\n")
    roff = plain("\n".join(lines))
    faults += [f"option {option} not documented" for option in help_options(tool) if option not in roff]
    faults += rendering_faults(page, lines)

    for fault in faults:
        print(f"{page}: {fault}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
