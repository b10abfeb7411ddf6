# Shared by the entry points: install what is missing, so a fresh Debian
# machine (as root) needs nothing done by hand.

# The packages every build needs. The catalogues need Qt's lupdate and
# lrelease (qt6-l10n-tools) and their CMake functions (qt6-tools-dev); the
# tools' language tests Qt's own catalogues (qt6-translations-l10n); the
# Python module pybind11 and Python's headers, its tests pytest and numpy.
BRV_PACKAGES=(cmake g++ pkg-config qt6-base-dev zlib1g-dev libqt6sql6-sqlite libsqlite3-dev libdeflate-dev
    qt6-l10n-tools qt6-tools-dev qt6-translations-l10n pybind11-dev python3-dev python3-pytest python3-numpy)
# What the region pipeline (brv_surfacedb-regions) runs: osmium cuts an
# extract into regions, GNU parallel runs the builds; its tests need both.
BRV_REGIONS_PACKAGES=(osmium-tool parallel)

ensure_packages() {
    local missing=()
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "missing packages: ${missing[*]} (run as root, or install them)" >&2
        return 1
    fi
    echo "installing: ${missing[*]}" >&2
    apt-get update -q >/dev/null
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null
}

# configure_and_build BUILD_DIR [cmake args...]
configure_and_build() {
    local dir=$1; shift
    cmake -S "$BRV_ROOT" -B "$dir" "$@" >/dev/null
    cmake --build "$dir" -j"$(nproc)"
}

BRV_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
