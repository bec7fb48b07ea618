"""Exports in Base64Binary and GZipBase64Binary: every peer reads the host's values exactly."""
import os
import shutil
import subprocess
import unittest

import nibabel as nib
import numpy as np

from export_fixtures import gifti_test
from mtc_fixtures import read_mtc, write_mtc
from poi_fixtures import Patch, write_poi
from smp_fixtures import smp_map, write_smp
from srf_fixtures import icosphere, write_srf
from varnel_run import VarnelTestCase, varnel

COMPARE = os.environ.get('VARNEL_GIFTI_COMPARE', '')
# The --encoding words and the GIFTI name each asks for.
WORDS = [('base64', 'Base64Binary'), ('Base64Binary', 'Base64Binary'),
         ('gzip', 'GZipBase64Binary'), ('GZipBase64Binary', 'GZipBase64Binary')]
# Values ASCII's six decimals would not keep: each must come back bit for bit.
AWKWARD = np.array([0.0, -0.0, 1e-45, 1.17549435e-38, 3.4028235e38, -3.4028235e38, np.inf,
                    -np.inf, 0.1234567, -1.2345678e-7, 123456.789, 2.5], dtype=np.float32)


def bits(values):
    return np.ascontiguousarray(values, dtype=np.float32).view(np.uint32)


