"""varnel as a command people script: batches, failures named, outputs elsewhere, help."""
import glob
import os
import re
import shutil
import unittest

import srf_fixtures
from varnel_run import EXAMPLES, MESSAGE_LINE, VarnelTestCase, listing, varnel

QUESTION_PLUGIN = os.environ.get('VARNEL_QUESTION_PLUGIN', '')
NIBABEL_DATA = '/usr/lib/python3/dist-packages/nibabel/gifti/tests/data'
KNOWN_EXTENSIONS = ('.srf', '.mtc', '.smp', '.poi', '.gii')


def summary_lines(result):
    return [line for line in result.stderr.splitlines() if re.match(r'varnel: \d+ files, ', line)]


class Batches(VarnelTestCase):
    def tetrahedron(self, name, **fields):
        path = self.path(name)
        vertices, triangles = srf_fixtures.tetrahedron()
        srf_fixtures.write_srf(path, vertices, triangles, **fields)
        return path

    def test_a_batch_over_the_example_folder_ends_with_its_summary(self):
        examples = sorted(p for p in glob.glob(os.path.join(EXAMPLES, '*'))
                          if p.lower().endswith(KNOWN_EXTENSIONS))
        out = self.path('out')
        exported = varnel('export', '--output-dir', out,
                          *[p for p in examples if p.endswith('.srf')])
        self.assertStatus(exported, 0)
        files = examples + sorted(glob.glob(os.path.join(out, '*.gii')))
        self.assertGreater(len(files), 1)
        result = varnel('print', *files)
        self.assertStatus(result, 0)
        self.assertEqual(summary_lines(result),
                         [f'varnel: {len(files)} files, {len(files)} reported, 0 failed'])
        self.assertEqual(result.stdout.count('Varnel 1.4 is running!'), len(files))

    def test_one_file_has_no_summary(self):
        result = varnel('print', self.tetrahedron('a.srf'))
        self.assertStatus(result, 0)
        self.assertEqual(summary_lines(result), [])
        self.assertEqual(result.stderr, '')

    def test_quiet_failures_name_each_file_and_its_reason(self):
        good = self.tetrahedron('good.srf')
        old = self.tetrahedron('old.srf', version=2.9)
        cut = self.tetrahedron('cut.srf', truncate_to=100)
        folder = self.path('folder.srf')
        os.mkdir(folder)
        notes = self.path('notes.txt')
        open(notes, 'w').close()
        missing = self.path('missing.srf')
        later = self.tetrahedron('later.srf')
        result = varnel('--quiet', 'export', good, old, cut, folder, notes, missing, later)
        self.assertStatus(result, 1)
        self.assertEqual(result.stdout, '')
        expected = [
            f'varnel: {old}: SRF file version is not supported',
            f'varnel: {cut}: Error while reading surface file {cut}.',
            f'varnel: {folder} is a directory',
            f'varnel: {notes} is not a .srf, .mtc, .smp or .poi file',
            f'varnel: {missing} does not exist',
            'varnel: 7 files, 2 converted, 5 failed',
        ]
        lines = [line for line in result.stderr.splitlines() if not MESSAGE_LINE.match(line)]
        self.assertEqual(lines, expected)
        self.assertEqual(result.messages_of(old), ['SRF file version is not supported'])
        # A failure never stops the files after it.
        for name in ['good.surf.gii', 'later.surf.gii']:
            self.assertTrue(os.path.exists(self.path(name)), name)

    def test_messages_in_the_users_words(self):
        srf = self.tetrahedron('a.srf')
        folder = self.path('maps.gii')
        os.mkdir(folder)
        cases = [
            (['import', srf], f'{srf} is not a GIFTI file (.gii)'),
            (['import', folder], f'{folder} is a directory'),
            (['print', self.path('x.gii')], f'{self.path("x.gii")} does not exist'),
            (['print', '/dev/null'], '/dev/null is not a regular file'),
        ]
        for args, line in cases:
            with self.subTest(args=args):
                result = varnel(*args)
                self.assertStatus(result, 1)
                self.assertIn(f'varnel: {line}\n', result.stderr)
                self.assertNotIn("dialog's filter", result.stderr)

    def test_double_dash_ends_the_options(self):
        shutil.copy(self.tetrahedron('a.srf'), self.path('-x.srf'))
        refused = varnel('export', '-x.srf', cwd=self.dir)
        self.assertStatus(refused, 2)
        self.assertIn("unknown option '-x.srf'", refused.stderr)
        result = varnel('export', '--', '-x.srf', cwd=self.dir)
        self.assertStatus(result, 0)
        self.assertTrue(os.path.exists(self.path('-x.surf.gii')))


