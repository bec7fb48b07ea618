"""Statistic files written by nibabel, imported as surface maps and read back."""
import os
import pty
import shutil
import unittest

import nibabel as nib
import numpy as np
from nibabel.gifti import GiftiDataArray, GiftiImage, GiftiMetaData

from smp_fixtures import IMPORT_DEFAULTS, read_smp, smp_map, write_smp
from srf_fixtures import icosphere, write_srf
from varnel_run import EXAMPLES, VarnelTestCase, varnel

VERTICES = 42  # an icosphere of order 1
FIRST = 'Please enter the first degrees of freedom parameter (see manual for help)'
SECOND = 'Please enter the second degrees of freedom parameter '
DONE = 'GIFTI surface map successfully imported.'
MISSING = 'Distribution parameters missing.'


def values(seed, count=VERTICES):
    return np.random.default_rng(seed).normal(0.0, 3.0, count).astype(np.float32)


def as_ascii(data):
    """What an ASCII array of the values holds: six decimals."""
    return np.array(['%f' % v for v in np.asarray(data, dtype=np.float64)]).astype(np.float32)


def write_statistics(path, arrays, encoding='B64GZ'):
    """arrays: (intent, values, metadata dict or None) as nibabel writes them."""
    image = GiftiImage()
    for intent, data, meta in arrays:
        image.add_gifti_data_array(GiftiDataArray(
            np.asarray(data), intent=intent, encoding=encoding,
            meta=GiftiMetaData(meta) if meta else None))
    nib.save(image, path)
    return path


