"""Which importer a GIFTI file reaches, decided by the intents of its arrays."""
import os
import unittest

from import_fixtures import (TETRAHEDRON_POINTS, TETRAHEDRON_TRIANGLES, label_table,
                             write_arrays, write_labels, write_surface)
from varnel_run import VarnelTestCase, varnel

NOT_SUPPORTED = 'GIfTI filetype not supported (check INTENT code by making headerdump).'
NO_FILE = 'No GIFTI file was selected. Procedure finished.'
SURFACE_DONE = 'GIFTI surface successfully imported.'
POINTS = ('NIFTI_INTENT_POINTSET', TETRAHEDRON_POINTS)
TRIANGLES = ('NIFTI_INTENT_TRIANGLE', TETRAHEDRON_TRIANGLES)
SERIES = ('NIFTI_INTENT_TIME_SERIES', [1.0, 2.0, 3.0, 4.0])


class Classification(VarnelTestCase):
    def test_a_point_set_makes_a_surface_whatever_the_dialog_or_other_arrays(self):
        files = {
            # The .time.gii name brings the time-series dialog (FileTypeId 3).
            'points.time.gii': [POINTS, TRIANGLES],
            'series_first.surf.gii': [SERIES, SERIES, POINTS, TRIANGLES],
        }
        for name, arrays in files.items():
            with self.subTest(name):
                gifti = write_arrays(self.path(name), [(i, v) for i, v in arrays])
                result = varnel('import', gifti)
                self.assertStatus(result, 0)
                self.assertIn(SURFACE_DONE, result.stdout)
                self.assertTrue(os.path.exists(gifti[:gifti.rindex('.')] + '.srf'))

    def test_files_other_importers_take_are_not_refused(self):
        files = {
            'series.time.gii': [SERIES],
            'labels_and_statistic.func.gii': [('NIFTI_INTENT_LABEL', [1, 2]),
                                              ('NIFTI_INTENT_TTEST', [0.5, 1.5])],
            'logp.func.gii': [('NIFTI_INTENT_LOGPVAL', [0.5, 1.5])],
            'labels.label.gii': [('NIFTI_INTENT_LABEL', [1, 2])],
        }
        for name, arrays in files.items():
            with self.subTest(name):
                result = varnel('import', write_arrays(self.path(name), arrays))
                self.assertNotIn(NOT_SUPPORTED, result.stdout)
                self.assertNotIn(SURFACE_DONE, result.stdout)
                self.assertFalse(os.path.exists(self.path(name[:name.rindex('.')] + '.srf')))

    def test_files_without_an_importer_are_not_supported(self):
        files = {
            'log10p.func.gii': [('NIFTI_INTENT_LOG10PVAL', [0.5, 1.5])],
            'triangles.surf.gii': [TRIANGLES],
            'none.gii': [('NIFTI_INTENT_NONE', [1.0, 2.0])],
            'empty.gii': [],
        }
        for name, arrays in files.items():
            with self.subTest(name):
                result = varnel('import', write_arrays(self.path(name), arrays))
                self.assertStatus(result, 1)
                self.assertEqual(result.stdout.splitlines()[-1], NOT_SUPPORTED)


class Dialogs(VarnelTestCase):
    def surface(self):
        return write_surface(self.path('tet.surf.gii'), TETRAHEDRON_POINTS, TETRAHEDRON_TRIANGLES)

    def test_file_type_one_shows_no_dialog(self):
        result = varnel('exec', 'Command=Import', 'FileTypeId=1', '--answer', self.surface())
        self.assertStatus(result, 1)
        self.assertEqual(result.messages, [NO_FILE])
        self.assertFalse(os.path.exists(self.path('tet.surf.srf')))

    def test_colours_flag_counts_only_for_the_surface_dialog(self):
        colors = write_labels(self.path('colors.label.gii'), [1, 1, 1, 1],
                              label_table([(1, 1.0, 0.0, 0.0, 1.0)]))
        result = varnel('exec', 'Command=Import', 'FileTypeId=4', 'AddColorsFile=1',
                        '--answer', self.surface(), '--answer', colors)
        self.assertStatus(result, 0)
        self.assertIn('No external color file.', result.stdout)

    def test_unreadable_data_file_fails_naming_it(self):
        broken = self.path('broken.surf.gii')
        with open(broken, 'w') as f:
            f.write('<GIFTI Version="1.0"><DataArray')
        result = varnel('import', broken)
        self.assertStatus(result, 1)
        self.assertEqual(result.stdout.splitlines()[-1],
                         f'GIFTI file {broken}, line 1: NumberOfDataArrays is missing')


if __name__ == '__main__':
    unittest.main()
