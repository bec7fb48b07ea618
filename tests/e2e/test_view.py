"""varnel view: the page of a surface with its maps, time courses and patches,
drawn in a real browser (headless Chromium, WebGL in software)."""
import base64
import io
import json
import os
import re
import shutil
import stat
import struct
import tempfile
import time
import unittest

try:
    from PIL import Image, ImageChops
except ImportError:
    # Only the pages' pictures need it, and make check, which installs neither it nor a
    # browser, leaves the pages out.
    Image = ImageChops = None

import headless_chromium
import mtc_fixtures
import srf_fixtures
from varnel_run import EXAMPLES, TMP_ROOT, VarnelTestCase, listing, varnel

SURFACE = os.path.join(EXAMPLES, 'S1_LH.srf')
MAPS = os.path.join(EXAMPLES, 'S1_LH_maps.smp')
PATCHES = os.path.join(EXAMPLES, 'S1_LH_patches.poi')
COURSE = os.path.join(EXAMPLES, 'S1_LH_run1.mtc')
PANEL_WIDTH = 300  # the page's panel of controls, right of the drawing
VALUE_LIMIT = 1 << 24


def page_data(path):
    """The data a page carries: its JSON, and its blocks of values by number."""
    with open(path, encoding='utf-8') as f:
        html = f.read()
    data = json.loads(re.search(
        r'<script type="application/json" id="varnel-data">(.*?)</script>', html, re.S).group(1))
    blocks = {int(n): base64.b64decode(text) for n, text in re.findall(
        r'<script type="application/octet-stream" id="varnel-block-(\d+)">(.*?)</script>', html,
        re.S)}
    return data, blocks


def layer_values(blocks, number):
    """The float values of a layer block, after its 16-byte header."""
    raw = blocks[number][16:]
    return struct.unpack(f'<{len(raw) // 4}f', raw)


def drawing(png):
    """The drawing part of a screenshot, without the panel."""
    picture = Image.open(io.BytesIO(png)).convert('RGB')
    return picture.crop((0, 0, picture.width - PANEL_WIDTH, picture.height))


def changed_pixels(a, b):
    difference = ImageChops.difference(drawing(a), drawing(b)).convert('L')
    return sum(1 for value in difference.getdata() if value > 8)


