"""Our GIFTI reader against gifticlib's own and against nibabel, on files of every writer."""
import base64
import glob
import os
import re
import shutil
import struct
import subprocess
import unittest

import nibabel as nib
import numpy as np
from nibabel.gifti import GiftiDataArray, GiftiImage

from export_fixtures import wb_file_information
from import_fixtures import (ENCODINGS, TETRAHEDRON_POINTS, TETRAHEDRON_TRIANGLES, label_table,
                             load_surface, workbench_sphere, write_arrays, write_labels,
                             write_surface)
from mtc_fixtures import read_mtc
from poi_fixtures import read_poi
from smp_fixtures import read_smp
from srf_fixtures import icosphere, read_srf, tetrahedron, write_srf
from varnel_run import VarnelTestCase, varnel

COMPARE = os.environ['VARNEL_GIFTI_COMPARE']
NIBABEL_DATA = '/usr/lib/python3/dist-packages/nibabel/gifti/tests/data'
CORPUS = os.path.join(os.path.dirname(__file__), '..', '..', 'fuzz', 'corpus', 'gifti')
# Seeds in the encoding names of gifticlib 1.08, which 1.0.9 no longer knows.
GIFTICLIB_WRONG_SEEDS = {os.path.join(CORPUS, 'seed-surface-older-names.gii')}
# Findings gifticlib's reader crashes on (text after a CDATA section) or reads
# short (a label attribute it does not know ends that label's colours).
GIFTICLIB_FAILS_ON = {os.path.join(CORPUS, name) for name in (
    'finding-text-after-cdata-in-dataspace.gii', 'finding-text-after-cdata-in-name.gii',
    'finding-label-without-blue.gii')}
DATA = re.compile(r'(<Data>)(.*?)(</Data>)', re.S)
IMPORTED = {'surface': 'GIFTI surface successfully imported.',
            'series': 'GIFTI time series successfully imported.',
            'maps': 'GIFTI surface map successfully imported.',
            'patches': 'GIFTI label table successfully imported.'}


def compare(path):
    """gifticlib's verdict on our reading of a file, run from its folder."""
    return subprocess.run([COMPARE, os.path.basename(path)], cwd=os.path.dirname(path),
                          capture_output=True, text=True)


def rewrap(text, change):
    """The text with every Data block's text passed through change."""
    return DATA.sub(lambda m: m.group(1) + change(m.group(2).strip()) + m.group(3), text)


def lines_of(width):
    return lambda data: '\n'.join(data[i:i + width] for i in range(0, len(data), width))


def groups_of_four(data):
    return ' '.join(data[i:i + 4] for i in range(0, len(data), 4))


def changed_copy(source, target, change):
    with open(source) as f:
        text = f.read()
    with open(target, 'w') as f:
        f.write(change(text))
    return target


def big_endian_surface(path):
    """The tetrahedron with big-endian Base64 data, as a big-endian machine writes it."""
    def array(intent, datatype, fmt, rows):
        values = [v for row in rows for v in row]
        data = base64.b64encode(struct.pack(f'>{len(values)}{fmt}', *values)).decode()
        return (f'<DataArray Intent="{intent}" DataType="{datatype}" '
                'ArrayIndexingOrder="RowMajorOrder" Dimensionality="2" '
                f'Dim0="{len(rows)}" Dim1="3" Encoding="Base64Binary" Endian="BigEndian" '
                f'ExternalFileName="" ExternalFileOffset="0"><Data>{data}</Data></DataArray>\n')
    with open(path, 'w') as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<GIFTI Version="1.0" NumberOfDataArrays="2">\n'
                + array('NIFTI_INTENT_POINTSET', 'NIFTI_TYPE_FLOAT32', 'f', TETRAHEDRON_POINTS)
                + array('NIFTI_INTENT_TRIANGLE', 'NIFTI_TYPE_INT32', 'i', TETRAHEDRON_TRIANGLES)
                + '</GIFTI>\n')
    return path


