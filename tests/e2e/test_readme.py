"""The README's varnel examples, run as a reader would from the repository's root: each one
succeeds, makes the files its comment names, and a report it promises is in the log."""
import os
import re
import shlex
import shutil
import subprocess
import unittest

from varnel_run import EXAMPLES, VARNEL, VarnelTestCase, listing

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')
COMMAND = 'build/release/varnel'
BANNER = re.compile(r'^(Varnel \S+ is running!|Command received: .*)$')


def readme_examples():
    """The lines of the README's sh blocks that run varnel, each with its comment."""
    with open(os.path.join(ROOT, 'README.md')) as f:
        text = f.read()
    examples = []
    for block in re.findall(r'```sh\n(.*?)```', text, re.S):
        for line in block.splitlines():
            if line.startswith(COMMAND):
                command, _, comment = line.partition('  #')
                examples.append((command.strip(), comment.strip()))
    return examples


class ReadmeExamples(VarnelTestCase):
    def test_every_example_does_what_it_says(self):
        examples = readme_examples()
        self.assertTrue(examples)
        shutil.copytree(EXAMPLES, self.path('examples'))
        before = listing(self.path('examples'))
        for command, comment in examples:
            with self.subTest(command=command):
                line = shlex.quote(os.path.abspath(VARNEL)) + command[len(COMMAND):]
                done = subprocess.run(['bash', '-c', line], cwd=self.dir, capture_output=True,
                                      text=True, timeout=600, stdin=subprocess.DEVNULL)
                self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
                for named in re.findall(r'build/try/[\w.]+\w', comment):
                    self.assertTrue(os.path.isfile(self.path(named)), named)
                words = shlex.split(command)
                shows_log = not {'--quiet', '--no-log'} & set(words)
                if shows_log and {'print', 'exec'} & set(words):
                    said = [s for s in done.stdout.splitlines() if s and not BANNER.match(s)]
                    self.assertTrue(said, 'only the banner: ' + done.stdout)
        self.assertEqual(listing(self.path('examples')), before)


if __name__ == '__main__':
    unittest.main()