class ViewPages(VarnelTestCase):
    """Pages of the example files, opened one after the other in one browser."""

    @classmethod
    def setUpClass(cls):
        # The browser first: without one the class is skipped and no folder is left.
        cls.browser = headless_chromium.Browser()
        os.makedirs(TMP_ROOT, exist_ok=True)
        cls.pages = tempfile.mkdtemp(prefix='view-pages-', dir=TMP_ROOT)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        shutil.rmtree(cls.pages, ignore_errors=True)

    def make_page(self, name, *files):
        page = os.path.join(self.pages, name + '.html')
        result = varnel('view', '--output', page, *files)
        self.assertStatus(result, 0)
        self.assertEqual(result.stdout, page + '\n')
        return page

    def show(self, page):
        """Opens the page, waits for its first drawing, and returns its picture."""
        self.browser.errors.clear()
        self.browser.open(page)
        self.browser.wait_for('document.documentElement.dataset.state')
        self.assertEqual(self.browser.evaluate('document.documentElement.dataset.state'), 'ready',
                         self.browser.evaluate('document.getElementById("errors").textContent'))
        self.assertEqual(self.browser.errors, [])
        return self.browser.screenshot()

    def act(self, script):
        """Runs a user's action in the page; the picture once it is drawn again."""
        before = self.browser.evaluate('Number(document.documentElement.dataset.drawn)')
        self.browser.evaluate('{' + script + '}')
        self.browser.wait_for(f'Number(document.documentElement.dataset.drawn) > {before}')
        self.assertEqual(self.browser.errors, [])
        return self.browser.screenshot()

    def test_the_surface_is_drawn(self):
        shot = drawing(self.show(self.make_page('surface', SURFACE)))
        background = shot.getpixel((5, 5))
        centre = shot.crop((shot.width // 2 - 20, shot.height // 2 - 20,
                            shot.width // 2 + 20, shot.height // 2 + 20))
        drawn = sum(1 for pixel in centre.getdata() if pixel != background)
        self.assertGreater(drawn, 0.9 * 40 * 40)

    def test_maps_then_patches_change_the_picture(self):
        surface = self.show(self.make_page('surface', SURFACE))
        maps = self.show(self.make_page('maps', SURFACE, MAPS))
        patches = self.show(self.make_page('patches', SURFACE, MAPS, PATCHES))
        self.assertGreater(changed_pixels(surface, maps), 1000)
        self.assertGreater(changed_pixels(maps, patches), 1000)

    def test_another_map_and_another_volume_change_the_picture(self):
        first = self.show(self.make_page('all', SURFACE, MAPS, PATCHES, COURSE))
        self.assertIn('height t', self.browser.evaluate(
            'document.getElementById("map").selectedOptions[0].textContent'))
        second_map = self.act('const m = document.getElementById("map");'
                              'm.value = "1"; m.dispatchEvent(new Event("change"));')
        self.assertGreater(changed_pixels(first, second_map), 1000)
        # The range goes back to the chosen map's own thresholds.
        self.assertEqual(self.browser.evaluate(
            'document.getElementById("mapInfo").textContent'), 'F-test, DF 3, 40')

        volume_1 = self.act('const v = document.getElementById("volume");'
                            'v.value = "0"; v.dispatchEvent(new Event("input"));')
        self.assertGreater(changed_pixels(second_map, volume_1), 1000)
        # The example's stimulus blocks begin at its sixth volume.
        volume_6 = self.act('const v = document.getElementById("volume");'
                            'v.value = "5"; v.dispatchEvent(new Event("input"));')
        self.assertGreater(changed_pixels(volume_1, volume_6), 1000)
        self.assertEqual(self.browser.evaluate(
            'document.getElementById("volumeInfo").textContent'), 'volume 6 of 20, TR 2000 ms')

    def test_the_maps_of_two_files_are_chosen_in_one_list(self):
        exported = self.path('gifti')
        self.assertStatus(varnel('--quiet', 'export', '--output-dir', exported, MAPS), 0)
        first = self.show(self.make_page(
            'two', SURFACE, MAPS, os.path.join(exported, 'S1_LH_maps.func.gii')))
        options = self.browser.evaluate(
            '[...document.getElementById("map").options].map(o => o.textContent)')
        self.assertEqual(options[:2], ['1: height t [S1_LH_maps.smp]',
                                       '2: width F [S1_LH_maps.smp]'])
        # The GIFTI maps are named as the import names them.
        self.assertEqual(len(options), 4)
        for number, option in enumerate(options[2:], 3):
            self.assertRegex(option, rf'^{number}: .+ \[S1_LH_maps\.func\.gii\]$')
        fourth = self.act('const m = document.getElementById("map");'
                          'm.value = "3"; m.dispatchEvent(new Event("change"));')
        self.assertEqual(self.browser.evaluate(
            'document.getElementById("mapInfo").textContent'), 'F-test, DF 3, 40')
        self.assertGreater(changed_pixels(first, fourth), 1000)

    def test_the_view_turns_zooms_and_saves_its_picture(self):
        lateral = self.show(self.make_page('patches', SURFACE, MAPS, PATCHES))
        medial = self.act('document.getElementById("medial").click()')
        self.assertGreater(changed_pixels(lateral, medial), 1000)
        zoomed = self.act('const z = document.getElementById("zoom");'
                          'z.value = "2"; z.dispatchEvent(new Event("input"));')
        self.assertGreater(changed_pixels(medial, zoomed), 1000)
        width, height = drawing(zoomed).size
        self.browser.drag((width // 2, height // 2), (width // 2 + 150, height // 2))
        deadline = time.monotonic() + 30
        while changed_pixels(zoomed, self.browser.screenshot()) < 1000:
            self.assertLess(time.monotonic(), deadline, 'dragging did not turn the surface')
            time.sleep(0.2)

        downloads = self.path('downloads')
        os.makedirs(downloads)
        self.browser.download_to(downloads)
        self.browser.evaluate('document.getElementById("screenshot").click()')
        saved = os.path.join(downloads, 'S1_LH.png')
        deadline = time.monotonic() + 30
        while not os.path.isfile(saved):
            self.assertLess(time.monotonic(), deadline, os.listdir(downloads))
            time.sleep(0.2)
        canvas = self.browser.evaluate(
            '[document.getElementById("canvas").width, document.getElementById("canvas").height]')
        with Image.open(saved) as picture:
            self.assertEqual(list(picture.size), canvas)
            self.assertGreater(len(set(picture.convert('RGB').getdata())), 100)

    def test_the_page_asks_the_network_for_nothing(self):
        page = self.make_page('all', SURFACE, MAPS, PATCHES, COURSE)
        self.browser.requests.clear()
        self.show(page)
        self.act('document.getElementById("play").click()')
        self.act('document.getElementById("medial").click()')
        self.browser.evaluate('document.getElementById("play").click()')
        outside = [url for url in self.browser.requests
                   if url != headless_chromium.file_url(page)
                   and not url.startswith(('data:', 'blob:'))]
        self.assertEqual(outside, [])

    def test_gifti_files_show_what_their_host_files_show(self):
        exported = self.path('gifti')
        os.makedirs(exported)
        self.assertStatus(varnel('--quiet', 'export', '--colors', '--output-dir', exported,
                                 SURFACE, MAPS, PATCHES, COURSE), 0)
        gifti = [os.path.join(exported, name) for name in (
            'S1_LH.surf.gii', 'S1_LH_maps.func.gii', 'S1_LH_patches.label.gii',
            'S1_LH_run1.time.gii')]
        colours = os.path.join(exported, 'S1_LH.label.gii')
        host_data, host_blocks = page_data(self.make_page('host', SURFACE, MAPS, PATCHES, COURSE))
        gifti_data, gifti_blocks = page_data(self.make_page('gifti', '--colors', colours, *gifti))
        self.show(os.path.join(self.pages, 'gifti.html'))

        # The curvature colours come back through the label table, each channel
        # within the one step the import's truncation may take off.
        ours = gifti_blocks[gifti_data['surface']['colours']]
        theirs = host_blocks[host_data['surface']['colours']]
        self.assertEqual(len(ours), len(theirs))
        self.assertLessEqual(max(abs(a - b) for a, b in zip(ours, theirs)), 1)
        plain, _ = page_data(self.make_page('plain', gifti[0]))
        self.assertNotIn('colours', plain['surface'])

        self.assertEqual(gifti_data['surface']['vertexCount'], host_data['surface']['vertexCount'])
        self.assertEqual(gifti_blocks[gifti_data['surface']['points']],
                         host_blocks[host_data['surface']['points']])
        for kind in ('maps', 'timeCourses', 'patches'):
            self.assertEqual(len(gifti_data[kind]), 1, kind)
            ours = layer_values(gifti_blocks, gifti_data[kind][0]['layer'])
            theirs = layer_values(host_blocks, host_data[kind][0]['layer'])
            self.assertEqual(len(ours), len(theirs), kind)
            # The export writes decimal numbers of a float's precision.
            for a, b in zip(ours, theirs):
                self.assertAlmostEqual(a, b, delta=1e-6 * max(1.0, abs(b)), msg=kind)
        # The statistic and its degrees of freedom come back; the thresholds and
        # colours are the import's own.
        shown = ('statistic', 'parameterCount', 'df1', 'df2')
        self.assertEqual([{k: m[k] for k in shown} for m in gifti_data['maps'][0]['maps']],
                         [{k: m[k] for k in shown} for m in host_data['maps'][0]['maps']])
        self.assertEqual(gifti_data['patches'][0]['patches'], host_data['patches'][0]['patches'])


class ViewInputs(VarnelTestCase):
    """What varnel view refuses, and what it leaves out of a page."""

    def test_a_file_that_does_not_fit_writes_no_page(self):
        with open(SURFACE, 'rb') as f:
            surface = f.read()
        with open(PATCHES, encoding='latin-1') as f:
            patches = f.read()
        truncated = self.path('truncated.srf')
        with open(truncated, 'wb') as f:
            f.write(surface[:len(surface) // 2])
        other_patches = self.path('other.poi')
        with open(other_patches, 'w', encoding='latin-1', newline='') as f:
            f.write(re.sub(r'NrOfMeshVertices: *642', 'NrOfMeshVertices: 1000', patches))
        empty = self.path('empty.srf')
        srf_fixtures.write_srf(empty, [], [])
        half_course = self.path('half.mtc')

        mtc_fixtures.write_large_mtc(half_course, 321, 40)
        notes = self.path('notes.txt')
        with open(notes, 'w') as f:
            f.write('a note\n')
        exported = self.path('exported')
        self.assertStatus(varnel('--quiet', 'export', '--output-dir', exported, MAPS, PATCHES), 0)
        cut_maps = self.path('cut.func.gii')
        with open(os.path.join(exported, 'S1_LH_maps.func.gii'), 'rb') as f:
            maps = f.read()
        with open(cut_maps, 'wb') as f:
            f.write(maps[:len(maps) // 2])
        patch_labels = os.path.join(exported, 'S1_LH_patches.label.gii')

        cases = [
            ([truncated, MAPS], truncated, 'cannot be read'),
            ([SURFACE, other_patches], other_patches,
             'is for a surface of 1000 vertices, but the surface'),
            ([SURFACE, half_course], half_course, 'holds values for 321 vertices, but the surface'),
            ([SURFACE, notes], notes, 'is not a'),
            ([SURFACE, cut_maps], cut_maps, ''),
            ([empty, MAPS], empty, 'holds no triangles to draw'),
            (['--colors', patch_labels, SURFACE], patch_labels,
             'holds colours for 217 vertices, but the surface has 642'),
            ([SURFACE, MAPS, SURFACE], SURFACE, 'a page shows one surface'),
            ([MAPS], None, 'no surface given'),
        ]
        page = self.path('page.html')
        for files, named, reason in cases:
            with self.subTest(files=[os.path.basename(f) for f in files]):
                with open(page, 'w') as f:
                    f.write('the page of before\n')
                before = listing(self.dir)
                result = varnel('view', '--output', page, *files)
                self.assertStatus(result, 1)
                lines = result.stderr.splitlines()
                failure = next(line for line in lines if reason in line)
                if named is not None:
                    self.assertTrue(failure.startswith(f'varnel: {named}: '), result)
                self.assertEqual(lines[-1], 'varnel: no page written')
                self.assertEqual(result.stdout, '')
                with open(page) as f:
                    self.assertEqual(f.read(), 'the page of before\n')
                self.assertEqual(listing(self.dir), before)

    def test_a_time_course_beyond_the_limit_keeps_its_first_volumes_and_says_so(self):
        vertices = 642
        volumes = VALUE_LIMIT // vertices + 2
        kept = VALUE_LIMIT // vertices
        course = self.path('long.mtc')
        mtc_fixtures.write_large_mtc(course, vertices, volumes)
        page = self.path('long.html')
        result = varnel('view', '--output', page, SURFACE, course)
        self.assertStatus(result, 0)
        notice = f'{course}: the page holds volumes 1 to {kept} of {volumes}'
        self.assertIn(f'varnel: {notice}', result.stderr)
        data, blocks = page_data(page)
        self.assertEqual(data['timeCourses'][0]['framesInFile'], volumes)
        self.assertEqual(len(blocks[data['timeCourses'][0]['layer']]), 16 + 4 * kept * vertices)
        self.assertTrue(any(n.startswith(notice) for n in data['notices']), data['notices'])

    def test_without_output_the_page_goes_to_a_new_temporary_folder(self):
        env = {k: v for k, v in os.environ.items() if k not in ('DISPLAY', 'WAYLAND_DISPLAY')}
        env['TMPDIR'] = self.dir
        result = varnel('view', SURFACE, env=env)
        self.assertStatus(result, 0)
        page = result.stdout.strip()
        self.assertEqual(os.path.dirname(os.path.dirname(page)), self.dir)
        # The data stay their owner's.
        self.assertEqual(stat.S_IMODE(os.stat(os.path.dirname(page)).st_mode), 0o700)
        self.assertEqual(os.path.basename(page), 'S1_LH.html')
        self.assertEqual(page_data(page)[0]['surface']['vertexCount'], 642)


if __name__ == '__main__':
    unittest.main()
