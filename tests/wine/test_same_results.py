"""The Windows build under Wine gives what the Linux build gives, on the same inputs.

Each case is one row of CASES: the input files, the command lines run one after the
other in a folder holding copies of them, and each output with the way it is compared.
Both builds run the same rows; they must agree on every exit status, the log and the
message boxes, the names of all files left in the folder, and every output:
  BYTES      host binary files (.srf, .mtc, .smp), byte for byte
  GIFTI      every element, attribute, metadata entry and value of the XML, and
             nibabel reads the same arrays; the text the same up to line ends,
             the Windows one all CR LF
  CRLF, LF   text files equal up to line ends, the Windows one with these line ends
The inputs must come out of every run unchanged.
"""
import filecmp
import os
import shutil
import unittest
import xml.etree.ElementTree as ET
from collections import namedtuple

import nibabel as nib
import numpy as np
from nibabel.gifti import GiftiDataArray, GiftiImage, GiftiLabel, GiftiMetaData

from import_fixtures import (TETRAHEDRON_POINTS, TETRAHEDRON_TRIANGLES, label_table,
                             workbench_sphere, write_labels, write_surface)
from srf_fixtures import icosphere, tetrahedron, write_srf
from varnel_run import EXAMPLES
from wine_run import VarnelTestCase, varnel_linux, windows_host

BYTES, GIFTI, CRLF, LF = 'bytes', 'gifti', 'crlf', 'lf'

Case = namedtuple('Case', 'name inputs commands outputs')


# Makers of input files: each writes the named file into a folder.
def example(name):
    return lambda path: shutil.copy(os.path.join(EXAMPLES, name), path)


example_surface = example('S1_LH.srf')


def direct_colour_surface(path):
    vertices, triangles = icosphere(1, radius=60.0)
    codes = [0x3FFF0000, 0, 0x3F102030, 1, 0x3F0000FF]
    write_srf(path, vertices, triangles, colors=[codes[i % 5] for i in range(len(vertices))])


def cut_surface(path):
    write_srf(path, *tetrahedron(), truncate_to=60)


def nibabel_surface(path):
    points, triangles = icosphere(2, radius=70.0)
    write_surface(path, points, triangles, encoding='B64GZ')


def nibabel_colours(path):
    count = len(icosphere(2)[0])
    table = label_table([(1, 1.0, 0.0, 0.0, 1.0), (2, 0.0, 0.5, 1.0, 1.0),
                         (7, 0.25, 0.75, 0.125, 0.5)])
    write_labels(path, [(1, 2, 7)[i % 3] for i in range(count)], table)


def nibabel_ascii_tetrahedron(path):
    write_surface(path, TETRAHEDRON_POINTS, TETRAHEDRON_TRIANGLES, encoding='ASCII')


def workbench_surface(path):
    workbench_sphere(path, 162)


def order_2_surface(path):
    write_srf(path, *icosphere(2))


def nibabel_image(path, arrays, meta=None, labels=()):
    """arrays: (intent, values, metadata dict or None); labels: (key, name, rgba)."""
    image = GiftiImage()
    for key, name, rgba in labels:
        label = GiftiLabel(key=key, red=rgba[0], green=rgba[1], blue=rgba[2], alpha=rgba[3])
        label.label = name
        image.labeltable.labels.append(label)
    for intent, values, array_meta in arrays:
        image.add_gifti_data_array(GiftiDataArray(
            values, intent=intent, encoding='B64GZ',
            meta=GiftiMetaData(array_meta) if array_meta else None))
    for key, value in (meta or {}).items():
        image.meta[key] = value
    nib.save(image, path)


def spread(seed, count=162):
    return np.random.default_rng(seed).normal(0.0, 3.0, count).astype(np.float32)


def nibabel_time_series(path):
    nibabel_image(path, [('NIFTI_INTENT_TIME_SERIES', spread(volume) * 1e3, None)
                         for volume in range(5)], meta={'TimeStep': '1500.25'})


def nibabel_statistics(path):
    # Two arrays without degrees of freedom ask for them; the others take or need none.
    nibabel_image(path, [('NIFTI_INTENT_FTEST', spread(1), None),
                         ('NIFTI_INTENT_ZSCORE', spread(2), None),
                         ('NIFTI_INTENT_NONE', spread(3), None),
                         ('NIFTI_INTENT_TTEST', spread(4), {'intent_p1': '27.9'})])


def nibabel_sparse_labels(path):
    nibabel_image(path, [('NIFTI_INTENT_NODE_INDEX', np.array([10, 20, 30, 40, 50], np.int32),
                          None),
                         ('NIFTI_INTENT_LABEL', np.array([3, 3, 7, 3, 7], np.int32), None)],
                  labels=[(3, 'three "3"', (1.0, 0.5, 0.0, 1.0)),
                          (7, 'seven', (0.0, 0.0, 1.0, 1.0))])


