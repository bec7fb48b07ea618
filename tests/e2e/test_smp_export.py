"""Surface maps exported to .func.gii and read by nibabel, Workbench and gifticlib's tool."""
import os
import unittest

import nibabel as nib
import numpy as np

from export_fixtures import gifti_test, wb_information
from smp_fixtures import smp_bytes, smp_map, write_smp
from srf_fixtures import icosphere, write_srf
from varnel_run import VarnelTestCase, varnel


def assertSixDecimals(test, read, written):
    """ASCII keeps six decimals: what a reader gets is the nearest float to that text,
    within 5e-7 of the value and half a float step."""
    written = np.asarray(written, dtype=np.float32)
    text = np.array(['%f' % v for v in written.astype(np.float64)], dtype=np.float64)
    np.testing.assert_array_equal(read, text.astype(np.float32))
    bound = 5e-7 + np.spacing(np.abs(written)).astype(np.float64) / 2
    test.assertTrue(np.all(np.abs(read.astype(np.float64) - written) <= bound))


VERTICES = 162  # an icosphere of order 2


def values(seed):
    rng = np.random.default_rng(seed)
    data = rng.normal(0.0, 4.0, VERTICES).astype(np.float32)
    data[0], data[1] = 1.2345678e-7, -123.4567
    return [float(v) for v in data]


# (map type, DF1, DF2, intent written)
MAPS = [(1, 25, 0, 'NIFTI_INTENT_TTEST'), (3, 7, 0, 'NIFTI_INTENT_CORREL'),
        (4, -3, 40, 'NIFTI_INTENT_FTEST'), (5, 0, 0, 'NIFTI_INTENT_ZSCORE'),
        (11, 1, 2, 'NIFTI_INTENT_NONE'), (14, 2, 0, 'NIFTI_INTENT_CHISQ'),
        (15, 3, 4, 'NIFTI_INTENT_BETA'), (99, 5, 6, 'NIFTI_INTENT_NONE')]


