"""Files named by full Windows paths: drive letter, backslashes, a folder with a dot."""
import os
import shutil
import unittest

from varnel_run import EXAMPLES
from wine_run import VarnelTestCase, windows_host


def windows_path(path):
    """The path as Windows programs see it under Wine, whose drive Z: is the root."""
    return 'Z:' + os.path.abspath(path).replace('/', '\\')


class WindowsPaths(VarnelTestCase):
    def test_outputs_land_beside_the_input(self):
        folder = self.path('data v1.2')
        os.makedirs(folder)
        shutil.copy(os.path.join(EXAMPLES, 'S1_LH.srf'), folder)
        srf, surface, labels, back = (
            windows_path(os.path.join(folder, name))
            for name in ('S1_LH.srf', 'S1_LH.surf.gii', 'S1_LH.label.gii', 'S1_LH.surf.srf'))

        # Run from elsewhere, so that nothing can land in the current folder by chance.
        os.makedirs(self.path('elsewhere'))
        runs = [['export', '--colors', srf], ['import', '--colors', labels, surface],
                ['print', '--to-file', srf]]
        results = [windows_host(*run, cwd=self.path('elsewhere')) for run in runs]
        for run, result in zip(runs, results):
            self.assertEqual(result.status, 0, f'{run}\n{result}')

        self.assertIn('Exported to GIfTI format, name:\n ' + surface,
                      results[0].stdout.replace('\r\n', '\n'))
        self.assertIn('SRF saved as:\n' + back, results[1].stdout.replace('\r\n', '\n'))
        self.assertIn('SRF filename: \n' + srf, results[2].stdout.replace('\r\n', '\n'))
        self.assertEqual(sorted(os.listdir(folder)),
                         ['S1_LH.label.gii', 'S1_LH.srf', 'S1_LH.surf.gii', 'S1_LH.surf.srf',
                          'S1_LH_info.txt'])
        self.assertEqual(os.listdir(self.path('elsewhere')), [])

    def test_external_data_through_links_stays_inside_the_dataset(self):
        from import_fixtures import TETRAHEDRON_POINTS, TETRAHEDRON_TRIANGLES
        from test_external_data import git, write_external_surface
        outside = self.path('outside')
        os.makedirs(outside)
        with open(os.path.join(outside, 'secret'), 'wb') as f:
            f.write(b'root:x:0:0' + bytes(100))
        # A link to a file outside; a dataset whose data file links into its annex.
        leaky = self.path('leaky')
        os.makedirs(leaky)
        write_external_surface(os.path.join(leaky, 's.surf.gii'), 'pw.bin', TETRAHEDRON_POINTS,
                               TETRAHEDRON_TRIANGLES)
        os.remove(os.path.join(leaky, 'pw.bin'))
        os.symlink(os.path.join(outside, 'secret'), os.path.join(leaky, 'pw.bin'))
        dataset = self.path('dataset')
        git('init', '-q', dataset, cwd=self.dir)
        write_external_surface(os.path.join(dataset, 's.surf.gii'), 's.dat', TETRAHEDRON_POINTS,
                               TETRAHEDRON_TRIANGLES)
        stored = os.path.join(dataset, '.git', 'annex', 'objects', 'Xk', 'KEY', 'KEY')
        os.makedirs(os.path.dirname(stored))
        os.replace(os.path.join(dataset, 's.dat'), stored)
        os.symlink(os.path.relpath(stored, dataset), os.path.join(dataset, 's.dat'))

        refused = windows_host('import', windows_path(os.path.join(leaky, 's.surf.gii')))
        self.assertEqual(refused.status, 1, refused)
        self.assertIn(f'external data file {windows_path(os.path.join(leaky, "pw.bin"))} leads '
                      f'through a link to {windows_path(os.path.join(outside, "secret"))}, outside',
                      refused.stdout)
        self.assertEqual(sorted(os.listdir(leaky)), ['pw.bin', 's.surf.gii'])
        accepted = windows_host('import', windows_path(os.path.join(dataset, 's.surf.gii')))
        self.assertEqual(accepted.status, 0, accepted)
        self.assertTrue(os.path.isfile(os.path.join(dataset, 's.surf.srf')))


if __name__ == '__main__':
    unittest.main()
