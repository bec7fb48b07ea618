"""What a failed run says on standard error: the most specific reason of the run, attributed to
its file, a line of varnel's own where the host's text misleads at the command line, the user's
paths rather than varnel's links, and nothing of gifticlib's."""
import os
import re
import unittest

import numpy as np

from import_fixtures import write_arrays, write_surface
from srf_fixtures import icosphere, write_srf
from varnel_run import MESSAGE_LINE, VarnelTestCase, varnel

VERTICES, TRIANGLES = icosphere(2)
N = len(VERTICES)


def failure_lines(result):
    return [line for line in result.stderr.splitlines() if not MESSAGE_LINE.match(line)]


class SpecificReasons(VarnelTestCase):
    def test_each_file_fails_with_what_is_wrong_with_it(self):
        bad = [list(t) for t in TRIANGLES]
        bad[0][1] = 9999
        files = {
            'badtri.srf': (dict(triangles=bad),
                           f'Triangle 0 names vertex 9999, but the surface has {N} vertices.'),
            'v5.srf': (dict(version=5.0), 'SRF file version is not supported'),
            'trunc.srf': (dict(truncate_to=200), 'Error while reading surface file {path}.'),
        }
        paths = []
        for name, (fields, _) in files.items():
            fields.setdefault('triangles', TRIANGLES)
            write_srf(self.path(name), VERTICES, **fields)
            paths.append(self.path(name))
        for quiet in ([], ['--quiet']):
            with self.subTest(quiet=quiet):
                result = varnel(*quiet, 'export', *paths)
                self.assertStatus(result, 1)
                expected = [f'varnel: {self.path(name)}: ' + reason.format(path=self.path(name))
                            for name, (_, reason) in files.items()]
                self.assertEqual(failure_lines(result),
                                 expected + ['varnel: 3 files, 0 converted, 3 failed'])
                # The box belongs to its file; the closing lines stay in the log.
                self.assertEqual(result.messages_of(self.path('v5.srf')),
                                 ['SRF file version is not supported'])
                self.assertEqual(result.stdout.count('Reading of surface file did not succeed.'),
                                 0 if quiet else 3)


class Hints(VarnelTestCase):
    def time_series(self):
        return write_arrays(self.path('run.time.gii'),
                            [('NIFTI_INTENT_TIME_SERIES', np.full(N, v)) for v in range(3)])

    def test_a_line_of_varnels_own_follows_a_misleading_one(self):
        func = write_arrays(self.path('t.func.gii'), [('NIFTI_INTENT_TTEST', np.ones(N))])
        none = write_arrays(self.path('none.gii'), [('NIFTI_INTENT_NONE', np.ones(N)),
                                                    ('NIFTI_INTENT_TRIANGLE', TRIANGLES)])
        cases = [
            ([self.time_series()], 'The number of vertices of the time series is not equal to '
             'number of vertices in surface. Process terminated.',
             'a time-course import needs the surface it belongs to: --surface FILE'),
            ([func], 'Distribution parameters missing.', 'give the degrees of freedom with --df'),
            ([none], 'GIfTI filetype not supported (check INTENT code by making headerdump).',
             'its arrays hold NIFTI_INTENT_NONE, NIFTI_INTENT_TRIANGLE; an import takes '
             'NIFTI_INTENT_POINTSET, NIFTI_INTENT_TIME_SERIES, a statistic (NIFTI_INTENT_CORREL '
             f'to NIFTI_INTENT_LOGPVAL) or NIFTI_INTENT_LABEL; varnel print {none} shows them'),
        ]
        for files, reason, hint in cases:
            with self.subTest(hint=hint):
                result = varnel('--quiet', 'import', *files)
                self.assertStatus(result, 1)
                self.assertEqual(failure_lines(result),
                                 [f'varnel: {files[0]}: {reason}', f'varnel: {files[0]}: {hint}'])

    def test_no_hint_where_the_host_text_is_right(self):
        small = self.path('small.srf')
        ico = icosphere(1)
        write_srf(small, *ico)
        series = self.time_series()
        result = varnel('--quiet', '--surface', small, 'import', series)
        self.assertStatus(result, 1)
        self.assertEqual(len(failure_lines(result)), 1, result)


class UsersPaths(VarnelTestCase):
    def test_the_log_names_the_inputs_not_the_links_in_the_output_folder(self):
        inputs = self.path('in')
        os.mkdir(inputs)
        write_srf(os.path.join(inputs, 'good.srf'), VERTICES, TRIANGLES)
        write_srf(os.path.join(inputs, 'broken.srf'), VERTICES, TRIANGLES, truncate_to=200)
        result = varnel('export', '--output-dir', 'out', 'in/broken.srf', 'in/good.srf',
                        cwd=self.dir)
        self.assertStatus(result, 1)
        self.assertIn('Error while reading surface file in/broken.srf.\n', result.stdout)
        self.assertIn('varnel: in/broken.srf: Error while reading surface file in/broken.srf.\n',
                      result.stderr)
        self.assertNotIn('out/broken.srf', result.stdout + result.stderr)
        self.assertNotIn('out/good.srf', result.stdout + result.stderr)
        # The outputs are where they were written.
        self.assertIn('Exported to GIfTI format, name:\n out/good.surf.gii\n', result.stdout)
        self.assertEqual(sorted(os.listdir(self.path('out'))), ['good.surf.gii'])


class GiftiLibrarySaysNothing(VarnelTestCase):
    def wrapped_base64(self):
        """A surface whose Base64 data stands on lines of 75 characters."""
        path = write_surface(self.path('wrapped.surf.gii'), VERTICES, TRIANGLES,
                             encoding='B64BIN')
        with open(path) as f:
            text = f.read()

        def wrap(match):
            data = match.group(2)
            return match.group(1) + '\n'.join(data[i:i + 75]
                                              for i in range(0, len(data), 75)) + match.group(3)
        with open(path, 'w') as f:
            f.write(re.sub(r'(<Data>)([^<]+)(</Data>)', wrap, text))
        return path

    def test_nothing_of_gifticlib_on_standard_error(self):
        surface = self.path('S.srf')
        write_srf(surface, VERTICES, TRIANGLES)
        series = write_arrays(self.path('run.time.gii'),
                              [('NIFTI_INTENT_TIME_SERIES', np.full(N, v)) for v in range(30)])
        wrapped = self.wrapped_base64()
        for args in (['--surface', surface, 'import', series], ['import', wrapped],
                     ['print', series, wrapped]):
            with self.subTest(args=args):
                result = varnel('--quiet', *args)
                self.assertEqual([line for line in result.stderr.splitlines()
                                  if not line.startswith('varnel: ')], [], result)
                self.assertNotIn('**', result.stderr)


if __name__ == '__main__':
    unittest.main()
