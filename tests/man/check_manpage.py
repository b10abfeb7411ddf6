#!/usr/bin/env python3
"""check_manpage.py PAGE TOOL: the manual page renders without a warning,
has the sections a reader looks for, and documents every option the tool's
--help lists."""

import os
import re
import subprocess
import sys

SECTIONS = ["NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS", "FILES", "EXAMPLES"]


def render(page):
    env = dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8")
    result = subprocess.run(["man", "--warnings", "-l", page], env=env, capture_output=True, text=True)
    return result.returncode, result.stdout, result.stderr


def help_options(tool):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    text = subprocess.run([tool, "--help"], env=env, capture_output=True, text=True, check=True).stdout
    return sorted(set(re.findall(r"(?<![\w-])--[a-z][a-z-]*", text)))


def main():
    page, tool = sys.argv[1:3]
    faults = []
    status, text, warnings = render(page)
    if status != 0 or warnings:
        faults.append(f"man exits with {status}, warnings:\n{warnings}")
    headings = {line.strip() for line in text.splitlines() if line and not line[0].isspace()}
    faults += [f"no section {name}" for name in SECTIONS if name not in headings]

    with open(page, encoding="utf-8") as source:
        roff = source.read().replace("\\-", "-")
    faults += [f"option {option} not documented" for option in help_options(tool) if option not in roff]

    for fault in faults:
        print(f"{page}: {fault}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
