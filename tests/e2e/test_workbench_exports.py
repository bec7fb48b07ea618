"""Exports in the form Workbench opens as it is: a structure in every file, patches with a label
for every vertex, time series under the suffix Workbench reads."""
import os
import shutil
import subprocess
import unittest

import nibabel as nib
import numpy as np

from export_fixtures import wb_information
from mtc_fixtures import write_mtc
from poi_fixtures import Patch, write_poi
from varnel_run import EXAMPLES, VarnelTestCase, read_lines, varnel

EXAMPLE_FILES = ['S1_LH.srf', 'S1_LH_run1.mtc', 'S1_LH_maps.smp', 'S1_LH_patches.poi']


def wb_structure(path):
    return wb_information(path)[0]['Structure']


class WorkbenchForm(VarnelTestCase):
    def examples(self, names=EXAMPLE_FILES):
        for name in names:
            shutil.copy(os.path.join(EXAMPLES, name), self.dir)
        return [self.path(name) for name in names]

    def test_workbench_opens_every_output_with_its_structure(self):
        result = varnel('export', '--workbench', '--colors', '--written', self.path('w.jsonl'),
                        *self.examples())
        self.assertStatus(result, 0)
        written = [record['written'] for record in read_lines(self.path('w.jsonl'))]
        self.assertEqual([[os.path.basename(p) for p in w] for w in written],
                         [['S1_LH.surf.gii', 'S1_LH.label.gii'], ['S1_LH_run1.func.gii'],
                          ['S1_LH_maps.func.gii'], ['S1_LH_patches.label.gii']])
        for output in sum(written, []):
            with self.subTest(output=os.path.basename(output)):
                self.assertEqual(wb_structure(output), 'CortexLeft')
                image = nib.load(output)
                self.assertEqual(image.meta['AnatomicalStructurePrimary'], 'CortexLeft')
                # The surface's colours keep their own encoding.
                if not output.endswith('S1_LH.label.gii'):
                    self.assertEqual({nib.gifti.gifti.gifti_encoding_codes.label[a.encoding]
                                      for a in image.darrays}, {'B64GZ'})
        # The time series under Workbench's suffix, one map per volume.
        self.assertEqual(int(wb_information(self.path('S1_LH_run1.func.gii'))[0]
                             ['Number of Maps']),
                         len(nib.load(self.path('S1_LH_run1.func.gii')).darrays))
        # Workbench's label tools take the patches with their surface.
        border = self.path('patches.border')
        run = subprocess.run(['wb_command', '-label-to-border', self.path('S1_LH.surf.gii'),
                              self.path('S1_LH_patches.label.gii'), border],
                             capture_output=True, text=True, timeout=300)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertTrue(os.path.getsize(border) > 0)
        # Imported back, a time series is still known by its intent.
        result = varnel('import', '--surface', self.path('S1_LH.srf'),
                        self.path('S1_LH_run1.func.gii'))
        self.assertStatus(result, 0)
        self.assertIn('GIFTI time series successfully imported.', result.stdout)

    def test_dense_patches_label_every_vertex_of_their_mesh(self):
        patches = [Patch('V1', (255, 0, 0), [1, 3, 5]), Patch('MT', (0, 0, 255), [5, 6]),
                   Patch('empty', (0, 255, 0), [])]
        poi = write_poi(self.path('S1.poi'), patches, mesh_vertices=8)
        result = varnel('export', '--dense-labels', poi)
        self.assertStatus(result, 0)
        self.assertIn('Vertices lie in more than one patch (1 times): each is labelled with the '
                      'first of them.', result.stdout)
        image = nib.load(self.path('S1.label.gii'))
        self.assertEqual([a.intent for a in image.darrays],
                         [nib.nifti1.intent_codes['NIFTI_INTENT_LABEL']])
        np.testing.assert_array_equal(image.darrays[0].data, [0, 1, 0, 1, 0, 1, 2, 0])
        table = [(label.key, label.label, tuple(label.rgba)) for label in image.labeltable.labels]
        self.assertEqual(table, [(0, '???', (1.0, 1.0, 1.0, 0.0)), (1, 'V1', (1.0, 0.0, 0.0, 1.0)),
                                 (2, 'MT', (0.0, 0.0, 1.0, 1.0)),
                                 (3, 'empty', (0.0, 1.0, 0.0, 1.0))])
        self.assertEqual(image.meta['Number of mesh vertices'], '8')

    def test_dense_patches_need_a_mesh_that_holds_them(self):
        cases = [
            (0, [1, 2], 'The patches name no mesh size (NrOfMeshVertices 0): a label for every '
                        'vertex needs it.'),
            (8, [2, 8], 'Vertex 8 of patch 1 lies outside the 8 vertices of the mesh.'),
        ]
        for mesh, vertices, reason in cases:
            with self.subTest(reason=reason):
                poi = write_poi(self.path('S1.poi'), [Patch('V1', (255, 0, 0), vertices)],
                                mesh_vertices=mesh)
                result = varnel('export', '--dense-labels', poi)
                self.assertStatus(result, 1)
                self.assertIn(f'varnel: {poi}: {reason}', result.stderr)
                self.assertFalse(os.path.exists(self.path('S1.label.gii')))

    def test_auto_takes_the_structure_from_the_file_name_only(self):
        volumes = [[1.0, 2.0, 3.0]]
        os.mkdir(self.path('S1_LH'))
        cases = [
            ('S1_LH_run1.mtc', 'CortexLeft'),
            ('S1_RH_run1.mtc', 'CortexRight'),
            ('sub-01_hemi-L_bold.mtc', 'CortexLeft'),
            ('sub-01_hemi-R.mtc', 'CortexRight'),
            ('lh.thickness.mtc', 'CortexLeft'),
            ('rh.run1.mtc', 'CortexRight'),
            # Case counts, both hemispheres are no one structure, folders do not count.
            ('S1_lh_run1.mtc', None),
            ('S1_RHLH_run1.mtc', None),
            ('sub-01_hemi-LR.mtc', None),
            (os.path.join('S1_LH', 'run1.mtc'), None),
        ]
        inputs = [write_mtc(self.path(name), volumes) for name, _ in cases]
        result = varnel('export', '--structure', 'auto', *inputs)
        self.assertStatus(result, 0)
        for path, (_, structure) in zip(inputs, cases):
            with self.subTest(input=os.path.relpath(path, self.dir)):
                meta = nib.load(path[:-len('.mtc')] + '.time.gii').meta
                self.assertEqual(meta.get('AnatomicalStructurePrimary'), structure)
                named = (f'varnel: {path}: no anatomical structure in its name: exported '
                         'without one')
                self.assertEqual(named in result.stderr.splitlines(), structure is None)

    def test_a_structure_given_replaces_the_surfaces_own(self):
        surface, = self.examples(['S1_LH.srf'])
        for options in (['--structure', 'CortexRight'], ['--workbench', '--structure',
                                                         'CortexRight']):
            with self.subTest(options=options):
                self.assertStatus(varnel('export', *options, surface), 0)
                image = nib.load(self.path('S1_LH.surf.gii'))
                self.assertEqual(image.meta['AnatomicalStructurePrimary'], 'CortexRight')
                self.assertEqual(image.darrays[0].meta['AnatomicalStructurePrimary'],
                                 'CortexRight')
                self.assertEqual(wb_structure(self.path('S1_LH.surf.gii')), 'CortexRight')
        # Without one, the surface's own from its name, and no image structure.
        self.assertStatus(varnel('export', surface), 0)
        image = nib.load(self.path('S1_LH.surf.gii'))
        self.assertNotIn('AnatomicalStructurePrimary', image.meta)
        self.assertEqual(image.darrays[0].meta['AnatomicalStructurePrimary'], 'CortexLeft')

    def test_a_name_workbench_does_not_know_is_refused(self):
        surface, = self.examples(['S1_LH.srf'])
        result = varnel('export', '--structure', 'LeftCortex', surface)
        self.assertStatus(result, 2)
        self.assertIn("--structure takes auto or a structure Workbench knows (CortexLeft, "
                      "CortexRight, Cerebellum,", result.stderr)
        # The host parameter, set by hand, is checked by the plug-in.
        result = varnel('exec', '--answer', surface, 'Command=Export', 'FileTypeId=2',
                        'VarnelStructure=LeftCortex')
        self.assertStatus(result, 1)
        self.assertIn("The anatomical structure 'LeftCortex' is not one Workbench knows.",
                      result.stdout)
        self.assertFalse(os.path.exists(self.path('S1_LH.surf.gii')))
        result = varnel('exec', '--answer', surface, 'Command=Export', 'FileTypeId=2',
                        'VarnelStructure=auto')
        self.assertStatus(result, 0)
        self.assertEqual(wb_structure(self.path('S1_LH.surf.gii')), 'CortexLeft')

    def test_a_time_course_and_maps_of_one_name_collide_in_the_workbench_form(self):
        mtc = write_mtc(self.path('S1.mtc'), [[1.0, 2.0, 3.0]])
        shutil.copy(os.path.join(EXAMPLES, 'S1_LH_maps.smp'), self.path('S1.smp'))
        result = varnel('export', '--workbench', mtc, self.path('S1.smp'))
        self.assertStatus(result, 1)
        self.assertIn(f"varnel: {self.path('S1.smp')}: its output {self.path('S1.func.gii')} is "
                      f"also the output of {mtc}, which this command writes first; it is not "
                      "written twice", result.stderr)
        self.assertEqual(len(nib.load(self.path('S1.func.gii')).darrays), 1)


if __name__ == '__main__':
    unittest.main()
