"""Failures as Python exceptions: FileError, an OSError naming the path, for
files; ValueError for values; the reader's text in both."""

import numpy as np
import pytest

import brv_surface


def empty_folder(tmp_path):
    (tmp_path / "empty").mkdir()
    return tmp_path / "empty"


def text_file(tmp_path):
    (tmp_path / "notes.surface.sqlite").write_text("not a database\n" * 100)
    return tmp_path / "notes.surface.sqlite"


def missing(tmp_path):
    return tmp_path / "missing.surface.sqlite"


@pytest.mark.parametrize("make", [missing, text_file, empty_folder])
def test_a_database_that_cannot_be_opened(tmp_path, make):
    path = make(tmp_path)
    with pytest.raises(brv_surface.FileError) as raised:
        brv_surface.SurfaceDb(path)
    assert isinstance(raised.value, OSError)
    assert raised.value.filename == str(path)
    assert str(path) in str(raised.value)


def test_a_set_with_a_file_that_cannot_be_opened(monaco, tmp_path):
    given = [str(monaco), str(text_file(tmp_path))]
    with pytest.raises(OSError) as raised:
        brv_surface.SurfaceDb(given)
    assert raised.value.filename == given
    assert "notes.surface.sqlite" in str(raised.value)


# (file name, content): a track that is no track, one broken midway and
# one the reader cannot find.
TRACKS = [
    ("broken.gpx", '<?xml version="1.0"?><gpx version="1.1"><trk><trkseg><trkpt lat="43.7" lon="7.4"></trkseg>'),
    ("binary.fit", "\x0e\x10garbage"),
    ("missing.gpx", None),
]


@pytest.mark.parametrize("name, content", TRACKS, ids=[t[0] for t in TRACKS])
def test_a_track_that_cannot_be_read(monaco, tmp_path, name, content):
    path = tmp_path / name
    if content is not None:
        path.write_text(content)
    for call in (lambda: brv_surface.read_track(path), lambda: brv_surface.profile(brv_surface.SurfaceDb(monaco), path)):
        with pytest.raises(brv_surface.FileError) as raised:
            call()
        assert raised.value.filename == str(path)
        assert str(path) in str(raised.value)


LINE = np.array([[43.7384, 7.4246], [43.7390, 7.4250]])

# (arguments of profile beside the database, a part of the message)
VALUES = [
    ({"track": LINE, "step": 0}, "invalid step 0"),
    ({"track": LINE, "step": -3}, "invalid step -3"),
    ({"track": LINE, "lookup": "closest"}, "invalid lookup .closest.: give one of cell, nearest, matched"),
    ({"track": LINE, "travel": "horse"}, "invalid travel mode .horse.: give one of any, car, bike, foot, auto"),
    ({"track": LINE, "gps_accuracy": 0}, "invalid GPS accuracy 0"),
    ({"track": LINE, "radius": -1, "lookup": "cell"}, "invalid radius -1"),
    ({"track": np.array([[43.7, 7.4], [91.0, 7.4]])}, "point 2 of polyline 1"),
    ({"track": np.zeros((4, 5))}, "rows of lat, lon"),
    ({"track": np.zeros(4)}, "rows of lat, lon"),
    ({"track": np.zeros(3, dtype=[("x", "f8"), ("y", "f8")])}, "fields lat and lon"),
]


@pytest.mark.parametrize("arguments, message", VALUES, ids=[v[1] for v in VALUES])
def test_a_value_refused(monaco, arguments, message):
    with pytest.raises(ValueError, match=message):
        brv_surface.profile(brv_surface.SurfaceDb(monaco), **arguments)