SRF = {'S1_LH.srf': example_surface}
MTC = {'S1_LH_run1.mtc': example('S1_LH_run1.mtc')}
SMP = {'S1_LH_maps.smp': example('S1_LH_maps.smp')}
POI = {'S1_LH_patches.poi': example('S1_LH_patches.poi')}
ALL_KINDS = {**SRF, **MTC, **SMP, **POI}
DOCUMENTS = ['--surface', 'S1_LH.srf', '--mtc', 'S1_LH_run1.mtc', '--smp', 'S1_LH_maps.smp',
             '--poi', 'S1_LH_patches.poi']

CASES = [
    # Reports
    Case('report of a surface', SRF, [['print', '--to-file', 'S1_LH.srf']],
         {'S1_LH_info.txt': CRLF}),
    Case('report of the current surface', SRF,
         [['print', '--current', '--type', 'srf', '--to-file', '--surface', 'S1_LH.srf']],
         {'S1_LH_info.txt': CRLF}),
    Case('reports of exported files', SRF,
         [['export', '--colors', 'S1_LH.srf'], ['print', '--to-file', 'S1_LH.surf.gii'],
          ['print', '--to-file', '--no-log', 'S1_LH.label.gii']],
         {'S1_LH.surf.gii': GIFTI, 'S1_LH.label.gii': GIFTI, 'S1_LH.surf_info.txt': CRLF,
          'S1_LH.label_info.txt': CRLF}),
    Case('report of a file nibabel wrote', {'nib_LH.surf.gii': nibabel_surface},
         [['print', '--to-file', 'nib_LH.surf.gii']], {'nib_LH.surf_info.txt': CRLF}),
    # Export
    Case('export with curvature colours', SRF, [['export', '--colors', 'S1_LH.srf']],
         {'S1_LH.surf.gii': GIFTI, 'S1_LH.label.gii': GIFTI}),
    Case('export with direct colours', {'S2_RH_WM.srf': direct_colour_surface},
         [['export', '--colors', '--binary', 'S2_RH_WM.srf']],
         {'S2_RH_WM.surf.gii': GIFTI, 'S2_RH_WM.label.gii': GIFTI}),
    Case('export of the current surface', SRF,
         [['export', '--current', '--type', 'srf', '--colors', '--surface', 'S1_LH.srf']],
         {'S1_LH.surf.gii': GIFTI, 'S1_LH.label.gii': GIFTI}),
    Case('outputs written again over their old selves', SRF,
         [['export', 'S1_LH.srf'], ['export', '--colors', 'S1_LH.srf'],
          ['print', '--to-file', 'S1_LH.srf'], ['print', '--to-file', 'S1_LH.srf']],
         {'S1_LH.surf.gii': GIFTI, 'S1_LH.label.gii': GIFTI, 'S1_LH_info.txt': CRLF}),
    Case('export of an unreadable surface', {'cut.srf': cut_surface},
         [['export', '--colors', 'cut.srf']], {}),
    # Import
    Case('import of our own export with colours', SRF,
         [['export', '--colors', 'S1_LH.srf'],
          ['import', '--colors', 'S1_LH.label.gii', '--report', 'S1_LH.surf.gii']],
         {'S1_LH.surf.gii': GIFTI, 'S1_LH.label.gii': GIFTI, 'S1_LH.surf.srf': BYTES}),
    Case('import of nibabel files with colours, wound the other way',
         {'nib_LH.surf.gii': nibabel_surface, 'nib_LH.label.gii': nibabel_colours},
         [['import', '--colors', 'nib_LH.label.gii', '--reverse-winding', 'nib_LH.surf.gii']],
         {'nib_LH.surf.srf': BYTES}),
    Case('import of an ASCII surface, opened by the host',
         {'tetra.surf.gii': nibabel_ascii_tetrahedron},
         [['import', '--open', '--report', 'tetra.surf.gii'],
          ['export', '--current', '--type', 'srf', '--surface', 'tetra.surf.srf']],
         {'tetra.surf.srf': BYTES, 'tetra.surf.surf.gii': GIFTI}),
    Case('import of a Workbench sphere', {'sphere.surf.gii': workbench_surface},
         [['import', 'sphere.surf.gii']], {'sphere.surf.srf': BYTES}),
    # The plug-in's frame
    Case('host parameters set one by one', SRF,
         [['exec', 'Command=Print', 'FileTypeId=2', 'PrintToFile=1', 'PrintToLog=1',
           '--answer', 'S1_LH.srf'],
          ['exec', 'Command=print'], ['exec', 'Command=Export', 'FileTypeId=2'], ['info']],
         {'S1_LH_info.txt': CRLF}),
    Case('host older than 2.2', SRF, [['--host-version', '2.1.9', 'print', 'S1_LH.srf']], {}),
    # Time courses
    Case('report of a time course', MTC, [['print', '--to-file', 'S1_LH_run1.mtc']],
         {'S1_LH_run1_info.txt': LF}),
    Case('report of the current time course', ALL_KINDS,
         [['print', '--current', '--type', 'mtc', '--to-file', *DOCUMENTS]],
         {'S1_LH_run1_info.txt': LF}),
    Case('export of a time course', MTC, [['export', 'S1_LH_run1.mtc']],
         {'S1_LH_run1.time.gii': GIFTI}),
    Case('export of a time course in every encoding', MTC,
         [['export', '--encoding', 'base64', 'S1_LH_run1.mtc'],
          ['exec', 'Command=Export', 'FileTypeId=3', 'VarnelExportEncoding=2',
           '--answer', 'S1_LH_run1.mtc'],
          ['exec', 'Command=Export', 'FileTypeId=3', 'VarnelExportEncoding=9',
           '--answer', 'S1_LH_run1.mtc']],
         {'S1_LH_run1.time.gii': GIFTI}),
    Case('export of the current time course', {**SRF, **MTC},
         [['export', '--current', '--type', 'mtc', '--surface', 'S1_LH.srf',
           '--mtc', 'S1_LH_run1.mtc']],
         {'S1_LH_run1.time.gii': GIFTI}),
    Case('import of our own time series onto the current surface', {**SRF, **MTC},
         [['export', 'S1_LH_run1.mtc'],
          ['import', 'S1_LH_run1.time.gii', '--surface', 'S1_LH.srf', '--report']],
         {'S1_LH_run1.time.gii': GIFTI, 'S1_LH_run1.time.mtc': BYTES}),
    Case('import of a nibabel time series',
         {'S2.srf': order_2_surface, 'nib_run2.time.gii': nibabel_time_series},
         [['import', '--report', '--surface', 'S2.srf', 'nib_run2.time.gii']],
         {'nib_run2.time.mtc': BYTES}),
    # Surface maps
    Case('report of surface maps', SMP, [['print', '--to-file', 'S1_LH_maps.smp']],
         {'S1_LH_maps_info.txt': LF}),
    Case('report of the current surface maps', ALL_KINDS,
         [['print', '--current', '--type', 'smp', '--to-file', *DOCUMENTS]],
         {'S1_LH_maps_info.txt': LF}),
    Case('export of surface maps', SMP, [['export', 'S1_LH_maps.smp']],
         {'S1_LH_maps.func.gii': GIFTI}),
    Case('export of the current surface maps', {**SRF, **SMP},
         [['export', '--current', '--type', 'smp', '--encoding', 'GZipBase64Binary', '--surface',
           'S1_LH.srf', '--smp', 'S1_LH_maps.smp']],
         {'S1_LH_maps.func.gii': GIFTI}),
    Case('import of our own maps, their degrees of freedom in the file', SMP,
         [['export', 'S1_LH_maps.smp'], ['import', '--report', 'S1_LH_maps.func.gii']],
         {'S1_LH_maps.func.gii': GIFTI, 'S1_LH_maps.func.smp': BYTES}),
    Case('import of nibabel statistics, degrees of freedom answered',
         {'nib.func.gii': nibabel_statistics},
         [['import', '--df', '3', '--df', '40.9', '--df', '-5.5', '--report', 'nib.func.gii']],
         {'nib.func.smp': BYTES}),
    Case('import of statistics, an answer missing', {'nib.func.gii': nibabel_statistics},
         [['import', '--df', '3', 'nib.func.gii']], {}),
    # Patches of interest
    Case('report of patches', POI, [['print', '--to-file', 'S1_LH_patches.poi']],
         {'S1_LH_patches_info.txt': LF}),
    Case('report of the current patches', ALL_KINDS,
         [['print', '--current', '--type', 'poi', '--to-file', *DOCUMENTS]],
         {'S1_LH_patches_info.txt': LF}),
    Case('export of patches', POI, [['export', '--encoding', 'base64', 'S1_LH_patches.poi']],
         {'S1_LH_patches.label.gii': GIFTI}),
    Case('export of the current patches', {**SRF, **POI},
         [['export', '--current', '--type', 'poi', '--surface', 'S1_LH.srf',
           '--poi', 'S1_LH_patches.poi']],
         {'S1_LH_patches.label.gii': GIFTI}),
    Case('import of our own patches onto a surface', {**SRF, **POI},
         [['export', 'S1_LH_patches.poi'],
          ['import', '--report', 'S1_LH_patches.label.gii', '--mesh', 'S1_LH.srf']],
         {'S1_LH_patches.label.gii': GIFTI, 'S1_LH_patches.label.poi': CRLF}),
    Case('import of nibabel labels onto a surface',
         {'S2.srf': order_2_surface, 'sparse.label.gii': nibabel_sparse_labels},
         [['import', 'sparse.label.gii', '--mesh', 'S2.srf']], {'sparse.label.poi': CRLF}),
    # Every kind
    Case('reports of the exports of every kind', ALL_KINDS,
         [['export', 'S1_LH_run1.mtc', 'S1_LH_maps.smp', 'S1_LH_patches.poi'],
          ['print', '--to-file', 'S1_LH_run1.time.gii', 'S1_LH_maps.func.gii',
           'S1_LH_patches.label.gii']],
         {'S1_LH_run1.time.gii': GIFTI, 'S1_LH_maps.func.gii': GIFTI,
          'S1_LH_patches.label.gii': GIFTI, 'S1_LH_run1.time_info.txt': CRLF,
          'S1_LH_maps.func_info.txt': CRLF, 'S1_LH_patches.label_info.txt': CRLF}),
]