@unittest.skipUnless(QUESTION_PLUGIN, 'the question plug-in is built with the tests')
class Answers(VarnelTestCase):
    """A plug-in that asks two numbers per run shows which answers each file got."""

    def test_every_file_of_a_batch_gets_the_df_answers_from_the_first(self):
        files = []
        for name in ['a.func.gii', 'b.func.gii', 'c.func.gii']:
            open(self.path(name), 'w').close()
            files.append(self.path(name))
        cases = [(['--df', '3', '--df', '40'], 'answers: 3.000000 40.000000'),
                 (['--df', '3'], 'answers: 3.000000 -1001.000000'),
                 ([], 'answers: -1001.000000 -1001.000000')]
        for answers, line in cases:
            with self.subTest(answers=answers):
                result = varnel('--plugin', QUESTION_PLUGIN, 'import', *answers, *files)
                self.assertStatus(result, 0)
                self.assertEqual(result.stdout.splitlines(), [line] * len(files))


class OutputFolder(VarnelTestCase):
    def setUp(self):
        super().setUp()
        self.data = self.path('data')
        os.mkdir(self.data)
        shutil.copy(os.path.join(EXAMPLES, 'S1_LH.srf'), self.data)
        self.srf = os.path.join(self.data, 'S1_LH.srf')
        self.out = self.path('out')

    def test_outputs_land_in_the_folder_and_nothing_beside_the_inputs(self):
        gifti = self.path('gifti')
        os.mkdir(gifti)
        srf_fixtures.write_srf(os.path.join(gifti, 'T.srf'), *srf_fixtures.tetrahedron())
        self.assertStatus(varnel('export', '--colors', os.path.join(gifti, 'T.srf')), 0)
        before = listing(self.data) | listing(gifti)
        steps = [
            (['export', '--colors', self.srf], {'S1_LH.surf.gii', 'S1_LH.label.gii'}),
            (['print', '--to-file', '--no-log', self.srf], {'S1_LH_info.txt'}),
            (['import', '--colors', os.path.join(gifti, 'T.label.gii'),
              os.path.join(gifti, 'T.surf.gii')], {'T.surf.srf'}),
            (['print', '--to-file', os.path.join(gifti, 'T.surf.gii')], {'T.surf_info.txt'}),
        ]
        made = set()
        for args, outputs in steps:
            with self.subTest(args=args[:2]):
                result = varnel(args[0], '--output-dir', self.out, *args[1:])
                self.assertStatus(result, 0)
                made |= outputs
                self.assertEqual(listing(self.out), {(name, 'file') for name in made})
        self.assertEqual(listing(self.data) | listing(gifti), before)
        # The outputs are the ones a run beside the input makes.
        beside = self.path('beside')
        os.mkdir(beside)
        shutil.copy(self.srf, beside)
        self.assertStatus(varnel('export', '--colors', os.path.join(beside, 'S1_LH.srf')), 0)
        for name in ['S1_LH.surf.gii', 'S1_LH.label.gii']:
            with open(os.path.join(beside, name), 'rb') as a, \
                    open(os.path.join(self.out, name), 'rb') as b:
                self.assertEqual(a.read().replace(beside.encode(), b''),
                                 b.read().replace(self.out.encode(), b''), name)

    def test_the_folder_is_made_when_missing(self):
        nested = os.path.join(self.out, 'a', 'b')
        self.assertStatus(varnel('export', '--output-dir', nested, self.srf), 0)
        self.assertEqual(listing(nested), {('S1_LH.surf.gii', 'file')})

    def test_external_data_files_are_found_from_the_folder(self):
        for name in ['external.gii', 'external.dat']:
            shutil.copy(os.path.join(NIBABEL_DATA, name), self.data)
        os.mkdir(self.out)
        before = listing(self.data)
        result = varnel('import', '--output-dir', '.', os.path.join(self.data, 'external.gii'),
                        cwd=self.out)
        self.assertStatus(result, 0)
        self.assertNotIn('failed to open', result.stderr)
        self.assertEqual(listing(self.out), {('external.srf', 'file')})
        self.assertEqual(listing(self.data), before)
        vertices = srf_fixtures.read_srf(os.path.join(self.out, 'external.srf'))['vertices']
        self.assertTrue(any(any(v) for v in vertices), 'the surface holds its coordinates')

    def test_files_already_in_the_folder_are_no_hindrance(self):
        os.mkdir(self.out)
        stranger = os.path.join(self.out, 'S1_LH.srf')
        with open(stranger, 'w') as f:
            f.write('not a surface')
        other = self.path('other')
        os.mkdir(other)
        shutil.copy(self.srf, other)
        twin = os.path.join(other, 'S1_LH.srf')
        result = varnel('--quiet', 'export', '--output-dir', self.out, self.srf)
        self.assertStatus(result, 0)
        with open(stranger) as f:
            self.assertEqual(f.read(), 'not a surface')
        # An import into the folder an export wrote to, and back.
        gifti = os.path.join(self.out, 'S1_LH.surf.gii')
        self.assertStatus(varnel('--quiet', 'import', '--output-dir', self.data, gifti), 0)
        self.assertTrue(os.path.isfile(os.path.join(self.data, 'S1_LH.surf.srf')))
        result = varnel('--quiet', 'export', '--output-dir', self.out, self.srf, twin)
        self.assertStatus(result, 1)
        self.assertIn(f'varnel: {twin}: its output {gifti} is also the output of {self.srf}',
                      result.stderr)
        self.assertEqual(listing(self.out), {('S1_LH.surf.gii', 'file'), ('S1_LH.srf', 'file')})

    def test_metadata_from_the_path_do_not_depend_on_the_folder(self):
        study = self.path(os.path.join('study_HEAD_LH', 'sub-03'))
        os.makedirs(study)
        srf = os.path.join(study, 'sub-03_RH_WM.srf')
        srf_fixtures.write_srf(srf, *srf_fixtures.tetrahedron())
        self.assertStatus(varnel('--quiet', 'export', srf), 0)
        self.assertStatus(varnel('--quiet', 'export', '--output-dir', self.out, srf), 0)
        with open(os.path.join(study, 'sub-03_RH_WM.surf.gii'), 'rb') as beside, \
                open(os.path.join(self.out, 'sub-03_RH_WM.surf.gii'), 'rb') as there:
            self.assertEqual(there.read(), beside.read())

    def test_a_long_folder_is_used_whole_or_refused_naming_the_limit(self):
        deep = os.path.join(self.out, 'd' * 200, 'e' * 200)
        result = varnel('export', '--output-dir', deep, self.srf)
        self.assertStatus(result, 0)
        self.assertEqual(listing(deep), {('S1_LH.surf.gii', 'file')})
        self.assertIn(f'{deep}/S1_LH.surf.gii', result.stdout)
        # From a folder where the plug-in gets a shorter form of a long input's path too.
        far = os.path.join(self.data, 'f' * 250)
        os.mkdir(far)
        shutil.copy(self.srf, far)
        for folder in (deep, 'relative'):
            result = varnel('export', '--output-dir', folder, os.path.join(far, 'S1_LH.srf'),
                            cwd=self.dir)
            self.assertStatus(result, 0)
            # The log names the folder as it was given.
            self.assertIn(f'name:\n {folder}/S1_LH.surf.gii\n', result.stdout)
        self.assertEqual(listing(self.path('relative')), {('S1_LH.surf.gii', 'file')})
        too_long = os.path.join(self.out, *(['x' * 200] * 21))
        result = varnel('export', '--output-dir', too_long, self.srf)
        self.assertStatus(result, 2)
        self.assertIn('; the plug-in takes at most 4094', result.stderr)
        self.assertFalse(os.path.exists(os.path.join(self.out, 'x' * 200)))

    def test_a_folder_that_cannot_be_made_says_why(self):
        blocker = self.path('file')
        open(blocker, 'w').close()
        cases = [(blocker, 'is not a folder'),
                 (os.path.join(blocker, 'sub'), 'cannot be made: Not a directory')]
        for folder, reason in cases:
            with self.subTest(folder=folder):
                result = varnel('export', '--output-dir', folder, self.srf)
                self.assertStatus(result, 2)
                self.assertIn(f'varnel: --output-dir {folder} {reason}', result.stderr)

    def test_an_input_in_the_folder_is_used_as_it_is(self):
        result = varnel('export', '--output-dir', self.data, self.srf)
        self.assertStatus(result, 0)
        self.assertIn(f'name:\n {os.path.join(self.data, "S1_LH.surf.gii")}', result.stdout)


