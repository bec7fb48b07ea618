"""cmake --install lays out the plug-ins folder, and the installed varnel converts with it."""
import html
import os
import re
import shutil
import subprocess
import unittest

from varnel_run import EXAMPLES, VarnelTestCase, left_out, varnel

BUILD = os.environ.get('VARNEL_BUILD_DIR', '')
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')
PLUGINS = os.path.join('lib', 'varnel', 'plugins')
SYSTEM_PYTHON = '/usr/bin/python3'


@unittest.skipUnless(BUILD, 'the build folder is named by the test run')
class Install(VarnelTestCase):
    def setUp(self):
        super().setUp()
        self.prefix = self.path('prefix')
        completed = subprocess.run(['cmake', '--install', BUILD, '--prefix', self.prefix],
                                   capture_output=True, text=True, timeout=300)
        self.assertEqual(completed.returncode, 0, completed.stdout + completed.stderr)
        self.varnel = os.path.join(self.prefix, 'bin', 'varnel')
        # The installed command alone: no plug-in named from outside.
        self.env = {k: v for k, v in os.environ.items() if k != 'VARNEL_PLUGIN'}

    def run_installed(self, *args):
        completed = subprocess.run([self.varnel, *args], capture_output=True, text=True,
                                   env=self.env, cwd=self.dir, timeout=300)
        self.assertEqual(completed.returncode, 0, completed.stdout + completed.stderr)
        return completed.stdout

    def test_the_plugin_lies_beside_its_manual_and_gui_script(self):
        plugins = os.path.join(self.prefix, PLUGINS)
        info = dict(line.split(': ', 1) for line in self.run_installed('info').splitlines()
                    if ': ' in line)
        for name in ['libVarnel.so', info['Help file'], info['GUI script'],
                     os.path.join('VarnelHelp', 'varnel.css')]:
            self.assertTrue(os.path.isfile(os.path.join(plugins, name)), name)
        for name in ['index.html', 'varnel.css']:
            with open(os.path.join(ROOT, 'VarnelHelp', name), 'rb') as f:
                source = f.read()
            with open(os.path.join(plugins, 'VarnelHelp', name), 'rb') as f:
                self.assertEqual(f.read(), source, name)

    def test_the_installed_varnel_finds_the_installed_plugin_and_converts(self):
        version = self.run_installed('--version').splitlines()
        self.assertEqual(version[1], 'plug-in: ' + os.path.join(self.prefix, PLUGINS,
                                                                'libVarnel.so'))
        shutil.copy(os.path.join(EXAMPLES, 'S1_LH.srf'), self.dir)
        log = self.run_installed('export', '--colors', 'S1_LH.srf')
        self.assertIn('Exported to GIfTI format, name:\n S1_LH.surf.gii', log)
        self.assertTrue(os.path.isfile(self.path('S1_LH.surf.gii')))
        # What the installed command makes is what the build's makes.
        built = self.path('built')
        os.mkdir(built)
        shutil.copy(os.path.join(EXAMPLES, 'S1_LH.srf'), built)
        self.assertEqual(varnel('export', os.path.join(built, 'S1_LH.srf')).status, 0)
        with open(self.path('S1_LH.surf.gii'), 'rb') as a, \
                open(os.path.join(built, 'S1_LH.surf.gii'), 'rb') as b:
            self.assertEqual(a.read(), b.read())

    @unittest.skipIf(left_out('nipype'), left_out('nipype'))
    def test_the_nipype_interfaces_are_where_debians_python_looks_and_run_the_installed_varnel(
            self):
        # Debian's python3 looks in PREFIX/lib/python3.X/dist-packages for PREFIX /usr/local.
        probe = subprocess.run(
            [SYSTEM_PYTHON, '-c', 'import sysconfig; print(sysconfig.get_path("purelib"))'],
            capture_output=True, text=True, timeout=60)
        site = os.path.relpath(probe.stdout.strip(), '/usr/local')
        shutil.copy(os.path.join(EXAMPLES, 'S1_LH.srf'), self.dir)
        script = ('import varnel_nipype as v; print(v.varnel_command()); '
                  'r = v.VarnelExport(in_files=["S1_LH.srf"], output_dir="out").run(); '
                  'print(r.outputs.out_files[0])')
        env = {**self.env, 'PYTHONPATH': os.path.join(self.prefix, site), 'NIPYPE_NO_ET': '1'}
        ran = subprocess.run([SYSTEM_PYTHON, '-c', script], capture_output=True, text=True,
                             env=env, cwd=self.dir, timeout=300)
        self.assertEqual(ran.returncode, 0, ran.stdout + ran.stderr)
        self.assertEqual(ran.stdout.splitlines()[-2:],
                         [self.varnel, self.path(os.path.join('out', 'S1_LH.surf.gii'))])

    def test_the_installed_varnel_writes_the_page_of_the_build_with_every_notice_beside_it(self):
        page = self.path('installed.html')
        self.run_installed('view', '--output', page, os.path.join(EXAMPLES, 'S1_LH.srf'))
        built = self.path('built.html')
        self.assertEqual(varnel('view', '--output', built,
                                os.path.join(EXAMPLES, 'S1_LH.srf')).status, 0)
        with open(page, 'rb') as a, open(built, 'rb') as b:
            self.assertEqual(a.read(), b.read())
        # The notices name every package the page's library is built from.
        with open(os.path.join(ROOT, 'host', 'view', 'library-packages.txt')) as f:
            installed = {'@'.join(line.split()[:2]) for line in f
                         if line.strip() and not line.startswith('#')}
        with open(os.path.join(self.prefix, 'share', 'varnel', 'view', 'NOTICES.txt')) as f:
            notices = f.read()
        headings = {line.split(' (', 1)[0] for line in notices.splitlines() if ' (' in line}
        self.assertIn('@niivue/niivue@0.69.0', installed)
        self.assertEqual(installed - headings, set())
        # A page carries the library, and so its notices.
        with open(page, encoding='utf-8') as f:
            carried = re.search(r'<textarea id="library-notices"[^>]*>(.*?)</textarea>', f.read(),
                                re.S)
        self.assertEqual(html.unescape(carried.group(1)), notices)

    def test_help_and_the_man_page_name_the_installed_manual(self):
        manual = os.path.join(self.prefix, PLUGINS, 'VarnelHelp', 'index.html')
        self.assertTrue(self.run_installed('--help').endswith(f': {manual}\n'))
        self.assertTrue(self.run_installed('show', '--help').endswith(f': {manual}\n'))
        env = dict(self.env, MANPATH=os.path.join(self.prefix, 'share', 'man'), MANWIDTH='100')
        page = subprocess.run(['man', '-P', 'cat', 'varnel'], capture_output=True, text=True,
                              env=env, timeout=120)
        self.assertEqual(page.returncode, 0, page.stderr)
        self.assertIn('varnel [GLOBAL OPTION...] COMMAND [OPTION...] [--] [FILE...]', page.stdout)
        # The same options as the help text, and the manual's place.
        help_text = self.run_installed('--help')
        for option in ('--output-dir DIR', '--colors, --colours', '--json', '--df N'):
            self.assertIn(option, help_text)
            self.assertIn(option, page.stdout)
        self.assertIn(manual, page.stdout)
        # It ends with the help's examples, under a heading of their own.
        sections = re.findall(r'^([A-Z]+)$', page.stdout, re.M)
        self.assertEqual(sections[-1], 'EXAMPLES')
        self.assertIn('varnel export --colors S1_LH.srf', page.stdout.split('\nEXAMPLES\n')[1])


if __name__ == '__main__':
    unittest.main()
