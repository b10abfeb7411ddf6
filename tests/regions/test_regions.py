#!/usr/bin/python3
"""The region pipeline, run as a user runs it, on the committed extracts:

    test_regions.py PIPELINE DATA_DIR [TEST ...]

with brv_surfacedb and brv_surfaceinfo on PATH. Each test class is one CTest
test; the databases are read back through brv_surfaceinfo, the reader a map
application uses."""

import csv
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

PIPELINE = DATA = None


def run(*arguments, check=True):
    result = subprocess.run([str(a) for a in arguments], capture_output=True, text=True)
    if check and result.returncode != 0:
        raise AssertionError(f"{arguments} exits with {result.returncode}:\n{result.stdout}{result.stderr}")
    return result


def pipeline(*arguments, check=True):
    return run(PIPELINE, *arguments, check=check)


def info(*arguments):
    return run("brv_surfaceinfo", *arguments).stdout


def manifest(outdir):
    return json.loads((Path(outdir) / "regions.json").read_text())["regions"]


def stamps(outdir):
    """Each database's inode and modification time: what a rebuild changes."""
    return {p.name: (p.stat().st_ino, p.stat().st_mtime_ns) for p in Path(outdir).glob("*.surface.sqlite")}


def assert_same(test, whole, regions, where=""):
    """Equal, floats to 1e-9 of their size (sums taken in another order)."""
    if isinstance(whole, float) or isinstance(regions, float):
        test.assertAlmostEqual(whole, regions, delta=1e-9 * max(1.0, abs(whole)), msg=where)
    elif isinstance(whole, dict):
        test.assertEqual(sorted(whole), sorted(regions), where)
        for key in whole:
            assert_same(test, whole[key], regions[key], f"{where}.{key}")
    elif isinstance(whole, list):
        test.assertEqual(len(whole), len(regions), where)
        for index, (a, b) in enumerate(zip(whole, regions)):
            assert_same(test, a, b, f"{where}[{index}]")
    else:
        test.assertEqual(whole, regions, where)


def write_gpx(path, points):
    rows = "".join(f'<trkpt lat="{lat:.7f}" lon="{lon:.7f}"/>' for lat, lon in points)
    path.write_text('<?xml version="1.0"?><gpx version="1.1" creator="test" xmlns="http://www.topografix.com/GPX/1/1">'
                    f"<trk><trkseg>{rows}</trkseg></trk></gpx>")


class Folder(unittest.TestCase):
    def setUp(self):
        self.work = Path(tempfile.mkdtemp(prefix="regions-"))
        self.addCleanup(shutil.rmtree, self.work)

    def extracts(self, *names, folder="extracts"):
        """A folder of the given committed extracts."""
        path = self.work / folder
        path.mkdir(exist_ok=True)
        for name in names:
            shutil.copy(DATA / f"{name}.osm.pbf", path)
        return path


