#!/usr/bin/env python3
"""Reads the alpha of every committed icon image, the hicolor PNGs and each image of the Windows
.ico, and holds each to the door tile: transparent where the tile's black surround is (the corners
and the margin around it), opaque on the door itself, and nothing half transparent, as pixel art
scaled by whole numbers has no edge to blend. Argument: packaging/icons."""
import struct
import sys
import zlib
from pathlib import Path


def png_rgba(data):
    """Width, height and rows of (r, g, b, a) of an 8-bit RGBA PNG; the script writes no other."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    position, idat, header = 8, b"", None
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        position += 12 + length
    width, height, depth, colour, _, _, interlace = header
    assert (depth, colour, interlace) == (8, 6, 0), f"PNG is not 8-bit RGBA: {header}"
    raw, stride, rows, previous = zlib.decompress(idat), width * 4, [], bytearray(width * 4)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - 4] if i >= 4 else 0
            up = previous[i]
            corner = previous[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc
                                      else corner)) & 255
        rows.append([tuple(line[x * 4:x * 4 + 4]) for x in range(width)])
        previous = line
    return width, height, rows


def ico_images(data):
    """(name, width, height, rows) of each image of an .ico: PNGs as they are, 32-bit DIBs read
    bottom-up with their alpha byte."""
    _, kind, count = struct.unpack("<HHH", data[:6])
    assert kind == 1, "not an icon file"
    for index in range(count):
        entry = data[6 + index * 16:22 + index * 16]
        size, offset = struct.unpack("<II", entry[8:16])
        image = data[offset:offset + size]
        if image[:8] == b"\x89PNG\r\n\x1a\n":
            yield (f"image {index + 1} (PNG)", *png_rgba(image))
            continue
        header_size, width, double_height, _, bits = struct.unpack("<IiiHH", image[:16])
        assert bits == 32, f"image {index + 1} has {bits} bits a pixel"
        height = double_height // 2
        pixels = image[header_size:header_size + width * height * 4]
        rows = []
        for y in range(height - 1, -1, -1):
            line = pixels[y * width * 4:(y + 1) * width * 4]
            rows.append([(line[x * 4 + 2], line[x * 4 + 1], line[x * 4], line[x * 4 + 3])
                         for x in range(width)])
        yield (f"image {index + 1} ({width} x {height})", width, height, rows)


def faults_of(name, width, height, rows):
    faults = []
    alphas = {pixel[3] for row in rows for pixel in row}
    if alphas - {0, 255}:
        faults.append(f"{name}: half-transparent pixels {sorted(alphas - {0, 255})[:4]}")
    for x, y in ((0, 0), (width - 1, 0), (0, height - 1), (width - 1, height - 1)):
        if rows[y][x][3] != 0:
            faults.append(f"{name}: corner {x},{y} is opaque")
    # The door fills the middle of the tile; its top row of the tile is all surround.
    if rows[height // 2][width // 2][3] != 255:
        faults.append(f"{name}: the door's middle is not opaque")
    scale = max(1, min(width, height) // 16)
    top = (height - 16 * scale) // 2
    if any(pixel[3] for pixel in rows[top][:]):
        faults.append(f"{name}: the tile's top row, all surround, is not transparent")
    return faults


def main():
    folder = Path(sys.argv[1])
    faults, checked = [], 0
    for size in (16, 22, 24, 32, 48, 64, 128, 256):
        path = folder / f"{size}x{size}.png"
        width, height, rows = png_rgba(path.read_bytes())
        if (width, height) != (size, size):
            faults.append(f"{path.name} is {width} x {height}")
        faults += faults_of(path.name, width, height, rows)
        checked += 1
    for name, width, height, rows in ico_images((folder / "brimstack.ico").read_bytes()):
        faults += faults_of(f"brimstack.ico {name}", width, height, rows)
        checked += 1
    for fault in faults:
        print("icon:", fault)
    print(f"icon: {checked} images read, {len(faults)} faults")
    return 1 if faults else 0


sys.exit(main())
