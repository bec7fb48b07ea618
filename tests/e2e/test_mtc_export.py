"""Time courses exported to .time.gii, as nibabel, gifti_tool and Workbench read them."""
import os
import shutil
import time
import unittest

import nibabel as nib
import numpy as np

from export_fixtures import gifti_test, wb_file_information, wb_information
from mtc_fixtures import write_mtc
from srf_fixtures import tetrahedron, write_srf
from varnel_run import VarnelTestCase, varnel

TIME_SERIES = nib.nifti1.intent_codes['NIFTI_INTENT_TIME_SERIES']
NOT_EXPORTED = 'Export to GIfTI format did not succeed.'


def workbench_maps(path):
    """Per map (minimum, maximum) as `wb_command -file-information` lists them."""
    maps = []
    for line in wb_file_information(path).splitlines():
        parts = line.split()
        if len(parts) >= 3 and parts[0].isdigit():
            maps.append((float(parts[1]), float(parts[2])))
    return maps


class TimeCourseExport(VarnelTestCase):
    def test_every_reader_sees_one_array_per_volume(self):
        rng = np.random.default_rng(7)
        volumes = rng.uniform(-500.0, 500.0, size=(5, 50)).astype(np.float32)
        source = write_mtc(self.path('run1.mtc'), volumes.tolist(), tr=2.5)
        # Binary asked for: ASCII written all the same.
        result = varnel('export', '--binary', source)
        self.assertStatus(result, 0)
        out = self.path('run1.time.gii')
        self.assertIn('Exported to GIfTI format, name:\n ' + out, result.stdout)
        self.assertEqual([line for line in result.stdout.splitlines() if line.startswith('Adding')],
                         [f'Adding mesh time course of volume: {i}' for i in range(1, 6)])

        image = nib.load(out)
        self.assertEqual(image.meta['GIFTI plugin version'], '1.4')
        self.assertEqual(image.meta['TimeStep'], '2.500000')
        self.assertEqual(len(image.darrays), 5)
        for i, array in enumerate(image.darrays):
            with self.subTest(volume=i):
                self.assertEqual(array.intent, TIME_SERIES)
                self.assertEqual(nib.gifti.gifti.gifti_encoding_codes.label[array.encoding],
                                 'ASCII')
                self.assertEqual(array.data.dtype, np.float32)
                self.assertEqual(array.data.shape, (50,))
                # Six decimals, read back into a float of 32 bits.
                np.testing.assert_allclose(array.data, volumes[i], rtol=1e-7, atol=5e-7)
        valid, text = gifti_test(out)
        self.assertTrue(valid, text)

        # Workbench opens metrics by name only: a copy named .func.gii.
        metric = self.path('run1.func.gii')
        shutil.copy(out, metric)
        fields, _ = wb_information(metric)
        self.assertEqual(fields['Type'], 'Metric')
        self.assertEqual(int(fields['Number of Maps']), 5)
        self.assertEqual(int(fields['Number of Vertices']), 50)
        maps = workbench_maps(metric)
        self.assertEqual(len(maps), 5)
        for (low, high), volume in zip(maps, volumes):
            self.assertAlmostEqual(low, float(volume.min()), places=2)
            self.assertAlmostEqual(high, float(volume.max()), places=2)

    def test_the_current_time_course_is_taken_vertex_by_vertex(self):
        surface = self.path('S.srf')
        vertices, triangles = tetrahedron()
        write_srf(surface, vertices, triangles)
        # Vertex 0 has the course 10, 11; vertex 1 the course 20, 21.
        linked = write_mtc(self.path('linked.mtc'), [[10, 20, 30, 40], [11, 21, 31, 41]])
        result = varnel('export', '--current', '--type', 'mtc', '--surface', surface,
                        '--mtc', linked)
        self.assertStatus(result, 0)
        image = nib.load(self.path('linked.time.gii'))
        values = np.concatenate([a.data[:2] for a in image.darrays])
        np.testing.assert_array_equal(values, [10, 20, 11, 21])

    def test_no_volumes_give_a_file_every_reader_opens(self):
        source = write_mtc(self.path('rest.mtc'), [], vertices=3)
        result = varnel('export', source)
        self.assertStatus(result, 0)
        out = self.path('rest.time.gii')
        image = nib.load(out)
        self.assertEqual(len(image.darrays), 0)
        self.assertEqual(image.meta['TimeStep'], '2000.000000')
        valid, text = gifti_test(out)
        self.assertTrue(valid, text)
        metric = self.path('rest.func.gii')
        shutil.copy(out, metric)
        self.assertEqual(int(wb_information(metric)[0]['Number of Maps']), 0)

    def test_refused_inputs_write_nothing_and_keep_an_earlier_export(self):
        huge = write_mtc(self.path('huge.mtc'), [], vertices=0, vtc='', prt='')
        with open(huge, 'r+b') as f:
            f.seek(8)
            f.write((2147483647).to_bytes(4, 'little'))
        self.assertEqual(os.path.getsize(huge), 39)
        cut = write_mtc(self.path('cut.mtc'), [[1, 2, 3], [4, 5, 6]], truncate_to=50)
        newer = write_mtc(self.path('newer.mtc'), [[1, 2, 3]], version=2)
        earlier = self.path('cut.time.gii')
        with open(earlier, 'w') as f:
            f.write('an earlier export')
        cases = {
            huge: [NOT_EXPORTED],
            cut: ['Error while reading *.mtc file.',
                  'Reading of mesh time course (MTC) file did not succeed.'],
            newer: ['Reading of mesh time course (MTC) file did not succeed.'],
        }
        for source, last_lines in cases.items():
            with self.subTest(os.path.basename(source)):
                started = time.monotonic()
                result = varnel('export', source)
                self.assertStatus(result, 1)
                # Refused at once, not after two billion volumes.
                self.assertLess(time.monotonic() - started, 60)
                lines = result.stdout.splitlines()
                self.assertEqual(lines[-len(last_lines):], last_lines)
                self.assertNotIn('Adding mesh time course', result.stdout)
        self.assertFalse(os.path.exists(self.path('huge.time.gii')))
        self.assertFalse(os.path.exists(self.path('newer.time.gii')))
        with open(earlier) as f:
            self.assertEqual(f.read(), 'an earlier export')


if __name__ == '__main__':
    unittest.main()
