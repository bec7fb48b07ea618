"""Mesh time courses (.mtc) for the tests, written and read independently of the C++ code."""
import struct

import numpy

HEADER_TAIL = '<ifffiib'  # HRF, TR, HRF delta, HRF tau, segment size, segment offset, flag


def write_mtc(path, volumes, version=1, vtc='run1.vtc', prt='task.prt', hrf=1, tr=2000.0,
              hrf_delta=6.0, hrf_tau=16.0, segment_size=10, segment_offset=2, flag=1,
              vertices=None, truncate_to=None):
    """volumes: one sequence of per-vertex values per volume (volume-major)."""
    volumes = [list(map(float, volume)) for volume in volumes]
    n_vertices = vertices if vertices is not None else (len(volumes[0]) if volumes else 0)
    out = struct.pack('<iii', version, n_vertices, len(volumes))
    out += vtc.encode() + b'\0' + prt.encode() + b'\0'
    out += struct.pack(HEADER_TAIL, hrf, tr, hrf_delta, hrf_tau, segment_size, segment_offset, flag)
    for volume in volumes:
        out += struct.pack(f'<{len(volume)}f', *volume)
    if truncate_to is not None:
        out = out[:truncate_to]
    with open(path, 'wb') as f:
        f.write(out)
    return path


def read_mtc(path):
    """The fields of an .mtc file, with its values as one list per volume."""
    with open(path, 'rb') as f:
        raw = f.read()
    version, n_vertices, n_volumes = struct.unpack_from('<iii', raw, 0)
    pos = 12
    names = []
    for _ in range(2):
        end = raw.index(b'\0', pos)
        names.append(raw[pos:end].decode())
        pos = end + 1
    tail = struct.unpack_from(HEADER_TAIL, raw, pos)
    pos += struct.calcsize(HEADER_TAIL)
    if len(raw) - pos != 4 * n_vertices * n_volumes:
        raise AssertionError(f'{path}: {len(raw) - pos} value bytes for {n_volumes} x {n_vertices}')
    data = [list(struct.unpack_from(f'<{n_vertices}f', raw, pos + 4 * n_vertices * v))
            for v in range(n_volumes)]
    return {
        'version': version, 'vertices': n_vertices, 'volumes': n_volumes,
        'vtc': names[0], 'prt': names[1], 'hrf': tail[0], 'tr': tail[1],
        'hrf_delta': tail[2], 'hrf_tau': tail[3], 'segment_size': tail[4],
        'segment_offset': tail[5], 'flag': tail[6], 'data': data,
    }


def write_large_mtc(path, vertices, volumes, noisy=False):
    """A time course large enough that its export runs for a while; its values 0 to 999, or
    noisy ones (seeded), which hardly compress."""
    if noisy:
        values = numpy.random.default_rng(5).normal(0.0, 300.0, vertices * volumes)
    else:
        values = numpy.arange(vertices * volumes) % 1000
    with open(path, 'wb') as f:
        f.write(struct.pack('<iii', 1, vertices, volumes) + b'run1.vtc\0task.prt\0')
        f.write(struct.pack(HEADER_TAIL, 1, 2000.0, 6.0, 16.0, 10, 2, 1))
        f.write(values.astype('<f4').tobytes())
    return path
