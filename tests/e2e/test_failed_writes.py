"""Every writer, made to fail: into a folder it may not write, past a file-size limit, and onto
a directory. The run fails and what was under the output name stays byte for byte."""
import os
import re
import resource
import shutil
import subprocess
import tempfile
import unittest

import nibabel as nib
import numpy as np
from nibabel.gifti import GiftiDataArray, GiftiImage

from import_fixtures import label_table, write_surface
from mtc_fixtures import write_mtc
from poi_fixtures import Patch, write_poi
from smp_fixtures import smp_map, write_smp
from srf_fixtures import icosphere, write_srf
from varnel_run import VARNEL, Result, VarnelTestCase, listing

EARLIER = b'an earlier output that a failed write must keep\n' * 4
# Smaller than every output below, larger than nothing they need to read.
SIZE_LIMIT = 64
NOBODY = ['setpriv', '--reuid=nobody', '--regid=nogroup', '--clear-groups']

VERTICES, TRIANGLES = icosphere(1)
N = len(VERTICES)


def arrays_file(path, arrays, table=None):
    image = GiftiImage()
    if table is not None:
        image.labeltable = table
    for intent, values in arrays:
        image.add_gifti_data_array(GiftiDataArray(values, intent=intent, encoding='ASCII'))
    nib.save(image, path)


def surface(folder):
    write_srf(os.path.join(folder, 'mesh.srf'), VERTICES, TRIANGLES)
    return ['--surface', 'mesh.srf']


def make_surf_gii(folder):
    write_surface(os.path.join(folder, 'in.surf.gii'), VERTICES, TRIANGLES)
    return ['import', 'in.surf.gii']


def make_func_gii(folder):
    values = np.linspace(-2, 2, N).astype(np.float32)
    arrays_file(os.path.join(folder, 'in.func.gii'), [('NIFTI_INTENT_TTEST', values)])
    return ['import', '--df', '20', 'in.func.gii']


def make_time_gii(folder):
    volumes = [('NIFTI_INTENT_TIME_SERIES', np.full(N, v, np.float32)) for v in range(3)]
    arrays_file(os.path.join(folder, 'in.time.gii'), volumes)
    return surface(folder) + ['import', 'in.time.gii']


def make_label_gii(folder):
    keys = np.asarray([v % 2 for v in range(N)], np.int32)
    arrays_file(os.path.join(folder, 'in.label.gii'), [('NIFTI_INTENT_LABEL', keys)],
                label_table([(0, 0.0, 0.0, 0.0, 0.0), (1, 1.0, 0.5, 0.0, 1.0)]))
    return surface(folder) + ['import', '--mesh', 'mesh.srf', 'in.label.gii']


def make_srf(folder):
    write_srf(os.path.join(folder, 'in.srf'), VERTICES, TRIANGLES)
    return 'in.srf'


def make_mtc(folder):
    write_mtc(os.path.join(folder, 'in.mtc'), [[float(v)] * N for v in range(3)])
    return 'in.mtc'


def make_smp(folder):
    write_smp(os.path.join(folder, 'in.smp'), 5, N, [smp_map(1, [0.5] * N, 'map')])
    return 'in.smp'


def make_poi(folder):
    write_poi(os.path.join(folder, 'in.poi'), [Patch('patch', (255, 0, 0), list(range(N)))],
              mesh_vertices=N)
    return 'in.poi'


def export(make, *options):
    return lambda folder: ['export', *options, make(folder)]


def report(make):
    return lambda folder: ['print', '--to-file', make(folder)]


GIFTI_FAILED = 'Export to GIfTI format did not succeed.'

