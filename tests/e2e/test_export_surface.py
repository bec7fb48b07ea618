import os
import resource
import subprocess
import unittest

import nibabel as nib
import numpy as np

from export_fixtures import DIRECT, gifti_test, wb_information
from import_fixtures import label_table, write_labels, write_surface
from srf_fixtures import CONCAVE, CONVEX, icosphere, tetrahedron, write_srf
from varnel_run import VARNEL, VarnelTestCase, varnel

# The ASCII encoding keeps six decimals.
ASCII_PRECISION = 5e-7 + 1e-9


def surface(order=2):
    vertices, triangles = icosphere(order, radius=80.0)
    vertices[0] = (128.0, 64.5, -3.25)
    return vertices, triangles


class SurfaceExport(VarnelTestCase):
    def export(self, name, vertices, triangles, *options, **srf):
        path = self.path(name)
        write_srf(path, vertices, triangles, **srf)
        return path, varnel('export', *options, path)

    def test_every_reader_sees_the_surface_as_written(self):
        vertices, triangles = surface()
        # Binary asked for: ASCII written all the same.
        srf, result = self.export('S1_LH_WM_INFL1500.srf', vertices, triangles, '--binary')
        self.assertStatus(result, 0)
        out = self.path('S1_LH_WM_INFL1500.surf.gii')
        self.assertIn('Exported to GIfTI format, name:\n ' + out, result.stdout)
        self.assertLess(result.stdout.index('SRF filename: \n' + srf),
                        result.stdout.index('Exported to GIfTI format'))

        image = nib.load(out)
        self.assertEqual(image.meta['GIFTI plugin version'], '1.4')
        points, tris = image.darrays
        self.assertEqual(points.intent, nib.nifti1.intent_codes['NIFTI_INTENT_POINTSET'])
        self.assertEqual(tris.intent, nib.nifti1.intent_codes['NIFTI_INTENT_TRIANGLE'])
        for array in (points, tris):
            self.assertEqual(nib.gifti.gifti.gifti_encoding_codes.label[array.encoding], 'ASCII')
            self.assertEqual(array.ind_ord, 1)
        self.assertEqual(points.data.dtype, np.float32)
        self.assertEqual(tris.data.dtype, np.int32)
        self.assertEqual(points.data.shape, (len(vertices), 3))
        self.assertLessEqual(np.abs(points.data - np.array(vertices, dtype=np.float32)).max(),
                             ASCII_PRECISION)
        self.assertEqual(points.data[0].tolist(), [128.0, 64.5, -3.25])
        np.testing.assert_array_equal(tris.data, np.array(triangles, dtype=np.int32))
        self.assertEqual(dict(points.meta), {'AnatomicalStructurePrimary': 'CortexLeft',
                                             'AnatomicalStructureSecondary': 'GrayWhite',
                                             'GeometricType': 'VeryInflated'})
        self.assertEqual(dict(tris.meta), {'TopologicalType': 'CLOSED'})
        self.assertEqual((points.coordsys.dataspace, points.coordsys.xformspace), (3, 3))
        np.testing.assert_array_equal(points.coordsys.xform, np.eye(4))

        fields, _ = wb_information(out)
        self.assertEqual(fields['Type'], 'Surface')
        self.assertEqual(fields['Structure'], 'CortexLeft')
        self.assertEqual(int(fields['Number of Vertices']), len(vertices))
        self.assertEqual(int(fields['Number of Triangles']), len(triangles))
        valid, text = gifti_test(out)
        self.assertTrue(valid, text)
        self.assertFalse(os.path.exists(self.path('S1_LH_WM_INFL1500.label.gii')))

    def test_current_surface_is_named_after_the_hosts_file(self):
        vertices, triangles = tetrahedron()
        path = self.path('S1_RHLH_FLAT.srf')
        write_srf(path, vertices, triangles)
        result = varnel('export', '--current', '--type', 'srf', '--surface', path)
        self.assertStatus(result, 0)
        image = nib.load(self.path('S1_RHLH_FLAT.surf.gii'))
        points, tris = image.darrays
        self.assertEqual(points.meta['AnatomicalStructurePrimary'], 'CortexRightAndLeft')
        self.assertEqual(points.meta['GeometricType'], 'Flat')
        self.assertEqual(tris.meta['TopologicalType'], 'FLAT')
        np.testing.assert_array_equal(tris.data, np.array(triangles))

    def test_surface_that_cannot_be_exported_replaces_neither_file(self):
        vertices, triangles = tetrahedron()
        past_the_end = triangles[:1] + [(0, 4, 2)] + triangles[2:]
        negative = triangles[:3] + [(1, 2, -1)]
        cases = [
            # (what, vertices, triangles, options, lines)
            ('no vertices', [], [], (), ['Export to GIfTI format did not succeed.']),
            ('no triangles', vertices, [], (), ['Export to GIfTI format did not succeed.']),
            ('index past the last vertex', vertices, past_the_end, (),
             ['Triangle 1 names vertex 4, but the surface has 4 vertices.',
              'Error while reading surface file {srf}.',
              'Reading of surface file did not succeed.']),
            ('negative index', vertices, negative, (),
             ['Triangle 3 names vertex -1, but the surface has 4 vertices.',
              'Error while reading surface file {srf}.']),
            ('current surface with an index past the last vertex', vertices, past_the_end,
             ('--current', '--type', 'srf', '--surface'),
             ['Triangle 1 names vertex 4, but the current surface has 4 vertices.',
              'Reading of surface file did not succeed.']),
        ]
        earlier = {'S1.surf.gii': b'earlier surface', 'S1.label.gii': b'earlier labels'}
        for what, points, tris, options, lines in cases:
            with self.subTest(what):
                for name, content in earlier.items():
                    with open(self.path(name), 'wb') as f:
                        f.write(content)
                srf, result = self.export('S1.srf', points, tris, '--colors', *options)
                self.assertStatus(result, 1)
                for line in lines:
                    self.assertIn(line.format(srf=srf) + '\n', result.stdout)
                self.assertNotIn('Exported', result.stdout)
                self.assertNotIn('Color Label Table', result.stdout)
                self.assertEqual(sorted(os.listdir(self.dir)), ['S1.label.gii', 'S1.srf',
                                                                'S1.surf.gii'])
                for name, content in earlier.items():
                    with open(self.path(name), 'rb') as f:
                        self.assertEqual(f.read(), content, name)

    def test_write_cut_by_a_file_size_limit_keeps_the_earlier_file(self):
        vertices, triangles = icosphere(4)
        srf, result = self.export('S1_LH.srf', vertices, triangles)
        self.assertStatus(result, 0)
        out = self.path('S1_LH.surf.gii')
        with open(out, 'rb') as f:
            earlier = f.read()
        self.assertGreater(len(earlier), 4 * 20480)

        def limited():
            resource.setrlimit(resource.RLIMIT_FSIZE, (20480, 20480))

        # Python ignores SIGXFSZ and its children inherit that unless it restores the
        # default; varnel ignores it itself, so a write past the limit fails either way.
        for restore_signals in (False, True):
            with self.subTest(default_signal=restore_signals):
                run = subprocess.run([VARNEL, 'export', srf], capture_output=True, text=True,
                                     preexec_fn=limited, restore_signals=restore_signals,
                                     timeout=600)
                self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
                self.assertIn('Export to GIfTI format did not succeed.\n', run.stdout)
                self.assertNotIn('Exported to GIfTI format', run.stdout)
                with open(out, 'rb') as f:
                    self.assertEqual(f.read(), earlier)
                # No cut file in place and no temporary file left behind.
                left = sorted(set(os.listdir(self.dir)) - {'S1_LH.srf', 'S1_LH.surf.gii'})
                self.assertEqual(left, [])

    def test_unreadable_surface_writes_nothing(self):
        vertices, triangles = tetrahedron()
        _, result = self.export('cut.srf', vertices, triangles, '--colors', truncate_to=60)
        self.assertStatus(result, 1)
        self.assertIn('Reading of surface file did not succeed.', result.stdout)
        self.assertEqual(sorted(os.listdir(self.dir)), ['cut.srf'])


