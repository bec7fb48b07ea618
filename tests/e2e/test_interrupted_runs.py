"""A run stopped by a signal takes away its temporary files and ends by that signal; one killed
outright leaves them, and a later run removes them only when that run is provably gone."""
import fcntl
import os
import shutil
import signal
import socket
import subprocess
import tempfile
import time
import unittest

from mtc_fixtures import write_large_mtc
from srf_fixtures import tetrahedron, write_srf
from varnel_run import VARNEL, VarnelTestCase, read_lines, varnel

HOST = socket.gethostname()


def own_files(folder):
    return sorted(n for n in os.listdir(folder) if n.startswith('.varnel-'))


class InterruptedRuns(VarnelTestCase):
    def setUp(self):
        super().setUp()
        self.input = write_large_mtc(self.path('big.mtc'), 20000, 200)
        self.out = self.path('out')

    def start(self, *args, **popen):
        return subprocess.Popen([VARNEL, '--quiet', 'export', '--output-dir', self.out, *args],
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE, text=True, **popen)

    def wait_for_write(self, process):
        """Until the plug-in writes its output's temporary file."""
        deadline = time.monotonic() + 120
        while time.monotonic() < deadline:
            if os.path.isdir(self.out) and any(n.endswith('.tmp') for n in os.listdir(self.out)):
                return
            self.assertIsNone(process.poll(), 'the run ended before it was interrupted')
            time.sleep(0.005)
        self.fail('no temporary file appeared')

    def second_run_succeeds(self):
        other = os.path.join(self.dir, 'other')
        os.mkdir(other)
        os.rename(self.input, os.path.join(other, 'big.mtc'))
        result = varnel('--quiet', 'export', '--output-dir', self.out,
                        os.path.join(other, 'big.mtc'))
        self.assertStatus(result, 0)
        self.assertEqual(sorted(os.listdir(self.out)), ['big.time.gii'])

    def test_a_signal_removes_temporary_files_and_ends_the_run_by_it(self):
        for number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=number.name):
                process = self.start(self.input)
                self.wait_for_write(process)
                process.send_signal(number)
                process.wait(timeout=120)
                self.assertEqual(process.returncode, -number, process.stderr.read())
                process.stderr.close()
                self.assertEqual(os.listdir(self.out), [])
                leftovers = [n for n in os.listdir(tempfile.gettempdir())
                             if n.startswith(f'.varnel-{HOST}-{process.pid}')]
                self.assertEqual(leftovers, [])
        self.second_run_succeeds()

    def test_a_run_killed_outright_does_not_stop_a_later_one(self):
        process = self.start(self.input)
        self.wait_for_write(process)
        process.kill()
        process.wait(timeout=120)
        process.stderr.close()
        prefix = f'.varnel-{HOST}-{process.pid}'
        self.assertEqual(own_files(self.out), [prefix + '-0.tmp', prefix + '.lock'])
        self.second_run_succeeds()

    def test_a_parent_that_names_the_list_finds_its_killed_childs_temporary_file(self):
        registry = self.path('children.files')
        open(registry, 'wb').close()
        process = self.start(self.input, env=dict(os.environ, VARNEL_TEMPORARY_FILES=registry))
        self.wait_for_write(process)
        process.kill()
        process.wait(timeout=120)
        process.stderr.close()
        with open(registry, 'rb') as f:
            entries = f.read().split(b'\0')[:-1]
        temporary, target = (os.fsdecode(e) for e in entries[-2:])
        self.assertEqual(target, os.path.join(self.out, 'big.time.gii'))
        self.assertEqual(os.path.dirname(temporary), self.out)
        self.assertTrue(os.path.isfile(temporary))

    def test_a_shell_loop_stops_with_the_interrupted_run(self):
        script = 'for i in 1 2 3; do "$0" --quiet export --output-dir "$1" "$2"; echo next; done'
        shell = subprocess.Popen(['bash', '-c', script, VARNEL, self.out, self.input],
                                 stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, text=True,
                                 start_new_session=True)
        self.wait_for_write(shell)
        os.killpg(shell.pid, signal.SIGINT)
        out, _ = shell.communicate(timeout=120)
        self.assertEqual(out, '')
        self.assertEqual(shell.returncode, -signal.SIGINT)
        self.assertEqual(os.listdir(self.out), [])

    def leftovers_of(self, host, pid):
        """What a run of that machine and process leaves when it is killed: its temporary file
        and its lock."""
        os.makedirs(self.out, exist_ok=True)
        prefix = f'.varnel-{host}-{pid}'
        with open(os.path.join(self.out, prefix + '-1.tmp'), 'wb') as f:
            f.write(b'half a file')
        lock = os.path.join(self.out, prefix + '.lock')
        open(lock, 'wb').close()
        return lock

    def test_a_live_run_or_another_machine_keeps_its_files(self):
        sleeper = subprocess.Popen(['sleep', '600'])
        self.addCleanup(sleeper.wait)
        self.addCleanup(sleeper.kill)
        for host, pid, locked in ((HOST, sleeper.pid, True), (HOST + '.elsewhere', 12345, False)):
            with self.subTest(host=host):
                lock = self.leftovers_of(host, pid)
                held = open(lock, 'rb')
                if locked:
                    fcntl.flock(held, fcntl.LOCK_EX)
                before = sorted(os.listdir(self.out))
                result = varnel('--quiet', 'export', '--output-dir', self.out, self.input)
                self.assertStatus(result, 0)
                self.assertEqual(sorted(os.listdir(self.out)), sorted(before + ['big.time.gii']))
                held.close()
                for name in os.listdir(self.out):
                    os.remove(os.path.join(self.out, name))
        # Once the lock is free, the same files are a gone run's.
        self.leftovers_of(HOST, sleeper.pid)
        self.second_run_succeeds()

    def test_a_users_file_of_the_inputs_name_stays_as_it_is(self):
        os.mkdir(self.out)
        with open(os.path.join(self.out, 'big.mtc'), 'wb') as f:
            f.write(b'the user\'s own')
        result = varnel('--quiet', 'export', '--output-dir', self.out, self.input)
        self.assertStatus(result, 0)
        self.assertEqual(sorted(os.listdir(self.out)), ['big.mtc', 'big.time.gii'])
        with open(os.path.join(self.out, 'big.mtc'), 'rb') as f:
            self.assertEqual(f.read(), b'the user\'s own')


