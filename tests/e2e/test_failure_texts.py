"""The plug-in's failure texts are one table (core/failure_texts.cpp): the plug-in forms every
text it logs for a failure from it, and varnel ranks the texts of a failed run by it."""
import os
import re
import subprocess
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
TABLE = ('core/failure_texts.h', 'core/failure_texts.cpp')
# What the plug-in is made of; varnel, the stand-in and the tests are not.
PLUGIN_FOLDERS = ('core', 'gifti', 'hostapi', 'kinds', 'plugin', 'srf', 'mtc', 'smp', 'poi')


def sources():
    listed = subprocess.run(['git', 'ls-files', '-co', '--exclude-standard', '--', *PLUGIN_FOLDERS],
                            cwd=ROOT, capture_output=True, text=True, check=True).stdout
    return [path for path in listed.split() if path.endswith(('.cpp', '.h'))
            and path not in TABLE]


def failures():
    with open(os.path.join(ROOT, TABLE[0]), encoding='utf-8') as f:
        header = f.read()
    body = header[header.index('enum class Failure {'):header.index('Count,')]
    return re.findall(r'^\s+([A-Z]\w*),', body, re.M)


class FailureTexts(unittest.TestCase):
    def test_every_text_of_the_table_is_one_the_plugin_forms(self):
        code = ''
        for path in sources():
            with open(os.path.join(ROOT, path), encoding='utf-8') as f:
                code += f.read()
        names = failures()
        self.assertIn('MapValuesUnreadable', names)
        for name in names:
            with self.subTest(name):
                self.assertRegex(code, rf'Failure::{name}\b')

    def test_the_plugin_shows_no_failure_text_of_its_own(self):
        # A text the table does not hold would reach the user as the run's closing line.
        own = re.compile(r'\b(ktLogText|ktMessageBox)\(\s*(formatText\(\s*)?"[^"]*'
                         r'(not|Error|[Ff]ail|[Cc]annot|unknown)')
        for path in sources():
            with open(os.path.join(ROOT, path), encoding='utf-8') as f:
                for number, line in enumerate(f, 1):
                    with self.subTest(path=path, line=number):
                        self.assertIsNone(own.search(line), line.strip())


if __name__ == '__main__':
    unittest.main()
