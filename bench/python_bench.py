#!/usr/bin/env python3
"""What the Python module adds to the reader: its vectorised cell() and its
profile() against the same reader calls made in C++ (python_peer_bench),
on the same points and the same track, each side in a process of its own.

    python3 bench/python_bench.py DATABASE [--build BUILD] [--points N] [--km K] [--runs R]

DATABASE is a surface database, best one built from a large tiled extract
(build/bench/tile_extract). N points (default 1,000,000) and 100,000 more
are taken up to 15 m beside the nodes of chunks picked at random over the
whole file, with a fixed seed; a track of K km (default 100) is chained
from the file's own chunks. Each of R runs (default 3) prints, in processor
seconds:
  - cell() over the N points, uncached, and over the 100,000 ten times,
    cached (a million distinct cells are more than the reader caches),
    against the C++ loop of cellAnswer over the same points;
  - the median of 5 matched profiles of the track with the library's
    defaults, each with a fresh reader, against CSurfaceProfile::compute.
The figures to hold: the vectorised cell() within 1.5 times the C++ loop,
one profile() within 1.1 times the C++ profile."""

import argparse
import os
import sqlite3
import statistics
import struct
import subprocess
import sys
import tempfile
import time
from pathlib import Path

import numpy as np

METRES_PER_DEGREE = 111194.92664455873
PROFILE_ROUNDS = 5
# The cached pass: so many distinct cells, the reader caches them all.
CACHED_POINTS = 100_000
CACHED_ROUNDS = 10


