"""Threads: the reader works without the GIL, so that two threads with a
SurfaceDb each profile at once; threads sharing one SurfaceDb take turns."""

import threading
import time

import numpy as np

import brv_surface
from conftest import way_track


def run_in_threads(work, arguments):
    threads = [threading.Thread(target=work, args=(a,)) for a in arguments]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()


def test_two_threads_profile_at_once(monaco):
    """Two profiles in two threads take clearly less time than one after the
    other; the best of three tries, as the machine may be busy."""
    track = way_track(monaco, seed=6, chunk_count=400)
    databases = [brv_surface.SurfaceDb(monaco) for _ in range(2)]

    def work(db):
        for _ in range(3):
            brv_surface.profile(db, track)

    work(databases[0])
    work(databases[1])
    ratios = []
    for _ in range(3):
        start = time.perf_counter()
        work(databases[0])
        work(databases[1])
        one_after_the_other = time.perf_counter() - start
        start = time.perf_counter()
        run_in_threads(work, databases)
        ratios.append((time.perf_counter() - start) / one_after_the_other)
    assert min(ratios) < 0.8, ratios


def test_threads_sharing_one_database_take_turns(monaco):
    db = brv_surface.SurfaceDb(monaco)
    track = way_track(monaco, seed=8, chunk_count=100)
    points = np.concatenate(track)
    expected = (brv_surface.profile(brv_surface.SurfaceDb(monaco), track).samples,
                brv_surface.SurfaceDb(monaco).nearest(points[:, 0], points[:, 1]))
    results = []

    def work(_):
        for _ in range(5):
            results.append((brv_surface.profile(db, track).samples, db.nearest(points[:, 0], points[:, 1])))

    run_in_threads(work, range(4))
    assert len(results) == 20
    for samples, answers in results:
        assert np.array_equal(samples, expected[0]) and np.array_equal(answers, expected[1])
