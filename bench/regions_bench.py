#!/usr/bin/python3
"""The region pipeline against the same builds one after the other, and the
memory of its largest job in grid mode against the build of the whole.

    regions_bench.py BUILD_DIR WORK_DIR [RUNS]

The input is Andorra tiled 512 times (build/bench/tile_extract), cut into 16
regional extracts (4 x 4) by osmium extract with whole ways, as an extract
service publishes them. Per run:
  - the 16 builds one after the other, brv_surfacedb alone;
  - the pipeline building the same 16 with 8 jobs, hashes and manifest
    included; the target: at least 5 times faster;
  - GNU parallel running the bare builder on them with 8 jobs, the floor
    of what the pipeline can reach on the machine as loaded at the time;
  - the pipeline cutting the whole into 4 x 4 regions, whose largest job may
    take at most a quarter of the peak memory of the build of the whole.
Beside them the figures the planet estimate of docs/regions.md comes from:
bytes of peak memory per node reference and per byte of extract, node
references built per second on one core. WORK_DIR keeps the inputs for the
next runs (about 500 MB)."""

import json
import os
import re
import shutil
import subprocess
import sys
import time
from pathlib import Path

SPEEDUP_TARGET = 5.0
MEMORY_SHARE_TARGET = 0.25


def timed(command, **options):
    """Seconds of wall clock, peak resident bytes and standard error of one
    command, which must succeed."""
    start = time.monotonic()
    with subprocess.Popen([str(c) for c in command], stderr=subprocess.PIPE, text=True, **options) as process:
        stderr = process.stderr.read()
        _, status, usage = os.wait4(process.pid, 0)
        process.returncode = os.waitstatus_to_exitcode(status)
    seconds = time.monotonic() - start
    if process.returncode != 0:
        sys.exit(f"{command} exits with {process.returncode}:\n{stderr}")
    return seconds, usage.ru_maxrss * 1024, stderr


def inputs(build, work):
    whole = work / "andorra512.osm.pbf"
    if not whole.exists():
        source = Path(__file__).resolve().parent.parent / "tests/data/andorra.osm.pbf"
        timed([build / "bench/tile_extract", source, 512, whole])
    extracts = work / "extracts"
    if not extracts.exists():
        bbox = subprocess.run(["osmium", "fileinfo", "-e", "-g", "data.bbox", str(whole)], capture_output=True,
                              text=True, check=True).stdout
        west, south, east, north = (float(n) for n in re.findall(r"-?[0-9.]+", bbox))
        boxes = [[west + (east - west) * c / 4 - 1e-7 * (c == 0), south + (north - south) * r / 4 - 1e-7 * (r == 0),
                  west + (east - west) * (c + 1) / 4 + 1e-7 * (c == 3), south + (north - south) * (r + 1) / 4 + 1e-7 * (r == 3)]
                 for r in range(4) for c in range(4)]
        config = work / "cut.json"
        config.write_text(json.dumps({"directory": str(extracts), "extracts": [
            {"output": f"region{i + 1:02}.osm.pbf", "bbox": box} for i, box in enumerate(boxes)]}))
        extracts.mkdir()
        seconds, _, _ = timed(["osmium", "extract", "-c", config, "-s", "complete_ways", "--overwrite", whole])
        print(f"cut into 16 extracts with osmium extract: {seconds:.2f} s")
    return whole, sorted(extracts.glob("*.osm.pbf"))


def one_run(build, work, whole, extracts, environment):
    builder = build / "app/brv_surfacedb"
    pipeline = build / "scripts/brv_surfacedb-regions"
    one_by_one = work / "one_by_one"
    shutil.rmtree(one_by_one, ignore_errors=True)
    one_by_one.mkdir()
    start = time.monotonic()
    for extract in extracts:
        timed([builder, "-q", extract, one_by_one / (extract.name.split(".")[0] + ".surface.sqlite")])
    sequential = time.monotonic() - start

    out = work / "regions"
    shutil.rmtree(out, ignore_errors=True)
    parallel, _, _ = timed([pipeline, "-q", "--jobs", 8, work / "extracts", out], env=environment)
    bare = work / "bare"
    shutil.rmtree(bare, ignore_errors=True)
    bare.mkdir()
    floor, _, _ = timed(["parallel", "--jobs", 8, builder, "-q", "{}", f"{bare}/{{/.}}.surface.sqlite", ":::", *extracts])
    regions = json.loads((out / "regions.json").read_text())["regions"]
    assert len(regions) == len(extracts) and all(len(entry["sha256"]) == 64 for entry in regions.values())

    whole_seconds, whole_peak, summary = timed([builder, whole, work / "whole.surface.sqlite"])
    refs = int(re.search(r"([0-9]+) nodes", summary).group(1))
    grid = work / "grid"
    shutil.rmtree(grid, ignore_errors=True)
    grid_seconds, _, _ = timed([pipeline, "-q", "--jobs", 8, "--grid", "4x4", whole, grid], env=environment)
    largest = max(json.loads((grid / "regions.json").read_text())["regions"].values(), key=lambda e: e["peak_memory"])
    return {"sequential": sequential, "parallel": parallel, "floor": floor, "whole_seconds": whole_seconds, "whole_peak": whole_peak,
            "refs": refs, "extract_bytes": whole.stat().st_size, "grid_seconds": grid_seconds,
            "largest_peak": largest["peak_memory"], "largest_name": largest["name"]}


def main():
    build, work = Path(sys.argv[1]).resolve(), Path(sys.argv[2]).resolve()
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    work.mkdir(parents=True, exist_ok=True)
    environment = dict(os.environ, PATH=f"{build / 'app'}:{os.environ['PATH']}")
    whole, extracts = inputs(build, work)
    print(f"input: {whole.name}, {whole.stat().st_size / 1e6:.0f} MB; {len(extracts)} regional extracts, "
          f"{sum(e.stat().st_size for e in extracts) / 1e6:.0f} MB; {os.cpu_count()} cores")
    met = True
    for run in range(1, runs + 1):
        r = one_run(build, work, whole, extracts, environment)
        speedup = r["sequential"] / r["parallel"]
        share = r["largest_peak"] / r["whole_peak"]
        met &= speedup >= SPEEDUP_TARGET and share <= MEMORY_SHARE_TARGET
        print(f"run {run}: 16 regions one by one {r['sequential']:.2f} s, pipeline with 8 jobs {r['parallel']:.2f} s "
              f"({speedup:.1f}x, target {SPEEDUP_TARGET:.0f}x; bare builder under GNU parallel {r['floor']:.2f} s, "
              f"{r['sequential'] / r['floor']:.1f}x); whole build {r['whole_seconds']:.2f} s, "
              f"peak {r['whole_peak'] / 2**20:.0f} MiB; grid 4x4 {r['grid_seconds']:.2f} s, largest job "
              f"{r['largest_name']} peak {r['largest_peak'] / 2**20:.0f} MiB ({share:.2f} of the whole, "
              f"target {MEMORY_SHARE_TARGET})")
        print(f"       whole: {r['refs']} node references, {r['whole_peak'] / r['refs']:.1f} bytes of peak memory per "
              f"reference, {r['whole_peak'] / r['extract_bytes']:.2f} per byte of extract, "
              f"{r['refs'] / r['whole_seconds'] / 1e6:.2f} M references per second")
    print("targets met" if met else "TARGETS MISSED")
    return 0 if met else 1


if __name__ == "__main__":
    sys.exit(main())