class MapExport(VarnelTestCase):
    def maps_file(self, name, version=2):
        maps = [smp_map(t, values(i), f'map {i}', DF1=df1, DF2=df2, NrOfLags=5, MinLag=-2,
                        MaxLag=2, ThresholdMin=2.5)
                for i, (t, df1, df2, _) in enumerate(MAPS)]
        return write_smp(self.path(name), version, VERTICES, maps), maps

    def test_every_reader_sees_the_maps_as_written(self):
        smp, maps = self.maps_file('S1_maps.smp')
        result = varnel('export', '--binary', smp)
        self.assertStatus(result, 0)
        out = self.path('S1_maps.func.gii')
        lines = result.stdout.splitlines()
        adding = [i for i, line in enumerate(lines) if line.startswith('Adding map number: ')]
        self.assertEqual([lines[i] for i in adding],
                         [f'Adding map number: {n}' for n in range(1, len(MAPS) + 1)])
        self.assertEqual(lines[adding[-1] + 1:adding[-1] + 4],
                         [out, 'Exported to GIfTI format, name:', ' ' + out])

        image = nib.load(out)
        self.assertEqual(image.meta['GIFTI plugin version'], '1.4')
        self.assertEqual(len(image.darrays), len(MAPS))
        for array, m, (_, df1, df2, intent) in zip(image.darrays, maps, MAPS):
            with self.subTest(map_type=m['MapType']):
                self.assertEqual(array.intent, nib.nifti1.intent_codes[intent])
                self.assertEqual(dict(array.meta), {'intent_p1': str(df1), 'intent_p2': str(df2),
                                                    'Name': m['MapName']})
                self.assertEqual(nib.gifti.gifti.gifti_encoding_codes.label[array.encoding],
                                 'ASCII')
                self.assertEqual(array.data.dtype, np.float32)
                self.assertEqual(array.data.shape, (VERTICES,))
                assertSixDecimals(self, array.data, m['Data'])
        # Six decimals: what is smaller is written as zero.
        self.assertEqual(image.darrays[0].data[0], 0.0)

        valid, text = gifti_test(out)
        self.assertTrue(valid, text)
        fields, _ = wb_information(out)
        self.assertEqual(fields['Type'], 'Metric')
        self.assertEqual(int(fields['Number of Maps']), len(MAPS))
        self.assertEqual(int(fields['Number of Vertices']), VERTICES)

    def test_no_maps_make_a_file_every_reader_opens(self):
        smp = write_smp(self.path('none.smp'), 5, VERTICES, [])
        result = varnel('export', smp)
        self.assertStatus(result, 0)
        out = self.path('none.func.gii')
        image = nib.load(out)
        self.assertEqual(len(image.darrays), 0)
        self.assertEqual(image.meta['GIFTI plugin version'], '1.4')
        valid, text = gifti_test(out)
        self.assertTrue(valid, text)
        fields, _ = wb_information(out)
        self.assertEqual(int(fields['Number of Maps']), 0)

    def test_the_current_maps_are_written_beside_their_file(self):
        vertices, triangles = icosphere(2)
        surface = self.path('S1_LH.srf')
        write_srf(surface, vertices, triangles)
        smp, maps = self.maps_file('S1_LH_maps.smp', version=5)
        result = varnel('export', '--current', '--type', 'smp', '--surface', surface, '--smp', smp)
        self.assertStatus(result, 0)
        # Taken from the host: version 2, the surface named after the maps' file.
        self.assertIn('File version: 2\n', result.stdout)
        self.assertIn('Surface filename: ' + self.path('S1_LH_maps.srf'), result.stdout)
        image = nib.load(self.path('S1_LH_maps.func.gii'))
        self.assertEqual([a.intent for a in image.darrays],
                         [nib.nifti1.intent_codes[m[3]] for m in MAPS])
        assertSixDecimals(self, image.darrays[2].data, maps[2]['Data'])

    def test_maps_that_cannot_be_had_write_nothing(self):
        good = smp_bytes(5, 4, [smp_map(1, [1.0, 2.0, 3.0, 4.0])])
        files = {'cut.smp': good[:-3], 'header.smp': good[:5],
                 'negative.smp': smp_bytes(5, -4, [])}
        for name, data in files.items():
            with self.subTest(name):
                with open(self.path(name), 'wb') as f:
                    f.write(data)
                for command in ('export', 'print'):
                    result = varnel(command, self.path(name))
                    self.assertStatus(result, 1)
                    self.assertEqual(result.stdout.splitlines()[-1],
                                     'Reading of surface map did not succeed.')
                self.assertFalse(os.path.exists(self.path(name[:-4] + '.func.gii')))
        # A map's values cut short is told in the log, the rest on standard output.
        self.assertIn('Error while reading SMP data', varnel('print', self.path('cut.smp')).stdout)
        self.assertIn('Error while reading SMP file',
                      varnel('print', self.path('header.smp')).stdout)

    def test_without_maps_on_the_surface_nothing_is_exported(self):
        vertices, triangles = icosphere(1)
        surface = self.path('S1_LH.srf')
        write_srf(surface, vertices, triangles)
        result = varnel('export', '--current', '--type', 'smp', '--surface', surface)
        self.assertStatus(result, 1)
        self.assertEqual(result.stdout.splitlines()[-1], 'Reading of surface map did not succeed.')

    def test_print_writes_the_report_with_line_feeds(self):
        maps = [smp_map(3, [0.0] * 4, 'cc', NrOfLags=5, MinLag=-2, MaxLag=2)]
        smp = write_smp(self.path('old.smp'), 3, 4, maps)
        result = varnel('print', '--to-file', smp)
        self.assertStatus(result, 0)
        with open(self.path('old_info.txt'), 'rb') as f:
            info = f.read().decode()
        self.assertNotIn('\r', info)
        self.assertIn('Number of lags: 5Minimum lag: -2Maximum lag: 2Cross correlation overlay: 0'
                      'Contrast X-RC maps: 0Clustersize: 0\n', info)
        self.assertIn(info, result.stdout)


if __name__ == '__main__':
    unittest.main()
