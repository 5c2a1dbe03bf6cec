#!/usr/bin/env python3
"""Draws the module's icons: wiggle traces with filled lobes, as 8-bit RGBA PNGs.

Run once when an icon changes; the PNGs are committed next to this script.
"""
import math
import struct
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent / "icons"


def write_png(path, size, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * size * 4:(y + 1) * size * 4]) for y in range(size))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    path.write_bytes(png)


def wavelet(t):
    """A Ricker-like trace: trough, peak, trough along the icon's height."""
    a = (t - 0.5) * 9.0
    return (1.0 - a * a) * math.exp(-a * a / 2.0)


def wiggle(size, fill_peak, fill_trough, mark_zero=False, weight=False):
    px = [0] * (size * size * 4)

    def put(x, y, rgba):
        if 0 <= x < size and 0 <= y < size:
            i = (y * size + x) * 4
            px[i:i + 4] = rgba

    mid = size / 2.0
    amp = size * 0.42
    for y in range(size):
        v = wavelet((y + 0.5) / size)
        if weight:
            v *= 1.0 - 0.6 * y / size
        xv = mid + v * amp
        lo, hi = sorted((mid, xv))
        if (v > 0 and fill_peak) or (v < 0 and fill_trough):
            colour = (200, 30, 30, 255) if v > 0 else (30, 60, 200, 255)
            for x in range(int(lo), int(hi) + 1):
                put(x, y, colour)
        put(int(round(xv)), y, (0, 0, 0, 255))
        put(int(mid), y, (120, 120, 120, 255))
    if mark_zero:
        for y in range(1, size):
            a, b = wavelet((y - 0.5) / size), wavelet((y + 0.5) / size)
            if (a > 0) != (b > 0):
                for x in range(int(mid) - 3, int(mid) + 4):
                    put(x, y, (20, 150, 20, 255))
    return px


def hux_logo(size):
    px = [0] * (size * size * 4)
    for y in range(size):
        for x in range(size):
            t = 0.5 + 0.35 * math.sin(2 * math.pi * x / size)
            d = abs(y / size - t)
            if d < 0.08:
                i = (y * size + x) * 4
                px[i:i + 4] = (230, 140, 20, 255)
    return px


def gun(size):
    px = [0] * (size * size * 4)
    c = size / 2.0
    for y in range(size):
        for x in range(size):
            r = math.hypot(x + 0.5 - c, y + 0.5 - c)
            on = abs(r - size * 0.3) < 1.2 or (abs(x + 0.5 - c) < 1 or abs(y + 0.5 - c) < 1) and r < size * 0.45
            if on:
                i = (y * size + x) * 4
                px[i:i + 4] = (40, 40, 40, 255)
    return px


def back_snap(size):
    px = [0] * (size * size * 4)
    for y in range(size):
        for x in range(size):
            if abs(x - (size - 1 - y) // 2 - 2) <= 1 and x < size // 2 + 2 or abs(y - size // 2) <= 1 and x >= 3:
                i = (y * size + x) * 4
                px[i:i + 4] = (30, 60, 200, 255)
    return px


def eye(size, open_eye):
    """An eye: open with its pupil, or closed and struck through."""
    px = [0] * (size * size * 4)
    c = size / 2.0
    for y in range(size):
        for x in range(size):
            u, v = (x + 0.5 - c) / c, (y + 0.5 - c) / c
            lid = abs(v) - 0.55 * (1.0 - u * u)
            on = abs(lid) < 0.09 and abs(u) < 0.95
            if open_eye and math.hypot(u, v) < 0.28:
                on = True
            if not open_eye and abs(u + v) < 0.1:
                on = True
            if on:
                i = (y * size + x) * 4
                px[i:i + 4] = (40, 40, 40, 255) if open_eye else (150, 150, 150, 255)
    return px


def contour_lines(size, shown):
    """Three nested contour rings, dark when shown, pale when hidden."""
    px = [0] * (size * size * 4)
    c = size / 2.0
    colour = (20, 20, 20, 255) if shown else (170, 170, 170, 255)
    for y in range(size):
        for x in range(size):
            r = math.hypot((x + 0.5 - c) * 1.2, y + 0.5 - c)
            if any(abs(r - k * size * 0.14) < 0.7 for k in (1, 2, 3)):
                i = (y * size + x) * 4
                px[i:i + 4] = colour
    return px


def folder(size):
    px = [0] * (size * size * 4)
    for y in range(size):
        for x in range(size):
            tab = y >= size * 0.2 and y < size * 0.32 and x >= size * 0.1 and x < size * 0.45
            body = y >= size * 0.32 and y < size * 0.85 and x >= size * 0.1 and x < size * 0.9
            if tab or body:
                i = (y * size + x) * 4
                edge = y in (int(size * 0.32), int(size * 0.85) - 1) or x in (int(size * 0.1), int(size * 0.9) - 1)
                px[i:i + 4] = (150, 110, 20, 255) if edge else (235, 190, 80, 255)
    return px


def main():
    HERE.mkdir(exist_ok=True)
    icons = {
        "hux.png": (32, hux_logo(32)),
        "huxwiggle_minmax.png": (32, wiggle(32, True, True)),
        "huxwiggle_maxw.png": (32, wiggle(32, True, False, weight=True)),
        "huxwiggle_minw.png": (32, wiggle(32, False, True, weight=True)),
        "huxgun.png": (32, gun(32)),
        "huxbacksnap.png": (16, back_snap(16)),
        "huxwiggle_minmaxzero.png": (32, wiggle(32, True, True, mark_zero=True)),
        "huxwiggle_maxzero.png": (32, wiggle(32, True, False, mark_zero=True)),
        "huxwiggle_minzero.png": (32, wiggle(32, False, True, mark_zero=True)),
        "visible.png": (16, eye(16, True)),
        "invisible.png": (16, eye(16, False)),
        "show_contour.png": (16, contour_lines(16, True)),
        "hide_contour.png": (16, contour_lines(16, False)),
        "folderclosed.png": (16, folder(16)),
    }
    for name, (size, pixels) in icons.items():
        write_png(HERE / name, size, pixels)


if __name__ == "__main__":
    main()
