#!/usr/bin/env python3
"""Wraps an 8-bit palette BMP (32x32) into a one-image .ico file: the DIB
with a doubled height, the palette padded to 256 entries, and an all-opaque
AND mask."""
import struct
import sys


def main(src, dst):
    data = open(src, "rb").read()
    if data[:2] != b"BM":
        raise SystemExit("not a BMP: " + src)
    pixel_offset = struct.unpack_from("<I", data, 10)[0]
    (hsize, width, height, planes, bits, compression, _, _, _, used, _) = struct.unpack_from(
        "<IiiHHIIiiII", data, 14)
    if bits != 8 or compression != 0 or width != 32 or abs(height) != 32:
        raise SystemExit("expected an uncompressed 8-bit 32x32 BMP, got %d-bit" % bits)
    colours = used or 256
    palette = data[14 + hsize:14 + hsize + 4 * colours]
    palette += b"\0" * (4 * 256 - len(palette))
    rows = data[pixel_offset:pixel_offset + 32 * 32]
    if height < 0:  # icons are bottom-up
        rows = b"".join(rows[i * 32:(i + 1) * 32] for i in reversed(range(32)))
    mask = b"\0" * (4 * 32)
    header = struct.pack("<IiiHHIIiiII", 40, 32, 64, 1, 8, 0, len(rows) + len(mask), 0, 0, 0, 0)
    image = header + palette + rows + mask
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", 32, 32, 0, 0, 1, 8,
                                                             len(image), 22)
    open(dst, "wb").write(directory + image)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
