"""profile() against the info tool's report of the same track, and the
samples, stretches and DataFrame against the totals."""

import os
import subprocess
import sys

import numpy as np
import pytest

import brv_surface
from conftest import tool, tool_json_lines, way_track, write_gpx

# (options of profile(), the same for the info tool): the defaults, each
# lookup, every option told.
OPTIONS = [
    ({}, []),
    ({"lookup": "cell"}, ["--lookup", "cell"]),
    ({"lookup": "nearest", "radius": 40.0}, ["--lookup", "nearest", "--radius", "40"]),
    ({"travel": "foot", "gps_accuracy": 8.0, "step": 25.0}, ["--travel", "foot", "--gps-accuracy", "8", "--step", "25"]),
    ({"travel": "car", "radius": 30.0}, ["--travel", "car", "--radius", "30"]),
]


def metres(lengths):
    """Lengths to a tenth, as the tool prints them, without zeros."""
    return {key: round(value, 1) for key, value in lengths.items() if round(value, 1) > 0}


@pytest.fixture(scope="module")
def tracks(monaco, tmp_path_factory):
    """A track along the ways with times, a noisy one, and a straight line
    over streets and the sea, which breaks the match."""
    folder = tmp_path_factory.mktemp("tracks")
    rng = np.random.default_rng(4)
    noisy = [p + rng.normal(0, 6, p.shape) / 111195 for p in way_track(monaco, seed=9)]
    line = [np.column_stack([np.linspace(43.728, 43.745, 60), np.linspace(7.415, 7.44, 60)])]
    return {"ways": write_gpx(folder / "ways.gpx", way_track(monaco, seed=1), seconds_apart=4),
            "noisy": write_gpx(folder / "noisy.gpx", noisy),
            "line": write_gpx(folder / "line.gpx", line)}


@pytest.mark.parametrize("track", ["ways", "noisy", "line"])
@pytest.mark.parametrize("options, arguments", OPTIONS, ids=[" ".join(o[1]) or "defaults" for o in OPTIONS])
def test_profile_is_the_info_tools(monaco, tracks, track, options, arguments):
    profile = brv_surface.profile(brv_surface.SurfaceDb(monaco), tracks[track], **options)
    report = tool_json_lines(monaco, "--track", tracks[track], *arguments)[0]
    assert profile.length == pytest.approx(report["length"], abs=0.06)
    assert metres(profile.classes) == report["classes"]
    assert metres(profile.way_types) == report["waytypes"]
    assert metres(profile.labels) == report["labels"]
    assert [(round(s.start, 1), round(s.end, 1), s.surface_class) for s in profile.stretches] == \
        [(s["from"], s["to"], s["class"]) for s in report["stretches"]]
    assert (profile.lookup, profile.travel, profile.step, profile.radius) == \
        (report["lookup"], report["travel"], report["step"], report["radius"])
    if profile.lookup == "matched":
        assert round(profile.gps_accuracy, 2) == report["gpsAccuracy"]
        assert (profile.travel_estimated, profile.gps_accuracy_estimated) == \
            (report["travelEstimated"], report["gpsAccuracyEstimated"])
        assert [(round(b.start, 1), round(b.end, 1), b.reason) for b in profile.breaks] == \
            [(b["from"], b["to"], b["reason"]) for b in report["breaks"]]
    else:
        assert profile.gps_accuracy is None and profile.breaks == []


@pytest.mark.parametrize("lookup", ["matched", "cell", "nearest"])
def test_samples_add_up_to_the_totals(monaco, tracks, lookup):
    profile = brv_surface.profile(brv_surface.SurfaceDb(monaco), tracks["line"], lookup=lookup)
    samples = profile.samples
    assert samples.dtype == brv_surface.SAMPLE_DTYPE
    assert samples["length"].sum() == pytest.approx(profile.length)
    assert np.all(np.diff(samples["distance"]) > 0)
    found = samples["lookup_code"] != brv_surface.LOOKUPS.index("none")
    assert 0 < found.sum() < len(samples)
    assert np.all(samples["surface_class_code"][~found] == -1) and np.all(samples["way"][~found] == 0)
    assert np.all(samples["way"][found] > 0)
    assert samples["length"][~found].sum() == pytest.approx(profile.no_data)
    for code, key in enumerate(brv_surface.CLASSES):
        assert samples["length"][samples["surface_class_code"] == code].sum() == pytest.approx(profile.classes.get(key, 0.0))
    assert profile.classes["no data"] == profile.way_types["no data"] == profile.labels["no data"] == profile.no_data
    covered = sum(s.end - s.start for s in profile.stretches if s.surface_class == "no data")
    assert covered == pytest.approx(profile.no_data)


def test_to_frame(monaco, tracks):
    pytest.importorskip("pandas")
    profile = brv_surface.profile(brv_surface.SurfaceDb(monaco), tracks["line"], lookup="cell")
    frame = profile.to_frame()
    assert list(frame.columns) == ["distance", "length", "lat", "lon", "lookup", "label", "surface_class", "way_type", "way"]
    assert len(frame) == len(profile.samples)
    by_class = frame.groupby("surface_class", observed=True)["length"].sum().to_dict()
    assert by_class == pytest.approx({k: v for k, v in profile.classes.items() if k != "no data" and v > 0})
    assert frame.loc[frame["surface_class"].isna(), "length"].sum() == pytest.approx(profile.no_data)
    by_way_type = frame.groupby("way_type", observed=True)["length"].sum().to_dict()
    assert by_way_type == pytest.approx({k: v for k, v in profile.way_types.items() if k != "no data" and v > 0})
    assert set(frame["lookup"]) <= {"cell", "nearest", "none"}
    assert np.array_equal(frame["lookup"] == "none", frame["surface_class"].isna())


def test_without_pandas(monaco, tracks):
    """The module works without pandas; to_frame() says what it needs."""
    script = f"""
import sys
sys.modules["pandas"] = None
import brv_surface
profile = brv_surface.profile(brv_surface.SurfaceDb({str(monaco)!r}), {str(tracks["line"])!r}, lookup="cell")
assert profile.length > 0
try:
    profile.to_frame()
except ImportError as error:
    print(error)
"""
    done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, env=os.environ)
    assert done.returncode == 0, done.stderr
    assert "needs pandas" in done.stdout


def tool_travel_modes():
    """The travel modes the info tool's --travel takes, from its help."""
    line = next(l for l in tool("--help").splitlines() if "--travel <" in l)
    return line.split("<", 1)[1].split(">", 1)[0].split("|")


def test_every_travel_mode_is_the_info_tools(monaco, tracks):
    modes = tool_travel_modes()
    assert {"auto", "any", "car", "bike", "foot"} <= set(modes) <= set(brv_surface.TRAVELS)
    db = brv_surface.SurfaceDb(monaco)
    for travel in modes:
        profile = brv_surface.profile(db, tracks["ways"], travel=travel)
        report = tool_json_lines(monaco, "--track", tracks["ways"], "--travel", travel)[0]
        assert (profile.travel, metres(profile.classes)) == (report["travel"], report["classes"]), travel
        assert profile.travel_estimated == (travel == "auto") == report["travelEstimated"], travel
    # A mode the profile names but the tool does not take is a mode like any.
    for travel in set(brv_surface.TRAVELS) - set(modes):
        assert brv_surface.profile(db, tracks["ways"], travel=travel).travel == travel


def test_the_keys_of_lookups():
    assert brv_surface.LOOKUPS[0] == "none" and {"cell", "nearest", "matched"} <= set(brv_surface.LOOKUPS)
