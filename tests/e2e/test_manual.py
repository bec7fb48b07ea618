"""The manual, opened in headless Chromium: it renders cleanly, its links resolve, it documents
every option of varnel and every parameter the plug-in reads, and a screenshot shows it."""
import os
import re
import shutil
import subprocess
import tempfile
import unittest
from html.parser import HTMLParser
from urllib.parse import urlparse

import headless_chromium
from varnel_run import TMP_ROOT, VarnelTestCase, varnel

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')
HELP = os.path.join(ROOT, 'VarnelHelp')
MANUAL = os.path.join(HELP, 'index.html')
SCREENSHOT = os.path.join(TMP_ROOT, 'manual.png')
PROBE = os.environ.get('VARNEL_PARAMETER_PROBE', '')
# Elements that would fetch what they name.
FETCHING = {'link': 'href', 'script': 'src', 'img': 'src', 'iframe': 'src', 'object': 'data',
            'embed': 'src', 'source': 'src', 'video': 'src', 'audio': 'src'}
# The stylesheet's colour of the header's rule, to see that it was applied.
HEADER_RULE = (0x2f, 0x6f, 0x8f)


class Page(HTMLParser):
    """The ids, the links and the fetched resources of a page, and its text."""

    def __init__(self):
        super().__init__()
        self.ids, self.links, self.resources, self.text = set(), [], [], []
        self.tags = []

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        self.tags.append(tag)
        if 'id' in attrs:
            self.ids.add(attrs['id'])
        if tag == 'a' and 'href' in attrs:
            self.links.append(attrs['href'])
        if tag in FETCHING and attrs.get(FETCHING[tag]):
            self.resources.append(attrs[FETCHING[tag]])

    def handle_data(self, data):
        self.text.append(data)


def parse(markup):
    page = Page()
    page.feed(markup)
    return page


def help_options():
    """Every option `varnel --help` lists."""
    return sorted(set(re.findall(r'(?<![\w-])(--[a-z][a-z-]*)', varnel('--help').stdout)))


def parameters_read():
    """The host parameters the plug-in reads for its three commands."""
    names = set()
    for command in ['Import', 'Export', 'Print']:
        completed = subprocess.run([PROBE, f'Command={command}', 'FileTypeId=2'],
                                   capture_output=True, text=True, timeout=120)
        names |= set(completed.stdout.split())
    return names


