#!/usr/bin/env python3
"""check_catalogues.py LUPDATE CATALOGUE_LIST SOURCE_DIR FOLDER...: the
catalogues are whole. lupdate runs over each catalogue's sources into copies
of its files, as update_translations would; the test fails on any lupdate
warning (a text it cannot place), on an entry left unfinished, on an entry
whose text left the sources, on a text of FOLDERS (of SOURCE_DIR) that
no catalogue holds, and on a text (with its disambiguation comment) that one
language translates in two ways in two places, so that both tools say one
thing alike. So a new message without its translations fails."""

import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "scripts"))
from untranslated import messages  # noqa: E402
from xml.etree import ElementTree  # noqa: E402


def lupdate(program, sources, ts_files):
    """Runs lupdate and returns what it printed: with -silent, only warnings."""
    result = subprocess.run([program, "-silent", "-locations", "none", *sources, "-ts", *ts_files],
                            capture_output=True, text=True)
    return result.returncode, (result.stdout + result.stderr).strip()


def entries(path):
    return [(context, source, comment, state) for context, source, comment, state, _ in messages(path.read_text(encoding="utf-8"))]


def translations(path):
    """(source, comment, translation) of each finished entry."""
    for _, source, comment, state, match in messages(path.read_text(encoding="utf-8")):
        if not state:
            yield source, comment, ElementTree.fromstring(match.group().strip()).findtext("translation", "")


def inconsistent(ts_files):
    """The texts a language translates in more than one way."""
    by_language = {}
    for ts in ts_files:
        language = ts.stem.rsplit("_", 1)[1]
        for source, comment, translation in translations(ts):
            by_language.setdefault(language, {}).setdefault((source, comment), set()).add(translation)
    return [f"{language}: {source!r}" + (f" ({comment})" if comment else "") + f" is translated as {sorted(ways)}"
            for language, texts in sorted(by_language.items()) for (source, comment), ways in sorted(texts.items()) if len(ways) > 1]


def main():
    program, catalogue_list, source_dir, folders = sys.argv[1], Path(sys.argv[2]), Path(sys.argv[3]), sys.argv[4:]
    faults = []
    placed = set()
    every_ts = []
    with tempfile.TemporaryDirectory() as scratch:
        scratch = Path(scratch)
        for line in catalogue_list.read_text(encoding="utf-8").splitlines():
            name, sources, ts_files = line.split(" ")
            every_ts += [Path(ts) for ts in ts_files.split(",")]
            copies = []
            for ts in ts_files.split(","):
                copies.append(scratch / Path(ts).name)
                shutil.copyfile(ts, copies[-1])
            status, said = lupdate(program, sources.split(","), copies)
            if status != 0 or said:
                faults.append(f"{name}: lupdate exits with {status}:\n{said}")
            for copy in copies:
                for context, source, comment, state in entries(copy):
                    placed.add((context, source, comment))
                    if state:
                        faults.append(f"{copy.name}: {state}: {context}: {source!r}" + (f" ({comment})" if comment else ""))

        # Every text of the product's folders, whichever catalogue it should be in.
        found = scratch / "all_de.ts"
        status, said = lupdate(program, ["-extensions", "cpp,h", *(str(source_dir / f) for f in folders)], [found])
        if status != 0 or said:
            faults.append(f"lupdate over {' '.join(folders)} exits with {status}:\n{said}")
        for context, source, comment, _ in entries(found):
            if (context, source, comment) not in placed:
                faults.append(f"in no catalogue: {context}: {source!r}" + (f" ({comment})" if comment else ""))

    faults += inconsistent(every_ts)
    for fault in faults:
        print(fault)
    print(f"{len(placed)} texts in the catalogues, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
