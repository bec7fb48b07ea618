"""Runs the varnel command for the end-to-end tests."""
import json
import os
import re
import shutil
import subprocess
import tempfile
import unittest

VARNEL = os.environ.get('VARNEL', os.path.join(os.path.dirname(__file__), '..', '..', 'build',
                                               'release', 'varnel'))
TMP_ROOT = os.environ.get('VARNEL_TEST_TMP', tempfile.gettempdir())
EXAMPLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'examples')


def listing(folder):
    """Every name under a folder, with the kind of entry it is."""
    found = set()
    for root, dirs, files in os.walk(folder):
        for name in dirs + files:
            path = os.path.join(root, name)
            kind = 'link' if os.path.islink(path) else 'dir' if os.path.isdir(path) else 'file'
            found.add((os.path.relpath(path, folder), kind))
    return found


# A quick run (make check) leaves out the tests that need what VARNEL_TESTS_LEAVE_OUT names;
# make test runs them all.
LEAVE_OUT = set(os.environ.get('VARNEL_TESTS_LEAVE_OUT', '').split())
NEEDS = {'chromium': 'Chromium', 'nipype': 'Nipype', 'slurm': "Slurm's daemons"}


def left_out(need):
    """Why a test that needs `need` (a key of NEEDS) does not run in this run, or None."""
    return f'needs {NEEDS[need]}: left to make test' if need in LEAVE_OUT else None


def skip_if_left_out(need):
    reason = left_out(need)
    if reason:
        raise unittest.SkipTest(reason)


MESSAGE_LINE = re.compile(r'^varnel: (?:(.*?): )?message: (.*)$')


class Result:
    def __init__(self, completed):
        self.status = completed.returncode
        self.stdout = completed.stdout
        self.stderr = completed.stderr

    @property
    def messages(self):
        """The message boxes shown, in order ("varnel: [FILE: ]message: TEXT")."""
        found = (MESSAGE_LINE.match(line) for line in self.stderr.splitlines())
        return [m.group(2) for m in found if m]

    def messages_of(self, file):
        """The message boxes shown while FILE ran."""
        prefix = f'varnel: {file}: message: '
        return [line[len(prefix):] for line in self.stderr.splitlines() if line.startswith(prefix)]

    def __repr__(self):
        return f'status {self.status}\n--- stdout\n{self.stdout}\n--- stderr\n{self.stderr}'


def varnel(*args, stdin=subprocess.DEVNULL, env=None, cwd=None):
    completed = subprocess.run([VARNEL, *args], stdin=stdin, capture_output=True, text=True,
                               env=env, cwd=cwd, timeout=600)
    return Result(completed)


class VarnelTestCase(unittest.TestCase):
    """Gives each test a fresh folder of its own."""

    def setUp(self):
        os.makedirs(TMP_ROOT, exist_ok=True)
        self.dir = tempfile.mkdtemp(prefix=self.id().rsplit('.', 1)[-1] + '-', dir=TMP_ROOT)
        self.addCleanup(shutil.rmtree, self.dir, ignore_errors=True)

    def path(self, name):
        return os.path.join(self.dir, name)

    def assertStatus(self, result, status):
        self.assertEqual(result.status, status, repr(result))


def read_lines(path):
    """The records of a --written list."""
    with open(path, 'rb') as f:
        # As Python reads file names: a byte that is not UTF-8 comes back as it was.
        return [json.loads(line.decode('utf-8')) for line in f.read().splitlines()]
