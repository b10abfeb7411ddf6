#!/usr/bin/env python3
"""Builds a surface database from every real extract with brv_surfacedb and
compares its whole content with what pyosmium, an independent OSM reader,
says the extract holds: tag rows, chunk rows byte for byte, R-tree boxes,
meta values, the summary line and the file's schema.

usage: check_extracts.py TOOL DATA_DIR WORK_DIR
Checks every extract that DATA_DIR/SHA256SUMS lists, and fails when one is
missing or differs from its checksum. Exits 77 (skipped) when pyosmium is not
installed, unless the environment variable CI is set: then a skip would hide
a check that never ran, and it fails instead.
"""

import datetime
import hashlib
import os
import re
import sqlite3
import struct
import subprocess
import sys
import time

try:
    import osmium
except ImportError:
    print("pyosmium (python3-pyosmium) is not installed")
    sys.exit(1 if "CI" in os.environ else 77)

KEYS = ("highway", "surface", "tracktype", "footway")
CHUNK_SIZE = 16
UNSUPPORTED = "monaco-latest.lz4.osm.pbf"

SCHEMA = {
    ("table", "meta", "CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT)"),
    ("index", "sqlite_autoindex_meta_1", None),
    ("table", "tags", "CREATE TABLE tags (id INTEGER PRIMARY KEY, highway TEXT, surface TEXT, tracktype TEXT, footway TEXT)"),
    ("table", "chunks", "CREATE TABLE chunks (id INTEGER PRIMARY KEY, way INTEGER, tag INTEGER, nodes BLOB)"),
    ("table", "chunk_index", "CREATE VIRTUAL TABLE chunk_index USING rtree(id, minLat, maxLat, minLon, maxLon)"),
    ("table", "chunk_index_node", "CREATE TABLE \"chunk_index_node\"(nodeno INTEGER PRIMARY KEY,data)"),
    ("table", "chunk_index_parent", "CREATE TABLE \"chunk_index_parent\"(nodeno INTEGER PRIMARY KEY,parentnode)"),
    ("table", "chunk_index_rowid", "CREATE TABLE \"chunk_index_rowid\"(rowid INTEGER PRIMARY KEY,nodeno)"),
}


class Ways(osmium.SimpleHandler):
    """Kept ways in file order: id, the four tag values (None: absent), refs."""

    def __init__(self):
        super().__init__()
        self.ways = []

    def way(self, w):
        values = dict.fromkeys(KEYS)
        for tag in w.tags:
            if tag.k in values:
                values[tag.k] = tag.v
        refs = [n.ref for n in w.nodes]
        if values["highway"] is not None and len(refs) >= 2:
            self.ways.append((w.id, tuple(values[k] for k in KEYS), refs))


class Nodes(osmium.SimpleHandler):
    def __init__(self, wanted):
        super().__init__()
        self.wanted = wanted
        self.located = {}

    def node(self, n):
        if n.id in self.wanted:
            self.located[n.id] = (n.location.y, n.location.x)


def float32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


# SQLite's R-tree keeps 32-bit floats rounded outward by one unit in the last
# place when the nearest float lies inside the box.
ULP = 1.0 / 8388608.0


def round_down(d):
    f = float32(d)
    if f > d:
        f = float32(d * ((1.0 + ULP) if d < 0 else (1.0 - ULP)))
    return f


def round_up(d):
    f = float32(d)
    if f < d:
        f = float32(d * ((1.0 - ULP) if d < 0 else (1.0 + ULP)))
    return f


