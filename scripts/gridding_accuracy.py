#!/usr/bin/python3
"""RMS error of scipy's griddata (linear, cubic) on the gridding test's
scattered samples of two Gaussian bumps (tests/support/GaussianScatter.h).
Run with Debian's python3 (python3-numpy, python3-scipy)."""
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


if __name__ == "__main__":
    main()