def chunk_nodes(database):
    with sqlite3.connect(f"file:{database}?mode=ro", uri=True) as db:
        for (blob,) in db.execute("SELECT nodes FROM chunks ORDER BY id"):
            values = struct.unpack(f"<{len(blob) // 4}i", blob[:len(blob) // 8 * 8])
            yield np.array(values, dtype=float).reshape(-1, 2) / 1e7


def pick_points(every, count, rng):
    chosen = rng.integers(0, len(every), count)
    points = np.array([every[i][rng.integers(0, len(every[i]))] for i in chosen])
    points[:, 0] += rng.uniform(-15, 15, count) / METRES_PER_DEGREE
    points[:, 1] += rng.uniform(-15, 15, count) / (METRES_PER_DEGREE * np.cos(np.radians(points[:, 0])))
    return points


def chain_track(every, kilometres, rng):
    """Chunks followed where one ends and another starts or ends; a new
    polyline at a random chunk where none goes on."""
    ends = {}
    for index, nodes in enumerate(every):
        ends.setdefault(tuple(nodes[0]), []).append((index, True))
        ends.setdefault(tuple(nodes[-1]), []).append((index, False))
    polylines, line, used, metres = [], [], set(), 0.0
    while metres < kilometres * 1000:
        choices = [(i, f) for i, f in ends.get(tuple(line[-1][-1]), []) if i not in used] if line else []
        if choices:
            index, forward = choices[rng.integers(0, len(choices))]
            part = every[index] if forward else every[index][::-1]
            line.append(part[1:])
        else:
            if line:
                polylines.append(np.concatenate(line))
            index = int(rng.integers(0, len(every)))
            part = every[index]
            line = [part]
        used.add(index)
        step = np.diff(part, axis=0) * [METRES_PER_DEGREE, METRES_PER_DEGREE * np.cos(np.radians(part[0, 0]))]
        metres += np.hypot(step[:, 0], step[:, 1]).sum()
    polylines.append(np.concatenate(line))
    return [p for p in polylines if len(p) > 1]


def write_gpx(path, polylines):
    rows = ['<?xml version="1.0" encoding="UTF-8"?>',
            '<gpx version="1.1" creator="python_bench" xmlns="http://www.topografix.com/GPX/1/1"><trk>']
    for polyline in polylines:
        rows.append("<trkseg>" + "".join(f'<trkpt lat="{a:.7f}" lon="{b:.7f}"/>' for a, b in polyline) + "</trkseg>")
    rows.append("</trk></gpx>")
    path.write_text("\n".join(rows), encoding="utf-8")


def python_cells(database, points_file):
    """The child process's side: cell() over the first CACHED_POINTS, once
    and then CACHED_ROUNDS times, then over the others, as python_peer_bench
    does."""
    import brv_surface
    points = np.fromfile(points_file, dtype="<f8").reshape(-1, 2)
    lat, lon = np.ascontiguousarray(points[:, 0]), np.ascontiguousarray(points[:, 1])
    db = brv_surface.SurfaceDb(database)
    cached_lat, cached_lon = lat[:CACHED_POINTS], lon[:CACHED_POINTS]
    found = db.cell(cached_lat, cached_lon)["found"].sum()
    start = time.process_time()
    for _ in range(CACHED_ROUNDS):
        found += db.cell(cached_lat, cached_lon)["found"].sum()
    print("cached", f"{time.process_time() - start:.4f}")
    lat, lon = lat[CACHED_POINTS:], lon[CACHED_POINTS:]
    start = time.process_time()
    found += db.cell(lat, lon)["found"].sum()
    print("uncached", f"{time.process_time() - start:.4f}")
    print("found", found)


def python_profile(database, track_file):
    import brv_surface
    track = brv_surface.read_track(track_file)
    for _ in range(PROFILE_ROUNDS):
        db = brv_surface.SurfaceDb(database)
        start = time.process_time()
        profile = brv_surface.profile(db, track)
        print("round", f"{time.process_time() - start:.4f}", f"{profile.length:.1f}")


def figures(command, environment=None):
    """The named figures a side prints, name -> list of first numbers."""
    output = subprocess.run(command, capture_output=True, text=True, check=True, env=environment).stdout
    named = {}
    for line in output.splitlines():
        name, value, *rest = line.split()
        named.setdefault(name, []).append((float(value), *map(float, rest)))
    return named


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("database")
    parser.add_argument("--build", default=str(Path(__file__).resolve().parents[1] / "build"))
    parser.add_argument("--points", type=int, default=1_000_000)
    parser.add_argument("--km", type=float, default=100.0)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--child", nargs=2, help=argparse.SUPPRESS)
    arguments = parser.parse_args()
    build = Path(arguments.build)
    if arguments.child:
        sys.path.insert(0, str(build / "lib/python3/dist-packages"))
        mode, path = arguments.child
        (python_cells if mode == "cells" else python_profile)(arguments.database, path)
        return 0

    peer = str(build / "bench/python_peer_bench")
    rng = np.random.default_rng(20270105)
    every = list(chunk_nodes(arguments.database))
    with tempfile.TemporaryDirectory() as scratch:
        points_file, track_file = Path(scratch) / "points.f64", Path(scratch) / "track.gpx"
        pick_points(every, CACHED_POINTS + arguments.points, rng).astype("<f8").tofile(points_file)
        polylines = chain_track(every, arguments.km, rng)
        write_gpx(track_file, polylines)
        child = [sys.executable, __file__, arguments.database, "--build", str(build), "--child"]
        print(f"{arguments.points} points, a track of {arguments.km:g} km in {len(polylines)} polylines; processor seconds")
        for run in range(1, arguments.runs + 1):
            cpp = figures([peer, "cells", arguments.database, str(points_file)])
            python = figures([*child, "cells", str(points_file)])
            assert cpp["found"] == python["found"], (cpp["found"], python["found"])
            for name in ("uncached", "cached"):
                c, p = cpp[name][0][0], python[name][0][0]
                print(f"run {run}: cell() {name:8}  C++ {c:8.3f}  Python {p:8.3f}  ratio {p / c:5.2f}")
            cpp = figures([peer, "profile", arguments.database, str(track_file), str(PROFILE_ROUNDS)])
            python = figures([*child, "profile", str(track_file)])
            assert [r[1] for r in cpp["round"]] == [r[1] for r in python["round"]], "the two profiles differ"
            c = statistics.median(r[0] for r in cpp["round"])
            p = statistics.median(r[0] for r in python["round"])
            print(f"run {run}: profile() matched  C++ {c:8.3f}  Python {p:8.3f}  ratio {p / c:5.2f}"
                  f"  ({cpp['round'][0][1] / 1000:.1f} km)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