def rgb(r, g, b):
    return DIRECT + r * 65536 + g * 256 + b


class ColorLabelExport(VarnelTestCase):
    def export_colors(self, colors):
        vertices, triangles = icosphere(1)
        colors = (colors * len(vertices))[:len(vertices)]
        path = self.path('S1_LH.srf')
        write_srf(path, vertices, triangles, colors=colors)
        result = varnel('export', '--colors', path)
        self.assertStatus(result, 0)
        labels = self.path('S1_LH.label.gii')
        self.assertLess(result.stdout.index('Exported Color Label Table to GIfTI format, name:\n '
                                            + labels),
                        result.stdout.index('Exported to GIfTI format, name:\n '
                                            + self.path('S1_LH.surf.gii')))
        return labels, colors

    def check_readers(self, labels, expected_table, expected_values, workbench_table=True,
                      colors_in_range=True):
        image = nib.load(labels)
        (array,) = image.darrays
        self.assertEqual(array.intent, nib.nifti1.intent_codes['NIFTI_INTENT_LABEL'])
        self.assertEqual(array.data.dtype, np.int32)
        self.assertEqual(array.data.shape, (len(expected_values),))
        np.testing.assert_array_equal(array.data, np.array(expected_values, dtype=np.int32))
        table = [(e.key, e.label, e.rgba) for e in image.labeltable.labels]
        self.assertEqual([(k, n) for k, n, _ in table], [(k, n) for k, n, _ in expected_table])
        for (_, _, got), (key, _, want) in zip(table, expected_table):
            # The table's colours are written with six significant digits.
            np.testing.assert_allclose(got, want, rtol=1e-5, atol=1e-6, err_msg=str(key))

        fields, wb_labels = wb_information(labels)
        self.assertEqual(fields['Type'], 'Label')
        self.assertEqual(int(fields['Number of Vertices']), len(expected_values))
        if workbench_table:
            # Workbench lists an unassigned entry of its own beside ours.
            by_key = {key: (name, color) for key, name, color in wb_labels}
            for key, name, color in expected_table:
                self.assertEqual(by_key[key][0], name)
                np.testing.assert_allclose(by_key[key][1], color, atol=5e-4)
        if colors_in_range:
            valid, text = gifti_test(labels)
            self.assertTrue(valid, text)

    def test_curvature_form(self):
        labels, colors = self.export_colors([0, 1, 1])
        self.check_readers(labels, [(0, 'Convex Curvature', CONVEX),
                                    (1, 'Concave Curvature', CONCAVE)], colors)

    def test_direct_colour_form_of_one_colour(self):
        labels, colors = self.export_colors([rgb(255, 0, 0)])
        self.check_readers(labels, [(255 * 65536, 'Unknown', (1.0, 0.0, 0.0, 1.0))],
                           [c - DIRECT for c in colors])

    def test_direct_colour_form_lists_each_colour_once_in_code_order(self):
        codes = [rgb(255, 0, 0), rgb(0, 1, 0), rgb(0, 0, 1), rgb(16, 32, 48), rgb(0, 1, 0)]
        labels, colors = self.export_colors(codes)
        table = [(1, 'Unknown', (0, 0, 1 / 255, 1)), (256, 'Unknown', (0, 1 / 255, 0, 1)),
                 (0x102030, 'Unknown', (16 / 255, 32 / 255, 48 / 255, 1)),
                 (0xFF0000, 'Unknown', (1, 0, 0, 1))]
        # Workbench merges entries of the same name into one; it still opens the file.
        self.check_readers(labels, table, [c - DIRECT for c in colors], workbench_table=False)

    def test_direct_colour_first_gives_curvature_codes_negative_keys(self):
        labels, colors = self.export_colors([rgb(0, 0, 1), 0, 1])
        # The curvature codes keep the names and colours of the curvature form.
        table = [(-1056964608, 'Convex Curvature', CONVEX),
                 (-1056964607, 'Concave Curvature', CONCAVE),
                 (1, 'Unknown', (0, 0, 1 / 255, 1))]
        self.check_readers(labels, table, [c - DIRECT for c in colors])

    def test_colours_file_shorter_than_the_mesh_exports_a_valid_table(self):
        # An import whose colours file covers part of the mesh leaves code 0 on the rest.
        points, triangles = icosphere(1)
        gifti = write_surface(self.path('S1_LH.surf.gii'), points, triangles)
        colours = write_labels(self.path('few.label.gii'), [1, 1, 2],
                               label_table([(1, 1.0, 0.0, 0.0, 1.0), (2, 0.0, 0.0, 1.0, 1.0)]))
        self.assertStatus(varnel('import', '--colors', colours, gifti), 0)
        result = varnel('export', '--colors', self.path('S1_LH.surf.srf'))
        self.assertStatus(result, 0)
        labels = self.path('S1_LH.surf.label.gii')
        table = [(-1056964608, 'Convex Curvature', (0.332, 0.733, 0.98, 1.0)),
                 (0xFF, 'Unknown', (0, 0, 1, 1)), (0xFF0000, 'Unknown', (1, 0, 0, 1))]
        values = [0xFF0000, 0xFF0000, 0xFF] + [-1056964608] * (len(points) - 3)
        self.check_readers(labels, table, values, workbench_table=False)


if __name__ == '__main__':
    unittest.main()
