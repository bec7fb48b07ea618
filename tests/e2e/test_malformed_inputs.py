"""Damaged files of every kind, made here from good ones: each is refused with its message,
writes nothing, and leaves a file already under an output name as it was."""
import os
import re
import struct
import unittest

import nibabel as nib
import numpy as np
from nibabel.gifti import GiftiDataArray, GiftiImage

from import_fixtures import TETRAHEDRON_POINTS, TETRAHEDRON_TRIANGLES, label_table
from poi_fixtures import Patch, poi_text
from srf_fixtures import rings, tetrahedron, write_srf
from varnel_run import VarnelTestCase, listing, varnel

SENTINEL = b'an earlier output that a failed run must keep\n'


class Layout:
    """A good file as named fields, so cases can cut it between fields or change one."""

    def __init__(self):
        self.fields = []  # (name, bytes)

    def add(self, name, data):
        self.fields.append((name, data))
        return self

    def bytes(self):
        return b''.join(data for _, data in self.fields)

    def offset(self, name):
        at = 0
        for field, data in self.fields:
            if field == name:
                return at
            at += len(data)
        raise KeyError(name)

    def boundaries(self):
        """Every offset where a field starts, the empty file included."""
        at, found = 0, []
        for _, data in self.fields:
            found.append(at)
            at += len(data)
        return found

    def replaced(self, name, data):
        return b''.join(data if field == name else old for field, old in self.fields)


def srf_layout():
    vertices, triangles = tetrahedron()
    good = write_srf(os.devnull, vertices, triangles, neighbors=rings(4, triangles),
                     strips=(1, 2))
    sizes = [('version', 4), ('reserved', 4), ('vertex count', 4), ('triangle count', 4),
             ('centre', 12)]
    sizes += [(f'array {k}', 16) for k in ('X', 'Y', 'Z', 'NX', 'NY', 'NZ')]
    sizes += [('convex colour', 16), ('concave colour', 16), ('colour codes', 16)]
    for v, ring in enumerate(rings(4, triangles)):
        sizes += [(f'neighbour count {v}', 4), (f'neighbours {v}', 4 * len(ring))]
    sizes += [('triangles', 48), ('strip count', 4), ('strips', 8)]
    layout, at = Layout(), 0
    for name, size in sizes:
        layout.add(name, good[at:at + size])
        at += size
    assert layout.bytes() == good
    return layout


def mtc_layout():
    values = struct.pack('<8f', *range(8))
    return (Layout().add('version', struct.pack('<i', 1)).add('vertex count', struct.pack('<i', 4))
            .add('volume count', struct.pack('<i', 2)).add('VTC name', b'run1.vtc\0')
            .add('PRT name', b'task.prt\0').add('HRF', struct.pack('<i', 1))
            .add('TR', struct.pack('<f', 2000.0)).add('HRF delta', struct.pack('<f', 6.0))
            .add('HRF tau', struct.pack('<f', 16.0)).add('segment size', struct.pack('<i', 10))
            .add('segment offset', struct.pack('<i', 2)).add('flag', b'\1')
            .add('volume 1', values[:16]).add('volume 2', values[16:]))


def smp_layout():
    """Version 5, four vertices, a t map and a cross-correlation map with its lag fields."""
    layout = (Layout().add('version', struct.pack('<h', 5))
              .add('vertex count', struct.pack('<i', 4))
              .add('map count', struct.pack('<h', 2)).add('surface name', b'S1_LH.srf\0'))
    for number, map_type in ((1, 1), (2, 3)):
        layout.add(f'map {number} type', struct.pack('<i', map_type))
        if map_type == 3:
            layout.add(f'map {number} lags', struct.pack('<4i', 3, -1, 1, 0))
        layout.add(f'map {number} thresholds', struct.pack('<iBffi', 25, 1, 2.5, 8.0, 1))
        layout.add(f'map {number} settings', struct.pack('<iiii', 20, 0, 3, 0))
        layout.add(f'map {number} colours', bytes(range(1, 14)))
        layout.add(f'map {number} text', b'<default>\0')
        layout.add(f'map {number} transparency', struct.pack('<f', 1.0))
        layout.add(f'map {number} name', f'map{number}\0'.encode())
        layout.add(f'map {number} values', struct.pack('<4f', 1, 2, 3, 4))
    return layout