class MapImport(VarnelTestCase):
    def import_maps(self, gifti, *options, status=0):
        result = varnel('import', *options, gifti)
        self.assertStatus(result, status)
        return result

    def smp_of(self, gifti):
        return gifti[:gifti.rindex('.')] + '.smp'

    def assertImported(self, gifti, expected, data):
        """expected: (map type, name, DF1, DF2) per map; every other field the defaults."""
        version, vertices, surface, maps = read_smp(self.smp_of(gifti))
        self.assertEqual((version, vertices, surface), (5, VERTICES, 'untitled.srf'))
        self.assertEqual(len(maps), len(expected))
        for m, (map_type, name, df1, df2), values_in in zip(maps, expected, data):
            self.assertEqual((m['MapType'], m['MapName'], m['DF1'], m['DF2']),
                             (map_type, name, df1, df2))
            for field, value in IMPORT_DEFAULTS.items():
                self.assertEqual(m[field], value, field)
            np.testing.assert_array_equal(np.asarray(m['Data'], dtype=np.float32),
                                          np.asarray(values_in, dtype=np.float32)[:VERTICES])

    def test_a_t_statistic_with_its_degrees_of_freedom_asks_nothing(self):
        t = values(1)
        gifti = write_statistics(self.path('s1.func.gii'),
                                 [('NIFTI_INTENT_TTEST', t, {'intent_p1': '27.9'})])
        result = self.import_maps(gifti)
        self.assertNotIn(FIRST, result.stderr)
        self.assertIn("Found distribution parameter 1: '27.900000' of intent 'T-statistic'",
                      result.stdout)
        self.assertIn('SMP saved as:\n' + self.path('s1.func.smp'), result.stdout)
        self.assertEqual(result.stdout.splitlines()[-1], DONE)
        self.assertImported(gifti, [(1, 'NIFTI_INTENT_TTEST', 27, 0)], [t])

    def test_an_f_test_without_metadata_takes_both_answers(self):
        f = values(2)
        gifti = write_statistics(self.path('f.func.gii'), [('NIFTI_INTENT_FTEST', f, None)])
        self.import_maps(gifti, '--df', '3', '--df', '40.9')
        self.assertImported(gifti, [(4, 'NIFTI_INTENT_FTEST', 3, 40)], [f])

    def test_z_scores_and_untyped_arrays_beside_a_statistic(self):
        z, none, t = values(3), values(4), values(5)
        gifti = write_statistics(self.path('mixed.func.gii'), [
            ('NIFTI_INTENT_ZSCORE', z, None), ('NIFTI_INTENT_NONE', none, None),
            ('NIFTI_INTENT_TTEST', t, {'intent_p1': '12'})], encoding='ASCII')
        # The z scores ask nothing; the untyped array becomes a chi-square map and asks once.
        self.import_maps(gifti, '--df', '-5.5', '--report')
        self.assertImported(gifti, [(5, 'NIFTI_INTENT_ZSCORE', 0, 0),
                                    (14, 'NIFTI_INTENT_CHI', -5, 0),
                                    (1, 'NIFTI_INTENT_TTEST', 12, 0)],
                            [as_ascii(z), as_ascii(none), as_ascii(t)])

    def test_unusable_metadata_values_are_asked_for(self):
        for text in ('nan', '1e10', '', 'twelve'):
            with self.subTest(text=text):
                gifti = write_statistics(self.path('meta.func.gii'),
                                         [('NIFTI_INTENT_TTEST', values(6), {'intent_p1': text})])
                result = self.import_maps(gifti, '--df', '8')
                self.assertIn('Distribution parameter 1 of DataArray 1 is not a usable number',
                              result.stdout)
                _, _, _, maps = read_smp(self.smp_of(gifti))
                self.assertEqual(maps[0]['DF1'], 8)

    def test_a_cancelled_prompt_writes_nothing(self):
        gifti = write_statistics(self.path('three.func.gii'), [
            ('NIFTI_INTENT_FTEST', values(i), None) for i in range(3)])
        # Standard input is no terminal: the prompts without an answer are cancelled.
        result = self.import_maps(gifti, '--df', '1', '--df', '2', '--df', '3', status=1)
        self.assertEqual(result.stdout.splitlines()[-1], MISSING)
        self.assertFalse(os.path.exists(self.smp_of(gifti)))

    def test_prompts_are_asked_on_the_terminal_naming_the_file_and_the_map(self):
        gifti = write_statistics(self.path('beta.func.gii'), [
            ('NIFTI_INTENT_TTEST', values(6), {'intent_p1': '12'}),
            ('NIFTI_INTENT_BETA', values(7), {'Name': 'contrast'})])
        controller, terminal = pty.openpty()
        try:
            os.write(controller, b'6\n7.5\n')
            result = varnel('import', gifti, stdin=terminal)
        finally:
            os.close(terminal)
            os.close(controller)
        self.assertStatus(result, 0)
        about = f'{gifti}, DataArray 2 "contrast", Beta distribution: '
        self.assertIn(about + FIRST, result.stderr)
        self.assertIn(about + SECOND, result.stderr)
        _, _, _, maps = read_smp(self.smp_of(gifti))
        self.assertEqual([(m['DF1'], m['DF2']) for m in maps], [(12, 0), (6, 7)])

    def test_arrays_that_do_not_fit_the_vertices_are_refused(self):
        files = {
            'short.func.gii': [('NIFTI_INTENT_ZSCORE', values(8), None),
                               ('NIFTI_INTENT_ZSCORE', values(9, VERTICES - 1), None)],
            'wide.func.gii': [('NIFTI_INTENT_ZSCORE', values(10), None),
                              ('NIFTI_INTENT_ZSCORE', values(11, 2 * VERTICES).reshape(-1, 2),
                               None)],
        }
        for name, arrays in files.items():
            with self.subTest(name):
                gifti = write_statistics(self.path(name), arrays)
                result = self.import_maps(gifti, status=1)
                last = result.stdout.splitlines()[-1]
                self.assertTrue(last.startswith('GIFTI surface map not imported: '), last)
                self.assertIn('DataArray 2', last)
                self.assertFalse(os.path.exists(self.smp_of(gifti)))
        # A longer one-dimensional array gives its first values; other types become floats.
        longer, integers = values(12, VERTICES + 5), np.arange(VERTICES, dtype=np.int32) - 9
        gifti = write_statistics(self.path('longer.func.gii'), [
            ('NIFTI_INTENT_ZSCORE', values(13), None), ('NIFTI_INTENT_ZSCORE', longer, None),
            ('NIFTI_INTENT_ZSCORE', integers, None)])
        self.import_maps(gifti)
        self.assertImported(gifti, [(5, 'NIFTI_INTENT_ZSCORE', 0, 0)] * 3,
                            [values(13), longer, integers])

    def test_open_loads_the_maps_onto_a_surface_of_their_size(self):
        vertices, triangles = icosphere(1)
        surface = self.path('S1_LH.srf')
        write_srf(surface, vertices, triangles)
        gifti = write_statistics(self.path('open.func.gii'), [
            ('NIFTI_INTENT_TTEST', values(14), {'intent_p1': '20'}),
            ('NIFTI_INTENT_ZSCORE', values(15), None)])
        result = self.import_maps(gifti, '--open', '--surface', surface)
        self.assertIn(f'varnel: the host loaded the 2 maps of {self.smp_of(gifti)} onto its '
                      'current surface', result.stderr)
        self.assertEqual(result.messages, [])

        other = self.path('S2_LH.srf')
        write_srf(other, *icosphere(2))
        result = self.import_maps(gifti, '--open', '--surface', other, status=1)
        self.assertEqual(result.messages, [
            'The number of vertices of the map is not equal to number of vertices in surface. '
            'Process terminated.'])
        self.assertNotIn('the host loaded', result.stderr)
        self.assertTrue(os.path.exists(self.smp_of(gifti)))


