"""Several databases read as one: a list of files, a folder, and the
answers of each region as its own file gives them."""

import numpy as np
import pytest

import brv_surface
from conftest import points_near_ways


@pytest.mark.parametrize("given", ["folder", "list", "list with the folder"])
def test_a_set_answers_each_region_as_its_file(databases, given):
    files = sorted(databases.glob("*.surface.sqlite"))
    source = {"folder": databases, "list": [str(f) for f in files], "list with the folder": [databases]}[given]
    regions = brv_surface.SurfaceDb(source)
    assert regions.is_set
    assert regions.paths == [str(f) for f in files]
    assert sorted(regions.metadata) == [str(f) for f in files]
    assert {meta["name"] for meta in regions.metadata.values()} == {"andorra", "liechtenstein", "monaco"}
    assert regions.chunk_count == sum(brv_surface.SurfaceDb(f).chunk_count for f in files)
    for file in files:
        alone = brv_surface.SurfaceDb(file)
        points = points_near_ways(file, 60, seed=5)
        for lookup in ("cell", "nearest"):
            from_set = getattr(regions, lookup)(points[:, 0], points[:, 1])
            from_file = getattr(alone, lookup)(points[:, 0], points[:, 1])
            assert from_file["found"].any()
            assert np.array_equal(from_set, from_file), (file.name, lookup)


def test_a_set_spans_its_regions(databases):
    regions = brv_surface.SurfaceDb(databases)
    boxes = [brv_surface.SurfaceDb(f).bbox for f in regions.paths]
    assert regions.bbox == (min(b[0] for b in boxes), min(b[1] for b in boxes), max(b[2] for b in boxes),
                            max(b[3] for b in boxes))
