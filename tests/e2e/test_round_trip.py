"""A surface exported to GIFTI and imported back keeps its mesh, its rings and its colours."""
import os
import shutil
import subprocess
import unittest

import nibabel as nib
import numpy as np

import poi_fixtures
import smp_fixtures
import srf_fixtures
from export_fixtures import wb_file_information
from varnel_run import EXAMPLES, VarnelTestCase, varnel


def direct_color(rgba):
    """The host's colour code of a label colour: channels times 255, cut toward zero."""
    r, g, b = (int(np.float32(c) * np.float32(255.0)) for c in rgba[:3])
    return 0x3F000000 + r * 65536 + g * 256 + b


class RoundTrip(VarnelTestCase):
    def test_the_example_surface_comes_back(self):
        shutil.copy(os.path.join(EXAMPLES, 'S1_LH.srf'), self.dir)
        original = srf_fixtures.read_srf(self.path('S1_LH.srf'))

        self.assertStatus(varnel('export', '--colors', self.path('S1_LH.srf')), 0)
        self.assertStatus(varnel('import', '--colors', self.path('S1_LH.label.gii'),
                                 self.path('S1_LH.surf.gii')), 0)
        back = srf_fixtures.read_srf(self.path('S1_LH.surf.srf'))

        self.assertEqual(back['version'], 3.0)
        self.assertEqual(back['triangles'], original['triangles'])
        np.testing.assert_allclose(back['vertices'], original['vertices'], atol=5e-5)
        # The example's rings were made by walking the same triangles.
        self.assertEqual(back['neighbors'], original['neighbors'])
        # Outward unit normals, as the example has them.
        dots = np.sum(np.array(back['normals']) * np.array(original['normals']), axis=1)
        self.assertGreater(dots.min(), 0.99)

        table = nib.load(self.path('S1_LH.label.gii')).labeltable
        codes = {label.key: direct_color(label.rgba) for label in table.labels}
        self.assertEqual(back['colors'], [codes[c] for c in original['colors']])


def wb_map_names(path):
    """The map names as Workbench lists them, one per map."""
    out = wb_file_information(path)
    rows = out[out.index('Map Name'):].splitlines()[1:]
    # Columns: map, minimum, maximum, mean, deviation, positive, negative, Inf/NaN, name.
    return [' '.join(row.split()[8:]) for row in rows if row.strip()]


class WhatTheHostHad(VarnelTestCase):
    def test_map_names_go_out_and_come_back(self):
        maps = [smp_fixtures.smp_map(1, np.linspace(-3, 3, 12), 'height t', DF1=20),
                # 0xE9 in the host's code page
                smp_fixtures.smp_map(4, np.linspace(0, 5, 12), 'caf\xe9 F', DF1=2, DF2=30)]
        smp_fixtures.write_smp(self.path('S1.smp'), 5, 12, maps)
        self.assertStatus(varnel('export', self.path('S1.smp')), 0)
        gifti = self.path('S1.func.gii')
        self.assertEqual(wb_map_names(gifti), ['height t', 'caf\u00e9 F'])

        self.assertStatus(varnel('import', gifti), 0)
        back = smp_fixtures.read_smp(self.path('S1.func.smp'))[3]
        self.assertEqual([m['MapName'] for m in back], ['height t', 'caf\xe9 F'])

        # Names another program gives the maps are taken as well.
        subprocess.run(['wb_command', '-set-map-names', gifti, '-map', '1', 'left hemisphere',
                        '-map', '2', 'contrast 2'], check=True, timeout=300)
        self.assertStatus(varnel('import', gifti), 0)
        back = smp_fixtures.read_smp(self.path('S1.func.smp'))[3]
        self.assertEqual([m['MapName'] for m in back], ['left hemisphere', 'contrast 2'])
        self.assertEqual([(m['DF1'], m['DF2']) for m in back], [(20, 0), (2, 30)])

    def test_a_patch_file_keeps_its_mesh_size_without_a_surface(self):
        patches = [poi_fixtures.Patch('V1', (255, 0, 0), [3, 40, 167]),
                   poi_fixtures.Patch('MT', (0, 0, 255), [600, 601])]
        poi_fixtures.write_poi(self.path('S1.poi'), patches, mesh_vertices=642)
        self.assertStatus(varnel('export', self.path('S1.poi')), 0)
        result = varnel('import', self.path('S1.label.gii'))
        self.assertStatus(result, 0)
        self.assertIn("Number of mesh vertices: 642, as the file's metadata gives it.",
                      result.stdout)
        back = poi_fixtures.read_poi(self.path('S1.label.poi'))
        self.assertEqual(back.mesh_vertices, 642)
        self.assertEqual([(p.name, p.vertices) for p in back.patches],
                         [('V1', [3, 40, 167]), ('MT', [600, 601])])


class LongNames(VarnelTestCase):
    def test_every_file_written_may_have_a_name_of_255_bytes(self):
        vertices, triangles = srf_fixtures.tetrahedron()
        cases = [
            # (command, input, the outputs it writes, the longest of 255 bytes)
            (['export'], 'e' * 246 + '.srf', ['e' * 246 + '.surf.gii']),
            (['export', '--colors'], 'c' * 245 + '.srf',
             ['c' * 245 + '.label.gii', 'c' * 245 + '.surf.gii']),
            (['import'], 'e' * 246 + '.surf.gii', ['e' * 246 + '.surf.srf']),
            (['print', '--to-file'], 'p' * 246 + '.gii', ['p' * 246 + '_info.txt']),
        ]
        for command, name, outputs in cases:
            with self.subTest(' '.join(command)):
                if name.endswith('.srf'):
                    srf_fixtures.write_srf(self.path(name), vertices, triangles)
                elif not os.path.exists(self.path(name)):
                    shutil.copy(self.path('e' * 246 + '.surf.gii'), self.path(name))
                # Relative names: the whole path may be longer than the host's dialog takes.
                result = varnel(*command, name, cwd=self.dir)
                self.assertStatus(result, 0)
                self.assertEqual(max(len(output.encode()) for output in outputs), 255)
                for output in outputs:
                    self.assertTrue(os.path.isfile(self.path(output)), output)
                self.assertFalse([n for n in os.listdir(self.dir) if n.startswith('.varnel-')])


if __name__ == '__main__':
    unittest.main()
