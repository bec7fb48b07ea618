"""Surfaces written by other tools, imported to SRF and read back."""
import os
import unittest

import numpy as np

from import_fixtures import (ENCODINGS, TETRAHEDRON_POINTS, TETRAHEDRON_RINGS,
                             TETRAHEDRON_TRIANGLES, label_table, load_surface, workbench_sphere,
                             write_labels, write_surface)
from srf_fixtures import icosphere, read_srf, rings
from varnel_run import VarnelTestCase, varnel

RED, GREEN, BLUE = 0x3FFF0000, 0x3F00FF00, 0x3F0000FF
TABLE = [(1, 1.0, 0.0, 0.0, 1.0), (2, 0.0, 1.0, 0.0, 1.0), (3, 0.0, 0.0, 1.0, 1.0),
         (4, 0.5, 0.5, 0.5, 0.0)]


class SurfaceImportTestCase(VarnelTestCase):
    def import_surface(self, gifti, *options):
        result = varnel('import', gifti, *options)
        self.assertStatus(result, 0)
        srf = gifti[:gifti.rindex('.')] + '.srf'
        self.assertIn('SRF saved as:\n' + srf, result.stdout)
        self.assertIn('GIFTI surface successfully imported.', result.stdout)
        return read_srf(srf), result

    def assertMatchesSurface(self, srf, points, triangles):
        """Counts, exact coordinates, triangles, centre, and rings as closed winding cycles."""
        points = np.asarray(points, dtype=np.float32)
        triangles = [tuple(int(i) for i in t) for t in triangles]
        n = len(points)
        self.assertEqual(srf['version'], 3.0)
        self.assertEqual(len(srf['vertices']), n)
        self.assertEqual(srf['triangles'], triangles)
        np.testing.assert_array_equal(np.asarray(srf['vertices'], dtype=np.float32), points)
        self.assertEqual(srf['strips'], [])
        self.assertEqual(srf['trailing'], 0)
        # Sums in vertex order in 32-bit floats.
        for axis in range(3):
            total = np.float32(0)
            for value in points[:, axis]:
                total = np.float32(total + value)
            self.assertEqual(np.float32(srf['center'][axis]), np.float32(total / np.float32(n)))
        self.assertEqual(srf['neighbors'], rings(n, triangles))
        wound = {(t[k], t[(k + 1) % 3], t[(k + 2) % 3]) for t in triangles for k in range(3)}
        for v, ring in enumerate(srf['neighbors']):
            self.assertEqual(len(set(ring)), len(ring), v)
            for a, b in zip(ring, ring[1:] + ring[:1]):
                self.assertIn((v, a, b), wound, f'vertex {v}: {a} -> {b} is no triangle')

    def assertOutwardUnitNormals(self, srf):
        normals = np.asarray(srf['normals'], dtype=np.float64)
        positions = np.asarray(srf['vertices'], dtype=np.float64)
        np.testing.assert_allclose(np.linalg.norm(normals, axis=1), 1.0, atol=1e-6)
        radial = positions / np.linalg.norm(positions, axis=1)[:, None]
        self.assertGreater(np.min(np.sum(normals * radial, axis=1)), 0.99)


class WorkbenchSpheres(SurfaceImportTestCase):
    def test_spheres_import_with_outward_normals_and_rings(self):
        for vertices in (162, 2562):
            with self.subTest(vertices=vertices):
                gifti = workbench_sphere(self.path(f'sphere{vertices}.surf.gii'), vertices)
                srf, result = self.import_surface(gifti)
                points, triangles = load_surface(gifti)
                self.assertEqual(len(points), vertices)
                self.assertMatchesSurface(srf, points, triangles)
                self.assertOutwardUnitNormals(srf)
                # Its label table has no label array to apply: the default colour everywhere.
                self.assertEqual(set(srf['colors']), {0})
                self.assertIn('No external color file.', result.stdout)


