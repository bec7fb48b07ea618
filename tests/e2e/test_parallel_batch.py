"""varnel --jobs: a batch run by worker processes gives what the sequential batch gives, and an
interrupted or killed worker leaves nothing behind."""
import glob
import os
import pty
import re
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

import numpy as np

import mtc_fixtures
import poi_fixtures
import smp_fixtures
import srf_fixtures
from test_smp_import import FIRST, values, write_statistics
from varnel_run import VARNEL, VarnelTestCase, listing, varnel

# A run's own files: temporary files, links, locks and the list of temporary files.
LEFTOVER = re.compile(r'^\.varnel-.*\.(tmp|link|lock|files)$')


def outputs(folder, inputs):
    """Every file under a folder that is not an input, with its bytes."""
    found = {}
    for name, kind in listing(folder):
        path = os.path.join(folder, name)
        if kind == 'file' and path not in inputs:
            with open(path, 'rb') as f:
                found[name] = f.read()
    return found


def leftovers(folder):
    return sorted(name for name, kind in listing(folder)
                  if kind == 'link' or LEFTOVER.search(name))


def worker_pids(pid):
    try:
        with open(f'/proc/{pid}/task/{pid}/children') as f:
            return [int(p) for p in f.read().split()]
    except OSError:
        return []


def alive(pid):
    """Whether a process runs; one that has ended but is not yet reaped does not."""
    try:
        with open(f'/proc/{pid}/stat') as f:
            return f.read().rsplit(')', 1)[1].split()[0] != 'Z'
    except OSError:
        return False


def wait_for(condition, seconds=120):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = condition()
        if found:
            return found
        time.sleep(0.01)
    raise AssertionError('waited in vain')


