"""The varnel command loading the real plug-in: SRF reports, dialogs, version gate, usage."""
import os
import shutil
import unittest

import srf_fixtures
from varnel_run import VarnelTestCase, varnel

TETRA_REPORT = """
SRF filename:\x20
{path}
File type: surface (*.srf)
File version: {version}
Number of vertices: 4
Number of triangles: 4
Mesh center: X: 0.250000, Y: 0.250000, Z: 0.250000
Mesh curvature colors:\x20
Concave red: 0.100000, green: 0.240000, blue: 0.320000
Concave alpha: {alpha:.6f}
Convex red: 0.332000, green: 0.733000, blue: 0.980000
Convex alpha: {alpha:.6f}
"""


class SurfaceReport(VarnelTestCase):
    def tetrahedron(self, name='S1_LH.srf', **fields):
        path = self.path(name)
        vertices, triangles = srf_fixtures.tetrahedron()
        srf_fixtures.write_srf(path, vertices, triangles, **fields)
        return path

    def test_print_logs_the_exact_report(self):
        path = self.tetrahedron(version=4.0, concave=(0.1, 0.24, 0.32, 0.5),
                                convex=(0.332, 0.733, 0.98, 0.5))
        result = varnel('print', path)
        self.assertStatus(result, 0)
        expected = ('Varnel 1.4 is running!\nCommand received: Print\n'
                    + TETRA_REPORT.format(path=path, version='4.0', alpha=0.5) + '\n')
        self.assertEqual(result.stdout, expected)
        self.assertFalse(os.path.exists(self.path('S1_LH_info.txt')))

    def test_print_to_file_writes_the_report_beside_the_surface(self):
        path = self.tetrahedron(version=3.0, concave=(0.1, 0.24, 0.32, 1.0))
        result = varnel('print', '--to-file', '--no-log', path)
        self.assertStatus(result, 0)
        self.assertIn('Wrote the header info to disk.', result.stdout)
        self.assertNotIn('SRF filename', result.stdout)
        with open(self.path('S1_LH_info.txt'), 'rb') as f:
            text = f.read().decode()
        expected = TETRA_REPORT.format(path=path, version='3.0', alpha=1.0)
        self.assertEqual(text, expected.replace('\n', '\r\n'))

    def test_print_of_the_current_surface_reports_version_35_and_alpha_1(self):
        path = self.tetrahedron(concave=(0.1, 0.24, 0.32, 0.25), convex=(0.332, 0.733, 0.98, 0.0))
        result = varnel('print', '--current', '--type', 'srf', '--surface', path)
        self.assertStatus(result, 0)
        self.assertIn(TETRA_REPORT.format(path=path, version='3.5', alpha=1.0), result.stdout)
        # The host's file name is logged twice before the report.
        self.assertIn(f'{path}\n{path}\n', result.stdout)

    def test_the_example_surface(self):
        shutil.copy(os.path.join(os.path.dirname(__file__), '..', '..', 'examples', 'S1_LH.srf'),
                    self.dir)
        result = varnel('print', '--to-file', self.path('S1_LH.srf'))
        self.assertStatus(result, 0)
        self.assertIn('Number of vertices: 642\nNumber of triangles: 1280\n', result.stdout)
        self.assertTrue(os.path.exists(self.path('S1_LH_info.txt')))

    def test_several_files_each_get_a_run_and_a_failure_sets_status_1(self):
        good = self.tetrahedron('good.srf')
        old = self.tetrahedron('old.srf', version=2.9)
        cut = self.tetrahedron('cut.srf', truncate_to=100)
        result = varnel('print', good, old, cut)
        self.assertStatus(result, 1)
        self.assertEqual(result.stdout.count('Varnel 1.4 is running!'), 3)
        self.assertEqual(result.stdout.count('SRF filename'), 1)
        self.assertEqual(result.messages, ['SRF file version is not supported'])
        self.assertIn(f'Error while reading surface file {cut}.\n', result.stdout)
        self.assertEqual(result.stdout.count('Reading of surface file did not succeed.'), 2)

    def test_exec_without_an_answer_cancels_the_dialog(self):
        result = varnel('exec', 'Command=Print', 'FileTypeId=2', 'UseCurrentFile=0',
                        'PrintToLog=1', 'PrintToFile=0')
        self.assertStatus(result, 1)
        self.assertEqual(result.messages, ['No surface file was selected. Procedure finished.'])

    def test_exec_with_an_answer_reports_the_file(self):
        path = self.tetrahedron()
        result = varnel('exec', 'Command=Print', 'FileTypeId=2', 'PrintToLog=1',
                        '--answer', path)
        self.assertStatus(result, 0)
        self.assertIn('Number of triangles: 4\n', result.stdout)

    def test_unknown_commands_and_file_types(self):
        cases = [(['exec', 'Command=import'], 'Received unknown command: import\n'),
                 (['exec', 'Command=Print', 'FileTypeId=6'], 'Command received: Print\n')]
        for args, line in cases:
            with self.subTest(args=args):
                result = varnel(*args)
                self.assertStatus(result, 0)
                self.assertIn(line, result.stdout)
                self.assertEqual(result.messages, [])


