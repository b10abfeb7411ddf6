#!/usr/bin/env python3
"""check_packages.py BUILD_DIR WORK_DIR VERSION SOURCE_DIR: makes the Debian
packages with `cpack -G DEB` and checks that each holds exactly its own
files, declares what it depends on, carries its copyright, changelog and
README, and that lintian finds no error in any of them."""

import fnmatch
import gzip
import shutil
import subprocess
import sys
from pathlib import Path

DOC = ["usr/share/doc/{package}/README.md", "usr/share/doc/{package}/copyright", "usr/share/doc/{package}/changelog.gz"]

# Per package: its files (patterns; each must match a file, each file one
# pattern) and what its Depends must name.
PACKAGES = {
    "brv-surfacedb": {
        "files": ["usr/bin/brv_surfacedb", "usr/bin/brv_surfaceinfo",
                  "usr/share/man/man1/brv_surfacedb.1.gz", "usr/share/man/man1/brv_surfaceinfo.1.gz",
                  "usr/share/brv_surfacedb/brv_surfaceinfo.qml"],
        # from the linked libraries, and the plugin and SQLite named by hand
        "depends": ["libc6", "libqt6core6", "libqt6gui6", "libqt6sql6", "libdeflate0", "libqt6sql6-sqlite",
                    "libsqlite3-0 (>= 3.38)"],
    },
    "libbrv-surface-dev": {
        "files": ["usr/include/brv_surface/CSurface.h", "usr/include/brv_surface/CSurfaceDb.h", "usr/include/brv_surface/CSurfaceLookup.h",
                  "usr/include/brv_surface/CSurfaceProfile.h", "usr/include/brv_surface/CTrackFile.h",
                  "usr/lib/*libbrv_surface.a", "usr/lib/*cmake/brv_surface/brv_surfaceConfig.cmake",
                  "usr/lib/*cmake/brv_surface/brv_surfaceConfigVersion.cmake",
                  "usr/lib/*cmake/brv_surface/brv_surfaceTargets.cmake",
                  "usr/lib/*cmake/brv_surface/brv_surfaceTargets-*.cmake"],
        "depends": ["qt6-base-dev", "zlib1g-dev", "libqt6sql6-sqlite"],
    },
    "libbrv-surface-builder-dev": {
        "files": ["usr/include/brv_surface/CSurfaceDbBuilder.h", "usr/include/brv_surface/CPbfReader.h",
                  "usr/lib/*libbrv_surface_builder.a", "usr/lib/*libbrv_pbf.a",
                  "usr/lib/*cmake/brv_surface/brv_surface_builder.cmake",
                  "usr/lib/*cmake/brv_surface/brv_surface_builderTargets.cmake",
                  "usr/lib/*cmake/brv_surface/brv_surface_builderTargets-*.cmake"],
        "depends": ["libbrv-surface-dev (= {version})", "libsqlite3-dev", "libdeflate-dev"],
    },
}

MAN_PAGES = {"usr/share/man/man1/brv_surfacedb.1.gz": "app/brv_surfacedb.1",
             "usr/share/man/man1/brv_surfaceinfo.1.gz": "info/brv_surfaceinfo.1"}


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


def depends_of(deb):
    return [d.strip() for d in run("dpkg-deb", "-f", str(deb), "Depends").split(",") if d.strip()]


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


def check_depends(package, depends, expected):
    names = {d.split()[0] for d in depends}
    faults = []
    for entry in expected:
        if (entry not in depends) if " " in entry else (entry not in names):
            faults.append(f"{package}: Depends lacks {entry} (has {', '.join(depends)})")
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


def main():
    build, work, version, source = Path(sys.argv[1]), Path(sys.argv[2]), sys.argv[3], Path(sys.argv[4])
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    run("cpack", "-G", "DEB", "-B", str(work), "--config", str(build / "CPackConfig.cmake"), cwd=build)

    debs = {deb.name.split("_")[0]: deb for deb in work.glob("*.deb")}
    faults = []
    if sorted(debs) != sorted(PACKAGES):
        faults.append(f"packages made: {sorted(debs)}, expected: {sorted(PACKAGES)}")
    for package, expected in PACKAGES.items():
        deb = debs.get(package)
        if deb is None:
            continue
        print(f"== {deb.name}\n{run('dpkg-deb', '-I', str(deb))}")
        files = expected["files"] + [d.format(package=package) for d in DOC]
        faults += check_files(package, files_of(deb), files)
        faults += check_depends(package, depends_of(deb), [d.format(version=version) for d in expected["depends"]])
        faults += check_contents(package, deb, work, source)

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
