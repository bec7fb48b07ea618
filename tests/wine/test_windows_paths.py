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


if __name__ == '__main__':
    unittest.main()