class NibabelSurfaces(SurfaceImportTestCase):
    def test_every_encoding_imports_the_same_sphere(self):
        points, triangles = icosphere(3, radius=80.0)
        for encoding in ENCODINGS:
            with self.subTest(encoding=encoding):
                gifti = write_surface(self.path(f'ico_{encoding}.surf.gii'), points, triangles,
                                      encoding=encoding)
                srf, _ = self.import_surface(gifti)
                self.assertMatchesSurface(srf, *load_surface(gifti))
                self.assertOutwardUnitNormals(srf)

    def test_encoding_names_of_old_gifticlib_read_like_the_current_ones(self):
        legacy = {'ASCII': 'GIFTI_ENCODING_ASCII', 'Base64Binary': 'GIFTI_ENCODING_B64BIN',
                  'GZipBase64Binary': 'GIFTI_ENCODING_B64GZ'}
        points, triangles = icosphere(2, radius=80.0)
        for encoding in ENCODINGS:
            with self.subTest(encoding=encoding):
                current = write_surface(self.path(f'{encoding}.surf.gii'), points, triangles,
                                        encoding=encoding)
                with open(current) as f:
                    text = f.read()
                for name, old in legacy.items():
                    text = text.replace(f'Encoding="{name}"', f'Encoding="{old}"')
                text = text.replace('Endian="LittleEndian"', 'Endian="GIFTI_ENDIAN_LITTLE"')
                self.assertNotIn('LittleEndian', text)
                old_file = self.path(f'old_{encoding}.surf.gii')
                with open(old_file, 'w') as f:
                    f.write(text)
                expected, _ = self.import_surface(current)
                srf, result = self.import_surface(old_file)
                self.assertEqual(srf, expected)
                self.assertIn('Endian: LittleEndian\n', result.stdout)

    def test_tetrahedron_with_its_label_table(self):
        for encoding in ENCODINGS:
            with self.subTest(encoding=encoding):
                gifti = write_surface(self.path(f'tet_{encoding}.surf.gii'), TETRAHEDRON_POINTS,
                                      TETRAHEDRON_TRIANGLES, encoding=encoding,
                                      labels=[3, 1, 4, 9], table=label_table(TABLE))
                srf, result = self.import_surface(gifti)
                self.assertEqual(srf['neighbors'], TETRAHEDRON_RINGS)
                # Alpha 0 is black; key 9 is not in the table.
                self.assertEqual(srf['colors'], [BLUE, RED, 0x3F000000, 0])
                for line in ('Length color labeltable: 4, number of vertices: 4',
                             'Converting GIFTI colors to Ardanis colors...',
                             'Assigning converted colors to mesh...'):
                    self.assertIn(line, result.stdout)

    def test_without_label_table_every_vertex_keeps_the_default_colour(self):
        gifti = write_surface(self.path('plain.surf.gii'), TETRAHEDRON_POINTS,
                              TETRAHEDRON_TRIANGLES, encoding='ASCII')
        srf, result = self.import_surface(gifti)
        self.assertEqual(srf['colors'], [0, 0, 0, 0])
        self.assertEqual(srf['convex'], tuple(np.float32(c) for c in (0.332, 0.733, 0.98, 1.0)))
        self.assertIn('nr of vertices: 4\nNo external color file.\n'
                      'Length color labeltable: 0, number of vertices: 4\n'
                      'No predefined colors present (length = 0). Colors will be default '
                      'Ardanis colors (blue).\n', result.stdout)

    def test_colours_from_a_separate_file(self):
        gifti = write_surface(self.path('lh.pial.surf.gii'), TETRAHEDRON_POINTS,
                              TETRAHEDRON_TRIANGLES, labels=[1, 1, 1, 1],
                              table=label_table(TABLE[:1]))
        colors = write_labels(self.path('lh.colors.label.gii'), [2, 3, 2],
                              label_table(TABLE[1:3]))
        srf, result = self.import_surface(gifti, '--colors', colors)
        self.assertTrue(os.path.exists(self.path('lh.pial.surf.srf')))
        # Three labels for four vertices: the last keeps the default.
        self.assertEqual(srf['colors'], [GREEN, BLUE, GREEN, 0])
        self.assertNotIn('No external color file.', result.stdout)
        self.assertIn('Length color labeltable: 2, number of vertices: 4', result.stdout)
        self.assertIn('Assigning converted colors to mesh...\nThe colour source has 3 labels '
                      'for 4 vertices: only the first vertices take their colours.\nSRF saved',
                      result.stdout)

    def test_column_major_and_other_types_are_converted(self):
        reference = write_surface(self.path('row.surf.gii'), TETRAHEDRON_POINTS,
                                  TETRAHEDRON_TRIANGLES)
        variants = {
            'column-major': dict(ordering='ColumnMajorOrder', encoding='B64BIN'),
            'float64 points, int16 indices': dict(point_type=np.float64, index_type=np.int16),
            'triangles before the point set': dict(triangles_first=True),
        }
        expected, _ = self.import_surface(reference)
        for name, options in variants.items():
            with self.subTest(name):
                gifti = write_surface(self.path(name.replace(' ', '_') + '.surf.gii'),
                                      TETRAHEDRON_POINTS, TETRAHEDRON_TRIANGLES, **options)
                srf, _ = self.import_surface(gifti)
                self.assertEqual(srf, expected)

    def test_reversed_winding(self):
        gifti = write_surface(self.path('tet.surf.gii'), TETRAHEDRON_POINTS, TETRAHEDRON_TRIANGLES)
        forward, _ = self.import_surface(gifti)
        reversed_, _ = self.import_surface(gifti, '--reverse-winding')
        self.assertEqual(reversed_['triangles'], [(2, 1, 0), (3, 2, 0), (1, 3, 0), (2, 3, 1)])
        self.assertEqual(reversed_['neighbors'][0], [2, 1, 3])
        for f, r in zip(forward['normals'], reversed_['normals']):
            self.assertEqual(tuple(-c for c in f), r)

    def test_report_and_open(self):
        gifti = write_surface(self.path('tet.surf.gii'), TETRAHEDRON_POINTS, TETRAHEDRON_TRIANGLES)
        _, result = self.import_surface(gifti, '--report', '--open')
        report = result.stdout.index('Number of vertices: 4')
        self.assertLess(report, result.stdout.index('SRF saved as:'))
        srf = self.path('tet.surf.srf')
        self.assertIn(f'varnel: the host opened {srf} as its current surface', result.stderr)