class RoundTrip(VarnelTestCase):
    def test_exported_maps_come_back_as_the_import_tables_say(self):
        # (type, DF1, DF2) in; the type that comes back.
        maps = [(1, 25, 0, 1), (2, 30, 0, 2), (3, 7, 0, 2), (4, 3, 40, 4), (5, 0, 0, 5),
                (14, 2, 0, 1), (15, 3, 4, 15)]
        data = [values(20 + i) for i in range(len(maps))]
        smp = write_smp(self.path('S1.smp'), 2, VERTICES, [
            smp_map(t, d, 'x', DF1=df1, DF2=df2) for (t, df1, df2, _), d in zip(maps, data)])
        self.assertStatus(varnel('export', smp), 0)
        result = varnel('import', self.path('S1.func.gii'))
        self.assertStatus(result, 0)
        _, vertices, _, back = read_smp(self.path('S1.func.smp'))
        self.assertEqual(vertices, VERTICES)
        self.assertEqual([(m['MapType'], m['DF1'], m['DF2']) for m in back],
                         [(t, df1, df2) for _, df1, df2, t in maps])
        for m, d in zip(back, data):
            self.assertLessEqual(np.abs(np.asarray(m['Data']) - d.astype(np.float64)).max(), 1e-6)

    def test_the_example_maps_go_there_and_back_on_their_surface(self):
        for name in ('S1_LH.srf', 'S1_LH_maps.smp'):
            shutil.copy(os.path.join(EXAMPLES, name), self.dir)
        surface, maps = self.path('S1_LH.srf'), self.path('S1_LH_maps.smp')
        self.assertStatus(varnel('print', maps), 0)
        self.assertStatus(varnel('export', '--current', '--type', 'smp', '--surface', surface,
                                 '--smp', maps), 0)
        result = varnel('import', '--report', '--open', '--surface', surface,
                        self.path('S1_LH_maps.func.gii'))
        self.assertStatus(result, 0)
        self.assertIn('the host loaded the 2 maps of ' + self.path('S1_LH_maps.func.smp'),
                      result.stderr)
        _, vertices, _, original = read_smp(maps)
        _, back_vertices, _, back = read_smp(self.path('S1_LH_maps.func.smp'))
        self.assertEqual(back_vertices, vertices)
        for m, b in zip(original, back):
            self.assertEqual((b['MapType'], b['DF1'], b['DF2']), (m['MapType'], m['DF1'], m['DF2']))
            self.assertLessEqual(np.abs(np.subtract(b['Data'], m['Data'])).max(), 1e-6)


if __name__ == '__main__':
    unittest.main()
