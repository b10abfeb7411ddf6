#!/usr/bin/env python3
"""check_packages.py BUILD_DIR WORK_DIR VERSION SOURCE_DIR CXX CXX_FLAGS LINKER_FLAGS PYTHON:
makes the Debian packages with `cpack -G DEB` and checks that each holds
exactly its own files (the libraries in Debian's multiarch folder), declares
what it depends on, carries its copyright, changelog and README, that
lintian finds no error in any of them, that a host finds, builds and links
against the -dev packages unpacked into one folder, that the unpacked
tools speak German under a German locale, that the unpacked region
pipeline runs the builder installed beside it, and, where the Python module
is built (PYTHON names its interpreter, else is empty), that the interpreter
imports the unpacked module and reads a database with it."""

import fnmatch
import gzip
import os
import shutil
import subprocess
import sys
from pathlib import Path

DOC = ["usr/share/doc/{package}/README.md", "usr/share/doc/{package}/copyright", "usr/share/doc/{package}/changelog.gz"]
LANGUAGES = ["de", "es", "fr", "it", "nb"]


def catalogues(name, sums=False):
    """The compiled catalogue NAME in every language, with the SHA-256 sum
    beside each file that the tools check before they load it."""
    files = [f"usr/share/brv_surfacedb/translations/{name}_{language}.qm" for language in LANGUAGES]
    return files + [f"{file}.sha256" for file in files] if sums else files


# Per package: its files (patterns; each must match a file, each file one
# pattern), what its Depends must name and what it recommends.
PACKAGES = {
    "brv-surfacedb": {
        "files": ["usr/bin/brv_surfacedb", "usr/bin/brv_surfaceinfo", "usr/bin/brv_surfacedb-regions",
                  "usr/share/man/man1/brv_surfacedb.1.gz", "usr/share/man/man1/brv_surfaceinfo.1.gz",
                  "usr/share/man/man1/brv_surfacedb-regions.1.gz",
                  "usr/share/brv_surfacedb/brv_surfaceinfo.qml",
                  *catalogues("brv_surfacedb", True), *catalogues("brv_surfaceinfo", True)],
        # from the linked libraries, and the plugin and SQLite named by hand;
        # what the region pipeline runs
        "depends": ["libc6", "libqt6core6", "libqt6gui6", "libqt6sql6", "libdeflate0", "libqt6sql6-sqlite",
                    "libsqlite3-0 (>= 3.38)", "python3 (>= 3.11)", "osmium-tool", "parallel"],
        # Qt's own catalogues, for the command-line parser's texts
        "recommends": ["qt6-translations-l10n"],
    },
    "libbrv-surface-dev": {
        "files": ["usr/include/brv_surface/CSurface.h", "usr/include/brv_surface/CSurfaceDb.h", "usr/include/brv_surface/CSurfaceDbSet.h",
                  "usr/include/brv_surface/CSurfaceLookup.h", "usr/include/brv_surface/CSurfaceProfile.h",
                  "usr/include/brv_surface/CTrackFile.h", "usr/include/brv_surface/GeoPoint.h",
                  "usr/lib/{multiarch}/libbrv_surface.a", "usr/lib/{multiarch}/cmake/brv_surface/brv_surfaceConfig.cmake",
                  "usr/lib/{multiarch}/cmake/brv_surface/brv_surfaceConfigVersion.cmake",
                  "usr/lib/{multiarch}/cmake/brv_surface/brv_surfaceTargets.cmake",
                  "usr/lib/{multiarch}/cmake/brv_surface/brv_surfaceTargets-*.cmake", *catalogues("brv_surface")],
        "depends": ["qt6-base-dev", "zlib1g-dev", "libqt6sql6-sqlite"],
    },
    "libbrv-surface-builder-dev": {
        "files": ["usr/include/brv_surface/CSurfaceDbBuilder.h", "usr/include/brv_surface/CPbfReader.h",
                  "usr/lib/{multiarch}/libbrv_surface_builder.a", "usr/lib/{multiarch}/libbrv_pbf.a",
                  "usr/lib/{multiarch}/cmake/brv_surface/brv_surface_builder.cmake",
                  "usr/lib/{multiarch}/cmake/brv_surface/brv_surface_builderTargets.cmake",
                  "usr/lib/{multiarch}/cmake/brv_surface/brv_surface_builderTargets-*.cmake", *catalogues("brv_surface_builder")],
        "depends": ["libbrv-surface-dev (= {version})", "libsqlite3-dev", "libdeflate-dev"],
    },
}

# Where the Python module is built.
PYTHON_PACKAGE = {
    "python3-brv-surface": {
        "files": ["usr/lib/python3/dist-packages/brv_surface.cpython-*.so", "usr/lib/python3/dist-packages/brv_surface.pyi",
                  *catalogues("brv_surface_python")],
        "depends": ["python3", "python3-numpy", "libc6", "libqt6core6", "libqt6sql6", "libqt6sql6-sqlite"],
        "suggests": ["python3-pandas"],
    },
}

