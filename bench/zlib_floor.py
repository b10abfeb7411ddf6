#!/usr/bin/env python3
"""What inflating an extract's blobs costs with zlib instead of libdeflate.

    zlib_floor.py EXTRACT.osm.pbf [RUNS]

The floors of pbf_bench and build_bench are framing plus libdeflate, which
inflates these blocks about twice as fast as zlib. This prints, as medians of
RUNS runs (default 7) in processor time, zlib's inflate alone of
  - every OSMData blob (what a ways pass inflates),
  - the OSMData blobs up to the first one with ways or relations (what a
    nodes pass of a file sorted by type inflates),
so that the passes can also be set against the inflate most PBF readers use.
"""

import statistics
import struct
import sys
import time
import zlib


def varint(data, pos):
    value = shift = 0
    while True:
        byte = data[pos]
        pos += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if byte < 0x80:
            return value, pos


def fields(data):
    """(field, wire type, value) of a message; bytes fields as memoryviews."""
    pos = 0
    view = memoryview(data)
    while pos < len(data):
        key, pos = varint(data, pos)
        wire = key & 7
        if wire == 0:
            value, pos = varint(data, pos)
        elif wire == 2:
            length, pos = varint(data, pos)
            value = view[pos:pos + length]
            pos += length
        elif wire == 1:
            value, pos = None, pos + 8
        elif wire == 5:
            value, pos = None, pos + 4
        else:
            raise ValueError("unsupported wire type %d" % wire)
        yield key >> 3, wire, value


def data_blobs(path):
    """The zlib streams of the OSMData blobs, in file order."""
    with open(path, "rb") as f:
        data = f.read()
    pos = 0
    while pos < len(data):
        (header_size,) = struct.unpack(">I", data[pos:pos + 4])
        pos += 4
        header = data[pos:pos + header_size]
        pos += header_size
        kind, size = b"", 0
        for field, wire, value in fields(header):
            if field == 1 and wire == 2:
                kind = bytes(value)
            elif field == 3 and wire == 0:
                size = value
        blob = data[pos:pos + size]
        pos += size
        if kind != b"OSMData":
            continue
        for field, wire, value in fields(blob):
            if field == 3 and wire == 2:
                yield bytes(value)


def has_ways_or_relations(block):
    for field, wire, group in fields(block):
        if field == 2 and wire == 2:
            if any(f in (3, 4) for f, _, _ in fields(group)):
                return True
    return False


def median_ms(streams, runs):
    times = []
    for _ in range(runs):
        start = time.process_time()
        for stream in streams:
            zlib.decompress(stream)
        times.append(time.process_time() - start)
    return statistics.median(times) * 1e3


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    runs = int(sys.argv[2]) if len(sys.argv) == 3 else 7
    streams = list(data_blobs(sys.argv[1]))
    nodes = []
    for stream in streams:
        nodes.append(stream)
        if has_ways_or_relations(zlib.decompress(stream)):
            break
    print("%s: %d data blobs, median of %d runs" % (sys.argv[1], len(streams), runs))
    print("zlib inflate of every data blob (ways pass): %.1f ms" % median_ms(streams, runs))
    print("zlib inflate up to the first block with ways (nodes pass): %.1f ms (%d blobs)"
          % (median_ms(nodes, runs), len(nodes)))


if __name__ == "__main__":
    main()