class AgainstGifticlib(VarnelTestCase):
    def valid_files(self):
        """Every valid GIFTI file the tests make or ship that gifticlib reads right."""
        files = []
        shipped = self.path('nibabel')
        shutil.copytree(NIBABEL_DATA, shipped)
        files += [os.path.join(shipped, name) for name in
                  ('ascii.gii', 'external.gii', 'gzipbase64.gii', 'label.gii',
                   'rh.aparc.annot.gii', 'rh.shape.curv.gii', 'task.func.gii')]
        table = label_table([(1, 1.0, 0.0, 0.0, 1.0), (2, 0.0, 0.5, 1.0, 0.25)])
        for encoding in ENCODINGS:
            files.append(write_surface(self.path(f'nib_{encoding}.surf.gii'), TETRAHEDRON_POINTS,
                                       TETRAHEDRON_TRIANGLES, encoding=encoding,
                                       labels=[1, 2, 2, 1], table=table))
            files.append(write_surface(self.path(f'nib_{encoding}_col.surf.gii'),
                                       TETRAHEDRON_POINTS, TETRAHEDRON_TRIANGLES,
                                       encoding=encoding, ordering='ColumnMajorOrder',
                                       point_type=np.float64))
            files.append(write_arrays(self.path(f'nib_{encoding}.time.gii'),
                                      [('NIFTI_INTENT_TIME_SERIES', [0.5, -1.0, 2.25])] * 3,
                                      encoding=encoding))
        files.append(write_labels(self.path('nib.label.gii'), [1, 2, 1], table))
        sphere = workbench_sphere(self.path('wb.surf.gii'), 642)
        files.append(sphere)
        for encoding in ('ASCII', 'BASE64_BINARY', 'GZIP_BASE64_BINARY', 'EXTERNAL_FILE_BINARY'):
            out = self.path(f'wb_{encoding}.surf.gii')
            subprocess.run(['wb_command', '-gifti-convert', encoding, sphere, out], check=True,
                           capture_output=True, cwd=self.path('.'))
            files.append(out)
        for encoding in ('ASCII', 'BASE64', 'BASE64GZIP'):
            out = self.path(f'gt_{encoding}.surf.gii')
            subprocess.run(['gifti_tool', '-infile', sphere, '-encoding', encoding,
                            '-write_gifti', out], check=True, capture_output=True)
            files.append(out)
        # Our own exports.
        for example in glob.glob(os.path.join(os.path.dirname(__file__), '..', '..', 'examples',
                                              '*')):
            self.assertStatus(varnel('--quiet', 'export', '--output-dir', self.path('ours'),
                                     example), 0)
        files += glob.glob(os.path.join(self.path('ours'), '*.gii'))
        files.append(big_endian_surface(self.path('big_endian.surf.gii')))
        # The fuzz corpus: every file our reader takes.
        for seed in sorted(glob.glob(os.path.join(CORPUS, '*.gii'))):
            copy = shutil.copy(seed, self.path('corpus_' + os.path.basename(seed)))
            if ('refused' not in compare(copy).stdout and 'external' not in seed
                    and seed not in GIFTICLIB_WRONG_SEEDS | GIFTICLIB_FAILS_ON):
                files.append(copy)
        return files

    def test_valid_files_read_as_gifticlib_reads_them(self):
        files = self.valid_files()
        self.assertGreater(len(files), 30)
        for path in files:
            with self.subTest(os.path.basename(path)):
                result = compare(path)
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                self.assertIn(': equal', result.stdout)

    def test_big_endian_data_come_in_this_machine_s_order(self):
        srf = self.path('big_endian.surf.srf')
        self.assertStatus(varnel('import', big_endian_surface(self.path('big_endian.surf.gii'))),
                          0)
        surface = read_srf(srf)
        self.assertEqual([tuple(v) for v in surface['vertices']], TETRAHEDRON_POINTS)
        self.assertEqual(surface['triangles'], TETRAHEDRON_TRIANGLES)

    def test_files_gifticlib_misreads_read_as_nibabel_reads_them(self):
        sphere = workbench_sphere(self.path('sphere.surf.gii'), 642)
        base64_sphere = self.path('b64.surf.gii')
        subprocess.run(['wb_command', '-gifti-convert', 'BASE64_BINARY', sphere, base64_sphere],
                       check=True, capture_output=True)
        gzip_sphere = self.path('gz.surf.gii')
        subprocess.run(['wb_command', '-gifti-convert', 'GZIP_BASE64_BINARY', sphere,
                        gzip_sphere], check=True, capture_output=True)
        labels = write_labels(self.path('labels.label.gii'), [1, 2, 1],
                              label_table([(1, 1.0, 0.25, 0.0, 1.0), (2, 0.0, 1.0, 0.0, 1.0)]))
        wrong = {
            # Encoding names of gifticlib 1.08, which 1.0.9 no longer knows.
            'base64bin.gii': shutil.copy(os.path.join(NIBABEL_DATA, 'base64bin.gii'),
                                         self.path('base64bin.gii')),
            'older names seed': shutil.copy(*GIFTICLIB_WRONG_SEEDS, self.path('older.gii')),
            # Base64 broken up by white space: gifticlib decodes some values wrongly.
            'lines of 75': changed_copy(base64_sphere, self.path('b75.surf.gii'),
                                        lambda t: rewrap(t, lines_of(75))),
            'lines of 77': changed_copy(base64_sphere, self.path('b77.surf.gii'),
                                        lambda t: rewrap(t, lines_of(77))),
            'groups of four': changed_copy(base64_sphere, self.path('b4.surf.gii'),
                                           lambda t: rewrap(t, groups_of_four)),
            'compressed, lines of 75': changed_copy(gzip_sphere, self.path('gz75.surf.gii'),
                                                    lambda t: rewrap(t, lines_of(75))),
            # A label attribute gifticlib does not know ends its colours.
            'label attribute unknown': changed_copy(
                labels, self.path('x.label.gii'),
                lambda t: re.sub(r'<Label Key="1"', '<Label Key="1" X="0.5"', t)),
        }
        for what, path in wrong.items():
            with self.subTest(what):
                copy = self.path('rewritten.gii')
                result = subprocess.run([COMPARE, '--rewrite', path, copy], capture_output=True,
                                        text=True)
                self.assertEqual(result.returncode, 0, result.stdout)
                expected, ours = nib.load(path), nib.load(copy)
                self.assertEqual(len(ours.darrays), len(expected.darrays))
                for a, b in zip(ours.darrays, expected.darrays):
                    self.assertEqual((a.intent, a.data.dtype), (b.intent, b.data.dtype))
                    np.testing.assert_array_equal(a.data, b.data)
                self.assertEqual(
                    [(e.key, e.label, e.rgba) for e in ours.labeltable.labels],
                    [(e.key, e.label, e.rgba) for e in expected.labeltable.labels])


