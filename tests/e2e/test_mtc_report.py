"""Header reports of time courses: of .mtc files and of the host's current time course."""
import os
import unittest

from mtc_fixtures import write_mtc
from srf_fixtures import tetrahedron, write_srf
from varnel_run import VarnelTestCase, varnel

REPORT = """
MTC filename:\x20
{path}
File type: mesh time course (*.mtc)
Fileversion: {version}
Number of vertices: 4
Number of volumes: 2
VTC filename: {vtc}
PRT filename: {prt}
TR in milliseconds: {tr:>6}
HRF: {hrf}
HRF delta: {delta}
HRF tau: {tau}
Segment size: {size}
Segment offset: {offset}
"""
NOT_OBTAINED = 'Reading of mesh time course (MTC) file did not succeed.'
VOLUMES = [[1, 2, 3, 4], [5, 6, 7, 8]]


def file_report(path, version=1, tr='2000'):
    return REPORT.format(path=path, version=version, vtc='run1.vtc', prt='task.prt', tr=tr,
                         hrf=1, delta='6.000000', tau='16.000000', size=10, offset=2)


class TimeCourseReport(VarnelTestCase):
    def test_print_logs_the_exact_report_and_writes_it_with_lf(self):
        path = write_mtc(self.path('run1.mtc'), VOLUMES)
        result = varnel('print', '--to-file', path)
        self.assertStatus(result, 0)
        self.assertEqual(result.stdout, 'Varnel 1.4 is running!\nCommand received: Print\n'
                         'Wrote the header info to disk.\n' + file_report(path) + '\n')
        with open(self.path('run1_info.txt'), 'rb') as f:
            self.assertEqual(f.read().decode(), file_report(path))

    def test_versions_up_to_one_are_reported_as_stored(self):
        for version in (0, -5, -1):
            with self.subTest(version=version):
                path = write_mtc(self.path(f'v{version}.mtc'), VOLUMES, version=version, tr=2000.9)
                result = varnel('print', path)
                self.assertStatus(result, 0)
                self.assertIn(file_report(path, version=version, tr='2001'), result.stdout)

    def test_files_that_cannot_be_read_fail(self):
        cases = {
            write_mtc(self.path('v2.mtc'), VOLUMES, version=2): [NOT_OBTAINED],
            write_mtc(self.path('cut.mtc'), VOLUMES, truncate_to=60):
                ['Error while reading *.mtc file.', NOT_OBTAINED],
            write_mtc(self.path('negative.mtc'), VOLUMES, vertices=-2):
                ['Error while reading *.mtc file.', NOT_OBTAINED],
        }
        for path, lines in cases.items():
            with self.subTest(os.path.basename(path)):
                result = varnel('print', '--to-file', path)
                self.assertStatus(result, 1)
                self.assertEqual(result.stdout.splitlines()[2:], lines)
                self.assertFalse(os.path.exists(path[:-4] + '_info.txt'))

    def test_the_current_time_course_is_listed_under_the_hosts_name(self):
        surface = self.path('S.srf')
        write_srf(surface, *tetrahedron())
        linked = write_mtc(self.path('linked.mtc'), VOLUMES, tr=1500.0)
        result = varnel('print', '--current', '--type', 'mtc', '--surface', surface,
                        '--mtc', linked)
        self.assertStatus(result, 0)
        self.assertIn(REPORT.format(path=linked, version=1, vtc='run1.vtc', prt='task.prt',
                                    tr='1500', hrf=0, delta='0.000000', tau='0.000000', size=0,
                                    offset=0), result.stdout)

    def test_a_surface_without_a_time_course_in_memory_has_none_to_report(self):
        surface = self.path('S.srf')
        write_srf(surface, *tetrahedron())
        result = varnel('print', '--current', '--type', 'mtc', '--surface', surface)
        self.assertStatus(result, 1)
        self.assertEqual(result.stdout.splitlines()[2:], [
            'Could not get current mesh time course (MTC).',
            "Please select the option 'Load in memory' when linking the MTC.", NOT_OBTAINED])

    def test_a_time_course_is_linked_only_to_a_surface_of_its_size(self):
        surface = self.path('S.srf')
        write_srf(surface, *tetrahedron())
        other = write_mtc(self.path('other.mtc'), [[1, 2, 3]])
        for documents in (['--surface', surface, '--mtc', other], ['--mtc', other]):
            with self.subTest(documents=documents):
                result = varnel('print', '--current', '--type', 'mtc', *documents)
                self.assertStatus(result, 2)
                self.assertIn('cannot open the time course ' + other, result.stderr)


if __name__ == '__main__':
    unittest.main()
