"""ArdanisKT.exe's view as the Windows package installs it: the page of the example files,
with the surface data and the drawing library's notices (no browser opens it)."""
import html
import os
import subprocess
import unittest

from test_view import page_data
from test_windows_paths import windows_path
from varnel_run import EXAMPLES
from wine_run import VarnelTestCase, varnel_linux, windows_host

EXAMPLE_FILES = [os.path.join(EXAMPLES, name) for name in (
    'S1_LH.srf', 'S1_LH_maps.smp', 'S1_LH_patches.poi', 'S1_LH_run1.mtc')]
ASSETS = ('view_page.html', 'niivue.js', 'NOTICES.txt')


class WindowsView(VarnelTestCase):
    def install_package(self):
        package = self.path('package')
        subprocess.run([os.environ['CMAKE_COMMAND'], '--install', os.environ['WINDOWS_BUILD'],
                        '--prefix', package], check=True, capture_output=True, timeout=300)
        return package

    def test_the_installed_program_writes_a_page_of_the_example_files(self):
        package = self.install_package()
        assets = os.path.join(package, 'share', 'varnel', 'view')
        self.assertEqual(sorted(os.listdir(assets)), sorted(ASSETS))
        page = self.path('examples.html')
        result = windows_host('view', '--output', windows_path(page),
                              *map(windows_path, EXAMPLE_FILES),
                              host=os.path.join(package, 'ArdanisKT.exe'), cwd=self.dir)
        self.assertStatus(result, 0)
        self.assertEqual(result.stdout.strip(), windows_path(page))

        # The same data, value for value, as the Linux varnel's page of the same files.
        linux_page = self.path('linux.html')
        self.assertStatus(varnel_linux('view', '--output', linux_page, *EXAMPLE_FILES,
                                       cwd=self.dir), 0)
        data, blocks = page_data(page)
        linux_data, linux_blocks = page_data(linux_page)
        self.assertEqual(data['surface']['vertexCount'], 642)
        self.assertEqual(data['surface']['vertexCount'], linux_data['surface']['vertexCount'])
        for kind in ('maps', 'timeCourses', 'patches'):
            self.assertEqual(len(data[kind]), 1, kind)
        self.assertEqual(data['patches'][0]['patches'], linux_data['patches'][0]['patches'])
        self.assertEqual(blocks, linux_blocks)

        # The page carries the library, so it carries the library's notices.
        with open(os.path.join(assets, 'NOTICES.txt'), encoding='utf-8') as f:
            notices = f.read()
        self.assertIn('@niivue/niivue', notices)
        with open(page, encoding='utf-8') as f:
            self.assertIn(html.escape(notices, quote=False), f.read())


if __name__ == '__main__':
    unittest.main()
