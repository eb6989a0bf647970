#!/usr/bin/env python3
"""Writes the seed corpora of the recording and payload fuzz targets into
<package>/testdata/fuzz/<target>/. Standard library plus the lz4, zstd and gzip command-line
tools; the output is committed, so this runs only when the seeds should change.
Usage: scripts/make-fuzz-seeds.py
"""
import pathlib
import re
import struct
import subprocess
import zlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
MAGIC = b"\x89MCAP0\r\n"


def tool(args, data):
    return subprocess.run(args, input=data, stdout=subprocess.PIPE, check=True).stdout


def compress(name, data):
    if name == "lz4":
        return tool(["lz4", "-c", "-q", "--no-frame-crc"], data)
    if name == "zstd":
        return tool(["zstd", "-c", "-q", "--no-check"], data)
    return data


def text(s):
    b = s.encode()
    return struct.pack("<I", len(b)) + b


def record(opcode, body):
    return struct.pack("<BQ", opcode, len(body)) + body


def schema(sid, name, encoding, data=b""):
    return record(0x03, struct.pack("<H", sid) + text(name) + text(encoding) + struct.pack("<I", len(data)) + data)


def channel(cid, sid, topic, encoding):
    return record(0x04, struct.pack("<HH", cid, sid) + text(topic) + text(encoding) + struct.pack("<I", 0))


def message(cid, seq, t, data):
    return record(0x05, struct.pack("<HIQQ", cid, seq, t, t) + data)


def recording(chunks, summary_channels=True):
    """chunks: list of (compression, leading records, [(channel, time, payload)])."""
    out = bytearray(MAGIC + record(0x01, text("") + text("seed")))
    defs = schema(1, "p.Outer", "protobuf", b"\x0a\x00") + channel(1, 1, "/a", "protobuf") + channel(2, 0, "/b", "json")
    indexes = []
    count, first, last = 0, None, 0
    for compression, leading, msgs in chunks:
        records = bytearray(leading)
        offsets = {}
        for seq, (cid, t, payload) in enumerate(msgs):
            offsets.setdefault(cid, []).append((t, len(records)))
            records += message(cid, seq, t, payload)
        times = [t for _, t, _ in msgs]
        start, end = min(times), max(times)
        packed = compress(compression, bytes(records))
        body = struct.pack("<QQQI", start, end, len(records), zlib.crc32(records)) + text(compression)
        body += struct.pack("<Q", len(packed)) + packed
        chunk_start = len(out)
        out += record(0x06, body)
        chunk_length = len(out) - chunk_start
        index_start = len(out)
        index_offsets = b""
        for cid, entries in offsets.items():
            index_offsets += struct.pack("<HQ", cid, len(out))
            flat = b"".join(struct.pack("<QQ", t, o) for t, o in entries)
            out += record(0x07, struct.pack("<HI", cid, len(flat)) + flat)
        indexes.append(record(0x08, struct.pack("<QQQQI", start, end, chunk_start, chunk_length, len(index_offsets))
                              + index_offsets + struct.pack("<Q", len(out) - index_start) + text(compression)
                              + struct.pack("<QQ", len(packed), len(records))))
        count += len(msgs)
        first = start if first is None else min(first, start)
        last = max(last, end)
    out += record(0x0F, struct.pack("<I", 0))
    summary_start = len(out)
    if summary_channels:
        out += defs
    out += record(0x0B, struct.pack("<QHIIII", count, 1, 2, 0, 0, len(chunks)) + struct.pack("<QQI", first, last, 0))
    for index in indexes:
        out += index
    footer_start = len(out)
    out += record(0x02, struct.pack("<QQI", summary_start, 0, 0))
    out[-4:] = struct.pack("<I", zlib.crc32(out[summary_start:footer_start + 25]))
    return bytes(out + MAGIC)


def write(package, target, files):
    folder = ROOT / package / "testdata" / "fuzz" / target
    folder.mkdir(parents=True, exist_ok=True)
    for name, data in files.items():
        (folder / name).write_bytes(data)


def header_array(path, name):
    source = (ROOT / path).read_text()
    body = re.search(name + r" = \{(.*?)\};", source, re.S).group(1)
    return bytes(int(x, 16) for x in re.findall(r"0x[0-9a-f]{2}", body))


defs = schema(1, "p.Outer", "protobuf", b"\x0a\x00") + channel(1, 1, "/a", "protobuf") + channel(2, 0, "/b", "json")
late = [(1, 30, b"late"), (2, 31, b"{}")]
early = [(2, 10, b"{\"a\":1}"), (1, 12, b"\x08\x01"), (1, 11, b"\x08\x02")]
write("mcap_visualizer", "mcap_indexed_reader_fuzz", {
    "none.mcap": recording([("", b"", late), ("", b"", early)]),
    "lz4.mcap": recording([("lz4", b"", late), ("lz4", b"", early)]),
    "zstd.mcap": recording([("zstd", b"", late), ("zstd", b"", early)]),
    "channels_in_chunks.mcap": recording([("lz4", defs, early), ("zstd", b"", late)], summary_channels=False),
})

proto = "mcap_visualizer/src/mcap/protobuf/testing/"
write("mcap_visualizer", "mcap_protobuf_decode_fuzz", {
    "sample_message": b"\x00" + header_array(proto + "sample_descriptors.h", "kSampleOuterMessage"),
    "sample_set": b"\x01" + header_array(proto + "sample_descriptors.h", "kSampleDescriptorSet"),
    "relative_set": b"\x01" + header_array(proto + "relative_names.h", "kRelativeNamesDescriptorSet"),
})

block_text = b"recording chunk " * 8 + b"end"
frame = compress("lz4", block_text)
size = struct.pack(">H", len(block_text))
write("ostrel_binary", "ostrel_binary_lz4_fuzz", {
    "frame": size + frame,
    # A raw block: 5 literals, then a match of offset 1 and length 6, then 1 literal.
    "block": struct.pack(">H", 12) + bytes([0x52]) + b"abcde" + b"\x01\x00" + bytes([0x10]) + b"z",
})


def payload(version, metadata, data):
    meta = metadata.encode()
    return bytes([version]) + struct.pack("<I", len(meta)) + meta + data


positions = payload(1, '{"_total_points":2}', struct.pack("<6H", 0x3C00, 0, 0xBC00, 0x4000, 0x3800, 0))
labels = payload(1, "{}", bytes([1, 2, 3, 4]))
olp_half = 3 | (0 << 2)  # olp, float16LikeArray
oll_u8 = 2 | (8 << 2)  # oll, uint8Array
write("olf", "olf_reader_fuzz", {
    "positions": bytes([olp_half]) + positions,
    "positions_gzip": bytes([olp_half]) + tool(["gzip", "-n", "-c"], positions),
    "labels_gzip": bytes([oll_u8]) + tool(["gzip", "-n", "-c"], labels),
})
write("olf", "olf_gzip_fuzz", {
    "member": tool(["gzip", "-n", "-c"], positions),
    "stored": tool(["gzip", "-n", "-c", "-1"], b"x"),
})