class RejectedSurfaces(VarnelTestCase):
    def test_bad_input_is_refused_with_a_reason_and_nothing_written(self):
        cases = {
            'index past the last vertex': (
                dict(triangles=[(0, 1, 2), (1, 2, 4)]),
                'Triangle 1 names vertex 4, but the point set has 4 vertices.'),
            'negative index': (
                dict(triangles=[(0, -1, 2)]),
                'Triangle 0 names vertex -1, but the point set has 4 vertices.'),
            'integer coordinates': (
                dict(point_type=np.int32),
                'The point-set array must hold floating-point values, not NIFTI_TYPE_INT32.'),
            'floating-point indices': (
                dict(index_type=np.float32),
                'The triangle array must hold integer values, not NIFTI_TYPE_FLOAT32.'),
        }
        for name, (options, reason) in cases.items():
            with self.subTest(name):
                gifti = self.path(name.replace(' ', '_') + '.surf.gii')
                triangles = options.pop('triangles', TETRAHEDRON_TRIANGLES)
                write_surface(gifti, TETRAHEDRON_POINTS, triangles, **options)
                result = varnel('import', gifti)
                self.assertStatus(result, 1)
                self.assertIn('GIFTI surface not imported: ' + reason, result.stdout)
                self.assertNotIn('successfully imported', result.stdout)
                self.assertFalse(os.path.exists(gifti[:gifti.rindex('.')] + '.srf'))


if __name__ == '__main__':
    unittest.main()