MAN_PAGES = {"usr/share/man/man1/brv_surfacedb.1.gz": "app/brv_surfacedb.1",
             "usr/share/man/man1/brv_surfaceinfo.1.gz": "info/brv_surfaceinfo.1",
             "usr/share/man/man1/brv_surfacedb-regions.1.gz": "scripts/brv_surfacedb-regions.1"}


def run(*command, cwd=None):
    return subprocess.run(command, cwd=cwd, capture_output=True, text=True, check=True).stdout


def files_of(deb):
    """The regular files of a package, without the leading "./"."""
    names = []
    for line in run("dpkg-deb", "-c", str(deb)).splitlines():
        fields = line.split(maxsplit=5)
        if fields[0].startswith("-"):
            names.append(fields[5].removeprefix("./"))
    return names


def relations_of(deb, field):
    return [d.strip() for d in run("dpkg-deb", "-f", str(deb), field).split(",") if d.strip()]


def check_files(package, names, expected):
    faults = []
    for name in names:
        matches = [p for p in expected if fnmatch.fnmatchcase(name, p)]
        if len(matches) != 1:
            faults.append(f"{package}: {name} matches {len(matches)} expected entries")
    for pattern in expected:
        if not any(fnmatch.fnmatchcase(name, pattern) for name in names):
            faults.append(f"{package}: no file {pattern}")
    return faults


def check_relations(package, field, relations, expected):
    """Each expected entry is there (a bare name in any version), and no
    package is named twice with the same kind of bound (a lower and an upper
    bound together make a range, as Python's own packages ask for)."""
    names = [d.split()[0] for d in relations]
    bounds = [" ".join(d.split()[:2]) for d in relations]
    faults = [f"{package}: {field} names {name} more than once ({', '.join(relations)})"
              for name in sorted(set(names)) if len(set(b for b in bounds if b.split()[0] == name)) < names.count(name)]
    for entry in expected:
        if (entry not in relations) if " " in entry else (entry not in names):
            faults.append(f"{package}: {field} lacks {entry} (has {', '.join(relations)})")
    return faults


def check_contents(package, deb, work, source):
    """The copyright names the test data's licence and leaves the project's
    own open; the manual pages are the source's."""
    unpacked = work / "unpacked" / package
    unpacked.mkdir(parents=True)
    run("dpkg-deb", "-x", str(deb), str(unpacked))
    faults = []
    doc = unpacked / f"usr/share/doc/{package}"
    copyright_text = (doc / "copyright").read_text(encoding="utf-8") if (doc / "copyright").exists() else ""
    for needed in ["Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/",
                   "© OpenStreetMap contributors, ODbL 1.0", "License: ODbL-1.0", "not yet chosen"]:
        if needed not in copyright_text:
            faults.append(f"{package}: copyright lacks {needed!r}")
    if (doc / "changelog.gz").exists():
        changelog = gzip.decompress((doc / "changelog.gz").read_bytes()).decode()
        if not changelog.startswith(f"{package} ("):
            faults.append(f"{package}: changelog begins {changelog.splitlines()[0]!r}")
    for installed, page in MAN_PAGES.items():
        path = unpacked / installed
        if path.exists() and gzip.decompress(path.read_bytes()) != (source / page).read_bytes():
            faults.append(f"{package}: {installed} is not {page}")
    return faults


def check_host(debs, work, source, compiler):
    """The building host of the host tests, configured against the -dev
    packages alone: find_package must look in their multiarch folder."""
    root = work / "root"
    for package in ["libbrv-surface-dev", "libbrv-surface-builder-dev"]:
        if package not in debs:
            return [f"host: no {package} to unpack"]
        run("dpkg-deb", "-x", str(debs[package]), str(root))
    host = work / "host"
    configure = subprocess.run(["cmake", "-S", str(source / "tests/host/builder"), "-B", str(host),
                                f"-DCMAKE_PREFIX_PATH={root / 'usr'}", "-DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF",
                                "-DCMAKE_BUILD_TYPE=Release", *compiler], capture_output=True, text=True)
    if configure.returncode != 0:
        return [f"host: configure fails:\n{configure.stdout}{configure.stderr}"]
    found = [line for line in (host / "CMakeCache.txt").read_text().splitlines() if line.startswith("brv_surface_DIR:")]
    faults = [] if found and found[0].endswith(f"={root}/usr/lib/{multiarch()}/cmake/brv_surface") else \
        [f"host: the package found is {found}"]
    build = subprocess.run(["cmake", "--build", str(host)], capture_output=True, text=True)
    if build.returncode != 0:
        faults.append(f"host: build fails:\n{build.stdout}{build.stderr}")
    return faults


def check_tool_language(debs, work):
    """The tools find their catalogues relative to where they are installed."""
    if "brv-surfacedb" not in debs:
        return []
    root = work / "tools"
    run("dpkg-deb", "-x", str(debs["brv-surfacedb"]), str(root))
    environment = {key: value for key, value in os.environ.items() if key not in ("LC_ALL", "LC_MESSAGES", "LANGUAGE")}
    environment["LANG"] = "de_DE.UTF-8"
    faults = []
    for tool, german in [("brv_surfacedb", "keine Fortschrittsanzeige"), ("brv_surfaceinfo", "Oberflächendatenbank")]:
        shown = subprocess.run([str(root / "usr/bin" / tool), "--help"], env=environment, capture_output=True, text=True).stdout
        if german not in shown:
            faults.append(f"brv-surfacedb: {tool} --help under LANG=de_DE.UTF-8 lacks {german!r}:\n{shown}")
    return faults