def lines_of(text):
    return text.replace('\r\n', '\n')


def xml_tree(path):
    """Every element with its attributes and its text, blanks and line ends aside."""
    def walk(element):
        return (element.tag, sorted(element.attrib.items()), (element.text or '').split(),
                [walk(child) for child in element])
    return walk(ET.parse(path).getroot())


def gifti_arrays(path):
    image = nib.load(path)
    return [(array.intent, array.datatype, array.data) for array in image.darrays]


class SameResults(VarnelTestCase):
    def run_case(self, case):
        fixtures, linux, windows = (self.path(f'{case.name}/{side}')
                                    for side in ('inputs', 'linux', 'windows'))
        os.makedirs(fixtures)
        for name, make in case.inputs.items():
            make(os.path.join(fixtures, name))
        shutil.copytree(fixtures, linux)
        shutil.copytree(fixtures, windows)
        for command in case.commands:
            expected = varnel_linux(*command, cwd=linux)
            got = windows_host(*command, cwd=windows)
            self.assertEqual(got.status, expected.status, f'{command}\n{got}')
            self.assertEqual(lines_of(got.stdout), lines_of(expected.stdout), command)
            self.assertEqual(lines_of(got.stderr), lines_of(expected.stderr), command)

        self.assertEqual(sorted(os.listdir(windows)), sorted(os.listdir(linux)))
        self.assertEqual(sorted(os.listdir(linux)), sorted(set(case.inputs) | set(case.outputs)))
        for name in case.inputs:
            self.assertTrue(filecmp.cmp(os.path.join(fixtures, name), os.path.join(windows, name),
                                        shallow=False), f'{name} was changed')
        for name, kind in case.outputs.items():
            self.compare(kind, os.path.join(linux, name), os.path.join(windows, name))

    def compare(self, kind, linux, windows):
        with open(linux, 'rb') as f:
            expected = f.read()
        with open(windows, 'rb') as f:
            got = f.read()
        if kind == BYTES:
            self.assertEqual(got, expected, windows)
        elif kind == GIFTI:
            self.assertEqual(got.replace(b'\r\n', b'\n'), expected, windows)
            self.assertEqual(got.count(b'\r\n'), got.count(b'\n'), f'{windows}: not all CR LF')
            self.assertEqual(xml_tree(windows), xml_tree(linux), windows)
            for (intent, datatype, data), (want_intent, want_type, want) in zip(
                    gifti_arrays(windows), gifti_arrays(linux), strict=True):
                self.assertEqual((intent, datatype), (want_intent, want_type), windows)
                np.testing.assert_array_equal(data, want, err_msg=windows)
        else:
            self.assertEqual(got.replace(b'\r\n', b'\n'), expected.replace(b'\r\n', b'\n'),
                             windows)
            line_ends = got.count(b'\n')
            self.assertGreater(line_ends, 0, windows)
            if kind == CRLF:
                self.assertEqual(got.count(b'\r\n'), line_ends, f'{windows}: not all CR LF')
            else:
                self.assertNotIn(b'\r', got, f'{windows}: not all LF')

    def test_every_case_gives_the_same_results(self):
        for case in CASES:
            with self.subTest(case.name):
                self.run_case(case)


if __name__ == '__main__':
    unittest.main()