# writer, what makes its input and gives the command, the file it writes, the line that tells
# of the failure, and the other files the command may still write when that one fails.
WRITERS = [
    ('SRF from a GIFTI surface', make_surf_gii, 'in.surf.srf', 'Error while writing SRF file'),
    ('SMP from GIFTI maps', make_func_gii, 'in.func.smp', 'Error while writing SMP file'),
    ("the host's MTC save of a GIFTI time series", make_time_gii, 'in.time.mtc',
     'MTC file not saved:'),
    ('POI from GIFTI labels', make_label_gii, 'in.label.poi', 'Error while writing POI file'),
    ('.surf.gii of a surface', export(make_srf), 'in.surf.gii', GIFTI_FAILED),
    ('curvature .label.gii of a surface', export(make_srf, '--colors'), 'in.label.gii',
     'Export Color Label Table to GIfTI format did not succeed.', ['in.surf.gii']),
    ('.time.gii of a time course', export(make_mtc), 'in.time.gii', GIFTI_FAILED),
    ('.func.gii of maps', export(make_smp), 'in.func.gii', GIFTI_FAILED),
    ('.label.gii of patches', export(make_poi), 'in.label.gii', GIFTI_FAILED),
    ('_info.txt of a surface', report(make_srf), 'in_info.txt',
     'Error while printing SRF header data to ascii'),
    ('_info.txt of a time course', report(make_mtc), 'in_info.txt',
     'Error while printing MTC header data to ascii'),
    ('_info.txt of maps', report(make_smp), 'in_info.txt',
     'Error while printing SMP header data to ascii'),
    ('_info.txt of patches', report(make_poi), 'in_info.txt',
     'Error while printing POI header data to ascii'),
    ('_info.txt of a GIFTI file', report(lambda folder: make_surf_gii(folder)[-1]),
     'in.surf_info.txt', 'Error while printing GIfTI header data to ascii'),
]


# What the system says of each failure, as varnel passes it on after the plug-in's line.
SYSTEM_REASONS = {'read-only folder': 'Permission denied', 'size limit': 'File too large',
                  'directory': 'Is a directory'}
# The host writes this one itself: the plug-in has no system reason to give.
HOST_WRITES = {'MTC file not saved:'}


def run(args, folder, prefix=(), preexec_fn=None, command=VARNEL):
    completed = subprocess.run([*prefix, command, *args], cwd=folder, capture_output=True,
                               text=True, stdin=subprocess.DEVNULL, timeout=600,
                               preexec_fn=preexec_fn)
    return Result(completed)


def reachable_copy_of_varnel(folder):
    """varnel with the host and plug-in beside it, in a folder anyone may enter: the build may
    lie where nobody cannot (a clone under /root)."""
    build = os.path.dirname(VARNEL)
    for name in ('varnel', 'libArdanisKT.so', 'libVarnel.so'):
        shutil.copy2(os.path.join(build, name), folder)
    return os.path.join(folder, 'varnel')


def limit_file_size():
    resource.setrlimit(resource.RLIMIT_FSIZE, (SIZE_LIMIT, SIZE_LIMIT))


def snapshot(path):
    """The bytes of a file, or the listing of a directory."""
    if os.path.isdir(path):
        return listing(path)
    with open(path, 'rb') as f:
        return f.read()


