#!/usr/bin/env python3
"""Writes the damaged archives of this folder. Each file's name starts with how reading it
must end ("ok", or the exception class and cause), then '_' and what is wrong with it.
Inputs kept from fuzzing are not made here."""
import struct
import zlib
from pathlib import Path

TABLE = []
for n in range(256):
    c = n
    for _ in range(8):
        c = (0xEDB88320 ^ (c >> 1)) if c & 1 else c >> 1
    TABLE.append(c)


def crc(data):
    c = 0
    for b in data:
        c = TABLE[(c ^ b) & 0xFF] ^ ((c >> 6) & 0x00FFFFFF)
    return c


def header(name, stored, size=None, checksum=None, method=2, stored_size=None,
           continuation=0, magic=b"mfen", plain=None):
    plain = stored if plain is None else plain
    h = bytearray(346)
    h[0:4] = magic
    struct.pack_into("<HHI", h, 4, 1, 346, 820454400)
    h[16:16 + len(name)] = name
    struct.pack_into("<III", h, 276, len(plain) if size is None else size,
                     len(stored) if stored_size is None else stored_size,
                     crc(plain) if checksum is None else checksum)
    struct.pack_into("<IIhHH", h, 292, method, 0, 0, 0x20, continuation)
    return bytes(h)


def volume(content, magic=b"mflh"):
    return magic + b"\0\0\0\0" + content


words = [b"VARNOK ", b"setup ", b"diskette ", b"archive ", b"1996 ", b"\r\n", b"Telvaro "]
seed = 1
text = b""
while len(text) < 20000:
    seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
    text += words[(seed >> 16) % len(words)]
deflated = zlib.compress(text, 6)
good = header(b"GOOD.TXT", b"good") + b"good"

assert len(deflated) > 1000
inputs = {
    "file-14_short-volume": b"mflh",
    "multi-2_wrong-volume-magic": volume(good, b"MFLH"),
    "multi-3_no-entry-magic": volume(good + b"x" * 346),
    "multi-3_zeroed-header": volume(good + bytes(400)),
    "ok_trailing-fragment": volume(good + b"mfen" + bytes(341)),
    "ok_empty-archive": volume(b""),
    "multi-1_unknown-method": volume(header(b"M.TXT", b"data", method=3) + b"data"),
    "multi-5_crc-mismatch": volume(header(b"C.TXT", b"data", checksum=1) + b"data"),
    "zlib-4_cut-stream": volume(header(b"D.TXT", deflated[:300], method=4, plain=text,
                                       stored_size=len(deflated)) + deflated[:300]),
    "zlib-3_bad-stream": volume(header(b"D.TXT", b"\x78\x9c" + b"\xff" * 60, method=4,
                                       plain=text) + b"\x78\x9c" + b"\xff" * 60),
    "file-14_absurd-stored-size": volume(header(b"S.TXT", b"abc", stored_size=0xFFFFFFFF,
                                                size=0xFFFFFFFF) + b"abc"),
    "zlib-4_absurd-deflate-sizes": volume(header(b"Z.TXT", deflated[:40], method=4,
                                                 size=0xFFFFFFFF, stored_size=0xFFFFFFFF)
                                          + deflated[:40]),
    "file-2_missing-next-volume": volume(header(b"N.TXT", b"x" * 10, stored_size=100,
                                                continuation=1) + b"x" * 10),
    "file-14_name-without-end": volume(header(b"L" * 260, b"abc") + b"a"),
}

folder = Path(__file__).resolve().parent
for name, data in inputs.items():
    (folder / (name + ".arc")).write_bytes(data)