class Manual(VarnelTestCase):
    @classmethod
    def setUpClass(cls):
        url = headless_chromium.file_url(MANUAL)
        cls.dom = headless_chromium.run(url, '--dump-dom')
        os.makedirs(TMP_ROOT, exist_ok=True)
        if os.path.exists(SCREENSHOT):
            os.remove(SCREENSHOT)
        cls.shot = headless_chromium.run(url, f'--screenshot={SCREENSHOT}',
                                         '--window-size=1280,1800', '--hide-scrollbars')

    def test_it_renders_without_console_errors(self):
        for run in [self.dom, self.shot]:
            self.assertEqual(run.returncode, 0, run.stderr)
            self.assertEqual(headless_chromium.console_lines(run.stderr), [])
        page = parse(self.dom.stdout)
        self.assertIn('h1', page.tags)
        self.assertNotIn('script', page.tags)

    def test_every_link_resolves_and_nothing_is_fetched_from_elsewhere(self):
        page = parse(self.dom.stdout)
        self.assertIn('varnel.css', page.resources)
        for target in page.links + page.resources:
            with self.subTest(target=target):
                parts = urlparse(target)
                if target in page.resources:
                    self.assertEqual((parts.scheme, parts.netloc), ('', ''),
                                     'fetched from elsewhere')
                if parts.scheme in ('http', 'https', 'mailto'):
                    continue
                if parts.path:
                    path = os.path.normpath(os.path.join(HELP, parts.path))
                    self.assertTrue(os.path.isfile(path), path)
                if parts.fragment:
                    target = os.path.join(HELP, parts.path or 'index.html')
                    self.assertEqual(os.path.normpath(target), os.path.normpath(MANUAL))
                    self.assertIn(parts.fragment, page.ids)

    def test_every_option_of_varnel_help_is_documented(self):
        page = parse(self.dom.stdout)
        options = help_options()
        self.assertIn('--output-dir', options)
        for option in options:
            with self.subTest(option=option):
                self.assertIn('opt-' + option[2:], page.ids)
        for command in ['print', 'export', 'import', 'info', 'exec', 'show', 'view']:
            self.assertIn('cmd-' + command, page.ids)

    @unittest.skipUnless(PROBE, 'the parameter probe is built with the tests')
    def test_every_parameter_the_plugin_reads_is_documented(self):
        page = parse(self.dom.stdout)
        names = parameters_read()
        self.assertIn('PrintToLogtab', names)
        for name in names:
            self.assertIn('param-' + name, page.ids, name)

    def test_the_screenshot_shows_a_styled_page(self):
        self.assertEqual(self.shot.returncode, 0, self.shot.stderr)
        from PIL import Image
        with Image.open(SCREENSHOT) as image:
            self.assertEqual(image.size, (1280, 1800))
            pixels = list(image.convert('RGB').getdata())
        dark = sum(1 for p in pixels if max(p) < 110)
        rule = sum(1 for p in pixels if all(abs(a - b) <= 8 for a, b in zip(p, HEADER_RULE)))
        # Text covers a good part of the page, and the stylesheet's colours are there.
        self.assertGreater(dark / len(pixels), 0.02)
        self.assertGreater(rule, 1000)

    def test_the_tasks_come_first(self):
        page = parse(self.dom.stdout)
        text = ''.join(page.text)
        self.assertLess(text.index('How do I ...'), text.index('What Varnel converts'))
        for task in ('how-workbench', 'how-view', 'how-python-map', 'how-time-course',
                     'how-folder', 'how-refusal'):
            self.assertIn(task, page.ids)

    def test_the_page_never_scrolls_sideways(self):
        """At a desktop's width and a phone's, the page is as wide as its window: wide tables and
        code scroll inside their boxes. A copy of the manual measures itself inside a frame of
        that width (a browser window is never narrower than 500 pixels) and tells the page that
        holds the frame."""
        folder = tempfile.mkdtemp(prefix='manual-width-', dir=TMP_ROOT)
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        copy = os.path.join(folder, 'VarnelHelp')
        shutil.copytree(HELP, copy)
        with open(MANUAL) as f:
            markup = f.read()
        measure = ('<script>parent.postMessage(document.documentElement.scrollWidth + " " + '
                   'window.innerWidth, "*");</script>')
        with open(os.path.join(copy, 'measured.html'), 'w') as f:
            f.write(markup.replace('</body>', measure + '</body>'))
        for width in (1280, 420):
            with self.subTest(width=width):
                frame = os.path.join(copy, f'frame-{width}.html')
                with open(frame, 'w') as f:
                    f.write('<!DOCTYPE html><html><body style="margin:0"><script>'
                            'addEventListener("message", e => document.body.setAttribute('
                            '"data-width", e.data));</script>'
                            f'<iframe src="measured.html" width="{width}" height="900" '
                            'style="border:0"></iframe></body></html>')
                run = headless_chromium.run(headless_chromium.file_url(frame), '--dump-dom',
                                            '--window-size=1400,1000',
                                            '--virtual-time-budget=10000')
                self.assertEqual(run.returncode, 0, run.stderr)
                found = re.search(r'data-width="(\d+) (\d+)"', run.stdout)
                self.assertIsNotNone(found, run.stdout[:500])
                page_width, window = map(int, found.groups())
                self.assertEqual(window, width)
                self.assertLessEqual(page_width, window)


COMMANDS = ['print', 'export', 'import', 'show', 'view', 'info', 'exec']


def commands_of_options():
    """The commands each option goes with, from the option lines of each command's help."""
    commands = {}
    for command in COMMANDS:
        for option in re.findall(r'^  (--[a-z][a-z-]*)', varnel(command, '--help').stdout, re.M):
            commands.setdefault(option, set()).add(command)
    return commands


def manual_commands(markup):
    """The commands the manual's list of options says each option goes with: the words in
    parentheses after the options they follow ("(print, export)", "(any command but view)")."""
    said = {}
    for entry in re.findall(r'<dt id="opt-[^"]*">(.*?)</dt>', markup, re.S):
        pending = []
        for match in re.finditer(r'<code[^>]*>(--[a-z][a-z-]*)[^<]*</code>|\(([^)]*)\)', entry):
            if match.group(1):
                pending.append(match.group(1))
                continue
            words = ' '.join(match.group(2).split())
            if words.startswith('any command but '):
                named = set(COMMANDS) - {words[len('any command but '):]}
            else:
                named = {word.strip() for word in words.split(',')}
            for option in pending:
                said.setdefault(option, set()).update(named)
            pending = []
    return said


class ManualOptions(VarnelTestCase):
    def test_the_manual_names_the_commands_each_option_goes_with(self):
        with open(MANUAL, encoding='utf-8') as page:
            said = manual_commands(page.read())
        for option, commands in commands_of_options().items():
            with self.subTest(option=option):
                if commands == set(COMMANDS):
                    self.assertNotIn(option, said, 'an option of every command')
                else:
                    self.assertEqual(said.get(option), commands)


if __name__ == '__main__':
    unittest.main()
