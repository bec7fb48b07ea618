"""varnel --written: one JSON line per input with its status and the files it wrote."""
import os
import unittest

import srf_fixtures
from varnel_run import EXAMPLES, VarnelTestCase, read_lines, varnel


class WrittenList(VarnelTestCase):
    def surface(self, name, **fields):
        path = os.path.join(os.fsencode(self.dir), name)
        srf_fixtures.write_srf(path, *srf_fixtures.tetrahedron(), **fields)
        return os.fsdecode(path)

    def test_each_input_gets_its_status_reason_and_outputs_whatever_its_name(self):
        odd = self.surface(b'quote " back\\slash \t tab \xff latin \xc3\xa9.srf')
        old = self.surface(b'old.srf', version=2.9)
        written = self.path('written.jsonl')
        result = varnel('--quiet', 'export', '--colors', '--written', written, odd, old,
                        self.path('missing.srf'))
        self.assertStatus(result, 1)
        odd_base = odd[:-len('.srf')]
        self.assertEqual(read_lines(written), [
            {'input': odd, 'status': 'ok', 'written': [odd_base + '.surf.gii',
                                                       odd_base + '.label.gii']},
            {'input': old, 'status': 'failed', 'reason': 'SRF file version is not supported',
             'written': []},
            {'input': self.path('missing.srf'), 'status': 'failed',
             'reason': self.path('missing.srf') + ' does not exist', 'written': []},
        ])
        for path in read_lines(written)[0]['written']:
            self.assertTrue(os.path.isfile(path), path)

    def test_outputs_in_another_folder_and_of_the_current_object(self):
        out = self.path('out')
        written = self.path('written.jsonl')
        surface = os.path.join(EXAMPLES, 'S1_LH.srf')
        self.assertStatus(varnel('print', '--to-file', '--no-log', '--output-dir', out,
                                 '--written', written, surface), 0)
        self.assertEqual(read_lines(written), [
            {'input': surface, 'status': 'ok', 'written': [os.path.join(out, 'S1_LH_info.txt')]}])
        # An output that was there before counts once written again.
        own = self.surface(b'S.srf')
        for _ in range(2):
            self.assertStatus(varnel('print', '--current', '--type', 'srf', '--surface', own,
                                     '--to-file', '--written', written), 0)
            self.assertEqual(read_lines(written), [
                {'input': own, 'status': 'ok', 'written': [self.path('S_info.txt')]}])

    def test_a_list_that_cannot_be_written_fails_the_command_but_not_the_outputs(self):
        own = self.surface(b'S.srf')
        unwritable = self.path(os.path.join('no such folder', 'written.jsonl'))
        result = varnel('export', '--written', unwritable, own)
        self.assertStatus(result, 1)
        self.assertIn(f'varnel: the list of written files could not be written to {unwritable}\n',
                      result.stderr)
        self.assertTrue(os.path.isfile(self.path('S.surf.gii')))


if __name__ == '__main__':
    unittest.main()