class InterruptedBatches(VarnelTestCase):
    """An interrupted batch still writes its --written list and its summary line."""

    def interrupt(self, jobs, inputs, wait_for):
        out = self.path('out')
        listed = self.path('list.jsonl')
        process = subprocess.Popen(
            [VARNEL, '--quiet', '--jobs', str(jobs), 'export', '--output-dir', out,
             '--written', listed, *inputs],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        deadline = time.monotonic() + 120
        # Until each of wait_for ends a name there: the runs are where the case needs them.
        while not (os.path.isdir(out) and all(any(n.endswith(end) for n in os.listdir(out))
                                              for end in wait_for)):
            self.assertIsNone(process.poll(), 'the batch ended before it was interrupted')
            self.assertLess(time.monotonic(), deadline)
            time.sleep(0.005)
        process.send_signal(signal.SIGINT)
        _, errors = process.communicate(timeout=120)
        self.assertEqual(process.returncode, -signal.SIGINT, errors)
        return read_lines(listed), errors.splitlines()

    def test_each_input_is_listed_as_finished_interrupted_or_not_started(self):
        small = self.path('small.srf')
        write_srf(small, *tetrahedron())
        big = [write_large_mtc(self.path(f'big{i}.mtc'), 20000, 200) for i in (1, 2)]
        out = self.path('out')
        cases = [
            # one after another: the first done, the second running, the third waiting
            (1, [small, big[0], big[1]], ['small.surf.gii', '.tmp'],
             [('ok', ['small.surf.gii']), ('interrupted', []), ('not started', [])],
             'varnel: interrupted: 3 files, 1 converted, 0 failed, 2 not finished'),
            # two workers, both running, the third waiting for one of them
            (2, [big[0], big[1], small], ['.tmp'],
             [('interrupted', []), ('interrupted', []), ('not started', [])],
             'varnel: interrupted: 3 files, 0 converted, 0 failed, 3 not finished'),
        ]
        for jobs, inputs, wait_for, expected, summary in cases:
            with self.subTest(jobs=jobs):
                if os.path.isdir(out):
                    shutil.rmtree(out)
                records, errors = self.interrupt(jobs, inputs, wait_for)
                self.assertEqual([r['input'] for r in records], inputs)
                self.assertEqual([(r['status'], [os.path.basename(p) for p in r['written']])
                                  for r in records], expected)
                self.assertEqual(errors[-1], summary)


if __name__ == '__main__':
    unittest.main()