class HostAndPlugin(VarnelTestCase):
    def test_an_old_host_is_refused(self):
        result = varnel('--host-version', '2.1.9', 'print', 'x.srf')
        self.assertStatus(result, 2)
        self.assertEqual(result.messages, [
            'Can not execute this plugin - Ardanis KT version 2.2 or higher required.'])
        self.assertNotIn('is running', result.stdout)

    def test_host_versions_from_220_on_are_accepted(self):
        for version in ['2.2.0', '2.2.7', '3.0.0', '2.3.-1']:
            with self.subTest(version=version):
                self.assertStatus(varnel('--host-version', version, 'exec', 'Command=none'), 0)

    def test_info_shows_the_plugin_texts(self):
        result = varnel('info')
        self.assertStatus(result, 0)
        self.assertIn('Name: Varnel (v1.4)\n', result.stdout)
        self.assertIn('Version: 1.4\n', result.stdout)
        self.assertIn('Help file: VarnelHelp/index.html\n', result.stdout)
        self.assertIn('GUI script: varnel.js\n', result.stdout)
        self.assertIn('Description: ~~ Varnel (v1.4) ~~<BR>', result.stdout)
        self.assertRegex(result.stdout, r'Author: <i>.+</i>\n')

    def test_a_plugin_that_cannot_be_loaded(self):
        missing = self.path('libNothing.so')
        for args, env in [(['--plugin', missing, 'info'], None),
                          (['info'], dict(os.environ, VARNEL_PLUGIN=missing))]:
            with self.subTest(args=args):
                result = varnel(*args, env=env)
                self.assertStatus(result, 2)
                self.assertIn('libNothing.so', result.stderr)

    def test_quiet_keeps_the_log_off_stdout_but_not_the_messages(self):
        result = varnel('--quiet', 'exec', 'Command=Print', 'FileTypeId=2')
        self.assertStatus(result, 1)
        self.assertEqual(result.stdout, '')
        self.assertEqual(result.messages, ['No surface file was selected. Procedure finished.'])


