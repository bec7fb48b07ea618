"""The plug-in's failure texts (core/failure_texts.cpp) and the GIFTI reader's refusals
(gifti/gifti_refusals.cpp) are each one table: the code forms every text from it, varnel ranks
the texts of a failed run by the first, and the manual lists every refusal of the second."""
import html
import os
import re
import subprocess
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
FAILURES = ('core/failure_texts.h', 'core/failure_texts.cpp')
REFUSALS = ('gifti/gifti_refusals.h', 'gifti/gifti_refusals.cpp')
# What the plug-in is made of; varnel, the stand-in and the tests are not.
PLUGIN_FOLDERS = ('core', 'gifti', 'hostapi', 'kinds', 'plugin', 'srf', 'mtc', 'smp', 'poi')
# The reader's own files, where a refusal is made.
READER = ('gifti/gifti_reader.cpp', 'gifti/gifti_element_structure.cpp',
          'gifti/gifti_array_attributes.cpp', 'gifti/gifti_label_attributes.cpp',
          'gifti/gifti_ascii_data.cpp', 'gifti/gifti_base64_data.cpp',
          'gifti/gifti_external_data.cpp', 'gifti/gifti_number_text.cpp')
MANUAL = os.path.join(ROOT, 'VarnelHelp', 'index.html')


def read(path):
    with open(os.path.join(ROOT, path), encoding='utf-8') as f:
        return f.read()


def sources(folders, table):
    listed = subprocess.run(['git', 'ls-files', '-co', '--exclude-standard', '--', *folders],
                            cwd=ROOT, capture_output=True, text=True, check=True).stdout
    return [path for path in listed.split() if path.endswith(('.cpp', '.h'))
            and path not in table]


def enumerators(header, enum):
    text = read(header)
    body = text[text.index(f'enum class {enum} {{'):]
    body = body[:re.search(r'^\s+Count,', body, re.M).start()]
    return re.findall(r'^\s+([A-Z]\w*),', body, re.M)


def refusal_formats():
    """Each refusal's printf format, as the table gives it."""
    rows = re.findall(r'\{G::(\w+),\s*((?:"(?:[^"\\]|\\.)*"\s*)+)\}', read(REFUSALS[1]))
    return {name: ''.join(re.findall(r'"((?:[^"\\]|\\.)*)"', literals)).replace('\\"', '"')
            for name, literals in rows}


def manual_text(first_id, next_id):
    """The manual's text from one heading to another, its markup and line ends gone."""
    page = read(MANUAL)
    part = page[page.index(f'id="{first_id}"'):page.index(f'id="{next_id}"')]
    return re.sub(r'\s+', ' ', html.unescape(re.sub(r'<[^>]+>', '', part)))


class Tables(unittest.TestCase):
    def assertEveryEntryUsed(self, names, code, prefix):
        for name in names:
            with self.subTest(name):
                self.assertRegex(code, rf'{prefix}::{name}\b')

    def test_every_failure_text_is_one_the_plugin_forms(self):
        code = ''.join(read(path) for path in sources(PLUGIN_FOLDERS, FAILURES))
        names = enumerators(FAILURES[0], 'Failure')
        self.assertIn('MapValuesUnreadable', names)
        self.assertEveryEntryUsed(names, code, 'Failure')

    def test_every_refusal_is_one_the_reader_forms(self):
        code = ''.join(read(path) for path in sources(['gifti'], REFUSALS))
        names = enumerators(REFUSALS[0], 'GiftiRefusal')
        self.assertIn('NumberCountMismatch', names)
        self.assertEqual(sorted(names), sorted(refusal_formats()))
        self.assertEveryEntryUsed(names, code, 'GiftiRefusal')

    def test_the_manual_lists_every_refusal(self):
        # The placeholders of the manual (N, X, NAME) stand for the conversions.
        listed = manual_text('file-check', 'import-surface')
        for name, form in refusal_formats().items():
            for piece in re.split(r'%[-+ #0-9.]*[a-zA-Z]+', form):
                piece = piece.strip()
                if len(piece) >= 5:
                    with self.subTest(name, piece=piece):
                        self.assertIn(piece, listed)

    def test_no_text_of_its_own_outside_the_tables(self):
        # A failure text the table does not hold would reach the user as the run's closing
        # line; a refusal outside its table would miss the manual.
        logged = re.compile(r'\b(ktLogText|ktMessageBox)\(\s*(formatText\(\s*)?"[^"]*'
                            r'(not|Error|[Ff]ail|[Cc]annot|unknown)')
        refused = re.compile(r'(problem_? = |\b(fail|stop|stopAtLine|stopInArray|failedWith)\()'
                             r'(formatText\(\s*)?"[^"]')
        for path in sources(PLUGIN_FOLDERS, FAILURES):
            for number, line in enumerate(read(path).splitlines(), 1):
                with self.subTest(path=path, line=number):
                    self.assertIsNone(logged.search(line), line.strip())
                    if path in READER:
                        self.assertIsNone(refused.search(line), line.strip())


if __name__ == '__main__':
    unittest.main()
