"""cell() and nearest() of one point against the info tool, the way of the
nearest answer against a plain reading of the chunks, and the vectorised
calls against one call per point."""

import math
import os
import signal
import threading
import time

import numpy as np
import pytest

import brv_surface
from conftest import METRES_PER_DEGREE, chunks, points_near_ways, tool_json_lines

# (latitude, longitude, what the point is): on the streets of Monaco, at
# sea, far outside the data and not a number.
POINTS = [
    (43.7384, 7.4246, "old town"),
    (43.7308, 7.4212, "Fontvieille"),
    (43.7490, 7.4370, "Monte Carlo east"),
    (43.7300, 7.4400, "at sea"),
    (10.0, 10.0, "outside the data"),
    (math.nan, 7.42, "not a number"),
]


def expected_keys(answer):
    return None if answer is None else {"label": answer.label, "class": answer.surface_class, "waytype": answer.way_type}


@pytest.mark.parametrize("lat, lon, where", POINTS, ids=[p[2] for p in POINTS])
@pytest.mark.parametrize("radius", [25.0, 80.0])
def test_point_answers_are_the_info_tools(monaco, lat, lon, where, radius):
    db = brv_surface.SurfaceDb(monaco)
    cell, nearest = db.cell(lat, lon), db.nearest(lat, lon, radius=radius)
    if math.isnan(lat):
        assert cell is None and nearest is None
        return
    rows = {row["lookup"]: row for row in tool_json_lines(monaco, lat, lon, "--radius", radius)}
    for lookup, answer in (("cell", cell), ("nearest", nearest)):
        row = rows[lookup]
        assert (answer is not None) == row["found"], lookup
        if answer is not None:
            assert expected_keys(answer) == {k: row[k] for k in ("label", "class", "waytype")}, lookup
            assert answer.label == brv_surface.LABELS[answer.label_code]
            assert answer.surface_class == brv_surface.CLASSES[answer.surface_class_code]
            assert answer.way_type == brv_surface.WAY_TYPES[answer.way_type_code]


def nearest_way(every, lat, lon, radius):
    """The way of the segment nearest to the point within radius on a flat
    plane around it, the earliest chunk among equal distances; with the
    distance, and the second nearest way's distance."""
    kx = math.cos(math.radians(lat)) * METRES_PER_DEGREE
    best = []
    for chunk, way, nodes in every:
        x = (nodes[:, 1] - lon) * kx
        y = (nodes[:, 0] - lat) * METRES_PER_DEGREE
        ax, ay, bx, by = x[:-1], y[:-1], x[1:], y[1:]
        dx, dy = bx - ax, by - ay
        squared = dx * dx + dy * dy
        t = np.clip(np.where(squared > 0, -(ax * dx + ay * dy) / np.where(squared > 0, squared, 1), 0), 0, 1)
        distance = np.hypot(ax + t * dx, ay + t * dy).min() if len(nodes) > 1 else math.hypot(x[0], y[0])
        if distance <= radius:
            best.append((distance, chunk, way))
    best.sort()
    return best


def test_nearest_way_is_the_nearest_segments(monaco):
    db = brv_surface.SurfaceDb(monaco)
    every = chunks(monaco)
    compared = 0
    for lat, lon in points_near_ways(monaco, 40, seed=7):
        found = nearest_way(every, lat, lon, 25.0)
        answer = db.nearest(lat, lon, radius=25.0)
        assert (answer is None) == (not found)
        # A near tie between two ways may fall either way by rounding.
        if found and (len(found) == 1 or found[1][0] - found[0][0] > 0.01 or found[1][2] == found[0][2]):
            assert answer.way == found[0][2], (lat, lon)
            compared += 1
    assert compared >= 30


