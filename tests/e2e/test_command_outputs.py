"""What one command writes: no file twice, names the file system takes, paths of any length the
dialog can be given; and option values that are there."""
import os
import unittest

import nibabel as nib
import numpy as np

from import_fixtures import write_arrays, write_surface
from poi_fixtures import Patch, write_poi
from srf_fixtures import icosphere, write_srf
from varnel_run import VarnelTestCase, varnel

VERTICES, TRIANGLES = icosphere(1)
N = len(VERTICES)


class OptionValues(VarnelTestCase):
    def test_an_empty_value_is_a_usage_error(self):
        gii = write_surface(self.path('S.surf.gii'), VERTICES, TRIANGLES)
        srf = self.path('S.srf')
        write_srf(srf, VERTICES, TRIANGLES)
        for args in (['import', '--colors', '', gii], ['import', '--colours', '', gii],
                     ['import', '--mesh', '', gii], ['--surface', '', 'print', srf],
                     ['--plugin', '', 'print', srf], ['print', '--output-dir', '', srf],
                     ['import', '--df', '', gii]):
            with self.subTest(args=args):
                result = varnel(*args)
                self.assertStatus(result, 2)
                option = args[args.index('') - 1]
                self.assertIn(f'varnel: {option} needs a value, not an empty text\n',
                              result.stderr)
                self.assertEqual(result.stdout, '')

    def test_colours_is_colors(self):
        srf = self.path('S.srf')
        write_srf(srf, VERTICES, TRIANGLES)
        self.assertStatus(varnel('--quiet', 'export', '--colours', srf), 0)
        self.assertTrue(os.path.exists(self.path('S.label.gii')))
        result = varnel('import', '--colours', self.path('S.label.gii'), self.path('S.surf.gii'))
        self.assertStatus(result, 0)
        self.assertNotIn('No external color file.', result.stdout)


class NothingWrittenTwice(VarnelTestCase):
    def test_a_later_input_does_not_replace_an_earlier_ones_output(self):
        srf, poi = self.path('S.srf'), self.path('S.poi')
        write_srf(srf, VERTICES, TRIANGLES)
        write_poi(poi, [Patch('patch', (255, 0, 0), [0, 1, 2])], mesh_vertices=N)
        result = varnel('--quiet', 'export', '--colors', srf, poi)
        self.assertStatus(result, 1)
        label = self.path('S.label.gii')
        self.assertEqual(result.stderr.splitlines(), [
            f'varnel: {poi}: its output {label} is also the output of {srf}, which this command '
            'writes first; it is not written twice',
            'varnel: 2 files, 1 converted, 1 failed'])
        # The surface's colours: one label per vertex, not the patch's node indices.
        arrays = nib.load(label).darrays
        self.assertEqual([a.data.shape for a in arrays], [(N,)])

    def test_a_gifti_inputs_outputs_follow_its_intents(self):
        surface = write_surface(self.path('S.gii'), VERTICES, TRIANGLES)
        # Three names that differ in case alone, whose outputs differ by the intents.
        maps, second = self.path('S.GII'), self.path('S.Gii')
        os.rename(write_arrays(self.path('maps.gii'), [('NIFTI_INTENT_ZSCORE', np.ones(N))]),
                  maps)
        os.rename(write_surface(self.path('again.gii'), VERTICES, TRIANGLES), second)
        result = varnel('--quiet', 'import', surface, maps, second)
        self.assertStatus(result, 1)
        self.assertEqual(result.stderr.splitlines(), [
            f'varnel: {second}: its output {self.path("S.srf")} is also the output of {surface}, '
            'which this command writes first; it is not written twice',
            'varnel: 3 files, 2 converted, 1 failed'])
        self.assertTrue(os.path.exists(self.path('S.smp')))

    def test_an_output_name_too_long_for_the_file_system_is_said_so(self):
        name = 'x' * 250 + '.srf'
        write_srf(self.path(name), VERTICES, TRIANGLES)
        result = varnel('--quiet', 'export', name, cwd=self.dir)
        self.assertStatus(result, 1)
        output = 'x' * 250 + '.surf.gii'
        self.assertEqual(result.stderr, f'varnel: {name}: its output {output} would have a name '
                         'of 259 bytes, longer than the file system takes (255): use a shorter '
                         'name\n')
        self.assertEqual(os.listdir(self.dir), [name])


class LongPaths(VarnelTestCase):
    def deep(self, *parts):
        folder = os.path.join(self.dir, *parts)
        os.makedirs(folder, exist_ok=True)
        return folder

    def test_a_path_longer_than_the_dialog_takes_is_handed_over_from_a_nearer_folder(self):
        folder = self.deep(*(['d' * 60] * 4))
        srf = os.path.join(folder, 'S1_LH.srf')
        self.assertGreater(len(srf), 255)
        write_srf(srf, VERTICES, TRIANGLES)
        out = self.deep('out', *(['o' * 60] * 4))
        for args, written in ((['export', srf], os.path.join(folder, 'S1_LH.surf.gii')),
                              (['export', '--output-dir', out, srf],
                               os.path.join(out, 'S1_LH.surf.gii'))):
            with self.subTest(args=args):
                result = varnel(*args)
                self.assertStatus(result, 0)
                self.assertTrue(os.path.exists(written))
                # The log names the files as the user sees them.
                self.assertIn(f'Exported to GIfTI format, name:\n {written}\n', result.stdout)
                self.assertIn(f'\n{srf}\n', result.stdout)

    def test_paths_no_folder_makes_short_enough_are_refused(self):
        gii = os.path.join(self.deep('a' * 60), 'g' * 200 + '.surf.gii')
        write_surface(gii, VERTICES, TRIANGLES)
        colours = os.path.join(self.deep('b' * 60), 'c' * 200 + '.label.gii')
        write_arrays(colours, [('NIFTI_INTENT_LABEL', np.zeros(N))])
        result = varnel('import', '--colors', colours, gii)
        self.assertStatus(result, 1)
        self.assertIn(' is longer than the host\'s file dialog can hand out (255 characters), '
                      'from any folder: use a shorter path\n', result.stderr)
        self.assertEqual(result.stdout, '')


if __name__ == '__main__':
    unittest.main()