def poi_layout():
    """The text line by line, every line with its line end."""
    text = poi_text([Patch('left patch', (255, 0, 10), [0, 1, 2], info='notes.txt'),
                     Patch('empty', (1, 2, 3), [])], from_mesh='S1_LH.srf', mesh_vertices=4,
                    mtcs=1)
    layout = Layout()
    for number, line in enumerate(text.splitlines(keepends=True)):
        layout.add(f'line {number + 1}', line.encode())
    return layout


def put(layout, name, fmt, value):
    return layout.replaced(name, struct.pack(fmt, value))


def line_changed(layout, old, new):
    """The text with its first line `old` (without its line end) changed to `new`; a new text
    of None drops the line."""
    for name, data in layout.fields:
        if data.rstrip(b'\r\n') == old.encode():
            return layout.replaced(name, b'' if new is None else new.encode() + b'\r\n')
    raise KeyError(old)


def cuts(layout, skip_last=False):
    """The file cut at every field boundary and in the middle of every field of 2 bytes or
    more; each with the field it ends before."""
    ends = layout.boundaries()
    sizes = [len(data) for _, data in layout.fields]
    names = [name for name, _ in layout.fields]
    if skip_last:
        ends, sizes, names = ends[:-1], sizes[:-1], names[:-1]
    whole = layout.bytes()
    found = []
    for at, size, name in zip(ends, sizes, names):
        found.append((f'cut before {name}', whole[:at]))
        if size >= 2:
            found.append((f'cut inside {name}', whole[:at + size // 2]))
    return found


SRF_READ = 'Error while reading surface file {path}.'
SRF_FAILED = 'Reading of surface file did not succeed.'
SRF_VERSION = 'message: SRF file version is not supported'
MTC_READ = 'Error while reading *.mtc file.'
MTC_FAILED = 'Reading of mesh time course (MTC) file did not succeed.'
SMP_FILE = 'Error while reading SMP file'
SMP_DATA = 'Error while reading SMP data'
SMP_FAILED = 'Reading of surface map did not succeed.'
POI_READ = 'Error while reading *.poi file.'
POI_FAILED = 'Reading of patch of interest did not succeed.'


# What a run says last, after its cause.
CLOSING = {SRF_FAILED, MTC_FAILED, SMP_FAILED, POI_FAILED}


def failure_reason(lines):
    """The reason a refused file is named with: its cause, the first line that does not only
    close the failure (the SMP file's goes to standard output, not to the log), else the last."""
    texts = [line[len('message: '):] if line.startswith('message: ') else line for line in lines]
    causes = [text for text in texts if text not in CLOSING and text != SMP_FILE]
    return causes[0] if causes else texts[-1]


def srf_cases():
    layout = srf_layout()
    huge = 0x7FFFFFFF
    cases = [(name, data, [SRF_READ, SRF_FAILED]) for name, data in cuts(layout)]
    cases += [
        ('version 2.9', put(layout, 'version', '<f', 2.9), [SRF_VERSION, SRF_FAILED]),
        ('version 4.01', put(layout, 'version', '<f', 4.01), [SRF_VERSION, SRF_FAILED]),
        ('version the integer 4', put(layout, 'version', '<i', 4), [SRF_VERSION, SRF_FAILED]),
        ('version NaN', put(layout, 'version', '<f', float('nan')), [SRF_VERSION, SRF_FAILED]),
        ('vertex count -1', put(layout, 'vertex count', '<i', -1), [SRF_READ, SRF_FAILED]),
        ('vertex count huge', put(layout, 'vertex count', '<i', huge), [SRF_READ, SRF_FAILED]),
        ('triangle count -1', put(layout, 'triangle count', '<i', -1), [SRF_READ, SRF_FAILED]),
        ('triangle count huge', put(layout, 'triangle count', '<i', huge),
         [SRF_READ, SRF_FAILED]),
        ('neighbour count -1', put(layout, 'neighbour count 2', '<i', -1),
         [SRF_READ, SRF_FAILED]),
        ('neighbour count huge', put(layout, 'neighbour count 0', '<i', huge),
         [SRF_READ, SRF_FAILED]),
        ('strip count -1', put(layout, 'strip count', '<i', -1), [SRF_READ, SRF_FAILED]),
        ('strip count huge', put(layout, 'strip count', '<i', huge), [SRF_READ, SRF_FAILED]),
        ('triangle naming vertex 4', layout.replaced('triangles', struct.pack(
            '<12i', 0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 4)),
         ['Triangle 3 names vertex 4, but the surface has 4 vertices.', SRF_READ, SRF_FAILED]),
    ]
    return cases


def mtc_cases():
    layout = mtc_layout()
    whole = layout.bytes()
    cases = [(name, data, [MTC_READ, MTC_FAILED]) for name, data in cuts(layout)]
    vtc = layout.offset('VTC name')
    prt = layout.offset('PRT name')
    cases += [
        ('version 2', put(layout, 'version', '<i', 2), [MTC_FAILED]),
        ('vertex count -1', put(layout, 'vertex count', '<i', -1), [MTC_READ, MTC_FAILED]),
        ('volume count -1', put(layout, 'volume count', '<i', -1), [MTC_READ, MTC_FAILED]),
        ('vertex count huge', put(layout, 'vertex count', '<i', 0x7FFFFFFF),
         [MTC_READ, MTC_FAILED]),
        ('both counts -65536', layout.replaced('vertex count', struct.pack('<i', -65536))
         .replace(struct.pack('<ii', -65536, 2), struct.pack('<ii', -65536, -65536)),
         [MTC_READ, MTC_FAILED]),
        ('VTC name without its zero byte', whole[:vtc] + b'x' * (len(whole) - vtc),
         [MTC_READ, MTC_FAILED]),
        ('PRT name without its zero byte', whole[:prt] + b'x' * (len(whole) - prt),
         [MTC_READ, MTC_FAILED]),
    ]
    return cases


def smp_cases():
    layout = smp_layout()
    whole = layout.bytes()
    cases = []
    for name, data in cuts(layout):
        # A map whose header is whole but whose values are not is a failure of the data.
        lines = [SMP_DATA if 'values' in name else SMP_FILE, SMP_FAILED]
        cases.append((name, data, lines))
    name_at = layout.offset('map 2 name')
    cases += [
        ('vertex count -1', put(layout, 'vertex count', '<i', -1), [SMP_FILE, SMP_FAILED]),
        ('vertex count huge', put(layout, 'vertex count', '<i', 0x7FFFFFFF),
         [SMP_DATA, SMP_FAILED]),
        ('map count -1', put(layout, 'map count', '<h', -1), [SMP_FILE, SMP_FAILED]),
        ('map count 32767', put(layout, 'map count', '<h', 32767), [SMP_FILE, SMP_FAILED]),
        ('surface name without its zero byte', whole[:8] + b'x' * (len(whole) - 8),
         [SMP_FILE, SMP_FAILED]),
        ('map name without its zero byte', whole[:name_at] + b'x' * (len(whole) - name_at),
         [SMP_FILE, SMP_FAILED]),
    ]
    return cases


def poi_cases():
    layout = poi_layout()
    failed = [POI_READ, POI_FAILED]
    # The last line ends the file: cutting its line end away leaves a complete file.
    cases = [(name, data, failed) for name, data in cuts(layout, skip_last=True)]
    cases += [
        ('version not a number', line_changed(layout, 'FileVersion:      2', 'FileVersion: two'),
         failed),
        ('vertex index not a number', line_changed(layout, '1', '1x'), failed),
        ('vertex index beyond 32 bits', line_changed(layout, '1', '4294967297'),
         failed),
        ('colour not a number', line_changed(layout, 'ColorOfPOI:       255 0 10',
                                             'ColorOfPOI:       255 zero 10'), failed),
        ('patch count not a number', line_changed(layout, 'NrOfPOIs:         2',
                                                  'NrOfPOIs:         2.0'), failed),
        ('patch count -1', line_changed(layout, 'NrOfPOIs:         2', 'NrOfPOIs:         -1'),
         failed),
        ('patch count huge', line_changed(layout, 'NrOfPOIs:         2',
                                          'NrOfPOIs:         2147483647'), failed),
        ('vertex count -1', line_changed(layout, 'NrOfVertices:     3', 'NrOfVertices:     -1'),
         failed),
        ('vertex count huge', line_changed(layout, 'NrOfVertices:     3',
                                           'NrOfVertices:     2147483647'), failed),
        ('vertex count one more than the list', line_changed(
            layout, 'NrOfVertices:     3', 'NrOfVertices:     4'), failed),
        ('name without quotes', line_changed(
            layout, 'NameOfPOI:        "left patch"', 'NameOfPOI:        left patch'), failed),
        ('info line missing', line_changed(layout, 'InfoTextFile:     "notes.txt"', None),
         failed),
        ('time-course count not a number', line_changed(layout, 'NrOfPOIMTCs: 1',
                                                        'NrOfPOIMTCs: one'), failed),
    ]
    return cases


# kind, suffix, the cases, and the outputs of its export and its report.
KINDS = [
    ('surface', '.srf', srf_cases, ['.surf.gii', '.label.gii', '_info.txt']),
    ('time course', '.mtc', mtc_cases, ['.time.gii', '_info.txt']),
    ('maps', '.smp', smp_cases, ['.func.gii', '_info.txt']),
    ('patches', '.poi', poi_cases, ['.label.gii', '_info.txt']),
]


def case_stem(name):
    return re.sub(r'\W+', '_', name).strip('_')


class MalformedHostFiles(VarnelTestCase):
    def assertRefused(self, path, lines, outputs):
        stem = path[:-len(os.path.splitext(path)[1])]
        expected = [line.format(path=path) for line in lines]
        messages = [line[len('message: '):] for line in expected if line.startswith('message: ')]
        logged = [line for line in expected if not line.startswith('message: ')]
        for command in (['export', '--colors'], ['print', '--to-file']):
            for earlier in (False, True):
                if earlier:
                    for suffix in outputs:
                        with open(stem + suffix, 'wb') as f:
                            f.write(SENTINEL)
                before = listing(self.dir)
                with self.subTest(command[0], earlier_outputs=earlier):
                    result = varnel(*command, path)
                    self.assertStatus(result, 1)
                    log = result.stdout.splitlines()
                    self.assertEqual(log[-len(logged):], logged, repr(result))
                    self.assertEqual(result.messages, messages, repr(result))
                    self.assertIn(f'varnel: {path}: {failure_reason(expected)}',
                                  result.stderr.splitlines())
                    self.assertEqual(listing(self.dir), before)
                    for suffix in outputs if earlier else ():
                        with open(stem + suffix, 'rb') as f:
                            self.assertEqual(f.read(), SENTINEL, suffix)
                for suffix in outputs:
                    if os.path.exists(stem + suffix):
                        os.remove(stem + suffix)

    def test_every_kind_refuses_its_damaged_files(self):
        for kind, suffix, cases, outputs in KINDS:
            for name, data, lines in cases():
                with self.subTest(kind, case=name):
                    path = self.path(case_stem(f'{kind} {name}') + suffix)
                    with open(path, 'wb') as f:
                        f.write(data)
                    self.assertRefused(path, lines, outputs)
                    os.remove(path)

    def test_the_good_files_the_cases_are_made_from_are_read(self):
        layouts = [('.srf', srf_layout), ('.mtc', mtc_layout), ('.smp', smp_layout),
                   ('.poi', poi_layout)]
        for suffix, layout in layouts:
            with self.subTest(suffix):
                path = self.path('good' + suffix)
                with open(path, 'wb') as f:
                    f.write(layout().bytes())
                self.assertStatus(varnel('--quiet', 'export', path), 0)
                self.assertStatus(varnel('--quiet', 'print', '--to-file', path), 0)


def gifti(path, arrays, table=None):
    image = GiftiImage()
    if table is not None:
        image.labeltable = table
    for intent, values in arrays:
        image.add_gifti_data_array(GiftiDataArray(values, intent=intent, encoding='ASCII'))
    nib.save(image, path)


POINTS = np.asarray(TETRAHEDRON_POINTS, np.float32)
TRIANGLES = np.asarray(TETRAHEDRON_TRIANGLES, np.int32)
FOUR = np.asarray([1, 2, 3, 4], np.float32)
THREE = FOUR[:3]
LABELS = label_table([(1, 1.0, 0.0, 0.0, 1.0)])

# suffix of the GIFTI file, its arrays (intent, values), label table, the last log line.
GIFTI_CASES = [
    ('point set of two columns', '.surf.gii',
     [('NIFTI_INTENT_POINTSET', POINTS[:, :2]), ('NIFTI_INTENT_TRIANGLE', TRIANGLES)], None,
     'GIFTI surface not imported: The point-set array must have 3 columns, not 2.'),
    ('triangles of floats', '.surf.gii',
     [('NIFTI_INTENT_POINTSET', POINTS), ('NIFTI_INTENT_TRIANGLE', TRIANGLES.astype(np.float32))],
     None, 'GIFTI surface not imported: The triangle array must hold integer values, not '
     'NIFTI_TYPE_FLOAT32.'),
    ('triangles of two columns', '.surf.gii',
     [('NIFTI_INTENT_POINTSET', POINTS), ('NIFTI_INTENT_TRIANGLE', TRIANGLES[:, :2])], None,
     'GIFTI surface not imported: The triangle array must have 3 columns, not 2.'),
    ('triangle beyond the points', '.surf.gii',
     [('NIFTI_INTENT_POINTSET', POINTS), ('NIFTI_INTENT_TRIANGLE', TRIANGLES + 1)], None,
     'GIFTI surface not imported: Triangle 1 names vertex 4, but the point set has 4 vertices.'),
    ('second map too short', '.func.gii',
     [('NIFTI_INTENT_TTEST', FOUR), ('NIFTI_INTENT_TTEST', THREE)], None,
     'GIFTI surface map not imported: The DataArray 2 array holds 3 values, fewer than the 4 '
     'needed.'),
    ('map of two columns', '.func.gii', [('NIFTI_INTENT_TTEST', np.ones((4, 2), np.float32))],
     None, 'GIFTI surface map not imported: The DataArray 1 array holds 2 values per vertex, not '
     'one.'),
    ('second volume too short', '.time.gii',
     [('NIFTI_INTENT_TIME_SERIES', FOUR), ('NIFTI_INTENT_TIME_SERIES', THREE)], None,
     'GIFTI time series not imported: The volume 2 array holds 3 values, fewer than the 4 '
     'needed.'),
    ('volume of two columns', '.time.gii',
     [('NIFTI_INTENT_TIME_SERIES', np.ones((4, 2), np.float32))], None,
     'GIFTI time series not imported: The volume 1 array holds 2 values per vertex, not one.'),
    ('labels with a fraction', '.label.gii',
     [('NIFTI_INTENT_LABEL', np.asarray([1, 1.5, 0, 0], np.float32))], LABELS,
     'GIFTI label data not imported: Value 1 (counted from 0) of the label array, 1.5, is not '
     'a 32-bit integer.'),
]

# The host file each import would write in place of the .gii ending.
IMPORT_OUTPUTS = {'.surf.gii': '.srf', '.func.gii': '.smp', '.time.gii': '.mtc',
                  '.label.gii': '.poi'}


class MalformedGiftiArrays(VarnelTestCase):
    def test_arrays_too_short_or_of_an_unexpected_type(self):
        surface = self.path('mesh.srf')
        write_srf(surface, *tetrahedron())
        for name, suffix, arrays, table, last in GIFTI_CASES:
            path = self.path(case_stem(name) + suffix)
            gifti(path, arrays, table)
            output = path[:-len('.gii')] + IMPORT_OUTPUTS[suffix]
            for earlier in (False, True):
                with self.subTest(name, earlier_output=earlier):
                    if earlier:
                        with open(output, 'wb') as f:
                            f.write(SENTINEL)
                    before = listing(self.dir)
                    result = varnel('--surface', surface, 'import', '--mesh', surface,
                                    '--df', '20', path)
                    self.assertStatus(result, 1)
                    self.assertEqual(result.stdout.splitlines()[-1], last, repr(result))
                    self.assertEqual(listing(self.dir), before)
                    if earlier:
                        with open(output, 'rb') as f:
                            self.assertEqual(f.read(), SENTINEL)
            os.remove(output)


if __name__ == '__main__':
    unittest.main()
