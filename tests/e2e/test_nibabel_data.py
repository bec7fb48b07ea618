"""Every GIFTI test file nibabel ships, imported and reported, checked against nibabel's reading."""
import os
import shutil
import unittest

import nibabel as nib
import numpy as np

from poi_fixtures import read_poi
from srf_fixtures import read_srf
from varnel_run import VarnelTestCase, varnel

DATA = '/usr/lib/python3/dist-packages/nibabel/gifti/tests/data'

SURFACE = 'surface'              # imported as a surface; values as nibabel reads them
BAD_TRIANGLES = 'bad triangles'  # a surface whose triangles name vertices it lacks
NOT_SUPPORTED = 'GIfTI filetype not supported (check INTENT code by making headerdump).'
NOT_GIFTI = 'not offered'        # the file dialog's filter (*.gii) does not offer it
# A time series needs the host's current surface of as many vertices; none is open here.
TIME_SERIES_WITHOUT_SURFACE = ('The number of vertices of the time series is not equal to '
                               'number of vertices in surface. Process terminated.')
PATCHES = 'patches'              # imported as patches, one per label-table entry

# One row per file: what the import makes of it.
EXPECTED = {
    'ascii.gii': SURFACE,
    'base64bin.gii': BAD_TRIANGLES,  # encoding names of gifticlib 1.08; random triangles
    'external.gii': SURFACE,         # its arrays live in external.dat beside it
    'external.dat': NOT_GIFTI,
    'external.gii.bz2': NOT_GIFTI,
    'external.gii.gz': NOT_GIFTI,
    'gzipbase64.gii': NOT_SUPPORTED,     # NIFTI_INTENT_SHAPE
    'rh.shape.curv.gii': NOT_SUPPORTED,  # NIFTI_INTENT_SHAPE
    'task.func.gii': TIME_SERIES_WITHOUT_SURFACE,
    'label.gii': PATCHES,
    'rh.aparc.annot.gii': PATCHES,
}

IMPORTED_INTENTS = {'NIFTI_INTENT_POINTSET', 'NIFTI_INTENT_TIME_SERIES', 'NIFTI_INTENT_LABEL'}


def nibabel_arrays(path, intent):
    image = nib.load(path)
    return image.get_arrays_from_intent(intent)


class NibabelTestData(VarnelTestCase):
    def setUp(self):
        super().setUp()
        self.data = self.path('data')
        shutil.copytree(DATA, self.data)
        # Run from another folder: file names inside the files are the files' own business.
        self.elsewhere = self.path('elsewhere')
        os.makedirs(self.elsewhere)

    def test_every_file_has_its_expected_outcome(self):
        self.assertEqual(set(EXPECTED), set(os.listdir(DATA)))
        for name, outcome in EXPECTED.items():
            with self.subTest(name):
                relative = os.path.join('..', 'data', name)
                result = varnel('import', relative, cwd=self.elsewhere)
                if outcome == NOT_GIFTI:
                    self.assertStatus(result, 1)
                    self.assertIn('is not a GIFTI file (.gii)', result.stderr)
                    continue
                srf = os.path.join(self.data, name[:name.rindex('.')] + '.srf')
                if outcome == SURFACE:
                    self.assertStatus(result, 0)
                    self.assertIn('GIFTI surface successfully imported.', result.stdout)
                    self.assertMatchesNibabel(read_srf(srf), os.path.join(self.data, name))
                    continue
                if outcome == PATCHES:
                    self.assertStatus(result, 0)
                    self.assertIn('GIFTI label table successfully imported.', result.stdout)
                    poi = os.path.join(self.data, name[:name.rindex('.')] + '.poi')
                    self.assertPatchesMatchNibabel(read_poi(poi), os.path.join(self.data, name))
                    continue
                self.assertStatus(result, 1)
                self.assertFalse(os.path.exists(srf))
                self.assertNotIn('successfully imported', result.stdout)
                if outcome == BAD_TRIANGLES:
                    outcome = self.first_bad_triangle(os.path.join(self.data, name))
                elif outcome == NOT_SUPPORTED:
                    intents = {nib.nifti1.intent_codes.label[a.intent]
                               for a in nib.load(os.path.join(self.data, name)).darrays}
                    self.assertFalse(intents & IMPORTED_INTENTS, intents)
                if outcome == TIME_SERIES_WITHOUT_SURFACE:
                    self.assertIn(f'varnel: {relative}: message: ' + outcome, result.stderr)
                    continue
                self.assertIn(outcome + '\n', result.stdout)

    def test_every_gifti_file_reports_its_header(self):
        for name, outcome in EXPECTED.items():
            if outcome == NOT_GIFTI:
                continue
            with self.subTest(name):
                path = os.path.join(self.data, name)
                result = varnel('print', os.path.join('..', 'data', name), cwd=self.elsewhere)
                self.assertStatus(result, 0)
                arrays = nib.load(path).darrays
                self.assertIn(f'DataArray {len(arrays)}\n', result.stdout)
                self.assertNotIn(f'DataArray {len(arrays) + 1}\n', result.stdout)
                encodings = [nib.gifti.gifti.gifti_encoding_codes.label[a.encoding]
                             for a in arrays]
                names = {'ASCII': 'ASCII', 'B64BIN': 'Base64Binary',
                         'B64GZ': 'GZipBase64Binary', 'External': 'ExternalFileBinary'}
                for encoding in encodings:
                    self.assertIn(f'Encoding: {names[encoding]}\n', result.stdout)

    def assertMatchesNibabel(self, srf, path):
        (points,) = nibabel_arrays(path, 'NIFTI_INTENT_POINTSET')
        (triangles,) = nibabel_arrays(path, 'NIFTI_INTENT_TRIANGLE')
        self.assertEqual(len(srf['vertices']), points.data.shape[0])
        np.testing.assert_array_equal(np.asarray(srf['vertices'], dtype=np.float32),
                                      points.data.astype(np.float32))
        rows = np.asarray(triangles.data).reshape(-1, 3)
        self.assertEqual(srf['triangles'], [tuple(int(i) for i in t) for t in rows])

    def assertPatchesMatchNibabel(self, poi, path):
        image = nib.load(path)
        (labels,) = image.get_arrays_from_intent('NIFTI_INTENT_LABEL')
        values = np.asarray(labels.data).ravel()
        table = image.labeltable.labels
        self.assertEqual([p.name for p in poi.patches], [entry.label for entry in table])
        for patch, entry in zip(poi.patches, table):
            self.assertEqual(patch.vertices, np.flatnonzero(values == entry.key).tolist())

    def first_bad_triangle(self, path):
        """The import's line for nibabel's reading of the first triangle naming no vertex."""
        (points,) = nibabel_arrays(path, 'NIFTI_INTENT_POINTSET')
        (triangles,) = nibabel_arrays(path, 'NIFTI_INTENT_TRIANGLE')
        n = points.data.shape[0]
        rows = np.asarray(triangles.data).reshape(-1, 3)
        bad = np.argwhere((rows < 0) | (rows >= n))
        self.assertTrue(len(bad), 'every triangle is sound')
        row, column = bad[0]
        return (f'GIFTI surface not imported: Triangle {row} names vertex '
                f'{rows[row, column]}, but the point set has {n} vertices.')


if __name__ == '__main__':
    unittest.main()