class ParallelBatch(VarnelTestCase):
    def batch(self):
        """A few dozen inputs of every kind, with files that fail among them."""
        folder = self.path('in')
        os.mkdir(folder)
        files = []

        def add(name, write, *args, **fields):
            path = os.path.join(folder, name)
            write(path, *args, **fields)
            files.append(path)

        for order in range(4):
            vertices, triangles = srf_fixtures.icosphere(order % 3 + 1)
            add(f's{order}.srf', srf_fixtures.write_srf, vertices, triangles,
                colors=[(i * 7) % 3 for i in range(len(vertices))])
        vertices, triangles = srf_fixtures.tetrahedron()
        add('old.srf', srf_fixtures.write_srf, vertices, triangles, version=2.9)
        add('cut.srf', srf_fixtures.write_srf, vertices, triangles, truncate_to=60)
        rng = np.random.default_rng(3)
        for run in range(8):
            add(f'run{run}.mtc', mtc_fixtures.write_mtc,
                rng.normal(size=(run + 2, 42)).astype(np.float32).tolist())
        add('cut.mtc', mtc_fixtures.write_mtc, [[1.0] * 42] * 3, truncate_to=50)
        for run in range(6):
            maps = [smp_fixtures.smp_map(1, rng.normal(size=42).astype(np.float32), f't{k}',
                                         DF1=20 + k) for k in range(run % 3 + 1)]
            add(f'maps{run}.smp', smp_fixtures.write_smp, 4 + run % 2, 42, maps)
        for run in range(6):
            patches = [poi_fixtures.Patch(f'p{k}', (k, 2 * k, 3 * k), list(range(k, 40, 3)))
                       for k in range(run + 1)]
            add(f'patches{run}.poi', poi_fixtures.write_poi, patches, from_mesh='s1.srf',
                mesh_vertices=42)
        files.append(os.path.join(folder, 'missing.srf'))
        os.mkdir(os.path.join(folder, 'folder.srf'))
        files.append(os.path.join(folder, 'folder.srf'))
        return files

    def assertSameBatch(self, args, files, folder, written):
        """The batch with --jobs 4 and the sequential one: same log, lines, status, outputs."""
        results, made = [], []
        for jobs in [['--jobs', '1'], ['--jobs', '4']]:
            result = varnel(*jobs, *args, '--written', written, *files)
            results.append(result)
            made.append(outputs(folder, files + [written]))
            with open(written) as f:
                made[-1]['--written'] = f.read()
            self.assertEqual(leftovers(folder), [])
            for name in made[-1]:
                if name != '--written':
                    os.remove(os.path.join(folder, name))
        sequential, parallel = results
        self.assertEqual(sequential.status, 1, repr(sequential))
        self.assertEqual((parallel.status, parallel.stdout, parallel.stderr),
                         (sequential.status, sequential.stdout, sequential.stderr))
        self.assertEqual(sorted(made[1]), sorted(made[0]))
        for name in made[0]:
            self.assertEqual(made[1][name], made[0][name], name)
        return sequential, made[0]

    def test_export_import_and_print_batches_give_what_the_sequential_ones_give(self):
        files = self.batch()
        out = self.path('out')
        written = self.path('written.jsonl')
        result, made = self.assertSameBatch(['export', '--colors'], files, self.path('in'),
                                            written)
        self.assertIn(f'varnel: {len(files)} files, {len(files) - 5} converted, 5 failed',
                      result.stderr)
        self.assertEqual(len(made), 1 + 4 * 2 + 8 + 6 + 6)
        # The exports' outputs, made once more, are what the imports and prints take.
        self.assertStatus(varnel('export', '--colors', '--output-dir', out, *files), 1)
        gifti = sorted(glob.glob(os.path.join(out, '*.gii')))
        with open(os.path.join(out, 'cut.time.gii'), 'wb') as f:
            f.write(b'<?xml version="1.0"?><GIFTI')
        gifti.append(os.path.join(out, 'cut.time.gii'))
        surface = os.path.join(self.path('in'), 's1.srf')
        self.assertSameBatch(['import', '--surface', surface, '--mesh', surface, '--output-dir',
                              self.path('imported')], gifti, self.path('imported'), written)
        self.assertSameBatch(['print', '--to-file', '--output-dir', self.path('reports')],
                             files + gifti, self.path('reports'), written)

    def test_inputs_of_one_name_from_two_folders_keep_the_sequential_outcome(self):
        os.mkdir(self.path('a'))
        os.mkdir(self.path('b'))
        files = []
        for folder, order in [('a', 1), ('b', 2), ('a', 1)]:
            path = self.path(os.path.join(folder, 'S.srf'))
            srf_fixtures.write_srf(path, *srf_fixtures.icosphere(order))
            files.append(path)
        result, made = self.assertSameBatch(['export', '--output-dir', self.path('out')], files,
                                            self.path('out'), self.path('written.jsonl'))
        self.assertIn('is also the output of', result.stderr)
        self.assertEqual(sorted(made), ['--written', 'S.surf.gii'])

    def test_a_degrees_of_freedom_question_is_refused_with_a_line_naming_df(self):
        gifti = [write_statistics(self.path(f'beta{i}.func.gii'),
                                  [('NIFTI_INTENT_BETA', values(i), None)]) for i in range(2)]
        controller, terminal = pty.openpty()
        try:
            result = varnel('--jobs', '2', 'import', *gifti, stdin=terminal)
        finally:
            os.close(terminal)
            os.close(controller)
        self.assertStatus(result, 1)
        self.assertNotIn(FIRST, result.stderr)
        for path in gifti:
            self.assertIn(f'varnel: {path}: Distribution parameters missing.\n'
                          f'varnel: {path}: a parallel batch cannot ask for the degrees of '
                          'freedom on the terminal: give them with --df\n', result.stderr)
        answered = varnel('--jobs', '2', 'import', '--df', '6', '--df', '7', *gifti)
        self.assertStatus(answered, 0)

    @unittest.skipUnless(len(os.sched_getaffinity(0)) >= 2, 'needs two processors to run on')
    def test_jobs_0_counts_the_processors_the_process_may_run_on(self):
        gifti = [write_statistics(self.path(f'beta{i}.func.gii'),
                                  [('NIFTI_INTENT_BETA', values(i), None)]) for i in range(2)]
        cpus = sorted(os.sched_getaffinity(0))
        for allowed, status in [(cpus[:1], 0), (cpus[:2], 1)]:
            with self.subTest(processors=len(allowed)):
                controller, terminal = pty.openpty()
                try:
                    # One processor: no workers, so the terminal is asked.
                    os.write(controller, b'6\n7\n6\n7\n')
                    done = subprocess.run(
                        [VARNEL, '--jobs', '0', 'import', *gifti], stdin=terminal,
                        capture_output=True, text=True, timeout=600,
                        preexec_fn=lambda: os.sched_setaffinity(0, allowed))
                finally:
                    os.close(terminal)
                    os.close(controller)
                self.assertEqual(done.returncode, status, done.stderr)
                self.assertEqual(FIRST in done.stderr, status == 0, done.stderr)

    def big_batch(self):
        """Two small time courses, then big ones whose exports take a while."""
        folder = self.path('in')
        os.mkdir(folder)
        rng = np.random.default_rng(5)
        files = []
        for name, volumes in [('small0', 2), ('small1', 3)] + [(f'big{i}', 3000)
                                                               for i in range(4)]:
            files.append(mtc_fixtures.write_mtc(
                os.path.join(folder, name + '.mtc'),
                rng.normal(size=(volumes, 642)).astype(np.float32).tolist()))
        return files

    def test_an_interrupted_batch_keeps_finished_outputs_and_leaves_nothing_else(self):
        files = self.big_batch()
        reference = self.path('reference')
        self.assertStatus(varnel('--quiet', 'export', '--output-dir', reference, *files[:2]), 0)
        for how in ['Ctrl-C in the terminal', 'kill of varnel alone']:
            with self.subTest(how):
                out = self.path('out')
                process = subprocess.Popen(
                    [VARNEL, '--jobs', '2', 'export', '--output-dir', out, *files],
                    stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                    start_new_session=True)
                # Both small ones done, and a big one being written.
                wait_for(lambda: os.path.isdir(out) and {'small0.time.gii', 'small1.time.gii'}
                         <= set(os.listdir(out))
                         and any(n.endswith('.tmp') for n in os.listdir(out)))
                if how.startswith('Ctrl-C'):
                    os.killpg(process.pid, signal.SIGINT)
                    ending = signal.SIGINT
                else:
                    os.kill(process.pid, signal.SIGTERM)
                    ending = signal.SIGTERM
                stdout, stderr = process.communicate(timeout=120)
                self.assertEqual(process.returncode, -ending, stderr)
                self.assertEqual(leftovers(out), [])
                self.assertEqual(leftovers(self.path('in')), [])
                self.assertEqual(worker_pids(process.pid), [])
                made = sorted(os.listdir(out))
                self.assertEqual(made[:2], ['small0.time.gii', 'small1.time.gii'])
                for name in made:
                    self.assertTrue(name.startswith('small'), made)
                    with open(os.path.join(out, name), 'rb') as a, \
                            open(os.path.join(reference, name), 'rb') as b:
                        self.assertEqual(a.read(), b.read(), name)
                # The finished files' logs are shown, and the count says the batch was cut short.
                self.assertIn(b'small1.time.gii', stdout)
                self.assertRegex(stderr.splitlines()[-1].decode(),
                                 rf'^varnel: interrupted: {len(files)} files, ([2-9]) converted, '
                                 r'0 failed, \d+ not finished$')
                shutil.rmtree(out)

    def test_a_killed_worker_fails_its_file_alone_and_its_leftovers_go(self):
        files = self.big_batch()
        out = self.path('out')
        process = subprocess.Popen([VARNEL, '--quiet', '--jobs', '2', 'export', '--output-dir',
                                    out, *files],
                                   stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE, text=True)

        def writing_big_file():
            # A worker's temporary file carries its process number; a small export's stays small.
            for name in os.listdir(out) if os.path.isdir(out) else []:
                found = re.match(r'\.varnel-.+-(\d+)-\d+\.tmp$', name)
                try:
                    if found and os.path.getsize(os.path.join(out, name)) > 1 << 20:
                        return int(found.group(1))
                except OSError:  # renamed into place meanwhile
                    pass
            return None

        victim = wait_for(writing_big_file)
        self.assertIn(victim, worker_pids(process.pid))
        os.kill(victim, signal.SIGKILL)
        _, stderr = process.communicate(timeout=600)
        self.assertEqual(process.returncode, 1, stderr)
        killed = re.findall(r'^varnel: (.*): its worker process ended by signal 9\b.*$', stderr,
                            re.M)
        self.assertEqual(len(killed), 1, stderr)
        self.assertIn(f'varnel: {len(files)} files, {len(files) - 1} converted, 1 failed',
                      stderr)
        self.assertEqual(leftovers(out), [])
        name = os.path.basename(killed[0])
        self.assertTrue(name.startswith('big'), name)
        # Nor its lock in the system's temporary folder, which every run holds.
        own = re.compile(rf'\.varnel-.+-{victim}[-.]')
        self.assertEqual([n for n in os.listdir(tempfile.gettempdir()) if own.match(n)], [])
        self.assertNotIn(name[:-len('.mtc')] + '.time.gii', os.listdir(out))

    def test_workers_do_not_outlive_a_killed_varnel(self):
        files = self.big_batch()
        process = subprocess.Popen([VARNEL, '--quiet', '--jobs', '2', 'export', '--output-dir',
                                    self.path('out'), *files[2:]],
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        workers = wait_for(lambda: worker_pids(process.pid))
        process.kill()
        process.wait(timeout=60)
        wait_for(lambda: not any(alive(pid) for pid in workers), 60)
        # They ended then, not once their files were done.
        self.assertEqual([n for n in os.listdir(self.path('out')) if n.endswith('.gii')], [])

    def test_usage_errors(self):
        srf = self.path('S.srf')
        srf_fixtures.write_srf(srf, *srf_fixtures.tetrahedron())
        cases = [
            (['--jobs', '-1', 'export', srf], "--jobs takes a count of worker processes"),
            (['-j', 'x', 'export', srf], "not 'x'"),
            (['--jobs', '513', 'export', srf], 'to 512'),
            (['--jobs', '2', 'exec', 'Command=Print'], '--jobs goes with print, export and '
                                                       'import'),
            (['--jobs', '2', 'import', '--open', srf], '--open hands each result to the next '
                                                       'file: leave out --jobs'),
            (['--written', self.path('w'), 'info'], '--written goes with print, export and '
                                                    'import'),
            (['export', '--written', '', srf], '--written needs a value, not an empty text'),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                result = varnel(*args)
                self.assertStatus(result, 2)
                self.assertIn(message, result.stderr)


if __name__ == '__main__':
    unittest.main()
