#!/usr/bin/env python3
"""Builds each extract with two builds of brv_surfacedb and checks that the
two databases hold the same rows in every table, the R-tree's own storage
tables included. Only the "created" meta value may differ. An extract that
one build refuses must be refused by the other with the same message.

usage: compare_builds.py OLD_TOOL NEW_TOOL WORK_DIR EXTRACT...

Keep a build of the tool from before a change of the builder and run this
on every real extract and a tiled bench input: a change that is meant to
leave the output alone must print "identical" for each. Exits 1 on the
first difference found in an extract (after comparing all of them).
"""

import hashlib
import os
import sqlite3
import subprocess
import sys

# The build's own time, the one value two builds of one extract never share.
VOLATILE_META = {"created"}


def build(tool, extract, directory):
    os.makedirs(directory, exist_ok=True)
    # Same file name in both directories, so the region name matches too.
    target = os.path.join(directory, os.path.basename(extract).split(".")[0] + ".surface.sqlite")
    for stale in (target, target + ".part", target + ".old"):
        if os.path.lexists(stale):
            os.remove(stale)
    result = subprocess.run([tool, "-q", extract, target], capture_output=True, text=True)
    return target, result.returncode, result.stderr.replace(target, "TARGET")


def table_digests(path):
    """Schema rows and a digest of the rows of every table, in rowid order."""
    connection = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    try:
        schema = sorted(connection.execute("SELECT type, name, tbl_name, sql FROM sqlite_master").fetchall(),
                        key=lambda row: (row[0], row[1]))
        digests = {}
        for kind, name, _, _ in schema:
            if kind != "table":
                continue
            digest = hashlib.sha256()
            count = 0
            if name == "chunk_index":
                rows = connection.execute(f'SELECT * FROM "{name}" ORDER BY id')
            else:
                rows = connection.execute(f'SELECT rowid, * FROM "{name}" ORDER BY rowid')
            for row in rows:
                if name == "meta" and row[1] in VOLATILE_META:
                    continue
                digest.update(repr(row).encode())
                count += 1
            digests[name] = (count, digest.hexdigest())
        return schema, digests
    finally:
        connection.close()


def compare(old_tool, new_tool, work, extract):
    stem = os.path.basename(extract)
    old_target, old_status, old_err = build(old_tool, extract, os.path.join(work, "old"))
    new_target, new_status, new_err = build(new_tool, extract, os.path.join(work, "new"))
    if (old_status, old_err) != (new_status, new_err):
        print(f"{stem}: the builds end differently:\n  old {old_status}: {old_err.strip()}\n  new {new_status}: {new_err.strip()}")
        return False
    if old_status != 0:
        print(f"{stem}: both refuse it alike: {old_err.strip()}")
        return True
    old_schema, old_tables = table_digests(old_target)
    new_schema, new_tables = table_digests(new_target)
    if old_schema != new_schema:
        print(f"{stem}: schemas differ:\n  old {old_schema}\n  new {new_schema}")
        return False
    differing = [name for name in old_tables if old_tables[name] != new_tables.get(name)]
    if differing:
        for name in differing:
            print(f"{stem}: table {name} differs: old {old_tables[name]}, new {new_tables.get(name)}")
        return False
    counts = ", ".join(f"{name} {rows}" for name, (rows, _) in sorted(old_tables.items()))
    print(f"{stem}: identical ({counts})")
    return True


def main(argv):
    if len(argv) < 5:
        sys.stderr.write(__doc__)
        return 2
    old_tool, new_tool, work = argv[1:4]
    results = [compare(old_tool, new_tool, work, extract) for extract in argv[4:]]
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