class SeamTest(Folder):
    """Andorra cut into 3 x 3 regions reads as the database of the whole:
    totals, every cell and nearest answer along the seams, and the matched
    profile of the roads that cross them."""

    @classmethod
    def setUpClass(cls):
        # one cut for all the comparisons, which only read it
        cls.built = Path(tempfile.mkdtemp(prefix="regions-seams-"))
        cls.whole = cls.built / "whole.surface.sqlite"
        run("brv_surfacedb", "-q", DATA / "andorra.osm.pbf", cls.whole)
        cls.grid = cls.built / "grid"
        cls.quiet = pipeline("-q", "--grid", "3x3", DATA / "andorra.osm.pbf", cls.grid).stderr
        cls.regions = manifest(cls.grid)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.built)

    def seams(self):
        """The inner edges of the cut boxes: the latitudes and longitudes
        where regions meet."""
        south = {entry["cut"][0] for entry in self.regions.values()}
        north = {entry["cut"][2] for entry in self.regions.values()}
        west = {entry["cut"][1] for entry in self.regions.values()}
        east = {entry["cut"][3] for entry in self.regions.values()}
        return sorted(south & north), sorted(west & east)

    def test_grid(self):
        self.assertEqual(self.quiet, "", "nothing on standard error with -q")
        self.assertEqual(len(self.regions), 9, "every cell of Andorra holds roads")
        lats, lons = self.seams()
        self.assertEqual((len(lats), len(lons)), (2, 2))
        for name, entry in self.regions.items():
            self.assertTrue((self.grid / entry["file"]).is_file(), name)

    def test_totals(self):
        whole = json.loads(info(self.whole, "--json"))
        total = json.loads(info(self.grid, "--json"))["total"]
        self.assertEqual(total.pop("databases"), 9)
        summed = sum(entry["chunks"] for entry in self.regions.values())
        self.assertGreater(summed, whole["chunks"], "the regions share the chunks of ways across the seams")
        for key in ("area", "chunks", "ways", "km", "tagCombinations", "surfaceClasses", "wayTypes"):
            assert_same(self, whole[key], total[key], key)

    def samples(self, database, track, lookup):
        out = self.work / f"{track.stem}-{lookup}.csv"
        info(database, "--track", track, "--lookup", lookup, "--step", "5", "--csv", out)
        with open(out, newline="") as file:
            return list(csv.reader(file))

    def test_seam_lines(self):
        area = json.loads(info(self.whole, "--json"))["area"]
        lats, lons = self.seams()
        lines = [[(lat, area["minLon"] + (area["maxLon"] - area["minLon"]) * i / 400) for i in range(401)] for lat in lats]
        lines += [[(area["minLat"] + (area["maxLat"] - area["minLat"]) * i / 400, lon) for i in range(401)] for lon in lons]
        for number, points in enumerate(lines):
            track = self.work / f"seam{number}.gpx"
            write_gpx(track, points)
            for lookup in ("cell", "nearest"):
                with self.subTest(seam=number, lookup=lookup):
                    whole = self.samples(self.whole, track, lookup)
                    regions = self.samples(self.grid, track, lookup)
                    answered = [row for row in whole[1:] if row[3] != "none"]
                    self.assertGreater(len(answered), 20, "the seam runs over roads")
                    self.assertEqual(whole, regions)

    def crossing_ways(self):
        """The longest ways of the whole that cross a seam, as point lists."""
        export = self.work / "ways.geojson"
        info(self.whole, "--geojson", export, "--per", "way")
        lats, lons = self.seams()
        crossing = []
        for feature in json.loads(export.read_text())["features"]:
            # a way whose nodes all have their locations is one line
            geometry = feature["geometry"]
            lines = [geometry["coordinates"]] if geometry["type"] == "LineString" else geometry["coordinates"]
            if len(lines) != 1:
                continue
            points = [(lat, lon) for lon, lat in lines[0]]
            if any(min(p[0] for p in points) < lat < max(p[0] for p in points) for lat in lats) or \
                    any(min(p[1] for p in points) < lon < max(p[1] for p in points) for lon in lons):
                crossing.append(points)
        return sorted(crossing, key=len, reverse=True)[:12]

    def test_profiles_across_seams(self):
        ways = self.crossing_ways()
        self.assertEqual(len(ways), 12)
        for number, points in enumerate(ways):
            track = self.work / f"way{number}.gpx"
            write_gpx(track, points)
            with self.subTest(way=number):
                whole = json.loads(info(self.whole, "--track", track, "-j"))
                regions = json.loads(info(self.grid, "--track", track, "-j"))
                self.assertNotIn("no data", whole["classes"], "the track follows a way")
                assert_same(self, whole, regions)
                self.assertEqual(self.samples(self.whole, track, "matched"), self.samples(self.grid, track, "matched"))


