#!/usr/bin/python3
"""Dip variance with numpy and scipy box filters: the peer bench_dip_variance
measures itself against, on one core.

For the bench only: it needs Debian's python3-numpy and python3-scipy,
installed by hand (apt-get install python3-numpy python3-scipy); neither CI
nor the tests need them.

    dip_variance_peer.py inlines crosslines samples [window]

Builds the bench's amplitude and dip cubes in memory (the same formulas), then
times the dip variance of a window x window x window box over slabs of
inlines: the normals of the two time dips, their box means (a window reaches
half its size before the centre and one sample less after it), variance =
mean |n|^2 - |mean n|^2 over the defined samples. Prints "peer seconds S",
its processor seconds and the mean of the defined values.
"""

import os
import sys
import time

for name in ("OMP_NUM_THREADS", "OPENBLAS_NUM_THREADS", "MKL_NUM_THREADS"):
    os.environ[name] = "1"

import numpy as np  # noqa: E402
from scipy.ndimage import uniform_filter  # noqa: E402

UNDEFINED = np.float32(1.05409e14)
LEVEL = np.float32(1.05409e13)
CUBE_UNDEFINED = np.float32(0.0)  # the bench cubes' undefined value


def cubes(first, end, crosslines, samples):
    """Inlines [first, end) of the bench's cubes, axes inline, crossline, time."""
    i = np.arange(first, end, dtype=np.float32)[:, None, None]
    c = np.arange(crosslines, dtype=np.float32)[None, :, None]
    s = np.arange(samples, dtype=np.float32)[None, None, :]
    shape = (end - first, crosslines, samples)
    amp = np.broadcast_to(1.0 + np.sin(0.3 * s + 0.01 * i + 0.02 * c), shape)
    p = np.broadcast_to(0.5 * np.sin(0.01 * s + 0.05 * c) + (i > 200).astype(np.float32), shape)
    q = np.broadcast_to(0.3 * np.cos(0.02 * s + 0.04 * i) + 0.0 * c, shape)
    return np.ascontiguousarray(amp), np.ascontiguousarray(p), np.ascontiguousarray(q)


def dip_variance(amp, p, q, window):
    """The variance of the unit normals in every window of a slab."""
    h = window // 2
    p = np.where(amp == CUBE_UNDEFINED, UNDEFINED, p)
    q = np.where(amp == CUBE_UNDEFINED, UNDEFINED, q)
    counted = ~((p > LEVEL) | (q > LEVEL))
    pd = np.where(counted, p, 0).astype(np.float64)
    qd = np.where(counted, q, 0).astype(np.float64)
    nz = np.where(counted, 1.0 / np.sqrt(pd * pd + qd * qd + 1.0), 0.0)
    nx = pd * nz
    ny = qd * nz

    def box(a):
        return uniform_filter(a, size=2 * h, mode="constant")

    k = box(counted.astype(np.float64))
    x, y, z = box(nx), box(ny), box(nz)
    w = box(nx * nx + ny * ny + nz * nz)
    with np.errstate(divide="ignore", invalid="ignore"):
        var = w / k - (x * x + y * y + z * z) / (k * k)
    out = np.where(k > 0, np.maximum(var, 0.0), UNDEFINED).astype(np.float32)
    out[:h], out[out.shape[0] - h:] = UNDEFINED, UNDEFINED
    out[:, :h], out[:, out.shape[1] - h:] = UNDEFINED, UNDEFINED
    out[:, :, :h], out[:, :, out.shape[2] - h:] = UNDEFINED, UNDEFINED
    return out


def main():
    inlines, crosslines, samples = (int(a) for a in sys.argv[1:4])
    window = int(sys.argv[4]) if len(sys.argv) > 4 else 5
    h = window // 2
    step = 20  # output inlines a slab, so that memory stays near a GB
    seconds, processor, total, count = 0.0, 0.0, 0.0, 0
    for first in range(h, inlines - h, step):
        end = min(first + step, inlines - h)
        amp, p, q = cubes(first - h, end + h, crosslines, samples)
        start, cpu = time.perf_counter(), time.process_time()
        out = dip_variance(amp, p, q, window)[h:h + end - first]
        seconds += time.perf_counter() - start
        processor += time.process_time() - cpu
        defined = out[out != UNDEFINED]
        total += float(defined.sum(dtype=np.float64))
        count += defined.size
    print("peer seconds %.3f" % seconds)
    print("peer processor seconds %.3f" % processor)
    print("peer mean %.9g over %d values" % (total / max(count, 1), count))


if __name__ == "__main__":
    main()
