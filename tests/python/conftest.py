"""Fixtures of the module's tests: databases built by the project's builder
from the committed extracts, tracks written along their own ways, and the
info tool as the oracle of what the reader answers.

CTest passes the tools' paths and the data folder in the environment
(BRV_SURFACEDB, BRV_SURFACEINFO, BRV_DATA_DIR, BRV_SOURCE_DIR) and puts the
module of the build tree first on PYTHONPATH."""

import json
import os
import sqlite3
import struct
import subprocess
from pathlib import Path

import numpy as np
import pytest

DATA = Path(os.environ["BRV_DATA_DIR"])
SOURCE = Path(os.environ["BRV_SOURCE_DIR"])
REGIONS = {"monaco": "monaco-latest.osm.pbf", "andorra": "andorra.osm.pbf",
           "liechtenstein": "liechtenstein-2013-08-03.osm.pbf"}
METRES_PER_DEGREE = 111194.92664455873


def tool(*arguments):
    """The info tool's standard output; it must succeed."""
    done = subprocess.run([os.environ["BRV_SURFACEINFO"], *map(str, arguments)], capture_output=True, text=True,
                          env={**os.environ, "LANG": "C.UTF-8"})
    assert done.returncode == 0, done.stderr
    return done.stdout


def tool_json_lines(*arguments):
    return [json.loads(line) for line in tool(*arguments, "--json").splitlines()]


@pytest.fixture(scope="session")
def databases(tmp_path_factory):
    """One database per region, in a folder of their own."""
    folder = tmp_path_factory.mktemp("databases")
    for name, extract in REGIONS.items():
        subprocess.run([os.environ["BRV_SURFACEDB"], "-q", str(DATA / extract), str(folder / f"{name}.surface.sqlite")],
                       check=True)
    return folder


@pytest.fixture(scope="session")
def monaco(databases):
    return databases / "monaco.surface.sqlite"


def chunks(database):
    """Every chunk as (id, way, nodes as an (n, 2) array of degrees)."""
    with sqlite3.connect(f"file:{database}?mode=ro", uri=True) as db:
        rows = db.execute("SELECT id, way, nodes FROM chunks ORDER BY id").fetchall()
    result = []
    for chunk, way, blob in rows:
        values = struct.unpack(f"<{len(blob) // 4}i", blob[:len(blob) // 8 * 8])
        result.append((chunk, way, np.array(values, dtype=float).reshape(-1, 2) / 1e7))
    return result


def points_near_ways(database, count, seed):
    """Points up to 30 m beside the nodes of random chunks, and as many again
    anywhere in the database's box, where most find nothing."""
    rng = np.random.default_rng(seed)
    every = chunks(database)
    picked = [every[i][2] for i in rng.integers(0, len(every), count)]
    near = np.array([nodes[rng.integers(0, len(nodes))] for nodes in picked])
    near += rng.uniform(-30, 30, near.shape) / METRES_PER_DEGREE
    lats = np.concatenate([c[2][:, 0] for c in every])
    lons = np.concatenate([c[2][:, 1] for c in every])
    anywhere = np.column_stack([rng.uniform(lats.min(), lats.max(), count), rng.uniform(lons.min(), lons.max(), count)])
    return np.concatenate([near, anywhere])


def way_track(database, seed, chunk_count=60):
    """Polylines along the database's own ways: chunks chained where one ends
    and the next starts or ends, as a rider would follow them; at a dead end
    a new polyline starts at another random chunk."""
    rng = np.random.default_rng(seed)
    every = [nodes for _, _, nodes in chunks(database)]
    ends = {}
    for index, nodes in enumerate(every):
        for node, forward in ((nodes[0], True), (nodes[-1], False)):
            ends.setdefault(tuple(np.round(node, 7)), []).append((index, forward))
    polylines, line, used = [], [], set()
    for _ in range(chunk_count):
        here = tuple(np.round(line[-1][-1], 7)) if line else None
        choices = [(i, f) for i, f in ends.get(here, []) if i not in used]
        if not choices:
            if line:
                polylines.append(np.concatenate(line))
            index = int(rng.integers(0, len(every)))
            line = [every[index]]
        else:
            index, forward = choices[rng.integers(0, len(choices))]
            line.append((every[index] if forward else every[index][::-1])[1:])
        used.add(index)
    polylines.append(np.concatenate(line))
    return polylines


def write_gpx(path, polylines, seconds_apart=None):
    """A GPX file of one track segment per polyline, with times where asked."""
    rows = ['<?xml version="1.0" encoding="UTF-8"?>',
            '<gpx version="1.1" creator="tests" xmlns="http://www.topografix.com/GPX/1/1"><trk>']
    second = 0
    for polyline in polylines:
        rows.append("<trkseg>")
        for lat, lon in polyline:
            time = ""
            if seconds_apart:
                time = f"<time>{np.datetime_as_string(np.datetime64(1767261600 + second, 's'))}Z</time>"
                second += seconds_apart
            rows.append(f'<trkpt lat="{lat:.7f}" lon="{lon:.7f}">{time}</trkpt>')
        rows.append("</trkseg>")
    rows.append("</trk></gpx>")
    Path(path).write_text("\n".join(rows), encoding="utf-8")
    return path
