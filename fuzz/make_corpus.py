#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets, all small, into OUT, from
what the repository holds: the sample village (sample/*.opl), the real
extracts of tests/data and the test writer's fixtures.

  OUT/pbf_file    whole files: the sample and a small piece around the middle
                  of every real extract, each written by osmium (raw and zlib
                  blobs, dense and plain nodes) and by osmconvert; the header
                  blob of every real extract on its own; the test writer's
                  fixtures.
  OUT/pbf_block   every data block of those files, decompressed, plus the
                  writer's blocks.
  OUT/surface_db  databases built by the tool from the sample, the pieces and
                  the writer's fixtures, also repacked with small pages, plus
                  a few with a wrong schema, a missing table, odd blobs.
  OUT/info_writers the same databases, for the info tool's writers.
  OUT/track_file  the sample's GPX walk, small GeoJSON files and the track
                  files of tests/data/tracks (GPX, TCX, KML, FIT, also
                  compressed), each behind the byte that picks how it is read.

usage: make_corpus.py OUT FUZZ_SEEDS_TOOL BRV_SURFACEDB_TOOL
Runs osmium, osmconvert and sqlite3. Nothing it writes is committed. Fails
when a corpus ends up with fewer seeds than MIN_SEEDS asks of it: a source
that went missing would otherwise leave a target fuzzing from almost nothing.
"""

import gzip
import pathlib
import shutil
import sqlite3
import statistics
import struct
import subprocess
import sys
import tempfile
import zlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
SAMPLE_DIR = ROOT / "sample"
DATA_DIR = ROOT / "tests" / "data"
# The seeds of each corpus made from all of the above: a source that goes
# missing, or stops making seeds, takes its share with it.
MIN_SEEDS = {"pbf_file": 43, "pbf_block": 60, "surface_db": 66, "info_writers": 66, "track_file": 13}
MAX_SEED = 64 * 1024  # bytes; larger seeds would slow every execution
HALF_LAT = 0.001      # degrees around the middle of an extract (about 220 m)
HALF_LON = 0.0015


def run(*args):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def varint(data, pos):
    value = shift = 0
    while True:
        byte = data[pos]
        pos += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if not byte & 0x80:
            return value, pos


def fields(message):
    pos = 0
    while pos < len(message):
        key, pos = varint(message, pos)
        wire = key & 7
        if wire == 0:
            value, pos = varint(message, pos)
        elif wire == 2:
            length, pos = varint(message, pos)
            value = message[pos:pos + length]
            pos += length
        elif wire == 1:
            value, pos = message[pos:pos + 8], pos + 8
        elif wire == 5:
            value, pos = message[pos:pos + 4], pos + 4
        else:
            raise ValueError("unexpected wire type %d" % wire)
        yield key >> 3, value


def blobs(data):
    """(type, framed bytes, decompressed block or None) of every blob."""
    pos = 0
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        header = dict(fields(data[pos + 4:pos + 4 + length]))
        end = pos + 4 + length + header.get(3, 0)
        blob = dict(fields(data[pos + 4 + length:end]))
        block = blob.get(1)
        if block is None and 3 in blob:
            block = zlib.decompress(blob[3])
        yield header.get(1, b"").decode(), data[pos:end], block
        pos = end


def middle(extract):
    """Position of the node in the middle of an extract (by file order): lon, lat."""
    opl = subprocess.run(["osmium", "cat", "-t", "node", "-f", "opl", str(extract)],
                         check=True, capture_output=True, text=True).stdout.splitlines()
    words = opl[len(opl) // 2].split()
    return (float(next(w for w in words if w.startswith("x"))[1:]),
            float(next(w for w in words if w.startswith("y"))[1:]))


def keep(path, seeds):
    if path.stat().st_size > MAX_SEED:
        print("skipped (too large for a seed): %s" % path.name)
        path.unlink()
    else:
        seeds.append(path)


def encodings(source, stem, out):
    """The file SOURCE as osmium writes it in three encodings."""
    made = []
    for suffix, options in [("osmium-raw", "pbf,pbf_compression=none"),
                            ("osmium-zlib", "pbf"),
                            ("osmium-plain", "pbf,pbf_dense_nodes=false,pbf_compression=none,add_metadata=false")]:
        target = out / ("%s-%s.osm.pbf" % (stem, suffix))
        run("osmium", "cat", "-O", str(source), "-f", options, "-o", str(target))
        keep(target, made)
    return made


def pieces(extract, out, work):
    """Small extracts around the middle of one real extract."""
    lon, lat = middle(extract)
    stem = extract.name.split(".")[0]
    # osmium extract needs the order of the standard, which not every writer keeps.
    sorted_extract = work / (stem + "-sorted.osm.pbf")
    run("osmium", "sort", "-O", str(extract), "-o", str(sorted_extract))
    piece = work / (stem + ".osm.pbf")
    scale = 1.0
    while True:
        box = "%.7f,%.7f,%.7f,%.7f" % (lon - HALF_LON * scale, lat - HALF_LAT * scale,
                                       lon + HALF_LON * scale, lat + HALF_LAT * scale)
        run("osmium", "extract", "-O", "-b", box, str(sorted_extract), "-o", str(piece))
        if piece.stat().st_size <= MAX_SEED // 4:  # the uncompressed forms are several times larger
            break
        scale /= 2
    made = encodings(piece, stem, out)
    target = out / ("%s-osmconvert.osm.pbf" % stem)
    run("osmconvert", str(extract), "-b=" + box, "--out-pbf", "-o=" + str(target))
    keep(target, made)
    return made


def samples(out, work):
    """Each sample whole, turned from its text into a file."""
    made = []
    for text in sorted(SAMPLE_DIR.glob("*.opl")):
        stem = text.name.split(".")[0]
        source = work / (stem + ".osm.pbf")
        run("osmium", "cat", "-O", str(text), "-o", str(source))
        made += encodings(source, stem, out)
        target = out / ("%s-osmconvert.osm.pbf" % stem)
        run("osmconvert", str(source), "--out-pbf", "-o=" + str(target))
        keep(target, made)
    return made


VARIANTS = {
    "schema2": ["UPDATE meta SET value = '2' WHERE key = 'schema'"],
    "no-tags": ["DROP TABLE tags"],
    "odd-blobs": ["UPDATE chunks SET nodes = substr(nodes, 1, length(nodes) - 3) WHERE id % 2 = 0",
                  "UPDATE chunks SET nodes = substr(nodes, 1, 8) WHERE id % 3 = 0",
                  "UPDATE chunks SET tag = tag + 1000 WHERE id % 5 = 0"],
    # Nodes as text, as "nodes || x'..'" in the sqlite3 shell leaves them, as
    # numbers, and blobs with positions beyond the globe.
    "typed-nodes": ["UPDATE chunks SET nodes = nodes || x'00' WHERE id % 7 = 0",
                    "UPDATE chunks SET nodes = 12345 WHERE id % 13 = 0"],
    "far-nodes": ["UPDATE chunks SET nodes = CAST(x'00ca9a3b00000000' || substr(nodes, 9) AS BLOB) WHERE id % 11 = 0",
                  "UPDATE chunks SET nodes = CAST(substr(nodes, 1, 4) || x'0094357700' || substr(nodes, 9) AS BLOB) "
                  "WHERE id % 11 = 5"],
    "odd-meta": ["UPDATE meta SET value = 'nan' WHERE key = 'minLat'",
                 "UPDATE meta SET value = '1e400' WHERE key = 'maxLon'",
                 "UPDATE meta SET value = 'x' WHERE key = 'created'"],
}


def databases(sources, tool, out, work):
    """A database of every source the tool builds, as it is, with small pages
    and in the variants."""
    for source in sources:
        built = work / (source.name.split(".")[0] + ".surface.sqlite")
        # A file without roads, or in a compression the tool does not read,
        # makes no database; that is no failure here.
        if subprocess.run([tool, "-q", str(source), str(built)], stderr=subprocess.DEVNULL).returncode != 0:
            continue
        shutil.copy(built, out / built.name)
        small = out / built.name.replace(".surface", "-small.surface")
        shutil.copy(built, small)
        with sqlite3.connect(small, isolation_level=None) as db:
            db.execute("PRAGMA page_size = 512")
            db.execute("VACUUM")
        for name, statements in VARIANTS.items():
            target = out / small.name.replace("-small", "-" + name)
            shutil.copy(small, target)
            with sqlite3.connect(target, isolation_level=None) as db:
                for statement in statements:
                    db.execute(statement)
                db.execute("VACUUM")


TRACK_SEEDS = {
    "geojson-line": b'{"type": "LineString", "coordinates": [[5.15, 61.40, 3], [5.16, 61.41]]}',
    "geojson-features": b'{"type": "FeatureCollection", "features": [{"type": "Feature", "properties": {"name": "a"}, '
                        b'"geometry": {"type": "MultiLineString", "coordinates": [[[1, 2], [3, 4]], [[-179.5, -89]]]}}, '
                        b'{"type": "Feature", "properties": null, "geometry": {"type": "Point", "coordinates": [9, 9]}}]}',
    "gpx-route": b'<?xml version="1.0"?><gpx version="1.0" xmlns="http://www.topografix.com/GPX/1/0">'
                 b'<name>r</name><rte><rtept lat="1" lon="2"/><rtept lat="3" lon="4"/></rte></gpx>',
}


# The first byte of a track seed, as fuzz_track_file reads it: the name's
# suffix (bits 0-2), compressed by the target (8), FIT CRCs cleared (16).
TRACK_NAMES = {"gpx": 0, "geojson": 1, "tcx": 3, "kml": 4, "fit": 5, "gz": 6}
TRACK_COMPRESS = 8
TRACK_CLEAR_CRCS = 16


def track_seeds(directory):
    sample = SAMPLE_DIR / "kvernvik-walk.gpx"
    (directory / "gpx-sample").write_bytes(bytes([TRACK_NAMES["gpx"]]) + sample.read_bytes())
    for name, text in TRACK_SEEDS.items():
        (directory / name).write_bytes(bytes([TRACK_NAMES[name.split("-")[0]]]) + text)
    # GPSBabel's twins of one GPX file, as the tests read them.
    for track in sorted((DATA_DIR / "tracks").glob("ride*.*")):
        kind = track.suffix[1:]
        if kind not in TRACK_NAMES:
            continue
        text = track.read_bytes()
        (directory / track.name).write_bytes(bytes([TRACK_NAMES[kind]]) + text)
        if kind == "fit":
            (directory / (track.name + "-unchecked")).write_bytes(bytes([TRACK_NAMES[kind] | TRACK_CLEAR_CRCS]) + text)
        if kind == "gpx":
            (directory / (track.name + "-compressed")).write_bytes(bytes([TRACK_NAMES[kind] | TRACK_COMPRESS]) + text)
            (directory / (track.name + ".gz")).write_bytes(bytes([TRACK_NAMES["gz"]]) + gzip.compress(text, mtime=0))


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    out, seeds_tool, tool = pathlib.Path(sys.argv[1]), sys.argv[2], sys.argv[3]
    corpus = {name: out / name for name in ("pbf_file", "pbf_block", "surface_db", "info_writers", "track_file")}
    for directory in corpus.values():
        shutil.rmtree(directory, ignore_errors=True)
        directory.mkdir(parents=True)
    run(seeds_tool, str(corpus["pbf_file"]), str(corpus["pbf_block"]))
    track_seeds(corpus["track_file"])
    writer_files = sorted(corpus["pbf_file"].iterdir())
    with tempfile.TemporaryDirectory() as work:
        work = pathlib.Path(work)
        made = samples(corpus["pbf_file"], work)
        for extract in sorted(DATA_DIR.glob("*.osm.pbf")):
            stem = extract.name.split(".")[0]
            kind, frame, _ = next(blobs(extract.read_bytes()))
            (corpus["pbf_file"] / (stem + "-header-blob")).write_bytes(frame)
            if ".lz4." in extract.name:
                continue  # unreadable for the tools too; its header blob is the seed
            made += pieces(extract, corpus["pbf_file"], work)
        for piece in made:
            for number, (kind, _, block) in enumerate(blobs(piece.read_bytes())):
                if kind == "OSMData" and block is not None and len(block) <= MAX_SEED:
                    (corpus["pbf_block"] / ("%s-%d" % (piece.stem, number))).write_bytes(block)
        zlib_files = [piece for piece in made if piece.name.endswith("-osmium-zlib.osm.pbf")]
        databases(zlib_files + writer_files, tool, corpus["surface_db"], work)
    for seed in sorted(corpus["surface_db"].iterdir()):
        shutil.copy(seed, corpus["info_writers"] / seed.name)
    short = []
    for name, directory in corpus.items():
        count = len(list(directory.iterdir()))
        print("%s: %d seeds (at least %d)" % (name, count, MIN_SEEDS[name]))
        if count < MIN_SEEDS[name]:
            short.append(name)
    if short:
        sys.exit("too few seeds for " + ", ".join(short))


if __name__ == "__main__":
    main()
