"""What surface lies under a point or along a track, read from the surface
databases brv_surfacedb builds from OpenStreetMap extracts."""

import os
from typing import Iterable, NamedTuple, Optional, Sequence, Union, overload

import numpy as np
import numpy.typing as npt

__version__: str

_Path = Union[str, bytes, os.PathLike]
_Numbers = Union[npt.ArrayLike, Sequence[float]]
_Polyline = Union[npt.NDArray[np.void], npt.NDArray[np.floating], Sequence[Sequence[float]]]
_TrackArgument = Union[_Path, "Track", _Polyline, Sequence[_Polyline]]

# The English keys in the order of their numbers: a number read from an
# array indexes its key.
CLASSES: tuple[str, ...]
WAY_TYPES: tuple[str, ...]
LABELS: tuple[str, ...]
LOOKUPS: tuple[str, ...]
TRAVELS: tuple[str, ...]
NO_DATA: str

# found, label_code, surface_class_code, way_type_code (-1 without data), way
ANSWER_DTYPE: np.dtype
# lat, lon, time (seconds since 1970 UTC), elevation (metres); NaN without
POINT_DTYPE: np.dtype
# distance, length, lat, lon, lookup_code, label_code, surface_class_code,
# way_type_code, way
SAMPLE_DTYPE: np.dtype


class FileError(OSError):
    """A database or track file that cannot be read; filename is the path given."""


class Answer(NamedTuple):
    """What a lookup found at a point."""
    label: str
    surface_class: str
    way_type: str
    label_code: int
    surface_class_code: int
    way_type_code: int
    way: int


class Stretch(NamedTuple):
    """A run of samples of one surface class, or of samples without data."""
    start: float
    end: float
    surface_class: str


class Break(NamedTuple):
    """A stretch of a matched track off the matched path: "no way" or "no route"."""
    start: float
    end: float
    reason: str


class SurfaceDb:
    """A surface database opened read-only: one file, or several read as one
    (a list of files and folders, or one folder). One call at a time per
    object; threads with objects of their own run in parallel."""

    def __init__(self, path: Union[_Path, Iterable[_Path]]) -> None: ...

    @overload
    def cell(self, lat: float, lon: float) -> Optional[Answer]: ...
    @overload
    def cell(self, lat: _Numbers, lon: _Numbers) -> npt.NDArray[np.void]: ...

    @overload
    def nearest(self, lat: float, lon: float, radius: float = 25.0) -> Optional[Answer]: ...
    @overload
    def nearest(self, lat: _Numbers, lon: _Numbers, radius: float = 25.0) -> npt.NDArray[np.void]: ...

    @property
    def metadata(self) -> dict:
        """The file's meta table; of several files, each file's by its path."""
    @property
    def paths(self) -> list[str]: ...
    @property
    def bbox(self) -> tuple[float, float, float, float]:
        """(min_lat, min_lon, max_lat, max_lon) in degrees."""
    @property
    def chunk_count(self) -> int: ...
    @property
    def way_count(self) -> int: ...
    @property
    def is_set(self) -> bool: ...


class Track:
    """A track file's polylines, each a structured array of POINT_DTYPE."""

    @property
    def name(self) -> str: ...
    @property
    def polylines(self) -> list[npt.NDArray[np.void]]: ...
    @property
    def point_count(self) -> int: ...


class Profile:
    """The surface along a track."""

    length: float
    no_data: float
    classes: dict[str, float]
    way_types: dict[str, float]
    labels: dict[str, float]
    stretches: list[Stretch]
    samples: npt.NDArray[np.void]
    step: float
    lookup: str
    travel: str
    travel_estimated: bool
    gps_accuracy: Optional[float]
    gps_accuracy_estimated: bool
    median_speed: float
    radius: float
    breaks: list[Break]

    def to_frame(self):
        """The samples as a pandas DataFrame; ImportError without pandas."""


def read_track(path: _Path) -> Track: ...


def profile(db: SurfaceDb, track: _TrackArgument, step: float = 10.0, lookup: str = "matched",
            travel: Optional[str] = None, gps_accuracy: Optional[float] = None,
            radius: Optional[float] = None) -> Profile: ...


def names(lang: Optional[str] = None) -> dict[str, dict[str, str]]:
    """Display names of classes, way types and labels by English key."""