class RegionsFileTest(Folder):
    """--regions cuts into the areas of an osmium extract config: boxes and
    a polygon file beside the config; a region without ways is dropped."""

    def test_regions_file(self):
        config = self.work / "config" / "andorra.json"
        config.parent.mkdir()
        # west of 1.55 E by a box; east of it by a polygon, given as a file
        # beside the config; one box in the sea
        (config.parent / "east.geojson").write_text(json.dumps({"type": "Feature", "properties": {}, "geometry": {
            "type": "Polygon", "coordinates": [[[1.55, 42.3], [1.9, 42.3], [1.9, 42.8], [1.55, 42.8], [1.55, 42.3]]]}}))
        config.write_text(json.dumps({"directory": "/nowhere", "extracts": [
            {"output": "west.osm.pbf", "bbox": [1.3, 42.3, 1.55, 42.8]},
            {"output": "east.pbf", "polygon": {"file_name": "east.geojson", "file_type": "geojson"}},
            {"output": "sea.osm.pbf", "output_format": "pbf", "bbox": [3.0, 40.0, 3.1, 40.1]}]}))
        out = self.work / "out"
        result = pipeline("--regions", config, DATA / "andorra.osm.pbf", out)
        self.assertIn("sea: no ways, dropped", result.stderr)
        regions = manifest(out)
        self.assertEqual(sorted(regions), ["east", "west"])
        self.assertEqual(regions["west"]["cut"], [42.3, 1.3, 42.8, 1.55])
        self.assertNotIn("cut", regions["east"])
        whole = self.work / "whole.surface.sqlite"
        run("brv_surfacedb", "-q", DATA / "andorra.osm.pbf", whole)
        total = json.loads(info(out, "--json"))["total"]
        self.assertEqual((total["chunks"], total["ways"]), tuple(json.loads(info(whole, "--json"))[k] for k in ("chunks", "ways")))
        self.assertFalse(Path("/nowhere").exists())


