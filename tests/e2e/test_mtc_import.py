"""GIFTI time series written by other tools, imported onto the host's current surface."""
import os
import shutil
import unittest

import nibabel as nib
import numpy as np
from nibabel.gifti import GiftiDataArray, GiftiImage

from mtc_fixtures import read_mtc, write_mtc
from srf_fixtures import icosphere, tetrahedron, write_srf
from varnel_run import VarnelTestCase, varnel

NIBABEL_DATA = '/usr/lib/python3/dist-packages/nibabel/gifti/tests/data'
IMPORTED = 'GIFTI time series successfully imported.'
VERTEX_COUNT = ('The number of vertices of the time series is not equal to number of vertices '
                'in surface. Process terminated.')


def write_series(path, volumes, encoding='B64GZ', dtype=np.float32, meta=None):
    """A time series as nibabel writes it: one array per volume."""
    image = GiftiImage()
    for volume in volumes:
        image.add_gifti_data_array(GiftiDataArray(np.asarray(volume, dtype=dtype),
                                                  intent='NIFTI_INTENT_TIME_SERIES',
                                                  encoding=encoding))
    for key, value in (meta or {}).items():
        image.meta[key] = value
    nib.save(image, path)
    return path


class TimeCourseImport(VarnelTestCase):
    def surface(self, order=None):
        path = self.path('S.srf')
        vertices, triangles = icosphere(order) if order is not None else tetrahedron()
        write_srf(path, vertices, triangles)
        return path

    def assertSavedAsTheSource(self, mtc, source, tr=0.0):
        saved = read_mtc(mtc)
        self.assertEqual((saved['version'], saved['volumes'], saved['vertices']),
                         (1, source.shape[0], source.shape[1]))
        self.assertEqual((saved['vtc'], saved['prt']), ('<none>', '<none>'))
        self.assertEqual((saved['tr'], saved['hrf'], saved['flag']), (tr, 0, 1))
        # Binary data: value for value.
        np.testing.assert_array_equal(saved['data'], source)

    def test_a_nibabel_time_series_is_saved_value_by_value(self):
        rng = np.random.default_rng(3)
        source = rng.normal(size=(6, 42)).astype(np.float32)
        gifti = write_series(self.path('run1.time.gii'), source, meta={'TimeStep': '2000.000000'})
        result = varnel('import', gifti, '--surface', self.surface(1), '--report')
        self.assertStatus(result, 0)
        mtc = self.path('run1.time.mtc')
        self.assertIn('MTC saved as:\n' + mtc, result.stdout)
        self.assertIn('\nMTC filename: \n' + mtc + '\n', result.stdout)
        self.assertIn('TR in milliseconds:   2000\n', result.stdout)
        self.assertEqual(result.stdout.splitlines()[-1], IMPORTED)
        self.assertSavedAsTheSource(mtc, source, tr=2000.0)

    def test_nibabels_own_task_file_becomes_a_time_course(self):
        gifti = self.path('task.time.gii')
        shutil.copy(os.path.join(NIBABEL_DATA, 'task.func.gii'), gifti)
        source = np.stack([a.data for a in nib.load(gifti).darrays]).astype(np.float32)
        self.assertEqual(source.shape, (10, 642))
        result = varnel('import', gifti, '--surface', self.surface(3), '--open')
        self.assertStatus(result, 0)
        self.assertEqual(result.messages, [])
        self.assertSavedAsTheSource(self.path('task.time.mtc'), source)

    def test_an_exported_time_course_comes_back_with_its_tr(self):
        volumes = [[0.5, -1.25, 3.0, 4.0], [100.125, 0.0, -7.5, 2.0]]
        source = write_mtc(self.path('run1.mtc'), volumes, tr=2000.0)
        self.assertStatus(varnel('export', source), 0)
        result = varnel('import', self.path('run1.time.gii'), '--surface', self.surface())
        self.assertStatus(result, 0)
        self.assertSavedAsTheSource(self.path('run1.time.mtc'), np.array(volumes, np.float32),
                                    tr=2000.0)

    def test_into_an_output_folder_the_name_fits_the_hosts_record_or_fails(self):
        volumes = [[0.5, -1.25, 3.0, 4.0]]
        gifti = write_series(self.path('run1.time.gii'), volumes, encoding='ASCII')
        # The host keeps 260 bytes of the name: folder, "/" and "run1.time.mtc".
        room = 260 - len(self.dir) - len('/run1.time.mtc')
        for spare, status in [(1, 0), (0, 0), (-1, 1)]:
            with self.subTest(spare=spare):
                folder = os.path.join(self.dir, 'o' * (room - spare - 1))
                mtc = os.path.join(folder, 'run1.time.mtc')
                result = varnel('import', '--output-dir', folder, gifti,
                                '--surface', self.surface())
                self.assertStatus(result, status)
                if status == 0:
                    self.assertSavedAsTheSource(mtc, np.array(volumes, np.float32))
                else:
                    line = (f'The MTC file name {mtc} is longer than the 260 bytes the host '
                            'keeps of it.')
                    self.assertIn(line, result.stdout)
                    self.assertIn(f'varnel: {gifti}: {line}', result.stderr)
                    self.assertEqual(os.listdir(folder), [])

    def test_without_a_surface_of_its_size_nothing_is_saved(self):
        gifti = write_series(self.path('run1.time.gii'), [[1, 2, 3, 4, 5]], encoding='ASCII')
        for surface in ([], ['--surface', self.surface()]):
            with self.subTest(surface=bool(surface)):
                result = varnel('import', gifti, *surface)
                self.assertStatus(result, 1)
                self.assertEqual(result.messages, [VERTEX_COUNT])
                self.assertNotIn(IMPORTED, result.stdout)
                self.assertFalse(os.path.exists(self.path('run1.time.mtc')))

    def test_an_array_that_is_not_one_value_per_vertex_is_refused_by_name(self):
        image = GiftiImage()
        image.add_gifti_data_array(GiftiDataArray(np.zeros(4, np.float32),
                                                  intent='NIFTI_INTENT_TIME_SERIES'))
        image.add_gifti_data_array(GiftiDataArray(np.zeros((4, 2), np.float32),
                                                  intent='NIFTI_INTENT_TIME_SERIES'))
        gifti = self.path('wide.time.gii')
        nib.save(image, gifti)
        result = varnel('import', gifti, '--surface', self.surface())
        self.assertStatus(result, 1)
        self.assertEqual(result.stdout.splitlines()[-1],
                         'GIFTI time series not imported: The volume 2 array holds 2 values per '
                         'vertex, not one.')
        self.assertFalse(os.path.exists(self.path('wide.time.mtc')))


if __name__ == '__main__':
    unittest.main()
