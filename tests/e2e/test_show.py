"""varnel show: every field of each kind of file, as text and as JSON, against the values the
fixtures were made with; what it cannot read is said, what it does not import is shown."""
import json
import math
import struct
import unittest

import nibabel as nib
import numpy as np
from nibabel.gifti import GiftiCoordSystem, GiftiDataArray, GiftiImage, GiftiMetaData

from import_fixtures import label_table
from mtc_fixtures import write_mtc
from poi_fixtures import Patch, write_poi
from smp_fixtures import CROSS_CORRELATION, LAG_FIELDS, smp_map, write_smp
from srf_fixtures import icosphere, write_srf
from varnel_run import VarnelTestCase, varnel

VERTICES, TRIANGLES = icosphere(1)
N = len(VERTICES)


def f32(value):
    return struct.unpack('<f', struct.pack('<f', value))[0]


def rgb(color):
    return dict(zip(('Red', 'Green', 'Blue'), color))


class Show(VarnelTestCase):
    def shown(self, *files):
        result = varnel('show', '--json', *files)
        self.assertStatus(result, 0)
        return json.loads(result.stdout)

    def assertSummary(self, summary, values):
        finite = [v for v in values if math.isfinite(v)]
        self.assertEqual(summary['Count'], len(values))
        self.assertEqual(summary['NonFinite'], len(values) - len(finite))
        self.assertAlmostEqual(summary['Minimum'], min(finite), places=5)
        self.assertAlmostEqual(summary['Maximum'], max(finite), places=5)
        self.assertAlmostEqual(summary['Mean'], sum(finite) / len(finite), places=4)

    def test_a_surface(self):
        path = self.path('S.srf')
        write_srf(path, VERTICES, TRIANGLES, version=3.0, convex=(0.25, 0.5, 0.75, 1.0),
                  concave=(0.1, 0.2, 0.3, 0.5), colors=[i % 3 for i in range(N)])
        [s] = self.shown(path)
        self.assertEqual((s['File'], s['Kind'], s['Version']), (path, 'srf', 3))
        self.assertEqual((s['NrOfVertices'], s['NrOfTriangles']), (N, len(TRIANGLES)))
        self.assertEqual(s['ConvexColor'], {'Red': 0.25, 'Green': 0.5, 'Blue': 0.75, 'Alpha': 1})
        self.assertEqual(s['ConcaveColor']['Alpha'], 0.5)
        # Colour code 2 is neither convex (0) nor concave (1).
        self.assertEqual(s['VertexColors'], {'Convex': 14, 'Concave': 14, 'Direct': 14})
        self.assertSummary(s['VertexZ'], [f32(v[2]) for v in VERTICES])
        self.assertEqual((s['Triangles']['Minimum'], s['Triangles']['Maximum']), (0, N - 1))

    def test_a_time_course(self):
        path = self.path('run.mtc')
        volumes = [[float(v * 10 + k) for k in range(N)] for v in range(3)]
        volumes[1][5] = float('nan')
        write_mtc(path, volumes, vtc='run7.vtc', prt='faces.prt', tr=1500.0, hrf=2)
        [s] = self.shown(path)
        fields = {k: s[k] for k in ('FileVersion', 'NrOfVertices', 'NrOfVolumes', 'VTCFileName',
                                    'PRTFileName', 'HRF', 'TR', 'HRFDelta', 'HRFTau',
                                    'SegmentSize', 'SegmentOffset', 'HeaderFlag')}
        self.assertEqual(fields, {'FileVersion': 1, 'NrOfVertices': N, 'NrOfVolumes': 3,
                                  'VTCFileName': 'run7.vtc', 'PRTFileName': 'faces.prt',
                                  'HRF': 2, 'TR': 1500, 'HRFDelta': 6, 'HRFTau': 16,
                                  'SegmentSize': 10, 'SegmentOffset': 2, 'HeaderFlag': 1})
        self.assertSummary(s['Values'], [v for volume in volumes for v in volume])

    def test_maps_of_every_version_show_the_fields_their_version_holds(self):
        t_map = smp_map(1, [0.5 * k for k in range(N)], 'faces t', DF1=28, ThresholdMin=2.5,
                        ThresholdMax=9.0, ClusterSize=4, CriticalValueColor=(200, 10, 0),
                        CriticalValueColor2=(1, 2, 3), Version5Setting=7, Version5Text='v5 text',
                        ContrastXRCMaps=2, TransparentColorFactor=0.75)
        xc_map = smp_map(CROSS_CORRELATION, [1.0] * N, 'lags', NrOfLags=5, MinLag=-2, MaxLag=2,
                         CrossCorrelationOverlay=1, DF1=3, DF2=40)
        only_in = {'ContrastXRCMaps': 4, 'CriticalValueColor2': 4, 'MaximumValueColor2': 4,
                   'Version5Setting': 5, 'Version5Text': 5}
        for version in (2, 3, 4, 5):
            with self.subTest(version=version):
                path = self.path(f'v{version}.smp')
                write_smp(path, version, N, [t_map, xc_map], surface='S1_RH.srf')
                [s] = self.shown(path)
                self.assertEqual((s['FileVersion'], s['NrOfVertices'], s['NrOfMaps'],
                                  s['SurfaceFileName']), (version, N, 2, 'S1_RH.srf'))
                for made, got in zip((t_map, xc_map), s['Maps']):
                    expected = {k: v for k, v in made.items() if k != 'Data'
                                and only_in.get(k, 0) <= version
                                and (k not in LAG_FIELDS or made['MapType'] == 3)}
                    for key, value in expected.items():
                        if isinstance(value, tuple):
                            value = rgb(value)
                        elif isinstance(value, float):
                            value = f32(value)
                        self.assertEqual(got.get(key), value, key)
                    self.assertEqual(set(got), set(expected) | {'Values'})
                    self.assertSummary(got['Values'], made['Data'])

    def test_patches(self):
        path = self.path('P.poi')
        patches = [Patch('Occipital pole', (255, 64, 0), [3, 9, 27], 'notes.txt', 9),
                   Patch('V1', (0, 0, 255), [1])]
        write_poi(path, patches, from_mesh='S1_LH.srf', mesh_vertices=N, mtcs=0)
        [s] = self.shown(path)
        self.assertEqual((s['FileVersion'], s['NrOfMeshVertices'], s['NrOfPOIs']), (2, N, 2))
        self.assertEqual([(p['NameOfPOI'], p['InfoTextFile'], p['ColorOfPOI'], p['LabelVertex'],
                           p['NrOfVertices']) for p in s['POIs']],
                         [('Occipital pole', 'notes.txt', rgb((255, 64, 0)), 9, 3),
                          ('V1', '', rgb((0, 0, 255)), 1, 1)])
        self.assertSummary(s['POIs'][0]['Vertices'], [3, 9, 27])

    def test_host_texts_in_the_code_page_come_out_as_utf8_and_valid_json(self):
        # Bytes as the host writes them: "é" 0xE9, "–" 0x96, "€" 0x80, "ÿ" 0xFF.
        smp = write_smp(self.path('M.smp'), 5, N, [smp_map(1, [0.5] * N, 'Gyrus pr\xe9central',
                                                           Version5Text='v\xff')])
        poi = write_poi(self.path('P.poi'), [Patch('\xc4\x96\xe9\x80', (1, 2, 3), [1])],
                        from_mesh='S1_LH.srf', mesh_vertices=N)
        maps, patches = self.shown(smp, poi)
        self.assertEqual((maps['Maps'][0]['MapName'], maps['Maps'][0]['Version5Text']),
                         ('Gyrus précentral', 'vÿ'))
        self.assertEqual(patches['POIs'][0]['NameOfPOI'], 'Ä–é€')
        # The text and the plug-in's log on the terminal: UTF-8 too (decoding would fail).
        self.assertIn('MapName: Gyrus précentral\n', varnel('show', smp).stdout)
        self.assertIn('POI name: Ä–é€\n', varnel('print', poi).stdout)

    def test_array_ranges_are_exact(self):
        image = GiftiImage()
        cases = [(np.int32, [-2**31, 0, 2**31 - 1]), (np.int64, [-2**63, 5, 2**63 - 1]),
                 (np.uint8, [0, 255]), (np.float32, [0.1, 3.4e38]),
                 (np.float64, [1 / 3, 2.0**-1074, 1e308])]
        for dtype, values in cases:
            image.add_gifti_data_array(GiftiDataArray(np.asarray(values, dtype),
                                                      intent='NIFTI_INTENT_SHAPE',
                                                      encoding='B64GZ'))
        path = self.path('ranges.shape.gii')
        nib.save(image, path)
        result = varnel('show', '--json', path)
        self.assertStatus(result, 0)
        [s] = json.loads(result.stdout)
        self.assertEqual(len(s['DataArrays']), len(cases))
        for (dtype, values), array in zip(cases, s['DataArrays']):
            with self.subTest(dtype=dtype.__name__):
                shown = (array['Values']['Minimum'], array['Values']['Maximum'])
                self.assertEqual(tuple(dtype(v) for v in shown),
                                 (dtype(min(values)), dtype(max(values))))
                if dtype in (np.int32, np.int64, np.uint8):
                    self.assertEqual(shown, (min(values), max(values)))
        # The shortest text that reads back: "0.1", not the float's 0.100000001...
        self.assertIn('"Minimum": 0.1,', result.stdout)

    def gifti(self):
        image = GiftiImage(meta=GiftiMetaData({'Subject': 'S1', 'Session': '2'}))
        image.labeltable = label_table([(0, 0.0, 0.0, 0.0, 0.0), (7, 1.0, 0.5, 0.25, 1.0)])
        values = np.linspace(-1, 1, N).astype(np.float32)
        values[[3, 4]] = [np.nan, np.inf]
        shape = GiftiDataArray(values, intent='NIFTI_INTENT_SHAPE', encoding='B64GZ',
                               meta=GiftiMetaData({'Name': 'thickness'}))
        points = GiftiDataArray(np.asarray(VERTICES, np.float32), intent='NIFTI_INTENT_POINTSET',
                                encoding='ASCII', coordsys=GiftiCoordSystem(3, 3, np.eye(4) * 2))
        for array in (shape, points):
            image.add_gifti_data_array(array)
        path = self.path('S.shape.gii')
        nib.save(image, path)
        return path, values

    def test_a_gifti_file_with_an_intent_no_import_takes(self):
        path, values = self.gifti()
        [s] = self.shown(path)
        self.assertEqual((s['Kind'], s['Version'], s['NumberOfDataArrays']), ('gii', '1.0', 2))
        self.assertEqual({k: s['MetaData'][k] for k in ('Subject', 'Session')},
                         {'Subject': 'S1', 'Session': '2'})
        self.assertEqual(s['LabelTable'][1], {'Key': 7, 'Label': 'label7', 'Red': 1,
                                              'Green': 0.5, 'Blue': 0.25, 'Alpha': 1})
        shape, points = s['DataArrays']
        self.assertEqual({k: shape[k] for k in ('Intent', 'DataType', 'ArrayIndexingOrder',
                                                'Dimensionality', 'Dim0', 'Encoding', 'Endian')},
                         {'Intent': 'NIFTI_INTENT_SHAPE', 'DataType': 'NIFTI_TYPE_FLOAT32',
                          'ArrayIndexingOrder': 'RowMajorOrder', 'Dimensionality': 1, 'Dim0': N,
                          'Encoding': 'GZipBase64Binary', 'Endian': 'LittleEndian'})
        self.assertEqual(shape['MetaData'], {'Name': 'thickness'})
        self.assertSummary(shape['Values'], [float(v) for v in values])
        self.assertEqual((points['Dim0'], points['Dim1']), (N, 3))
        [system] = points['CoordinateSystems']
        self.assertEqual((system['DataSpace'], system['TransformedSpace']),
                         ('NIFTI_XFORM_TALAIRACH', 'NIFTI_XFORM_TALAIRACH'))
        self.assertEqual(system['MatrixData'], (np.eye(4) * 2).tolist())

    def test_an_intent_gifti_does_not_name_is_shown_as_the_file_names_it(self):
        path, _ = self.gifti()
        with open(path) as f:
            text = f.read()
        with open(path, 'w') as f:
            f.write(text.replace('Intent="NIFTI_INTENT_SHAPE"', 'Intent="NIFTI_INTENT_MADE_UP"'))
        [s] = self.shown(path)
        self.assertEqual([a['Intent'] for a in s['DataArrays']],
                         ['NIFTI_INTENT_MADE_UP', 'NIFTI_INTENT_POINTSET'])

    def test_text_for_reading_and_failures_for_what_cannot_be_read(self):
        path, _ = self.gifti()
        cut = self.path('cut.srf')
        write_srf(cut, VERTICES, TRIANGLES, truncate_to=100)
        result = varnel('show', path, cut)
        self.assertStatus(result, 1)
        lines = result.stdout.splitlines()
        self.assertEqual(lines[:4], [f'File: {path}', 'Kind: gii', 'Version: 1.0',
                                     'NumberOfDataArrays: 2'])
        self.assertIn('    Intent: NIFTI_INTENT_SHAPE', lines)
        self.assertIn(f'    Values: Count {N}, Minimum -1, Maximum 1, Mean ', result.stdout)
        self.assertIn(', NonFinite 2\n', result.stdout)
        self.assertEqual(result.stderr.splitlines(), [
            f'varnel: {cut}: cannot be read: it ends before what its counts announce, or a count '
            'is negative', 'varnel: 2 files, 1 shown, 1 failed'])


if __name__ == '__main__':
    unittest.main()