class CheckTest(Folder):
    """--check names each file that differs from the manifest, and only it."""

    def setUp(self):
        super().setUp()
        self.out = self.work / "out"
        pipeline("-q", self.extracts("andorra", "liechtenstein-2013-08-03", "monaco-latest"), self.out)

    def test_faults(self):
        other = self.work / "other.surface.sqlite"
        run("brv_surfacedb", "-q", "-n", "monaco-latest", DATA / "baltimore.osm.pbf", other)
        target = self.out / "monaco-latest.surface.sqlite"

        def truncate(path):
            os.truncate(path, path.stat().st_size // 2)

        def zero_header(path):
            with open(path, "r+b") as file:
                file.write(bytes(100))

        cases = [  # damage, the kind named
            (lambda path: None, None),
            (lambda path: path.unlink(), "missing"),
            (lambda path: shutil.copy(path, self.out / "copy.surface.sqlite"), "extra"),
            (truncate, "damaged"),
            (zero_header, "damaged"),
            (lambda path: shutil.copy(other, path), "changed"),
        ]
        pristine = self.work / "pristine"
        shutil.copytree(self.out, pristine)
        for damage, kind in cases:
            with self.subTest(kind=kind):
                shutil.rmtree(self.out)
                shutil.copytree(pristine, self.out)
                damage(target)
                result = pipeline("--check", self.out, check=False)
                if kind is None:
                    self.assertEqual((result.returncode, result.stdout), (0, ""), result.stderr)
                    self.assertIn("3 regions", result.stderr)
                    continue
                self.assertEqual(result.returncode, 1, result.stderr)
                named = self.out / ("copy.surface.sqlite" if kind == "extra" else target.name)
                self.assertEqual(result.stdout.splitlines()[0].split(" (")[0], f"{kind}: {named}")
                self.assertEqual(len(result.stdout.splitlines()), 1, result.stdout)

    def test_no_manifest(self):
        (self.out / "regions.json").unlink()
        result = pipeline("--check", self.out, check=False)
        self.assertEqual(result.returncode, 1)
        self.assertIn(str(self.out / "regions.json"), result.stderr)


class ResumeTest(Folder):
    """--resume builds the regions the last run failed or did not reach, and
    no other."""

    def test_failed_region(self):
        extracts = self.extracts("andorra", "monaco-latest")
        broken = extracts / "liechtenstein.osm.pbf"
        broken.write_bytes((DATA / "liechtenstein-2013-08-03.osm.pbf").read_bytes()[:5000])
        out = self.work / "out"
        result = pipeline(extracts, out, check=False)
        self.assertEqual(result.returncode, 1)
        self.assertIn("liechtenstein", result.stderr)
        self.assertIn(str(broken), result.stderr, "the error names the file")
        self.assertIn("1 failed", result.stderr)
        self.assertEqual(sorted(manifest(out)), ["andorra", "monaco-latest"])
        self.assertEqual(pipeline("--check", out, check=False).returncode, 0, "the manifest names the files as they are")

        before = stamps(out)
        shutil.copy(DATA / "liechtenstein-2013-08-03.osm.pbf", broken)
        result = pipeline("--resume", extracts, out)
        self.assertIn("rebuilding 1 of 3 regions: liechtenstein;", result.stderr)
        after = stamps(out)
        self.assertEqual({k: v for k, v in after.items() if k in before}, before, "the others stay as they were")
        self.assertEqual(sorted(manifest(out)), ["andorra", "liechtenstein", "monaco-latest"])
        pipeline("--check", out)

    def test_canceled(self):
        extracts = self.extracts("andorra", "liechtenstein-2013-08-03", "monaco-latest", "london", "baltimore")
        out = self.work / "out"
        run_ = subprocess.Popen([PIPELINE, "--jobs", "1", extracts, out], stderr=subprocess.PIPE, text=True)
        first = run_.stderr.readline()
        run_.terminate()
        rest = run_.stderr.read()
        self.assertEqual(run_.wait(), 1)
        self.assertIn("1 of 5 done", first)
        self.assertIn("canceled:", rest)
        built = manifest(out)
        self.assertTrue(0 < len(built) < 5, built)
        pipeline("--check", out)
        result = pipeline("--resume", extracts, out)
        self.assertIn(f"rebuilding {5 - len(built)} of 5 regions", result.stderr)
        self.assertEqual(len(manifest(out)), 5)

    def test_unfinished_job(self):
        extracts = self.extracts("andorra", "liechtenstein-2013-08-03", "monaco-latest")
        out = self.work / "out"
        pipeline("-q", extracts, out)
        # What a run killed while Monaco's job ran leaves: no line for it in
        # the job log, and no entry of that job.
        joblog = out / ".regions" / "joblog"
        lines = joblog.read_text().splitlines(keepends=True)
        joblog.write_text("".join(line for line in lines if "--job monaco-latest " not in line))
        self.assertEqual(len(joblog.read_text().splitlines()), len(lines) - 1)
        (out / ".regions" / "entries" / "monaco-latest.json").unlink()
        before = stamps(out)
        result = pipeline("--resume", extracts, out)
        self.assertIn("rebuilding 1 of 3 regions: monaco-latest;", result.stderr)
        after = stamps(out)
        self.assertNotEqual(after.pop("monaco-latest.surface.sqlite"), before.pop("monaco-latest.surface.sqlite"))
        self.assertEqual(after, before)
        pipeline("--check", out)

    def test_grid(self):
        out = self.work / "out"
        pipeline("-q", "--grid", "3x3", DATA / "andorra.osm.pbf", out)
        first = manifest(out)
        (out / ".regions" / "entries" / "andorra-2-2.json").unlink()
        (out / "andorra-2-2.surface.sqlite").unlink()
        result = pipeline("--resume", "--grid", "3x3", DATA / "andorra.osm.pbf", out)
        self.assertIn("rebuilding 1 of 9 regions: andorra-2-2;", result.stderr)
        second = manifest(out)
        self.assertEqual({name: entry["cut"] for name, entry in second.items()},
                         {name: entry["cut"] for name, entry in first.items()})
        self.assertEqual({name: entry for name, entry in second.items() if name != "andorra-2-2"},
                         {name: entry for name, entry in first.items() if name != "andorra-2-2"})
        pipeline("--check", out)

    def test_after_failed_update(self):
        extracts = self.extracts("andorra", "monaco-latest")
        out = self.work / "out"
        pipeline("-q", extracts, out)
        good = (extracts / "monaco-latest.osm.pbf").read_bytes()
        (extracts / "monaco-latest.osm.pbf").write_bytes(good[:3000])
        self.assertEqual(pipeline("-q", "--update", extracts, out, check=False).returncode, 1)
        pipeline("--check", out)
        run("osmium", "cat", DATA / "monaco-latest.osm.pbf", "--overwrite", "-o", extracts / "monaco-latest.osm.pbf",
            "--output-header=osmosis_replication_timestamp=2030-01-01T00:00:00Z")
        result = pipeline("--resume", extracts, out)
        self.assertIn("rebuilding 1 of 2 regions: monaco-latest;", result.stderr, "the region the update failed")
        self.assertEqual(manifest(out)["monaco-latest"]["osm_timestamp"], "2030-01-01T00:00:00Z")


class UpdateTest(Folder):
    """--update rebuilds the regions whose extract's bytes changed, says
    which, and drops those no longer given."""

    def test_update(self):
        extracts = self.extracts("andorra", "liechtenstein-2013-08-03", "monaco-latest")
        out = self.work / "out"
        pipeline("-q", extracts, out)
        first = manifest(out)
        before = stamps(out)
        # Andorra as a newer extract (another timestamp), Monaco touched only,
        # Liechtenstein gone, London new.
        run("osmium", "cat", DATA / "andorra.osm.pbf", "--overwrite", "-o", extracts / "andorra.osm.pbf",
            "--output-header=osmosis_replication_timestamp=2014-01-01T00:00:00Z")
        os.utime(extracts / "monaco-latest.osm.pbf")
        (extracts / "liechtenstein-2013-08-03.osm.pbf").unlink()
        shutil.copy(DATA / "london.osm.pbf", extracts)

        result = pipeline("--update", extracts, out)
        self.assertIn("rebuilding 2 of 3 regions: andorra, london; unchanged: monaco-latest", result.stderr)
        self.assertIn("liechtenstein-2013-08-03: removed", result.stderr)
        after = stamps(out)
        self.assertEqual(after["monaco-latest.surface.sqlite"], before["monaco-latest.surface.sqlite"])
        self.assertNotEqual(after["andorra.surface.sqlite"], before["andorra.surface.sqlite"])
        self.assertEqual(sorted(after), ["andorra.surface.sqlite", "london.surface.sqlite", "monaco-latest.surface.sqlite"])
        second = manifest(out)
        self.assertEqual(second["andorra"]["osm_timestamp"], "2014-01-01T00:00:00Z")
        self.assertNotEqual(second["andorra"]["source_sha256"], first["andorra"]["source_sha256"])
        self.assertEqual(second["monaco-latest"], first["monaco-latest"])
        pipeline("--check", out)


    def test_grid_update(self):
        out = self.work / "out"
        pipeline("-q", "--grid", "3x3", DATA / "andorra.osm.pbf", out)
        before, cells = stamps(out), manifest(out)
        # A newer Andorra: one road gets a surface; the header keeps the
        # timestamps, so the cells the road does not touch stay the same bytes.
        text = run("osmium", "cat", DATA / "andorra.osm.pbf", "-f", "opl").stdout.split("\n")
        number = next(i for i, line in enumerate(text) if line.startswith("w") and "Thighway=" in line)
        fields = text[number].split(" ")
        nodes = {int(ref[1:]) for ref in fields[-1][1:].split(",")}
        text[number] = " ".join(f"{field},surface=gravel" if field.startswith("T") else field for field in fields)
        located = [{f[0]: float(f[1:]) for f in line.split(" ") if f[:1] in ("x", "y")} for line in text
                   if line.startswith("n") and int(line.split(" ")[0][1:]) in nodes]
        touched = sorted({name for name, entry in cells.items() for point in located
                          if entry["cut"][0] <= point["y"] <= entry["cut"][2] and entry["cut"][1] <= point["x"] <= entry["cut"][3]})
        self.assertTrue(0 < len(touched) < len(cells), touched)
        newer = self.work / "newer" / "andorra.osm.pbf"
        newer.parent.mkdir()
        (self.work / "newer.opl").write_text("\n".join(text))
        run("osmium", "cat", self.work / "newer.opl", "-o", newer, "--output-header=osmosis_replication_timestamp=2013-05-28T18:59:04Z",
            "--output-header=timestamp=2013-05-28T18:59:04Z")

        result = pipeline("--update", "--grid", "3x3", newer, out)
        self.assertIn(f"rebuilding {len(touched)} of 9 regions: {', '.join(touched)};", result.stderr)
        after = stamps(out)
        for name in cells:
            with self.subTest(name=name):
                file = f"{name}.surface.sqlite"
                (self.assertNotEqual if name in touched else self.assertEqual)(after[file], before[file])
        pipeline("--check", out)


class JobTest(Folder):
    """Regions built one job at a time by another scheduler, then published
    by --update without building them again."""

    def test_jobs_then_update(self):
        extracts = self.extracts("andorra", "monaco-latest")
        out = self.work / "out"
        out.mkdir()
        for name in ("andorra", "monaco-latest"):
            result = run(PIPELINE, "--job", name, extracts / f"{name}.osm.pbf", out / f"{name}.surface.sqlite")
            events = [json.loads(line) for line in result.stdout.splitlines()]
            self.assertEqual(events[0], {"start": name})
            self.assertEqual(events[1]["done"]["name"], name)
        before = stamps(out)
        result = pipeline("--update", extracts, out)
        self.assertIn("rebuilding 0 of 2 regions: none; unchanged: andorra, monaco-latest", result.stderr)
        self.assertEqual(stamps(out), before)
        self.assertEqual(sorted(manifest(out)), ["andorra", "monaco-latest"])
        pipeline("--check", out)

    def test_failed_job(self):
        broken = self.work / "broken.osm.pbf"
        broken.write_bytes(b"not an extract")
        result = run(PIPELINE, "--job", "broken", broken, self.work / "broken.surface.sqlite", check=False)
        self.assertEqual(result.returncode, 1)
        done = json.loads(result.stdout.splitlines()[-1])["done"]
        self.assertTrue(done["error"].startswith(f"{broken}: "), done)
        self.assertFalse((self.work / ".regions").exists(), "no entry kept")


class MemoryTest(Folder):
    """A job waits while the builds its host runs already hold the memory
    it needs, and starts at once when they leave room."""

    def test_waits_for_memory(self):
        cases = [  # reservation of the running build, budget, the job waits for it
            (1, 1, True),
            (1, 1 << 40, False),
        ]
        for held, budget, waits in cases:
            with self.subTest(held=held, budget=budget):
                tmp = self.work / f"tmp{budget}"
                tmp.mkdir()
                running = subprocess.Popen(["sleep", "2"])
                self.addCleanup(running.kill)
                ledger = tmp / f"brv_surfacedb-regions-{os.getuid()}.memory"
                ledger.write_text(json.dumps({"budget": budget, "jobs": {str(running.pid): held}}))
                subprocess.run([PIPELINE, "--job", "andorra", DATA / "andorra.osm.pbf", self.work / f"{budget}.surface.sqlite"],
                               env=dict(os.environ, TMPDIR=str(tmp)), capture_output=True, check=True)
                self.assertEqual(running.poll() is not None, waits)
                running.wait()
                self.assertEqual(json.loads(ledger.read_text())["jobs"], {} if waits else {str(running.pid): held})


class ManifestTest(Folder):
    """Each entry describes its file as the builder wrote it."""

    def test_entries(self):
        out = self.work / "out"
        # this host alone, as a hosts file names it, two builds at once
        hosts = self.work / "hosts"
        hosts.write_text("2/:\n")
        result = pipeline("--sshloginfile", hosts, self.extracts("andorra", "london"), out)
        self.assertRegex(result.stderr, r"2 of 2 done, 0 failed, 0 running")
        for name, entry in manifest(out).items():
            with self.subTest(name=name):
                summary = json.loads(info(out / entry["file"], "--json"))
                self.assertEqual((entry["chunks"], entry["ways"], entry["osm_timestamp"]),
                                 (summary["chunks"], summary["ways"], summary["osmTimestamp"]))
                area = summary["area"]
                self.assertEqual(entry["box"], [area["minLat"], area["minLon"], area["maxLat"], area["maxLon"]])
                self.assertEqual(entry["source"], str(self.work / "extracts" / f"{name}.osm.pbf"))
                self.assertEqual(entry["size"], (out / entry["file"]).stat().st_size)
                self.assertGreater(entry["peak_memory"], 1 << 20)
                self.assertGreater(entry["build_seconds"], 0)


class CommandLineTest(Folder):
    """Wrong command lines end with an error that names the file, and write
    nothing."""

    def test_errors(self):
        extracts = self.extracts("andorra")
        empty = self.work / "empty"
        empty.mkdir()
        plain = self.work / "plain"
        plain.write_text("")
        twin = self.extracts("andorra", folder="twin")
        regions = self.work / "areas.json"
        regions.write_text("{\"extracts\": 3}")
        twice = self.work / "twice.json"
        twice.write_text(json.dumps({"extracts": [{"output": "a.osm.pbf", "bbox": [1, 42, 2, 43]},
                                                  {"output": "a.pbf", "bbox": [1, 42, 2, 43]}]}))
        out = self.work / "out"
        cases = [  # arguments, status, text in the error
            ([self.work / "nothing.osm.pbf", out], 1, f"{self.work / 'nothing.osm.pbf'}: no such extract"),
            ([empty, out], 1, f"{empty}: no *.osm.pbf"),
            ([extracts, plain], 1, f"{plain}: not a folder"),
            ([extracts, twin, out], 1, "region andorra is also"),
            (["--grid", "3x", extracts / "andorra.osm.pbf", out], 1, "--grid 3x: not ROWSxCOLS"),
            (["--grid", "2x2", extracts, twin, out], 1, "--grid and --regions cut one extract"),
            # (the cut's work folder is made in the OUTDIR before osmium reads)
            (["--grid", "2x2", plain, self.work / "grid"], 1, f"{plain}: osmium tags-filter: "),
            (["--regions", regions, extracts / "andorra.osm.pbf", out], 1, f"{regions}: not an osmium extract config"),
            (["--regions", twice, extracts / "andorra.osm.pbf", out], 1, f"{twice}: region a is there twice"),
            (["--grid", "2x2", "--regions", regions, extracts, out], 2, "not allowed with"),
            ([out], 2, "give at least one SOURCE"),
            (["--jobs", "0", extracts, out], 2, "--jobs must be at least 1"),
            (["--check", self.work], 1, f"{self.work / 'regions.json'}: no manifest"),
            (["--sshloginfile", self.work / "hosts", extracts, out], 1, f"{self.work / 'hosts'}: cannot read"),
        ]
        for arguments, status, text in cases:
            with self.subTest(arguments=arguments):
                result = pipeline(*arguments, check=False)
                self.assertEqual(result.returncode, status, result.stderr)
                self.assertIn(text, result.stderr)
                self.assertFalse(out.exists(), "nothing written")


if __name__ == "__main__":
    PIPELINE, DATA = Path(sys.argv[1]), Path(sys.argv[2])
    unittest.main(argv=[sys.argv[0], *sys.argv[3:]], verbosity=2)
