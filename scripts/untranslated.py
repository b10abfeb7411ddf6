#!/usr/bin/env python3
"""Lists the texts a catalogue still lacks, and fills them in.

    scripts/untranslated.py [CATALOGUE.ts...]
        prints every unfinished entry of the catalogues (default: all in
        translations/) as tab-separated rows: context, source text,
        disambiguation comment, and an empty last column for the
        translation; a line "# FILE" opens the rows of each catalogue.

    scripts/untranslated.py --apply ROWS CATALOGUE.ts...
        takes the rows of the file ROWS, each with its translation filled
        in, and writes each translation into the unfinished entry with the
        same context, source and comment of the catalogue its "# FILE" line
        names (a row before any such line: of every catalogue given),
        marking it finished. Fails, writing nothing, when a row matches no
        entry.

In the rows a tab, a line break and a backslash are written \\t, \\n and
\\\\. Run `cmake --build build --target update_translations` first, so that
the catalogues hold the texts the sources have now, and the test
translations_complete after filling them in.
"""

import re
import sys
from pathlib import Path
from xml.etree import ElementTree

MESSAGE = re.compile(r"( *)<message[^>]*>\n.*?</message>\n", re.S)
CONTEXT_NAME = re.compile(r"<context>\s*<name>(.*?)</name>", re.S)
TRANSLATION = re.compile(r"<translation[^>]*?(?:/>|>.*?</translation>)", re.S)
UNESCAPES = {"\\t": "\t", "\\n": "\n", "\\\\": "\\"}


def escape_field(text):
    return text.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n")


def unescape_field(text):
    return re.sub(r"\\[tn\\]", lambda m: UNESCAPES[m.group()], text)


def escape_xml(text):
    # as lupdate writes it, so that its next run changes nothing
    return (text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
            .replace('"', "&quot;").replace("'", "&apos;"))


def messages(text):
    """(context, source, comment, state, match) of each entry, in order; the
    state is lupdate's type of the translation: "" when finished, else
    "unfinished", "vanished" or "obsolete"."""
    contexts = [(m.start(), ElementTree.fromstring(f"<n>{m.group(1)}</n>").text or "")
                for m in CONTEXT_NAME.finditer(text)]
    for match in MESSAGE.finditer(text):
        context = [name for start, name in contexts if start < match.start()][-1]
        element = ElementTree.fromstring(match.group().strip())
        translation = element.find("translation")
        state = "unfinished" if translation is None else translation.get("type", "")
        yield (context, element.findtext("source", ""), element.findtext("comment", ""), state, match)


def list_unfinished(paths):
    for path in paths:
        rows = [key for *key, state, _ in messages(path.read_text(encoding="utf-8")) if state == "unfinished"]
        if rows:
            print(f"# {path}")
            for row in rows:
                print("\t".join(escape_field(field) for field in row) + "\t")


def read_rows(path):
    """The rows by catalogue: those after a line "# FILE" belong to the
    catalogue of that file name alone, as the listing writes them, so that
    each language gets its own words; rows before any such line go to every
    catalogue given."""
    rows = {}
    catalogue = None
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if line.startswith("# "):
            catalogue = Path(line[2:].strip()).name
            continue
        if not line.strip() or line.startswith("#"):
            continue
        fields = line.split("\t")
        if len(fields) != 4 or not fields[3]:
            sys.exit(f"{path}:{number}: want context, source, comment and translation, tab-separated")
        context, source, comment, translation = map(unescape_field, fields)
        rows[(catalogue, (context, source, comment))] = (translation, f"{path}:{number}")
    return rows


def apply_rows(rows_path, paths):
    rows = read_rows(rows_path)
    used = set()
    updated = {}
    for path in paths:
        text = path.read_text(encoding="utf-8")
        pieces, end = [], 0
        for context, source, comment, state, match in messages(text):
            key = (context, source, comment)
            row = (path.name, key) if (path.name, key) in rows else (None, key)
            if state != "unfinished" or row not in rows:
                continue
            used.add(row)
            entry = TRANSLATION.sub(lambda _: f"<translation>{escape_xml(rows[row][0])}</translation>", match.group(), count=1)
            pieces += [text[end:match.start()], entry]
            end = match.end()
        updated[path] = "".join(pieces) + text[end:]
    unused = [where for row, (_, where) in rows.items() if row not in used]
    if unused:
        sys.exit("\n".join(f"{where}: no unfinished entry with this context, source and comment" for where in unused))
    for path, text in updated.items():
        path.write_text(text, encoding="utf-8")
    print(f"{len(used)} translations written into {len(paths)} catalogues")


def main(arguments):
    if arguments[:1] == ["--apply"]:
        if len(arguments) < 3:
            sys.exit(__doc__)
        apply_rows(Path(arguments[1]), [Path(a) for a in arguments[2:]])
        return 0
    if any(a.startswith("-") for a in arguments):
        sys.exit(__doc__)
    paths = [Path(a) for a in arguments] or sorted((Path(__file__).parent.parent / "translations").glob("*.ts"))
    list_unfinished(paths)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
