#!/usr/bin/python3
"""RMS error of scipy's griddata (linear, cubic) on the gridding tests'
scattered samples: two Gaussian bumps (tests/support/GaussianScatter.h) and
a saddle crossed by a ridge, sampled in clusters, along a line and around a
hole (SaddleRidge in tests/test_gridding_methods.cpp).
Run with Debian's python3 (python3-numpy, python3-scipy)."""
import math

import numpy as np
from scipy.interpolate import griddata

NODES, X0, Y0, DX, DY, SAMPLES = 200, 5000.0, 3000.0, 10.0, 7.5, 2000
MASK = (1 << 64) - 1


def surface(x, y):
    def bump(cx, cy, s, a):
        return a * np.exp(-((x - cx) ** 2 + (y - cy) ** 2) / (2.0 * s * s))
    return 1500.0 + bump(5600.0, 3600.0, 350.0, 120.0) + bump(6300.0, 4000.0, 250.0, -80.0)


def stream(state):
    while True:
        state = (state + 0x9E3779B97F4A7C15) & MASK
        z = state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK
        z ^= z >> 31
        yield (z >> 11) / 9007199254740992.0


def samples():
    w, h = (NODES - 1) * DX, (NODES - 1) * DY
    pts = [(X0 + cx * w, Y0 + cy * h) for cx in (0.0, 1.0) for cy in (0.0, 1.0)]
    u = stream(20240611)
    while len(pts) < SAMPLES:
        x = X0 + next(u) * w
        y = Y0 + next(u) * h
        pts.append((x, y))
    pts = np.array(pts)
    return pts, surface(pts[:, 0], pts[:, 1])


# The saddle and ridge set, drawn as the test draws it.
SR_X0, SR_Y0, SR_W, SR_H, SR_NX, SR_NY = 419680.46, 6722924.21, 1000.0, 800.0, 51, 41
SR_HOLE = (SR_X0 + 620.0, SR_Y0 + 430.0, 170.0)
SR_CENTRES = ((120, 110), (430, 90), (820, 160), (150, 520), (380, 700), (900, 680), (300, 330), (930, 420))


def saddle_ridge(x, y):
    u = (x - SR_X0) / SR_W - 0.5
    v = (y - SR_Y0) / SR_H - 0.5
    across = (v + 0.2 - 0.4 * (u + 0.5)) / 0.07
    return 215.0 + 160.0 * (u * u - v * v) + 30.0 * np.exp(-across * across)


def saddle_ridge_samples():
    pts = []
    u = stream(1729)

    def add(x, y):
        inside = SR_X0 <= x <= SR_X0 + SR_W and SR_Y0 <= y <= SR_Y0 + SR_H
        if inside and math.hypot(x - SR_HOLE[0], y - SR_HOLE[1]) >= SR_HOLE[2]:
            pts.append((x, y))

    for cx, cy in SR_CENTRES:
        for _ in range(45):
            r = 35.0 * math.sqrt(-2.0 * math.log(1.0 - next(u)))
            a = 2.0 * math.pi * next(u)
            add(SR_X0 + cx + r * math.cos(a), SR_Y0 + cy + r * math.sin(a))
    for k in range(60):
        add(SR_X0 + 40.0 + k * 12.0 * 0.96, SR_Y0 + 250.0 + k * 12.0 * 0.28)
    for _ in range(70):
        x = SR_X0 + next(u) * SR_W
        y = SR_Y0 + next(u) * SR_H
        add(x, y)
    pts = np.array(pts)
    return pts, saddle_ridge(pts[:, 0], pts[:, 1])


def report(name, pts, z, gx, gy, truth):
    for method in ("linear", "cubic"):
        g = griddata(pts, z, (gx, gy), method=method)
        ok = np.isfinite(g)
        rms = np.sqrt(np.mean((g[ok] - truth[ok]) ** 2))
        print(f"{name}: scipy griddata {method:6s}: RMS {rms:.5f}  undefined nodes {np.count_nonzero(~ok)}")


def main():
    pts, z = samples()
    gx, gy = np.meshgrid(X0 + DX * np.arange(NODES), Y0 + DY * np.arange(NODES))
    truth = surface(gx, gy)
    for method in ("linear", "cubic"):
        g = griddata(pts, z, (gx, gy), method=method)
        ok = np.isfinite(g)
        rms = np.sqrt(np.mean((g[ok] - truth[ok]) ** 2))
        print(f"scipy griddata {method:6s}: RMS {rms:.5f}  undefined nodes {np.count_nonzero(~ok)}")
    print(f"first sample x={pts[4, 0]:.6f} y={pts[4, 1]:.6f}")
    pts, z = saddle_ridge_samples()
    print(f"saddle and ridge: {len(pts)} samples, data {z.min():.1f} to {z.max():.1f}")
    gx, gy = np.meshgrid(SR_X0 + SR_W / (SR_NX - 1) * np.arange(SR_NX), SR_Y0 + SR_H / (SR_NY - 1) * np.arange(SR_NY))
    report("saddle and ridge", pts, z, gx, gy, saddle_ridge(gx, gy))


if __name__ == "__main__":
    main()