def check_python_module(debs, work, source, python):
    """The unpacked module imports, opens a database the unpacked builder
    writes, answers a point and finds its German catalogue relative to
    itself."""
    if "python3-brv-surface" not in debs or "brv-surfacedb" not in debs:
        return []
    root = work / "python"
    for package in ["python3-brv-surface", "brv-surfacedb"]:
        run("dpkg-deb", "-x", str(debs[package]), str(root))
    database = work / "monaco.surface.sqlite"
    run(str(root / "usr/bin/brv_surfacedb"), "-q", str(source / "tests/data/monaco-latest.osm.pbf"), str(database))
    script = f"""
import brv_surface
assert brv_surface.__file__.startswith({str(root)!r}), brv_surface.__file__
db = brv_surface.SurfaceDb({str(database)!r})
print(db.cell(43.7384, 7.4246).surface_class, brv_surface.names("de")["classes"]["paved"])
"""
    environment = {**os.environ, "PYTHONPATH": str(root / "usr/lib/python3/dist-packages")}
    done = subprocess.run([python, "-c", script], env=environment, capture_output=True, text=True)
    if done.returncode != 0 or done.stdout.split() != ["paved", "befestigt"]:
        return [f"python3-brv-surface: the unpacked module answers {done.stdout!r}:\n{done.stderr}"]
    return []


def check_pipeline(debs, work, version, source):
    """The unpacked region pipeline tells the tools' version and runs the
    unpacked builder beside it, not one on the path."""
    if "brv-surfacedb" not in debs:
        return []
    pipeline = work / "tools/usr/bin/brv_surfacedb-regions"
    environment = dict(os.environ, PATH="/usr/bin:/bin")
    faults = []
    shown = subprocess.run([str(pipeline), "--version"], env=environment, capture_output=True, text=True).stdout
    if shown.split()[-1:] != [version]:
        faults.append(f"brv-surfacedb: brv_surfacedb-regions --version says {shown!r}")
    built = subprocess.run([str(pipeline), "-q", str(source / "tests/data/monaco-latest.osm.pbf"), str(work / "regions")],
                           env=environment, capture_output=True, text=True)
    if built.returncode != 0 or not (work / "regions/monaco-latest.surface.sqlite").is_file():
        faults.append(f"brv-surfacedb: brv_surfacedb-regions exits with {built.returncode}:\n{built.stderr}")
    return faults


def multiarch():
    return run("dpkg-architecture", "-qDEB_HOST_MULTIARCH").strip()


def main():
    build, work, version, source = Path(sys.argv[1]), Path(sys.argv[2]), sys.argv[3], Path(sys.argv[4])
    # a sanitizer build's libraries need the same flags in the host
    compiler = [f"-DCMAKE_CXX_COMPILER={sys.argv[5]}", f"-DCMAKE_CXX_FLAGS={sys.argv[6]}",
                f"-DCMAKE_EXE_LINKER_FLAGS={sys.argv[7]}"]
    python = sys.argv[8]
    packages = {**PACKAGES, **(PYTHON_PACKAGE if python else {})}
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    run("cpack", "-G", "DEB", "-B", str(work), "--config", str(build / "CPackConfig.cmake"), cwd=build)

    debs = {deb.name.split("_")[0]: deb for deb in work.glob("*.deb")}
    faults = []
    if sorted(debs) != sorted(packages):
        faults.append(f"packages made: {sorted(debs)}, expected: {sorted(packages)}")
    for package, expected in packages.items():
        deb = debs.get(package)
        if deb is None:
            continue
        print(f"== {deb.name}\n{run('dpkg-deb', '-I', str(deb))}")
        files = [f.format(multiarch=multiarch()) for f in expected["files"]] + [d.format(package=package) for d in DOC]
        faults += check_files(package, files_of(deb), files)
        faults += check_relations(package, "Depends", relations_of(deb, "Depends"),
                                  [d.format(version=version) for d in expected["depends"]])
        faults += check_relations(package, "Recommends", relations_of(deb, "Recommends"), expected.get("recommends", []))
        faults += check_relations(package, "Suggests", relations_of(deb, "Suggests"), expected.get("suggests", []))
        faults += check_contents(package, deb, work, source)
    faults += check_host(debs, work, source, compiler)
    faults += check_tool_language(debs, work)
    if python:
        faults += check_python_module(debs, work, source, python)
    faults += check_pipeline(debs, work, version, source)

    lintian = subprocess.run(["lintian", *map(str, debs.values())], capture_output=True, text=True)
    print(f"== lintian\n{lintian.stdout}{lintian.stderr}")
    faults += [f"lintian: {line}" for line in lintian.stdout.splitlines() if line.startswith("E:")]
    if lintian.returncode not in (0, 1) or "E:" in lintian.stderr:
        faults.append(f"lintian exits with {lintian.returncode}")

    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
