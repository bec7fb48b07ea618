"""Our GIFTI writer in the Windows build writes what gifticlib writes there, byte for byte: the
generated images with awkward values and every export's file, in every encoding."""
import os
import subprocess
import unittest

from wine_run import WINE, VarnelTestCase

WRITER_ORACLE = os.environ['WRITER_ORACLE']


class WriterOracle(VarnelTestCase):
    def test_every_file_is_the_same_as_gifticlibs(self):
        completed = subprocess.run([WINE, WRITER_ORACLE, 'files'], cwd=self.dir,
                                   stdin=subprocess.DEVNULL, capture_output=True, text=True,
                                   timeout=600)
        self.assertEqual(completed.returncode, 0, completed.stdout + completed.stderr)
        lines = completed.stdout.splitlines()
        self.assertRegex(lines[-1], r'^\d+ files, 0 differ')
        # The exports are among them, each in the three encodings.
        for encoding in ['ASCII', 'Base64Binary', 'GZipBase64Binary']:
            self.assertTrue(any(line.startswith(f'export-time-course-{encoding}: same')
                                for line in lines), lines)


if __name__ == '__main__':
    unittest.main()
