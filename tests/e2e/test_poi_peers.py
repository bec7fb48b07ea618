"""Patches of interest and the GIFTI peers: what we export opens there, what they write imports."""
import os
import shutil
import subprocess
import unittest

import nibabel as nib
import numpy as np

from export_fixtures import gifti_test, wb_file_information
from poi_fixtures import Patch, read_poi, write_poi
from varnel_run import VarnelTestCase, varnel

NIBABEL_DATA = '/usr/lib/python3/dist-packages/nibabel/gifti/tests/data'
PATCHES = [Patch('Broca area', (255, 128, 0), [3, 4], 'broca.txt'),
           Patch('nothing', (0, 0, 0), []),
           Patch('V1 "left" ]]> <b>', (1, 2, 3), [7, 4, 9])]


class ExportedFile(VarnelTestCase):
    def export(self, patches=PATCHES, name='S1.poi', **fields):
        path = write_poi(self.path(name), patches, **fields)
        # Quiet: the log shows the host's Latin-1 texts as they are.
        self.assertStatus(varnel('--quiet', 'export', path), 0)
        return path[:-len('.poi')] + '.label.gii'

    def test_nibabel_reads_the_sparse_patches(self):
        output = self.export(from_mesh='C:\\D\xe4ten\\S1 LH.srf', mesh_vertices=642)
        image = nib.load(output)
        nodes, labels = image.darrays
        self.assertEqual(nodes.intent, nib.nifti1.intent_codes['NIFTI_INTENT_NODE_INDEX'])
        self.assertEqual(labels.intent, nib.nifti1.intent_codes['NIFTI_INTENT_LABEL'])
        for array in (nodes, labels):
            self.assertEqual(array.data.dtype, np.int32)
            self.assertEqual(array.data.shape, (5,))
        self.assertEqual(nodes.data.tolist(), [3, 4, 7, 4, 9])
        self.assertEqual(labels.data.tolist(), [0, 0, 2, 2, 2])
        table = image.labeltable.labels
        self.assertEqual([label.key for label in table], [0, 1, 2])
        self.assertEqual([label.label for label in table],
                         ['Broca area', 'nothing', 'V1 "left" ]] > <b>'])
        np.testing.assert_allclose([label.rgba for label in table],
                                   [(1.0, 128 / 255, 0.0, 1.0), (0.0, 0.0, 0.0, 1.0),
                                    (1 / 255, 2 / 255, 3 / 255, 1.0)], atol=1e-6)
        meta = dict(image.meta)
        self.assertEqual(meta['GIFTI plugin version'], '1.4')
        # Quotes as read from the .poi file; the Latin-1 name as UTF-8.
        self.assertEqual(meta['Corresponding (underlying) Ardanis surface'],
                         '"C:\\D\u00e4ten\\S1 LH.srf"')
        self.assertEqual(meta['Number of mesh vertices'], '642')

    def test_gifti_tool_calls_it_valid_and_workbench_opens_it(self):
        output = self.export()
        valid, text = gifti_test(output)
        self.assertTrue(valid, text)
        self.assertIn('Number of Maps:         2', wb_file_information(output))


class NibabelTestFiles(VarnelTestCase):
    def imported(self, name):
        shutil.copy(os.path.join(NIBABEL_DATA, name), self.dir)
        result = varnel('import', self.path(name))
        self.assertStatus(result, 0)
        self.assertIn('GIFTI label table successfully imported.', result.stdout)
        return read_poi(self.path(name[:-len('.gii')] + '.poi'))

    def test_the_annotation_gives_a_patch_per_entry(self):
        poi = self.imported('rh.aparc.annot.gii')
        image = nib.load(os.path.join(NIBABEL_DATA, 'rh.aparc.annot.gii'))
        values = image.darrays[0].data
        table = image.labeltable.labels
        self.assertEqual(len(values), 151533)
        self.assertEqual(poi.mesh_vertices, 151533)
        self.assertEqual(len(poi.patches), 36)
        for patch, label in zip(poi.patches, table):
            self.assertEqual(patch.name, label.label)
            self.assertEqual(patch.vertices, np.flatnonzero(values == label.key).tolist())
            expected = (0, 0, 0) if label.alpha == 0 else tuple(
                int(np.float32(c) * np.float32(255) + np.float32(0.5)) for c in label.rgba[:3])
            self.assertEqual(patch.color, expected, patch.name)
        empty = [p.name for p in poi.patches if not p.vertices]
        self.assertEqual(empty, ['unknown', 'corpuscallosum'])
        self.assertEqual(sum(len(p.vertices) for p in poi.patches), 151533 - 8771)
        self.assertEqual(int(np.sum(values == 0)), 8771)

    def test_a_table_without_colours_gives_colour_zero(self):
        poi = self.imported('label.gii')
        self.assertEqual([(p.name, p.color) for p in poi.patches],
                         [('???', (0, 0, 0)), ('Positive', (0, 0, 0)), ('Negative', (0, 0, 0))])
        values = nib.load(os.path.join(NIBABEL_DATA, 'label.gii')).darrays[0].data
        for key, patch in enumerate(poi.patches):
            self.assertEqual(patch.vertices, np.flatnonzero(values == key).tolist())


class Workbench(VarnelTestCase):
    def test_a_label_file_workbench_made_imports(self):
        metric = nib.gifti.GiftiImage()
        metric.add_gifti_data_array(nib.gifti.GiftiDataArray(
            np.array([1, 2, 2, 0, 1, 2], dtype=np.float32), intent='NIFTI_INTENT_NONE'))
        nib.save(metric, self.path('keys.func.gii'))
        with open(self.path('names.txt'), 'w') as f:
            f.write('frontal\n1 255 0 0 255\ntemporal\n2 0 128 255 255\n')
        subprocess.run(['wb_command', '-metric-label-import', self.path('keys.func.gii'),
                        self.path('names.txt'), self.path('wb.label.gii')], check=True,
                       capture_output=True, timeout=300)
        result = varnel('import', self.path('wb.label.gii'))
        self.assertStatus(result, 0)
        poi = read_poi(self.path('wb.label.poi'))
        patches = {p.name: (p.color, p.vertices) for p in poi.patches}
        self.assertEqual(patches['frontal'], ((255, 0, 0), [0, 4]))
        self.assertEqual(patches['temporal'], ((0, 128, 255), [1, 2, 5]))


class RoundTrip(VarnelTestCase):
    def test_patches_come_back_with_every_channel_value(self):
        patches = [Patch(f'patch {i}', (i, 255 - i, (i * 7) % 256), [i, (i * 13) % 300, 299 - i])
                   for i in range(256)]
        patches.append(Patch('empty at the end', (10, 20, 30), []))
        patches.insert(5, Patch('empty inside', (40, 50, 60), []))
        path = write_poi(self.path('all.poi'), patches, from_mesh='mesh.srf', mesh_vertices=300)
        self.assertStatus(varnel('export', path), 0)
        self.assertStatus(varnel('import', self.path('all.label.gii')), 0)
        back = read_poi(self.path('all.label.poi'))
        self.assertEqual(back.from_mesh, '')
        self.assertEqual(len(back.patches), len(patches))
        for original, returned in zip(patches, back.patches):
            self.assertEqual(returned, original._replace(
                label_vertex=original.vertices[0] if original.vertices else 0), original.name)


if __name__ == '__main__':
    unittest.main()
