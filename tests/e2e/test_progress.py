"""A run that lasts shows one updating line on a terminal, and nothing in a pipe or with --quiet."""
import os
import pty
import re
import subprocess
import unittest

from mtc_fixtures import write_large_mtc, write_mtc
from varnel_run import VARNEL, VarnelTestCase

LINE = re.compile(r'\r\x1b\[Kvarnel: 2/2 (\S+): writing (\S+), ([\d.]+) (kB|MB)')


def on_terminal(args, cwd, delay_ms='10'):
    """Standard error on a pseudo-terminal, the line shown after `delay_ms`; what it showed."""
    main, secondary = pty.openpty()
    try:
        process = subprocess.Popen([VARNEL, *args], cwd=cwd, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=secondary,
                                   env={**os.environ, 'VARNEL_PROGRESS_DELAY_MS': delay_ms})
        os.close(secondary)
        shown = b''
        while True:
            try:
                chunk = os.read(main, 65536)
            except OSError:  # the terminal closed with the last writer
                break
            if not chunk:
                break
            shown += chunk
        process.wait(timeout=600)
        return process.returncode, shown.decode()
    finally:
        os.close(main)


class Progress(VarnelTestCase):
    def setUp(self):
        super().setUp()
        write_mtc(self.path('small.mtc'), [[1.0] * 10])
        # Compressing noise keeps the export of big.mtc writing for well over 10 ms.
        write_large_mtc(self.path('big.mtc'), 30000, 100, noisy=True)
        self.args = ['export', '--encoding', 'gzip', '--output-dir', 'out', 'small.mtc', 'big.mtc']

    def test_a_long_run_shows_the_file_written_and_its_bytes_on_a_terminal(self):
        status, shown = on_terminal(self.args, self.dir)
        self.assertEqual(status, 0, shown)
        lines = LINE.findall(shown)
        self.assertTrue(lines, repr(shown))
        self.assertEqual({(f, t) for f, t, _, _ in lines}, {('big.mtc', 'out/big.time.gii')})
        sizes = [float(n) * (1024 if unit == 'kB' else 1024 * 1024) for _, _, n, unit in lines]
        self.assertEqual(sizes, sorted(sizes))
        self.assertLessEqual(sizes[-1], os.path.getsize(self.path('out/big.time.gii')))
        # The line goes away; the count of the batch follows.
        self.assertTrue(shown.endswith('\r\x1b[Kvarnel: 2 files, 2 converted, 0 failed\r\n'),
                        repr(shown[-200:]))

    def test_a_parallel_batch_shows_one_line_for_the_batch(self):
        status, shown = on_terminal(['--jobs', '2', *self.args], self.dir)
        self.assertEqual(status, 0, shown)
        # Each showing of the line replaces the one before; the workers show none of their own.
        texts = re.findall(r'\r\x1b\[K([^\r\x1b]+)', shown)
        self.assertEqual(texts[-1], 'varnel: 2 files, 2 converted, 0 failed')
        self.assertIn('varnel: 2/2 big.mtc', texts)
        self.assertLessEqual(set(texts[:-1]), {'varnel: 1/2 small.mtc', 'varnel: 2/2 big.mtc'})
        self.assertEqual(shown.count('varnel: 2 files'), 1)

    def test_no_line_before_its_delay(self):
        status, shown = on_terminal(self.args, self.dir, delay_ms='600000')
        self.assertEqual(status, 0)
        self.assertEqual(shown, 'varnel: 2 files, 2 converted, 0 failed\r\n')

    def test_nothing_in_a_pipe_or_when_quiet(self):
        for jobs in [[], ['--jobs', '2']]:
            with self.subTest(jobs=jobs):
                piped = subprocess.run([VARNEL, *jobs, *self.args], cwd=self.dir,
                                       capture_output=True, text=True, stdin=subprocess.DEVNULL,
                                       timeout=600)
                self.assertEqual(piped.returncode, 0)
                self.assertEqual(piped.stderr, 'varnel: 2 files, 2 converted, 0 failed\n')
                status, shown = on_terminal(['--quiet', *jobs, *self.args], self.dir)
                self.assertEqual(status, 0)
                self.assertEqual(shown, 'varnel: 2 files, 2 converted, 0 failed\r\n')


if __name__ == '__main__':
    unittest.main()