@pytest.mark.parametrize("lookup", ["cell", "nearest"])
@pytest.mark.parametrize("shape", [(160,), (8, 20)])
def test_arrays_answer_as_one_call_per_point(monaco, lookup, shape):
    db = brv_surface.SurfaceDb(monaco)
    points = points_near_ways(monaco, 80, seed=3)
    points[5] = (math.nan, math.nan)
    lat, lon = points[:, 0].reshape(shape), points[:, 1].reshape(shape)
    rows = getattr(db, lookup)(lat, lon)
    assert rows.shape == shape and rows.dtype == brv_surface.ANSWER_DTYPE
    singles = [getattr(brv_surface.SurfaceDb(monaco), lookup)(a, b) for a, b in points]
    assert 0 < sum(s is not None for s in singles) < len(singles)
    for row, single in zip(rows.ravel(), singles):
        if single is None:
            assert (row["found"], row["label_code"], row["surface_class_code"], row["way_type_code"], row["way"]) == \
                (False, -1, -1, -1, 0)
        else:
            assert row["found"]
            assert (row["label_code"], row["surface_class_code"], row["way_type_code"], row["way"]) == \
                (single.label_code, single.surface_class_code, single.way_type_code, single.way)


def test_arrays_of_other_kinds(monaco):
    """Lists and integer or float32 arrays are numbers like any other; a
    numpy scalar is one point."""
    db = brv_surface.SurfaceDb(monaco)
    as_floats = db.cell(np.array([43.7384, 43.7308]), np.array([7.4246, 7.4212]))
    assert np.array_equal(db.cell([43.7384, 43.7308], [7.4246, 7.4212]), as_floats)
    assert db.cell(np.float64(43.7384), np.float64(7.4246)) == db.cell(43.7384, 7.4246)
    assert db.cell(np.array([], dtype=float), np.array([], dtype=float)).shape == (0,)
    assert np.array_equal(db.cell(np.array([43, 44]), np.array([7, 8]))["found"], [False, False])


def test_arrays_of_two_shapes_are_refused(monaco):
    db = brv_surface.SurfaceDb(monaco)
    with pytest.raises(ValueError, match=r"\(3\) and \(2\)"):
        db.cell(np.zeros(3), np.zeros(2))
    with pytest.raises(ValueError, match=r"\(2, 2\) and \(4\)"):
        db.nearest(np.zeros((2, 2)), np.zeros(4))


def test_radius_widens_nearest(monaco):
    db = brv_surface.SurfaceDb(monaco)
    points = points_near_ways(monaco, 50, seed=11)
    narrow = db.nearest(points[:, 0], points[:, 1], radius=5)["found"].sum()
    wide = db.nearest(points[:, 0], points[:, 1], radius=200)["found"].sum()
    assert narrow < wide


def test_metadata_and_area(monaco):
    db = brv_surface.SurfaceDb(monaco)
    summary = tool_json_lines(monaco)[0]
    assert db.metadata["name"] == summary["region"] == "monaco"
    assert db.chunk_count == summary["chunks"] == int(db.metadata["chunks"])
    assert db.way_count == int(db.metadata["ways"]) > 0
    assert db.bbox == pytest.approx((summary["area"]["minLat"], summary["area"]["minLon"],
                                     summary["area"]["maxLat"], summary["area"]["maxLon"]))
    assert db.paths == [str(monaco)] and not db.is_set
    assert repr(db) == f"SurfaceDb('{monaco}')"


def test_ctrl_c_stops_many_points(databases):
    """A lookup of millions of points ends with KeyboardInterrupt soon after
    Ctrl-C, as Python code would."""
    db = brv_surface.SurfaceDb(databases / "andorra.surface.sqlite")
    rng = np.random.default_rng(12)
    min_lat, min_lon, max_lat, max_lon = db.bbox
    lat, lon = rng.uniform(min_lat, max_lat, 3_000_000), rng.uniform(min_lon, max_lon, 3_000_000)
    timer = threading.Timer(0.2, os.kill, (os.getpid(), signal.SIGINT))
    timer.start()
    start = time.monotonic()
    with pytest.raises(KeyboardInterrupt):
        db.cell(lat, lon)
    assert time.monotonic() - start < 2.0
    timer.join()
