"""read_track against the points of the GPX every other track file is made
from, and the kinds of track profile() takes."""

import xml.etree.ElementTree as ElementTree
from datetime import datetime

import numpy as np
import pytest

import brv_surface
from conftest import DATA, way_track, write_gpx

GPX = "{http://www.topografix.com/GPX/1/1}"


def gpx_points():
    """Every track point of ride.gpx in order: lat, lon, time, elevation."""
    root = ElementTree.parse(DATA / "tracks/ride.gpx").getroot()
    points = []
    for point in root.iter(f"{GPX}trkpt"):
        time = datetime.fromisoformat(point.find(f"{GPX}time").text.replace("Z", "+00:00")).timestamp()
        points.append((float(point.get("lat")), float(point.get("lon")), time, float(point.find(f"{GPX}ele").text)))
    return np.array(points)


# (file, polylines it holds, how near its positions are to the GPX's)
FILES = [
    ("ride.gpx", 3, 1e-9),
    ("ride.tcx", 2, 1e-7),
    ("ride-course.tcx", 2, 1e-7),
    ("ride.kml", 3, 1e-6),
    ("ride-track.kml", 2, 1e-6),
    ("ride.fit", 1, 1e-6),
]


@pytest.mark.parametrize("name, count, tolerance", FILES, ids=[f[0] for f in FILES])
def test_read_track_gives_the_files_points(name, count, tolerance):
    track = brv_surface.read_track(DATA / "tracks" / name)
    assert len(track.polylines) == count
    assert all(p.dtype == brv_surface.POINT_DTYPE for p in track.polylines)
    points = np.concatenate(track.polylines)
    assert track.point_count == len(points)
    expected = gpx_points()
    assert len(points) == len(expected)
    assert np.allclose(points["lat"], expected[:, 0], atol=tolerance, rtol=0)
    assert np.allclose(points["lon"], expected[:, 1], atol=tolerance, rtol=0)
    # Times and elevations are NaN where the reader takes none from the
    # file, and the file's where it does.
    for field, column in (("time", 2), ("elevation", 3)):
        given = ~np.isnan(points[field])
        assert np.allclose(points[field][given], expected[given, column], atol=1.0), field


def test_track_name():
    assert brv_surface.read_track(DATA / "tracks/ride.gpx").name == "Fjord ride"


def kinds(track):
    """The same polylines as each kind of argument profile() takes."""
    structured = track.polylines
    plain = [np.column_stack([p["lat"], p["lon"]]) for p in structured]
    return {"Track": track, "structured arrays": structured, "rows of lat, lon": plain,
            "lists of rows": [p.tolist() for p in plain], "tuple": tuple(plain)}


@pytest.mark.parametrize("lookup", ["cell", "matched"])
def test_every_kind_of_track_gives_one_profile(monaco, tmp_path, lookup):
    path = write_gpx(tmp_path / "ways.gpx", way_track(monaco, seed=2))
    db = brv_surface.SurfaceDb(monaco)
    from_path = brv_surface.profile(db, path, lookup=lookup)
    assert from_path.length > 1000
    for kind, given in kinds(brv_surface.read_track(path)).items():
        profile = brv_surface.profile(db, given, lookup=lookup)
        assert profile.length == from_path.length, kind
        assert profile.classes == from_path.classes, kind
        assert np.array_equal(profile.samples, from_path.samples), kind
    first = brv_surface.profile(db, brv_surface.read_track(path).polylines[0], lookup=lookup)
    assert 0 < first.length < from_path.length
