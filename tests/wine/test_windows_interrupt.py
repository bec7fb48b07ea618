"""Ctrl-C in ArdanisKT.exe's console stops a run; what Windows keeps because it is still open is
taken away by the next run into the same folder, which can prove the first gone."""
import os
import subprocess
import unittest

from mtc_fixtures import write_large_mtc
from wine_run import WINE, VarnelTestCase, install_host, windows_host

CONSOLE_INTERRUPT = os.environ['CONSOLE_INTERRUPT']


class ConsoleInterrupt(VarnelTestCase):
    def test_an_interrupted_export_leaves_nothing_that_stops_the_next(self):
        host = install_host(self.path('host'))
        write_large_mtc(self.path('big.mtc'), 20000, 200)
        interrupted = subprocess.run(
            [WINE, CONSOLE_INTERRUPT, '.varnel-*.tmp',
             f'{os.path.join("host", "ArdanisKT.exe")} --quiet export big.mtc'],
            cwd=self.dir, capture_output=True, text=True, timeout=600, stdin=subprocess.DEVNULL)
        self.assertEqual(interrupted.returncode, 0, interrupted.stderr)
        names = set(os.listdir(self.dir)) - {'host', 'big.mtc'}
        # Windows removes no open file: the unfinished output and the lock that proves its run
        # gone stay, and nothing else of the run.
        self.assertEqual({n.rsplit('.', 1)[-1] for n in names}, {'tmp', 'lock'}, names)
        again = windows_host('--quiet', 'export', 'big.mtc', host=host, cwd=self.dir)
        self.assertStatus(again, 0)
        self.assertEqual(set(os.listdir(self.dir)), {'host', 'big.mtc', 'big.time.gii'})


if __name__ == '__main__':
    unittest.main()