def e7_text(value):
    sign = "-" if value < 0 else ""
    return "%s%d.%07d" % (sign, abs(value) // 10000000, abs(value) % 10000000)


def expected_content(path):
    ways = Ways()
    ways.apply_file(path)
    nodes = Nodes({ref for _, _, refs in ways.ways for ref in refs})
    nodes.apply_file(path)

    tag_ids = {}
    tag_rows = []
    kept = []
    for way_id, values, refs in ways.ways:
        key = tuple(v or "" for v in values)
        if key not in tag_ids:
            tag_ids[key] = len(tag_rows)
            tag_rows.append((len(tag_rows),) + values)
        kept.append((way_id, tag_ids[key], refs))

    chunks, boxes = [], []
    extent = [None, None, None, None]
    counts = {"ways": 0, "nodes": 0}
    for way_id, tag_id, refs in sorted(kept, key=lambda way: way[0]):
        runs, run = [], []
        for ref in refs:
            if ref in nodes.located:
                run.append(nodes.located[ref])
            else:
                runs.append(run)
                run = []
        runs.append(run)
        runs = [r for r in runs if len(r) >= 2]
        if runs:
            counts["ways"] += 1
        for run in runs:
            counts["nodes"] += len(run)
            for start in range(0, len(run) - 1, CHUNK_SIZE):
                part = run[start:start + CHUNK_SIZE + 1]
                chunk_id = len(chunks) + 1
                blob = b"".join(struct.pack("<ii", lat, lon) for lat, lon in part)
                chunks.append((chunk_id, way_id, tag_id, blob))
                lats = [lat for lat, _ in part]
                lons = [lon for _, lon in part]
                box = (min(lats), max(lats), min(lons), max(lons))
                boxes.append((chunk_id, round_down(box[0] / 1e7), round_up(box[1] / 1e7),
                              round_down(box[2] / 1e7), round_up(box[3] / 1e7)))
                extent = [min(x for x in (extent[0], box[0]) if x is not None),
                          max(x for x in (extent[1], box[1]) if x is not None),
                          min(x for x in (extent[2], box[2]) if x is not None),
                          max(x for x in (extent[3], box[3]) if x is not None)]
    return tag_rows, chunks, boxes, extent, counts


def replication_timestamp(path):
    stamp = osmium.io.Reader(path, osmium.osm.osm_entity_bits.NOTHING).header().get("osmosis_replication_timestamp", "")
    if not stamp:
        return 0
    moment = datetime.datetime.strptime(stamp, "%Y-%m-%dT%H:%M:%SZ").replace(tzinfo=datetime.timezone.utc)
    return int(moment.timestamp())


class Failures:
    def __init__(self):
        self.messages = []

    def check(self, condition, what):
        if not condition:
            self.messages.append(what)


def check_extract(tool, path, work, failures):
    name = os.path.basename(path)
    region = name.split(".")[0]
    target = os.path.join(work, region + ".surface.sqlite")
    for stale in (target, target + ".part", target + ".old"):
        if os.path.exists(stale):
            os.remove(stale)

    started = time.time()
    # Named from the work folder, so that the summary line shows it whole.
    result = subprocess.run([tool, os.path.abspath(path), os.path.basename(target)], cwd=work, capture_output=True, text=True)
    finished = time.time()
    check = lambda condition, what: failures.check(condition, "%s: %s" % (name, what))
    check(result.returncode == 0, "exit status %d, stderr %r" % (result.returncode, result.stderr))
    check(result.stdout == "", "standard output %r" % result.stdout)
    if result.returncode != 0:
        return

    tag_rows, chunks, boxes, extent, counts = expected_content(path)
    summary = result.stderr.rsplit("\n", 2)[-2]
    check(summary == "%s: %d ways, %d nodes, %d chunks" % (os.path.basename(target), counts["ways"], counts["nodes"], len(chunks)),
          "summary line %r" % summary)
    check(not os.path.exists(target + ".part") and not os.path.exists(target + ".old"), "leftover files")

    db = sqlite3.connect("file:%s?mode=ro" % target, uri=True)
    schema = {(t, n, s) for t, n, s in db.execute("SELECT type, name, sql FROM sqlite_master")}
    check(schema == SCHEMA, "schema %r" % sorted(schema ^ SCHEMA, key=str))
    check(db.execute("PRAGMA page_size").fetchone()[0] == 4096, "page size")
    check(db.execute("PRAGMA integrity_check").fetchone()[0] == "ok", "integrity check")
    check(db.execute("SELECT rtreecheck('chunk_index')").fetchone()[0] == "ok", "rtreecheck")

    actual_tags = db.execute("SELECT id, highway, surface, tracktype, footway FROM tags ORDER BY id").fetchall()
    check(actual_tags == tag_rows, "tags differ: %d rows, expected %d" % (len(actual_tags), len(tag_rows)))
    actual_chunks = db.execute("SELECT id, way, tag, nodes FROM chunks ORDER BY id").fetchall()
    check(actual_chunks == chunks, "chunks differ: %d rows, expected %d; first difference %r" % (
        len(actual_chunks), len(chunks),
        next(((a, e) for a, e in zip(actual_chunks, chunks) if a != e), None)))
    actual_boxes = db.execute("SELECT id, minLat, maxLat, minLon, maxLon FROM chunk_index ORDER BY id").fetchall()
    check(actual_boxes == boxes, "R-tree boxes differ; first difference %r" % (
        next(((a, e) for a, e in zip(actual_boxes, boxes) if a != e), None),))

    meta = db.execute("SELECT key, value FROM meta ORDER BY rowid").fetchall()
    keys = [k for k, _ in meta]
    check(keys == ["schema", "name", "source", "osmTimestamp", "created", "minLat", "maxLat",
                   "minLon", "maxLon", "ways", "chunks"], "meta keys %r" % keys)
    meta = dict(meta)
    expected_meta = {
        "schema": "1",
        "name": region,
        "source": name,
        "osmTimestamp": str(replication_timestamp(path)),
        "minLat": e7_text(extent[0]),
        "maxLat": e7_text(extent[1]),
        "minLon": e7_text(extent[2]),
        "maxLon": e7_text(extent[3]),
        "ways": str(counts["ways"]),
        "chunks": str(len(chunks)),
    }
    for key, value in expected_meta.items():
        check(meta.get(key) == value, "meta %s = %r, expected %r" % (key, meta.get(key), value))
    created = meta.get("created", "")
    check(re.fullmatch(r"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ", created) is not None, "created %r" % created)
    if re.fullmatch(r"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ", created):
        moment = datetime.datetime.strptime(created, "%Y-%m-%dT%H:%M:%SZ").replace(tzinfo=datetime.timezone.utc)
        check(int(started) - 1 <= moment.timestamp() <= finished + 1, "created %s outside the run" % created)
    db.close()
    print("%s: %d tags, %d chunks, %d ways checked" % (name, len(tag_rows), len(chunks), counts["ways"]))


def check_unsupported(tool, path, work, failures):
    target = os.path.join(work, "unsupported.surface.sqlite")
    old = b"the previous database\n"
    with open(target, "wb") as f:
        f.write(old)
    result = subprocess.run([tool, "-q", path, target], capture_output=True, text=True)
    name = os.path.basename(path)
    failures.check(result.returncode == 1, "%s: exit status %d" % (name, result.returncode))
    failures.check(re.fullmatch(r"error: Broken PBF file at offset \d+: unsupported compression \(only zlib is supported\)\n",
                                result.stderr) is not None, "%s: stderr %r" % (name, result.stderr))
    with open(target, "rb") as f:
        failures.check(f.read() == old, "%s: target changed" % name)
    failures.check(not os.path.exists(target + ".part"), "%s: .part left behind" % name)
    print("%s: fails cleanly" % name)


def listed_extracts(data, failures):
    """The extracts of DATA/SHA256SUMS that are there with their checksum."""
    extracts = []
    with open(os.path.join(data, "SHA256SUMS")) as sums:
        for line in sums:
            digest, name = line.split()
            path = os.path.join(data, name)
            if not os.path.isfile(path):
                failures.check(False, "%s: missing" % name)
                continue
            with open(path, "rb") as f:
                actual = hashlib.sha256(f.read()).hexdigest()
            failures.check(actual == digest, "%s: checksum %s, expected %s" % (name, actual, digest))
            if actual == digest and name.endswith(".osm.pbf"):
                extracts.append(name)
    return sorted(extracts)


def main():
    tool, data, work = sys.argv[1:4]
    os.makedirs(work, exist_ok=True)
    failures = Failures()
    extracts = listed_extracts(data, failures)
    for name in extracts:
        path = os.path.join(data, name)
        if name == UNSUPPORTED:
            check_unsupported(tool, path, work, failures)
        else:
            check_extract(tool, path, work, failures)
    for message in failures.messages:
        print("FAIL: " + message)
    return 1 if failures.messages or not extracts else 0


if __name__ == "__main__":
    sys.exit(main())