class Sources:
    """One small file of each kind, with the values its export must carry."""

    def __init__(self, test):
        rng = np.random.default_rng(29)
        vertices, triangles = icosphere(2, radius=80.0)
        points = np.array(vertices, dtype=np.float32)
        points[:len(AWKWARD) // 3, :] = AWKWARD[:3 * (len(AWKWARD) // 3)].reshape(-1, 3)
        self.srf = test.path('S1_LH.srf')
        write_srf(self.srf, points.tolist(), triangles)
        n = len(vertices)
        self.points, self.triangles = points, np.array(triangles, dtype=np.int32)

        self.volumes = rng.normal(0.0, 300.0, size=(4, n)).astype(np.float32)
        self.volumes[1, :len(AWKWARD)] = AWKWARD
        self.mtc = write_mtc(test.path('run1.mtc'), self.volumes.tolist())

        self.maps = rng.normal(0.0, 3.0, size=(2, n)).astype(np.float32)
        self.maps[0, :len(AWKWARD)] = AWKWARD
        self.smp = test.path('S1_LH_maps.smp')
        write_smp(self.smp, 5, n, [smp_map(1, self.maps[0], DF1=25), smp_map(4, self.maps[1])])

        self.patches = [Patch('V1', (255, 0, 0), [3, 1, 4]), Patch('V2', (0, 0, 255), [1, 5])]
        self.poi = write_poi(test.path('S1_LH_patches.poi'), self.patches, mesh_vertices=n)

    def expected(self, source):
        """The arrays an export of source must hold, in order."""
        if source == self.srf:
            return [self.points, self.triangles]
        if source == self.mtc:
            return list(self.volumes)
        if source == self.smp:
            return list(self.maps)
        nodes = [v for p in self.patches for v in p.vertices]
        labels = [i for i, p in enumerate(self.patches) for _ in p.vertices]
        return [np.array(nodes, dtype=np.int32), np.array(labels, dtype=np.int32)]

    def outputs(self):
        return [(self.srf, 'S1_LH.surf.gii'), (self.mtc, 'run1.time.gii'),
                (self.smp, 'S1_LH_maps.func.gii'), (self.poi, 'S1_LH_patches.label.gii')]


class ExportEncodings(VarnelTestCase):
    def assertSameValues(self, arrays, expected):
        self.assertEqual(len(arrays), len(expected))
        for got, want in zip(arrays, expected):
            self.assertEqual(got.shape, want.shape)
            if want.dtype == np.float32:
                np.testing.assert_array_equal(bits(got), bits(want))
            else:
                np.testing.assert_array_equal(got, want)

    def test_every_export_reads_back_with_the_hosts_values_in_every_peer(self):
        sources = Sources(self)
        for word, name in WORDS:
            for source, output in sources.outputs():
                with self.subTest(encoding=word, source=os.path.basename(source)):
                    result = varnel('export', '--encoding', word, source)
                    self.assertStatus(result, 0)
                    path = self.path(output)
                    expected = sources.expected(source)
                    image = nib.load(path)
                    with open(path, 'rb') as f:
                        text = f.read()
                    arrays = len(image.darrays)
                    self.assertEqual(text.count(f'Encoding="{name}"'.encode()), arrays)
                    self.assertEqual(text.count(b'Endian="LittleEndian"'), arrays)
                    self.assertSameValues([a.data for a in image.darrays], expected)
                    valid, text = gifti_test(path)
                    self.assertTrue(valid, text)
                    if COMPARE:
                        compared = subprocess.run([COMPARE, path], capture_output=True, text=True,
                                                  timeout=300)
                        self.assertEqual(compared.returncode, 0, compared.stdout)
                    # Workbench rewrites what it read; it opens files by their suffix only.
                    named = path.replace('.time.gii', '.func.gii')
                    if named != path:
                        shutil.copy(path, named)
                    rewritten = self.path('wb.' + os.path.basename(named))
                    subprocess.run(['wb_command', '-gifti-convert', 'BASE64_BINARY', named,
                                    rewritten], check=True, capture_output=True, timeout=300)
                    self.assertSameValues([a.data for a in nib.load(rewritten).darrays], expected)
                    # Our own import takes the values back too.
                    if source == sources.mtc:
                        self.assertStatus(varnel('import', '--surface', sources.srf, path), 0)
                        imported = read_mtc(self.path('run1.time.mtc'))['data']
                        self.assertSameValues([np.array(v, dtype=np.float32) for v in imported],
                                              expected)

    def test_a_gzip_time_course_of_random_values_is_a_fraction_of_the_ascii_one(self):
        rng = np.random.default_rng(3)
        volumes = rng.uniform(-1000.0, 1000.0, size=(100, 3000)).astype(np.float32)
        source = write_mtc(self.path('run.mtc'), volumes.tolist())
        out = self.path('run.time.gii')
        self.assertStatus(varnel('export', source), 0)
        ascii_size = os.path.getsize(out)
        self.assertStatus(varnel('export', '--encoding', 'gzip', source), 0)
        gzip_size = os.path.getsize(out)
        self.assertLess(gzip_size, 0.3 * ascii_size)
        self.assertSameValues([a.data for a in nib.load(out).darrays], list(volumes))

    def test_ascii_asked_for_or_left_out_writes_the_same_bytes(self):
        sources = Sources(self)
        for source, output in sources.outputs():
            with self.subTest(source=os.path.basename(source)):
                written = []
                for args in (['export', source], ['export', '--encoding', 'ascii', source],
                             ['exec', 'Command=Export', f'FileTypeId={self.type_id(source)}',
                              'VarnelExportEncoding=0', '--answer', source]):
                    self.assertStatus(varnel(*args), 0)
                    with open(self.path(output), 'rb') as f:
                        written.append(f.read())
                self.assertIn(b'Encoding="ASCII"', written[0])
                self.assertEqual(written[1], written[0])
                self.assertEqual(written[2], written[0])

    def test_an_unknown_encoding_number_fails_before_anything_is_written(self):
        sources = Sources(self)
        result = varnel('exec', 'Command=Export', 'FileTypeId=3', 'VarnelExportEncoding=3',
                        '--answer', sources.mtc)
        self.assertStatus(result, 1)
        self.assertIn('The export encoding 3 is not known; VarnelExportEncoding takes 0 (ASCII), '
                      '1 (Base64Binary), 2 (GZipBase64Binary).', result.stdout)
        self.assertNotIn('NrOfVertices', result.stdout)
        self.assertFalse(os.path.exists(self.path('run1.time.gii')))

    def test_an_unknown_encoding_word_is_a_usage_error(self):
        result = varnel('export', '--encoding', 'base64gzip', Sources(self).srf)
        self.assertStatus(result, 2)
        self.assertIn("not 'base64gzip'", result.stderr)

    def test_the_colour_file_stays_base64_whatever_the_encoding(self):
        sources = Sources(self)
        for word in ['ascii', 'gzip']:
            with self.subTest(encoding=word):
                self.assertStatus(varnel('export', '--colors', '--encoding', word, sources.srf), 0)
                with open(self.path('S1_LH.label.gii'), 'rb') as f:
                    colours = f.read()
                self.assertIn(b'Encoding="Base64Binary"', colours)
                self.assertNotIn(b'Encoding="ASCII"', colours)

    def type_id(self, source):
        return {'.srf': 2, '.mtc': 3, '.smp': 4, '.poi': 5}[os.path.splitext(source)[1]]


if __name__ == '__main__':
    unittest.main()
