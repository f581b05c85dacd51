#!/usr/bin/env python3
"""Shrinks a PNG by a whole factor (box filter), optionally cropping first.

Plain python3 and zlib only, so the screenshot script needs nothing installed.
usage: png_scale.py IN.png OUT.png FACTOR [X Y W H]
"""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG")
    pos, idat, width, height, kind = 8, b"", 0, 0, 0
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        tag = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if tag == b"IHDR":
            width, height, depth, kind, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or kind not in (2, 6) or interlace:
                raise SystemExit(f"{path}: only 8-bit RGB or RGBA, not interlaced")
        elif tag == b"IDAT":
            idat += body
    channels = 3 if kind == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        filt, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = prev[i]
            corner = prev[i - channels] if i >= channels else 0
            if filt == 1:
                line[i] = (line[i] + left) & 255
            elif filt == 2:
                line[i] = (line[i] + up) & 255
            elif filt == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif filt == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + pred) & 255
        rows.append(line)
        prev = line
    return width, height, channels, rows


def filtered(rows, channels):
    """Each row with the filter (none, sub, up or Paeth) that leaves the smallest residues."""
    out, prev = [], bytearray(len(rows[0]) if rows else 0)
    for row in rows:
        best = None
        for kind in (0, 1, 2, 4):
            line = bytearray(len(row))
            for i, v in enumerate(row):
                left = row[i - channels] if i >= channels else 0
                up = prev[i]
                if kind == 1:
                    v -= left
                elif kind == 2:
                    v -= up
                elif kind == 4:
                    corner = prev[i - channels] if i >= channels else 0
                    p = left + up - corner
                    pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                    v -= left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = v & 255
            cost = sum(b if b < 128 else 256 - b for b in line)
            if best is None or cost < best[0]:
                best = (cost, kind, line)
        out.append(bytes([best[1]]) + bytes(best[2]))
        prev = row
    return b"".join(out)


def write_png(path, width, height, channels, rows):
    raw = filtered(rows, channels)

    def chunk(tag, body):
        return struct.pack(">I", len(body)) + tag + body + struct.pack(
            ">I", zlib.crc32(tag + body) & 0xFFFFFFFF)

    kind = 2 if channels == 3 else 6
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, kind, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        out.write(chunk(b"IEND", b""))


def main():
    if len(sys.argv) not in (4, 8):
        raise SystemExit(__doc__)
    width, height, ch, rows = read_png(sys.argv[1])
    factor = int(sys.argv[3])
    if len(sys.argv) == 8:
        x, y, w, h = (int(v) for v in sys.argv[4:8])
        rows = [r[x * ch:(x + w) * ch] for r in rows[y:y + h]]
        width, height = w, h
    ow, oh = width // factor, height // factor
    out, area = [], factor * factor
    for oy in range(oh):
        sums = [0] * (ow * ch)
        for r in rows[oy * factor:(oy + 1) * factor]:
            for ox in range(ow):
                base = ox * factor * ch
                for k in range(factor):
                    for c in range(ch):
                        sums[ox * ch + c] += r[base + k * ch + c]
        out.append(bytearray(s // area for s in sums))
    write_png(sys.argv[2], ow, oh, ch, out)


if __name__ == "__main__":
    main()