VERTICES = 163842


class NibabelFilesOfFullSize(VarnelTestCase):
    """Files nibabel writes at 163842 vertices, imported value for value as nibabel reads them."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.shared = os.path.join(os.environ['VARNEL_TEST_TMP'], 'full-size')
        shutil.rmtree(cls.shared, ignore_errors=True)
        os.makedirs(cls.shared)
        cls.sphere = workbench_sphere(os.path.join(cls.shared, 'sphere.surf.gii'), VERTICES)
        points, triangles = load_surface(cls.sphere)
        cls.points, cls.triangles = points, triangles.astype(np.int32)
        # The host's current surface for the time series: the sphere, imported once.
        result = varnel('--quiet', 'import', cls.sphere)
        assert result.status == 0, result
        cls.srf = os.path.join(cls.shared, 'sphere.surf.srf')

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.shared, ignore_errors=True)
        super().tearDownClass()

    def write(self, name, arrays, encoding, change=None):
        image = GiftiImage()
        for intent, data in arrays:
            image.add_gifti_data_array(GiftiDataArray(data, intent=intent, encoding=encoding))
        path = self.path(name)
        nib.save(image, path)
        if change is not None:
            changed_copy(path, path, lambda t: rewrap(t, change))
        return path

    def test_surfaces_in_every_layout(self):
        layouts = {'ASCII': ('ASCII', None), 'Base64 in lines of 64': ('B64BIN', lines_of(64)),
                   'Base64 in lines of 75': ('B64BIN', lines_of(75)),
                   'Base64 in lines of 76': ('B64BIN', lines_of(76)),
                   'GZip': ('B64GZ', None), 'GZip in lines of 75': ('B64GZ', lines_of(75))}
        for what, (encoding, change) in layouts.items():
            with self.subTest(what):
                gifti = self.write('s.surf.gii', [('NIFTI_INTENT_POINTSET', self.points),
                                                  ('NIFTI_INTENT_TRIANGLE', self.triangles)],
                                   encoding, change)
                result = varnel('import', gifti)
                self.assertStatus(result, 0)
                self.assertEqual(result.stdout.splitlines()[-1], IMPORTED['surface'])
                expected = nib.load(gifti)
                srf = read_srf(self.path('s.surf.srf'))
                np.testing.assert_array_equal(np.asarray(srf['vertices'], dtype=np.float32),
                                              expected.darrays[0].data)
                np.testing.assert_array_equal(np.asarray(srf['triangles']),
                                              expected.darrays[1].data)

    def test_time_series_and_maps_in_ascii(self):
        rng = np.random.default_rng(7)
        values = (rng.standard_normal((3, VERTICES)) * 100).astype(np.float32)
        series = self.write('r.time.gii', [('NIFTI_INTENT_TIME_SERIES', v) for v in values],
                            'ASCII')
        result = varnel('import', series, '--surface', self.srf)
        self.assertStatus(result, 0)
        self.assertEqual(result.stdout.splitlines()[-1], IMPORTED['series'])
        expected = np.array([a.data for a in nib.load(series).darrays])
        np.testing.assert_array_equal(np.array(read_mtc(self.path('r.time.mtc'))['data'],
                                               dtype=np.float32), expected)

        maps = self.write('m.func.gii', [('NIFTI_INTENT_ZSCORE', v) for v in values], 'ASCII')
        result = varnel('import', maps)
        self.assertStatus(result, 0)
        self.assertEqual(result.stdout.splitlines()[-1], IMPORTED['maps'])
        expected = np.array([a.data for a in nib.load(maps).darrays])
        _, _, _, read = read_smp(self.path('m.func.smp'))
        np.testing.assert_array_equal(np.array([m['Data'] for m in read], dtype=np.float32),
                                      expected)

    def test_eight_small_ascii_arrays(self):
        # 48 KB: gifticlib drops a value of the seventh array.
        rng = np.random.default_rng(11)
        values = (rng.standard_normal((8, 642)) * 100).astype(np.float32)
        series = self.write('e.time.gii', [('NIFTI_INTENT_TIME_SERIES', v) for v in values],
                            'ASCII')
        surface = self.path('S.srf')
        write_srf(surface, *icosphere(3))
        self.assertStatus(varnel('import', series, '--surface', surface), 0)
        expected = np.array([a.data for a in nib.load(series).darrays])
        np.testing.assert_array_equal(np.array(read_mtc(self.path('e.time.mtc'))['data'],
                                               dtype=np.float32), expected)


class WhatGifticlibGotWrong(VarnelTestCase):
    def test_an_unknown_label_attribute_keeps_the_colours(self):
        keys = [1] * 85 + [2] * 15
        labels = write_labels(self.path('l.label.gii'), keys,
                              label_table([(1, 1.0, 64 / 255, 0.0, 1.0), (2, 0.0, 1.0, 0.0, 1.0)]))
        changed_copy(labels, labels,
                     lambda t: t.replace('<Label Key="1"', '<Label Key="1" X="0.5"'))
        result = varnel('import', labels)
        self.assertStatus(result, 0)
        patches = read_poi(self.path('l.label.poi')).patches
        self.assertEqual([(len(p.vertices), p.color) for p in patches],
                         [(85, (255, 64, 0)), (15, (0, 255, 0))])
        # As the colours of a surface.
        points = [(float(i), 0.0, 0.0) for i in range(100)]
        surface = write_surface(self.path('s.surf.gii'), points, [(0, 1, 2)])
        self.assertStatus(varnel('import', '--colors', labels, surface), 0)
        self.assertEqual(read_srf(self.path('s.surf.srf'))['colors'][:86],
                         [0x3FFF4000] * 85 + [0x3F00FF00])

    def test_an_unknown_intent_is_refused_where_its_array_is_used(self):
        def with_intent(path, number, intent):
            with open(path) as f:
                starts = [m.start() for m in re.finditer('<DataArray', f.read())]
            return changed_copy(path, path, lambda t: t[:starts[number]] + re.sub(
                r'Intent="[^"]*"', f'Intent="{intent}"', t[starts[number]:], count=1))

        maps = write_arrays(self.path('t.func.gii'), [('NIFTI_INTENT_TTEST', [1.0, 2.0])] * 2)
        with_intent(maps, 1, 'NIFTI_INTENT_TTSET')
        line = f'GIFTI file {maps}, DataArray 2: unknown Intent "NIFTI_INTENT_TTSET"'
        for command in (['import', '--df', '10'], ['print']):
            with self.subTest(command[0]):
                result = varnel(*command, maps)
                self.assertStatus(result, 1)
                self.assertEqual(result.stdout.splitlines()[-1], line)
        self.assertFalse(os.path.exists(self.path('t.func.smp')))
        # An extra array of a surface is not imported: the surface is.
        surface = write_surface(self.path('s.surf.gii'), TETRAHEDRON_POINTS,
                                TETRAHEDRON_TRIANGLES, labels=[0, 0, 0, 0])
        with_intent(surface, 2, 'NIFTI_INTENT_TTSET')
        result = varnel('import', surface)
        self.assertStatus(result, 0)
        self.assertEqual(result.stdout.splitlines()[-1], IMPORTED['surface'])

    def test_ascii_uint32_triangles_as_gifticlib_writes_them(self):
        surface = write_surface(self.path('u.surf.gii'), TETRAHEDRON_POINTS,
                                TETRAHEDRON_TRIANGLES, encoding='ASCII', index_type=np.uint32)
        result = varnel('import', surface)
        self.assertStatus(result, 0)
        self.assertEqual(read_srf(self.path('u.surf.srf'))['triangles'], TETRAHEDRON_TRIANGLES)


def workbench_reads(path):
    """Whether Workbench opens the file (by its extension, as it does)."""
    return subprocess.run(['wb_command', '-file-information', path],
                          capture_output=True).returncode == 0


def workbench_colours(path):
    """key -> (red, green, blue, alpha) of the label table as Workbench reads it (an
    AssertionError when it cannot read the file)."""
    out = wb_file_information(path)
    table = out[out.index('Label table for ALL maps'):].split('\n', 2)[2]
    # Workbench keeps the line ends of a name: an entry may span lines.
    entry = re.compile(r'^ +(-?\d+) .*? +(\d+\.\d+) +(\d+\.\d+) +(\d+\.\d+) +(\d+\.\d+) *$',
                       re.M | re.S)
    return {int(m.group(1)): tuple(float(m.group(c)) for c in range(2, 6))
            for m in entry.finditer(table)}


def label_file(path, labels, meta='', inside_array=''):
    """A label file over four vertices of keys 1, 2, 3, 1 with the Label elements given."""
    with open(path, 'w') as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<GIFTI Version="1.0" NumberOfDataArrays="1">\n'
                f'<MetaData>{meta}</MetaData>\n<LabelTable>{labels}</LabelTable>\n'
                '<DataArray Intent="NIFTI_INTENT_LABEL" DataType="NIFTI_TYPE_INT32" '
                'ArrayIndexingOrder="RowMajorOrder" Dimensionality="1" Dim0="4" '
                f'Encoding="ASCII" Endian="LittleEndian">{inside_array}<Data>1 2 3 1</Data>'
                '</DataArray>\n</GIFTI>\n')
    return path


PRETTY_STRUCTURE = ('<MD>\n  <Name>\n    <![CDATA[AnatomicalStructurePrimary]]>\n  </Name>\n'
                    '  <Value>\n    <![CDATA[CortexLeft]]>\n  </Value>\n</MD>')
RED = 'Red="1" Green="0" Blue="0" Alpha="1"'
BLUE = 'Red="0" Green="0" Blue="1" Alpha="1"'

# name, the Label elements (keys 1 to 3) and the image metadata of a label file.
VALID_SHAPES = [
    ('line ends around the CDATA sections',
     f'<Label Key="1" {RED}>\n   <![CDATA[ Cortex one ]]>\n  </Label>'
     f'<Label Key="2" {BLUE}>\n  plain  \n</Label><Label Key="3" {RED}><![CDATA[c]]></Label>',
     PRETTY_STRUCTURE),
    ('two CDATA sections, text between them',
     f'<Label Key="1" {RED}><![CDATA[Gyrus]]> <![CDATA[one]]></Label>'
     f'<Label Key="2" {BLUE}><![CDATA[a]]>b<![CDATA[c]]></Label>'
     f'<Label Key="3" {RED}>x<![CDATA[y]]></Label>', ''),
    ('no Alpha',
     '<Label Key="1" Red="1" Green="0.2" Blue="0">a</Label>'
     '<Label Key="2" Red="0" Green="0" Blue="1">b</Label>'
     f'<Label Key="3" {RED} >c</Label>', ''),
    ('some channels only',
     '<Label Key="1" Red="0.2">a</Label><Label Key="2" Green="0" Alpha="0.6">b</Label>'
     '<Label Key="3" Blue="0" Red="0">c</Label>', ''),
    ('labels without colours among coloured ones',
     f'<Label Key="1">a</Label><Label Key="2" {BLUE}>b</Label><Label Key="3">c</Label>', ''),
]


class AsNibabelAndWorkbenchRead(VarnelTestCase):
    """Valid files of shapes other writers and pretty-printers make: read as the peers read them."""

    def assertPatches(self, gifti, names, colours):
        """The file imports as one patch per label, named and coloured as given."""
        result = varnel('import', gifti)
        self.assertStatus(result, 0)
        self.assertEqual(result.stdout.splitlines()[-1], IMPORTED['patches'])
        patches = read_poi(gifti[:gifti.rindex('.')] + '.poi').patches
        self.assertEqual([p.name for p in patches], names)
        self.assertEqual([p.color for p in patches],
                         [tuple(int(c * 255 + 0.5) for c in rgba[:3]) for rgba in colours])
        self.assertEqual([p.vertices for p in patches], [[0, 3], [1], [2]])

    def test_label_files_of_every_valid_shape(self):
        # Names as nibabel reads them, colours as Workbench does (nibabel leaves out a channel
        # not given).
        for name, labels, meta in VALID_SHAPES:
            with self.subTest(name):
                gifti = label_file(self.path('shape.label.gii'), labels, meta)
                expected = nib.load(gifti).labeltable.labels
                colours = workbench_colours(gifti)
                self.assertPatches(gifti, [e.label for e in expected],
                                   [colours[e.key] for e in expected])

    def test_elements_the_format_does_not_name_are_passed_over_with_all_inside_them(self):
        # As gifticlib reads them; nibabel reads the known elements inside, Workbench refuses
        # the file.
        gifti = label_file(
            self.path('unknown.label.gii'),
            f'<Label Key="1" {RED}>a</Label><Label Key="2" {BLUE}>b</Label>'
            f'<Label Key="3" {RED}>c</Label><Extension><Label Key="9">z</Label></Extension>',
            '<Provenance><Tool>x</Tool><MD><Name>n</Name><Value>v</Value></MD></Provenance>',
            '<Statistics><Data>9 9 9 9 9</Data></Statistics>')
        result = compare(gifti)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertFalse(workbench_reads(gifti))
        self.assertPatches(gifti, ['a', 'b', 'c'], [(1, 0, 0), (0, 0, 1), (1, 0, 0)])

    def test_alpha_and_absent_colours_as_workbench_reads_them(self):
        # A patch has no alpha: a surface's colours show it (alpha 0 leaves a vertex blank).
        gifti = label_file(self.path('alpha.label.gii'),
                           '<Label Key="1" Red="1" Green="0" Blue="0">a</Label>'
                           '<Label Key="2">b</Label><Label Key="3" Red="0" Alpha="0">c</Label>')
        colours = workbench_colours(gifti)
        self.assertEqual([colours[k] for k in (1, 2, 3)],
                         [(1.0, 0.0, 0.0, 1.0), (1.0, 1.0, 1.0, 1.0), (0.0, 1.0, 1.0, 0.0)])
        surface = write_surface(self.path('s.surf.gii'), TETRAHEDRON_POINTS, TETRAHEDRON_TRIANGLES)
        self.assertStatus(varnel('import', '--colors', gifti, surface), 0)
        self.assertEqual(read_srf(self.path('s.surf.srf'))['colors'],
                         [0x3FFF0000, 0x3FFFFFFF, 0x3F000000, 0x3FFF0000])

    def test_metadata_names_and_values_without_the_white_space_around_them(self):
        maps = write_arrays(self.path('t.func.gii'), [('NIFTI_INTENT_TTEST', [1.0, 2.0, 3.0])])
        changed_copy(maps, maps, lambda t: t.replace(
            '<MetaData />', '<MetaData>' + PRETTY_STRUCTURE + '</MetaData>', 1).replace(
            '<MetaData />', '<MetaData>\n <MD>\n  <Name>\n   <![CDATA[intent_p1]]>\n  </Name>\n'
            '  <Value> 27 </Value>\n </MD>\n</MetaData>', 1))
        expected = nib.load(maps)
        self.assertEqual(dict(expected.darrays[0].meta), {'intent_p1': '27'})
        self.assertEqual(dict(expected.meta), {'AnatomicalStructurePrimary': 'CortexLeft'})
        self.assertTrue(workbench_reads(maps))
        # The degrees of freedom come from the file: no question is asked.
        result = varnel('import', maps)
        self.assertStatus(result, 0)
        self.assertIn("Found distribution parameter 1: '27.000000' of intent 'T-statistic'",
                      result.stdout)
        _, _, _, read = read_smp(self.path('t.func.smp'))
        self.assertEqual(read[0]['DF1'], 27)

    def test_arrays_without_values_are_read_and_refused_by_the_import_that_needs_them(self):
        empty = np.zeros(0, dtype=np.float32)
        kinds = {
            'maps': ([('NIFTI_INTENT_ZSCORE', empty)],
                     'GIFTI surface map not imported: The DataArray 1 array holds no vertices.'),
            'series': ([('NIFTI_INTENT_TIME_SERIES', empty)] * 2,
                       'GIFTI time series not imported: The volume 1 array holds no values.'),
            'patches': ([('NIFTI_INTENT_LABEL', np.zeros(0, dtype=np.int32))],
                        'GIFTI label data not imported: The label array holds no values.'),
            'surface': ([('NIFTI_INTENT_POINTSET', np.zeros((0, 3), dtype=np.float32)),
                         ('NIFTI_INTENT_TRIANGLE', np.zeros((0, 3), dtype=np.int32))],
                        'GIFTI surface not imported: The point-set array holds no vertices.'),
        }
        surface = self.path('S.srf')
        write_srf(surface, *tetrahedron())
        for kind, (arrays, refusal) in kinds.items():
            for encoding in ENCODINGS:
                with self.subTest(kind, encoding=encoding):
                    image = GiftiImage()
                    for intent, data in arrays:
                        image.add_gifti_data_array(GiftiDataArray(data, intent=intent,
                                                                  encoding=encoding))
                    gifti = self.path(f'{kind}_{encoding}.func.gii')
                    nib.save(image, gifti)
                    if kind != 'surface':
                        self.assertTrue(workbench_reads(gifti))
                    printed = varnel('print', gifti)
                    self.assertStatus(printed, 0)
                    self.assertIn('Dim0: 0\n', printed.stdout)
                    result = varnel('import', '--surface', surface, gifti)
                    self.assertStatus(result, 1)
                    self.assertEqual(result.stdout.splitlines()[-1], refusal)
                    self.assertEqual(glob.glob(self.path(f'{kind}_{encoding}.func.[!g]*')), [])

    def test_a_surface_needs_triangles(self):
        # Workbench does not open a surface without triangles either.
        surface = write_surface(self.path('points.surf.gii'), TETRAHEDRON_POINTS,
                                np.zeros((0, 3), dtype=np.int32), encoding='ASCII')
        self.assertFalse(workbench_reads(surface))
        result = varnel('import', surface)
        self.assertStatus(result, 1)
        self.assertEqual(result.stdout.splitlines()[-1],
                         'GIFTI surface not imported: The triangle array holds no triangles.')


if __name__ == '__main__':
    unittest.main()