class FailedWrites(VarnelTestCase):
    def setUp(self):
        super().setUp()
        self.as_nobody = os.geteuid() == 0
        if self.as_nobody:
            # What nobody runs and the folders it works in lie where it can reach them.
            self.reachable = tempfile.mkdtemp(prefix='varnel-failed-writes-')
            self.addCleanup(shutil.rmtree, self.reachable, ignore_errors=True)
            os.chmod(self.reachable, 0o755)
            tools = os.path.join(self.reachable, 'bin')
            os.mkdir(tools)
            self.nobody_varnel = reachable_copy_of_varnel(tools)

    def folder(self, name):
        base = self.reachable if self.as_nobody and name == 'read-only folder' else self.dir
        folder = os.path.join(base, name)
        os.mkdir(folder)
        return folder

    def assertWritten(self, make, output):
        """The writer works in a folder of its own: the failures below are the writes'."""
        folder = self.folder('works')
        args = make(folder)
        result = run(args, folder)
        self.assertStatus(result, 0)
        self.assertGreater(os.path.getsize(os.path.join(folder, output)), SIZE_LIMIT)
        shutil.rmtree(folder)

    def assertFailed(self, result, line):
        self.assertStatus(result, 1)
        self.assertIn(line, result.stdout.splitlines(), repr(result))
        self.assertNotIn(' saved as:', result.stdout, repr(result))
        self.assertNotIn('successfully', result.stdout, repr(result))

    def check(self, name, make, output, line, failure, others=()):
        folder = self.folder(failure)
        args = make(folder)
        target = os.path.join(folder, output)
        if failure == 'directory':
            os.mkdir(target)
            with open(os.path.join(target, 'inside'), 'wb') as f:
                f.write(EARLIER)
        else:
            with open(target, 'wb') as f:
                f.write(EARLIER)
        before, kept = listing(folder), snapshot(target)
        prefix, preexec_fn, command = (), None, VARNEL
        if failure == 'read-only folder':
            # The file itself may be written: only a write beside it and a rename keep it
            # whole, and the folder refuses those.
            os.chmod(target, 0o666)
            if self.as_nobody:
                # Root writes anywhere: run as a user who may only read here.
                prefix, command = NOBODY, self.nobody_varnel
            else:
                os.chmod(folder, 0o555)
                self.addCleanup(os.chmod, folder, 0o755)
        elif failure == 'size limit':
            preexec_fn = limit_file_size
        result = run(args, folder, prefix, preexec_fn, command)
        with self.subTest(name, failure=failure):
            self.assertFailed(result, line)
            if line not in HOST_WRITES:
                # The output that was not written, named as the user would name it.
                said = re.search(rf'^varnel: {re.escape(args[-1])}: (\S+) could not be written: '
                                 rf'{SYSTEM_REASONS[failure]}$', result.stderr, re.M)
                self.assertIsNotNone(said, result.stderr)
                self.assertIn(said.group(1), [output, *others])
            self.assertEqual(snapshot(target), kept)
            self.assertLessEqual(listing(folder) - before, {(o, 'file') for o in others})
            self.assertLessEqual(before, listing(folder))
        os.chmod(folder, 0o755)
        shutil.rmtree(folder)

    def test_a_failed_write_keeps_what_was_there(self):
        if os.geteuid() == 0 and subprocess.run([*NOBODY, 'true']).returncode != 0:
            self.skipTest('root cannot run a command as nobody here, so no folder is read-only')
        for name, make, output, line, *others in WRITERS:
            with self.subTest(name):
                self.assertWritten(make, output)
                for failure in ('read-only folder', 'size limit', 'directory'):
                    self.check(name, make, output, line, failure, *others)

    def test_an_output_folder_that_cannot_be_written_in_is_named_with_the_reason(self):
        if os.geteuid() == 0 and subprocess.run([*NOBODY, 'true']).returncode != 0:
            self.skipTest('root cannot run a command as nobody here, so no folder is read-only')
        folder = self.folder('read-only folder')
        make_srf(folder)
        os.chmod(folder, 0o555)
        self.addCleanup(os.chmod, folder, 0o755)
        prefix, command = (NOBODY, self.nobody_varnel) if self.as_nobody else ((), VARNEL)
        cases = [(folder, 'cannot be written in: Permission denied'),
                 (os.path.join(folder, 'new'), 'cannot be made: Permission denied')]
        for out, reason in cases:
            with self.subTest(out=out):
                result = run(['export', '--output-dir', out, 'in.srf'], folder, prefix,
                             command=command)
                self.assertStatus(result, 2)
                self.assertIn(f'varnel: --output-dir {out} {reason}\n', result.stderr)
                self.assertEqual(listing(folder), {('in.srf', 'file')})


if __name__ == '__main__':
    unittest.main()