class VersionAndHelp(VarnelTestCase):
    def test_version_names_varnel_and_its_plugin(self):
        result = varnel('--version')
        self.assertStatus(result, 0)
        lines = result.stdout.splitlines()
        self.assertEqual(lines[0], 'varnel 1.4')
        self.assertTrue(lines[1].startswith('plug-in: ') and lines[1].endswith('libVarnel.so'))
        self.assertTrue(os.path.isfile(lines[1][len('plug-in: '):]))
        self.assertEqual(lines[2], 'plug-in version: 1.4')
        missing = varnel('--plugin', self.path('libNothing.so'), '--version')
        self.assertStatus(missing, 2)
        self.assertIn('libNothing.so', missing.stderr)

    def test_each_command_has_its_help_and_accepts_every_option_it_lists(self):
        everything = varnel('--help').stdout
        for command in ['print', 'export', 'import', 'info', 'exec']:
            with self.subTest(command=command):
                result = varnel(command, '--help')
                self.assertStatus(result, 0)
                self.assertTrue(result.stdout.startswith('usage: varnel '), result.stdout)
                self.assertRegex(result.stdout.splitlines()[0], f' {command}( |$)')
                for option, value in re.findall(r'^ {2}(--[a-z-]+)(?: ([A-Z][A-Z.]*|\S+\|\S+))?',
                                                result.stdout, re.M):
                    self.assertIn(option, everything)
                    args = [option] + ([value.split('|')[0]] if value else [])
                    tried = varnel(command, *args, '--', 'x', cwd=self.dir)
                    self.assertNotIn('unknown option', tried.stderr, (option, tried))


if __name__ == '__main__':
    unittest.main()