class Usage(VarnelTestCase):
    def test_usage_errors_exit_2(self):
        srf = self.path('a.srf')
        vertices, triangles = srf_fixtures.tetrahedron()
        srf_fixtures.write_srf(srf, vertices, triangles)
        open(self.path('a.txt'), 'w').close()
        cases = [
            [], ['frobnicate'], ['print'], ['print', '--bogus', srf], ['print', '--current'],
            ['print', '--current', '--type', 'srf', srf], ['print', '--type', 'srf', srf],
            ['print', '--current', '--type', 'vmr'], ['exec'], ['exec', 'noequals'],
            ['--host-version', '2.2', 'info'],
            ['exec', 'Command=Print', '--float', 'abc'], ['info', srf],
            ['--surface', self.path('missing.srf'), 'exec', 'Command=Print'],
            ['print', '--no-log', srf], ['--output-dir', self.dir, 'exec', 'Command=Print'],
            ['export', '--output-dir', self.dir, '--current', '--type', 'srf', '--surface', srf],
            ['import', '--colors', srf, srf], ['print', '--'],
            ['view'], ['view', '--output'], ['view', '--surface', srf, srf],
            ['view', '--output-dir', self.dir, srf], ['view', '--jobs', '2', srf],
        ]
        for args in cases:
            with self.subTest(args=args):
                result = varnel(*args)
                self.assertStatus(result, 2)
                self.assertIn('varnel: ', result.stderr)
                self.assertNotIn('is running', result.stdout)

    def test_options_are_spelt_as_gnu_tools_spell_them(self):
        srf = self.path('a.srf')
        srf_fixtures.write_srf(srf, *srf_fixtures.tetrahedron())
        out = self.path('out')
        for args in (['-j2'], ['-j', '2'], ['--jobs=2'], ['--jobs', '2']):
            with self.subTest(args=args):
                result = varnel('--quiet', 'export', '--colours', *args, f'--output-dir={out}', srf)
                self.assertStatus(result, 0)
                self.assertTrue(os.path.isfile(os.path.join(out, 'a.label.gii')))
        self.assertEqual(varnel('export', '-h').stdout, varnel('export', '--help').stdout)

    def test_a_refused_option_says_what_was_meant(self):
        srf = self.path('a.srf')
        srf_fixtures.write_srf(srf, *srf_fixtures.tetrahedron())
        cases = [
            (['export', '--colour', srf], "unknown option '--colour'; did you mean --colours?"),
            (['export', '--outputdir', self.dir, srf],
             "unknown option '--outputdir'; did you mean --output-dir?"),
            (['import', '--reverse', srf],
             "unknown option '--reverse'; did you mean --reverse-winding?"),
            (['print', '--colors', srf],
             '--colors goes with export, import and view, not with print'),
            (['--to-file', 'print', srf], '--to-file goes after the command it is for: print'),
            (['print', '--to-file=yes', srf], '--to-file takes no value'),
            (['print', '--jobs=', srf], '--jobs needs a value, not an empty text'),
            (['print', '-j', 'many', srf], "-j takes a count of worker processes"),
            (['print', '--frobnicate', srf], "unknown option '--frobnicate'\n"),
            (['print', '-q', srf], "unknown option '-q'\n"),
        ]
        for args, expected in cases:
            with self.subTest(args=args):
                result = varnel(*args)
                self.assertStatus(result, 2)
                self.assertIn('varnel: ' + expected, result.stderr)

    def test_help_and_each_commands_help_end_with_examples(self):
        for command in [[], ['print'], ['export'], ['import'], ['show'], ['info'], ['exec']]:
            with self.subTest(command=command):
                text = varnel(*command, '--help').stdout
                examples = text[text.index('\nExamples:\n'):].splitlines()[2:]
                self.assertTrue(examples[0].startswith('  varnel '), examples[0])
                # Each command line with what it does below it, then only the manual's line.
                self.assertEqual(examples[-2:], ['', examples[-1]])
                self.assertTrue(examples[-1].startswith('The manual, '), examples[-1])
                for line, what in zip(examples[:-2:2], examples[1:-2:2]):
                    self.assertTrue(line.startswith('  varnel '), line)
                    self.assertTrue(what.startswith('      ') and what.strip(), what)

    def test_help_documents_every_command(self):
        result = varnel('--help')
        self.assertStatus(result, 0)
        for word in ['print', 'export', 'import', 'info', 'exec', '--to-file', '--no-log',
                     '--colors', '--binary', '--reverse-winding', '--report', '--open', '--df',
                     '--mesh', '--answer', '--float', '--surface', '--mtc', '--smp', '--poi',
                     '--current', '--type', '--plugin', '--host-version', '--quiet',
                     'VARNEL_PLUGIN', 'Exit status', 'view', '--output PAGE.html']:
            self.assertIn(word, result.stdout)


if __name__ == '__main__':
    unittest.main()
