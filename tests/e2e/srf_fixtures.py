"""Small SRF surfaces for the tests, written and read independently of the C++ code."""
import math
import struct

CONVEX = (0.332, 0.733, 0.98, 1.0)
CONCAVE = (0.1, 0.24, 0.32, 1.0)


def tetrahedron():
    vertices = [(0.0, 0.0, 0.0), (1.0, 0.0, 0.0), (0.0, 1.0, 0.0), (0.0, 0.0, 1.0)]
    triangles = [(0, 2, 1), (0, 1, 3), (0, 3, 2), (1, 2, 3)]
    return vertices, triangles


def icosphere(order, radius=1.0):
    """Vertices and outward-wound (counter-clockwise seen from outside) triangles."""
    t = (1.0 + math.sqrt(5.0)) / 2.0
    vertices = [(-1, t, 0), (1, t, 0), (-1, -t, 0), (1, -t, 0), (0, -1, t), (0, 1, t),
                (0, -1, -t), (0, 1, -t), (t, 0, -1), (t, 0, 1), (-t, 0, -1), (-t, 0, 1)]
    vertices = [_unit(v) for v in vertices]
    triangles = [(0, 11, 5), (0, 5, 1), (0, 1, 7), (0, 7, 10), (0, 10, 11), (1, 5, 9),
                 (5, 11, 4), (11, 10, 2), (10, 7, 6), (7, 1, 8), (3, 9, 4), (3, 4, 2),
                 (3, 2, 6), (3, 6, 8), (3, 8, 9), (4, 9, 5), (2, 4, 11), (6, 2, 10),
                 (8, 6, 7), (9, 8, 1)]
    for _ in range(order):
        cache = {}

        def middle(a, b):
            key = (min(a, b), max(a, b))
            if key not in cache:
                pa, pb = vertices[a], vertices[b]
                vertices.append(_unit(tuple((x + y) / 2 for x, y in zip(pa, pb))))
                cache[key] = len(vertices) - 1
            return cache[key]

        finer = []
        for a, b, c in triangles:
            ab, bc, ca = middle(a, b), middle(b, c), middle(c, a)
            finer += [(a, ab, ca), (b, bc, ab), (c, ca, bc), (ab, bc, ca)]
        triangles = finer
    return [tuple(radius * x for x in v) for v in vertices], triangles


def _unit(v):
    n = math.sqrt(sum(x * x for x in v))
    return tuple(x / n for x in v)


def write_srf(path, vertices, triangles, version=4.0, reserved=0, normals=None, colors=None,
              neighbors=None, convex=CONVEX, concave=CONCAVE, center=None, strips=(),
              truncate_to=None):
    n = len(vertices)
    normals = normals or [_unit(v) if any(v) else (0.0, 0.0, 0.0) for v in vertices]
    colors = colors if colors is not None else [i % 2 for i in range(n)]
    neighbors = neighbors if neighbors is not None else [[] for _ in range(n)]
    center = center or tuple(sum(v[k] for v in vertices) / max(n, 1) for k in range(3))
    out = struct.pack('<fiii3f', version, reserved, n, len(triangles), *center)
    for k in range(3):
        out += struct.pack(f'<{n}f', *[v[k] for v in vertices])
    for k in range(3):
        out += struct.pack(f'<{n}f', *[v[k] for v in normals])
    out += struct.pack('<4f', *convex) + struct.pack('<4f', *concave)
    out += struct.pack(f'<{n}i', *colors)
    for ring in neighbors:
        out += struct.pack(f'<i{len(ring)}i', len(ring), *ring)
    out += struct.pack(f'<{3 * len(triangles)}i', *[i for t in triangles for i in t])
    out += struct.pack(f'<i{len(strips)}i', len(strips), *strips)
    if truncate_to is not None:
        out = out[:truncate_to]
    with open(path, 'wb') as f:
        f.write(out)
    return out


def read_srf(path):
    """The fields of an SRF file, as a dict."""
    with open(path, 'rb') as f:
        data = f.read()
    pos = 0

    def take(fmt):
        nonlocal pos
        values = struct.unpack_from('<' + fmt, data, pos)
        pos += struct.calcsize('<' + fmt)
        return values

    s = {}
    s['version'], s['reserved'], n, nt = take('fiii')
    s['center'] = take('3f')
    xyz = [take(f'{n}f') for _ in range(3)]
    s['vertices'] = list(zip(*xyz))
    nxyz = [take(f'{n}f') for _ in range(3)]
    s['normals'] = list(zip(*nxyz))
    s['convex'], s['concave'] = take('4f'), take('4f')
    s['colors'] = list(take(f'{n}i'))
    s['neighbors'] = []
    for _ in range(n):
        (k,) = take('i')
        s['neighbors'].append(list(take(f'{k}i')))
    flat = take(f'{3 * nt}i')
    s['triangles'] = [tuple(flat[i:i + 3]) for i in range(0, len(flat), 3)]
    (ns,) = take('i')
    s['strips'] = list(take(f'{ns}i'))
    s['trailing'] = len(data) - pos
    return s


def rings(n, triangles):
    """Each vertex's neighbours in winding order, walking its corner pairs."""
    pairs = [[] for _ in range(n)]
    for a, b, c in triangles:
        pairs[a].append((b, c))
        pairs[b].append((c, a))
        pairs[c].append((a, b))
    result = []
    for v in range(n):
        if not pairs[v]:
            result.append([])
            continue
        follows = dict(pairs[v])
        ring = [pairs[v][0][0]]
        while len(ring) < len(pairs[v]):
            ring.append(follows[ring[-1]])
        result.append(ring)
    return result
