"""SMP surface-map files for the tests, written and read independently of the C++ code."""
import struct

# The display settings every imported map gets.
IMPORT_DEFAULTS = {
    'ClusterSize': 25, 'EnableClusterCheck': 1, 'ThresholdMin': struct.unpack('<f', struct.pack(
        '<f', 2.282))[0], 'ThresholdMax': 8.0, 'ContrastXRCMaps': 1, 'Version5Setting': 3,
    'CortexBonferroni': 0, 'CriticalValueColor': (192, 0, 0), 'MaximumValueColor': (255, 192, 0),
    'CriticalValueColor2': (0, 0, 128), 'MaximumValueColor2': (0, 128, 255), 'UseVMPColor': 0,
    'Version5Text': '<default>', 'TransparentColorFactor': 1.0,
}

CROSS_CORRELATION = 3
LAG_FIELDS = ('NrOfLags', 'MinLag', 'MaxLag', 'CrossCorrelationOverlay')


def smp_map(map_type, values, name='', **fields):
    """A map with every field of the format; the ones not given are zero."""
    m = {'MapType': map_type, 'NrOfLags': 0, 'MinLag': 0, 'MaxLag': 0,
         'CrossCorrelationOverlay': 0, 'ClusterSize': 0, 'EnableClusterCheck': 0,
         'ThresholdMin': 0.0, 'ThresholdMax': 0.0, 'ContrastXRCMaps': 0, 'DF1': 0, 'DF2': 0,
         'Version5Setting': 0, 'CortexBonferroni': 0, 'CriticalValueColor': (0, 0, 0),
         'MaximumValueColor': (0, 0, 0), 'CriticalValueColor2': (0, 0, 0),
         'MaximumValueColor2': (0, 0, 0), 'UseVMPColor': 0, 'Version5Text': '',
         'TransparentColorFactor': 0.0, 'MapName': name, 'Data': list(values)}
    m.update(fields)
    return m


def _text(text):
    return text.encode('latin-1') + b'\0'


def smp_bytes(version, vertices, maps, surface='S1_LH.srf'):
    """The file of a version: the fields it carries, lag fields only for cross-correlation."""
    out = struct.pack('<hih', version, vertices, len(maps)) + _text(surface)
    for m in maps:
        out += struct.pack('<i', m['MapType'])
        if m['MapType'] == CROSS_CORRELATION:
            out += struct.pack('<4i', *[m[f] for f in LAG_FIELDS])
        out += struct.pack('<iBff', m['ClusterSize'], m['EnableClusterCheck'], m['ThresholdMin'],
                           m['ThresholdMax'])
        if version >= 4:
            out += struct.pack('<i', m['ContrastXRCMaps'])
        out += struct.pack('<ii', m['DF1'], m['DF2'])
        if version >= 5:
            out += struct.pack('<i', m['Version5Setting'])
        out += struct.pack('<i3B3B', m['CortexBonferroni'], *m['CriticalValueColor'],
                           *m['MaximumValueColor'])
        if version >= 4:
            out += struct.pack('<3B3B', *m['CriticalValueColor2'], *m['MaximumValueColor2'])
        out += struct.pack('<B', m['UseVMPColor'])
        if version >= 5:
            out += _text(m['Version5Text'])
        out += struct.pack('<f', m['TransparentColorFactor']) + _text(m['MapName'])
        out += struct.pack(f'<{vertices}f', *m['Data'][:vertices])
    return out


def write_smp(path, version, vertices, maps, surface='S1_LH.srf'):
    with open(path, 'wb') as f:
        f.write(smp_bytes(version, vertices, maps, surface))
    return path


class _Reader:
    def __init__(self, data):
        self.data, self.at = data, 0

    def take(self, fmt):
        values = struct.unpack_from('<' + fmt, self.data, self.at)
        self.at += struct.calcsize('<' + fmt)
        return values if len(values) > 1 else values[0]

    def floats(self, count):
        values = list(struct.unpack_from(f'<{count}f', self.data, self.at))
        self.at += 4 * count
        return values

    def text(self):
        end = self.data.index(b'\0', self.at)
        text = self.data[self.at:end].decode('latin-1')
        self.at = end + 1
        return text


def read_smp(path):
    """(version, vertices, surface name, maps) of a file; fails unless it ends with its last map."""
    with open(path, 'rb') as f:
        r = _Reader(f.read())
    version, vertices, count = r.take('h'), r.take('i'), r.take('h')
    surface = r.text()
    maps = []
    for _ in range(count):
        m = smp_map(r.take('i'), [])
        if m['MapType'] == CROSS_CORRELATION:
            m.update(zip(LAG_FIELDS, r.take('4i')))
        m['ClusterSize'], m['EnableClusterCheck'] = r.take('i'), r.take('B')
        m['ThresholdMin'], m['ThresholdMax'] = r.take('f'), r.take('f')
        if version >= 4:
            m['ContrastXRCMaps'] = r.take('i')
        m['DF1'], m['DF2'] = r.take('i'), r.take('i')
        if version >= 5:
            m['Version5Setting'] = r.take('i')
        m['CortexBonferroni'] = r.take('i')
        m['CriticalValueColor'], m['MaximumValueColor'] = r.take('3B'), r.take('3B')
        if version >= 4:
            m['CriticalValueColor2'], m['MaximumValueColor2'] = r.take('3B'), r.take('3B')
        m['UseVMPColor'] = r.take('B')
        if version >= 5:
            m['Version5Text'] = r.text()
        m['TransparentColorFactor'] = r.take('f')
        m['MapName'] = r.text()
        m['Data'] = r.floats(vertices)
        maps.append(m)
    if r.at != len(r.data):
        raise AssertionError(f'{path}: {len(r.data) - r.at} bytes after the last map')
    return version, vertices, surface, maps
