"""varnel with patches of interest: reports, export, import, the host's current patches."""
import os
import resource
import signal
import subprocess
import unittest

import nibabel as nib
import numpy as np
from nibabel.gifti import GiftiDataArray, GiftiImage, GiftiLabel

import srf_fixtures
from poi_fixtures import Patch, read_poi, report, write_poi
from varnel_run import VARNEL, Result, VarnelTestCase, varnel

PATCHES = [Patch('Broca area', (255, 128, 0), [3, 4], 'broca.txt'),
           Patch('nothing', (0, 0, 0), []),
           Patch('V1 "left"', (1, 2, 3), [7, 4, 9])]
SURFACE_DIALOG = 'Please select the Ardanis surface file where this POI belongs to'
CURRENT_LINE = ('Number of mesh vertices: 162. Please note that it is assumed that the imported '
                'POI belongs to the currently opened surface file.\nIf the files do not belong '
                'together, the location of the POI be incorrect.')


def write_label_file(path, labels, entries, nodes=None):
    """A label file as nibabel writes it; entries are (key, name, (r, g, b, a))."""
    image = GiftiImage()
    for key, name, rgba in entries:
        label = GiftiLabel(key=key, red=rgba[0], green=rgba[1], blue=rgba[2], alpha=rgba[3])
        label.label = name
        image.labeltable.labels.append(label)
    if nodes is not None:
        image.add_gifti_data_array(GiftiDataArray(np.asarray(nodes, dtype=np.int32),
                                                  intent='NIFTI_INTENT_NODE_INDEX'))
    image.add_gifti_data_array(GiftiDataArray(np.asarray(labels, dtype=np.int32),
                                              intent='NIFTI_INTENT_LABEL'))
    nib.save(image, path)
    return path


class POICommand(VarnelTestCase):
    def poi(self, name='S1.poi', patches=PATCHES, **fields):
        fields.setdefault('from_mesh', 'C:\\data\\S1 LH.srf')
        fields.setdefault('mesh_vertices', 162)
        return write_poi(self.path(name), patches, **fields)

    def surface(self, name='S1.srf', order=2):
        vertices, triangles = srf_fixtures.icosphere(order)
        srf_fixtures.write_srf(self.path(name), vertices, triangles)
        return self.path(name)

    def sparse(self, name='sparse.label.gii'):
        return write_label_file(self.path(name), [3, 3, 7, 3, 7],
                                [(3, 'three', (1.0, 0.5, 0.0, 1.0)),
                                 (7, 'seven', (0.0, 0.0, 1.0, 1.0))],
                                nodes=[10, 20, 30, 40, 50])


class Print(POICommand):
    def test_print_logs_the_exact_report_and_writes_it_with_lf(self):
        path = self.poi()
        result = varnel('print', '--to-file', path)
        self.assertStatus(result, 0)
        expected = report(path, read_poi(path), from_mesh='"C:\\data\\S1 LH.srf"')
        self.assertEqual(result.stdout, 'Varnel 1.4 is running!\nCommand received: Print\n'
                         'Wrote the header info to disk.\n' + expected + '\n')
        with open(self.path('S1_info.txt'), 'rb') as f:
            self.assertEqual(f.read().decode(), expected)

    def test_a_file_that_does_not_read_fails(self):
        whole = self.poi('whole.poi')
        with open(whole, 'rb') as f:
            text = f.read()
        cases = {'cut.poi': text[:text.index(b'LabelVertex')],
                 'negative.poi': text.replace(b'NrOfPOIs:         3', b'NrOfPOIs:         -3'),
                 'word.poi': text.replace(b'NrOfVertices:     3', b'NrOfVertices:     three')}
        for name, content in cases.items():
            with self.subTest(name):
                with open(self.path(name), 'wb') as f:
                    f.write(content)
                result = varnel('print', '--to-file', self.path(name))
                self.assertStatus(result, 1)
                self.assertIn('Error while reading *.poi file.\n'
                              'Reading of patch of interest did not succeed.\n', result.stdout)
                self.assertNotIn('POI filename', result.stdout)
                self.assertFalse(os.path.exists(self.path(name[:-4] + '_info.txt')))

    def test_the_current_patches_carry_the_surfaces_vertex_count(self):
        path = self.poi()
        result = varnel('print', '--current', '--type', 'poi', '--surface', self.surface(order=1),
                        '--poi', path)
        self.assertStatus(result, 0)
        self.assertIn(f'\nPOI filename: \n{path}\nFile type: Patch of Interest (*.poi)\n'
                      'File version: 2\nFrom Mesh File: \nNumber of vertices: 42\n', result.stdout)

    def test_no_current_patches(self):
        result = varnel('print', '--current', '--type', 'poi', '--surface', self.surface())
        self.assertStatus(result, 1)
        self.assertIn('Reading of patch of interest did not succeed.', result.stdout)

    def test_patches_need_a_surface_to_be_loaded_onto(self):
        result = varnel('--poi', self.poi(), 'exec', 'Command=none')
        self.assertStatus(result, 2)
        self.assertIn('no current surface', result.stderr)


class Export(POICommand):
    def test_export_names_the_label_file_after_the_patches(self):
        result = varnel('export', '--binary', self.poi())
        self.assertStatus(result, 0)
        output = self.path('S1.label.gii')
        self.assertTrue(result.stdout.endswith(f'Exported to GIfTI format, name:\n {output}\n'))
        image = nib.load(output)
        self.assertEqual([a.encoding for a in image.darrays], [1, 1])  # ASCII
        self.assertEqual(image.darrays[0].data.tolist(), [3, 4, 7, 4, 9])
        self.assertEqual(image.darrays[1].data.tolist(), [0, 0, 2, 2, 2])

    def test_export_of_the_current_patches(self):
        path = self.poi('host.poi')
        result = varnel('export', '--current', '--type', 'poi', '--surface', self.surface(),
                        '--poi', path)
        self.assertStatus(result, 0)
        meta = dict(nib.load(self.path('host.label.gii')).meta)
        self.assertEqual(meta['Number of mesh vertices'], '162')
        self.assertEqual(meta['Corresponding (underlying) Ardanis surface'], '')

    def test_patches_without_vertices_write_no_file(self):
        path = self.poi('empty.poi', [Patch('a', (1, 2, 3), []), Patch('b', (0, 0, 0), [])])
        result = varnel('export', path)
        self.assertStatus(result, 1)
        self.assertIn('Export to GIfTI format did not succeed.', result.stdout)
        self.assertFalse(os.path.exists(self.path('empty.label.gii')))


class PatchNames(POICommand):
    def test_names_come_back_unchanged_from_gifti_through_poi(self):
        # Within the host's code page the patch file holds Windows-1252, beyond it UTF-8.
        cases = [(['Ä–é', 'Broca €'], 'cp1252'), (['Ä–é', '脑', 'plain'], 'utf-8')]
        for names, encoding in cases:
            with self.subTest(names=names):
                gifti = write_label_file(self.path('in.label.gii'), list(range(len(names))),
                                         [(k, n, (1.0, 0.0, 0.0, 1.0))
                                          for k, n in enumerate(names)])
                self.assertStatus(varnel('import', gifti), 0)
                poi = self.path('in.label.poi')
                with open(poi, 'rb') as f:
                    held = f.read()
                for name in names:
                    self.assertIn(name.encode(encoding), held)
                back = self.path('back')
                self.assertStatus(varnel('export', '--output-dir', back, poi), 0)
                table = nib.load(os.path.join(back, 'in.label.label.gii')).labeltable
                self.assertEqual([label.label for label in table.labels], names)


class Import(POICommand):
    def test_dense_labels_need_no_surface(self):
        gifti = write_label_file(self.path('dense.label.gii'), [3, 3, 7, 3, 7],
                                 [(3, 'three', (1.0, 0.5, 0.0, 1.0)),
                                  (7, 'seven', (0.0, 0.0, 1.0, 0.0))])
        result = varnel('import', '--report', gifti)
        self.assertStatus(result, 0)
        self.assertIn('Number of mesh vertices equal to number of POI nodes: 5\n'
                      f'POI saved as:\n{self.path("dense.label.poi")}\n\nPOI filename:',
                      result.stdout)
        self.assertTrue(result.stdout.endswith('GIFTI label table successfully imported.\n'))
        poi = read_poi(self.path('dense.label.poi'))
        self.assertEqual((poi.version, poi.from_mesh, poi.mesh_vertices, poi.mtcs), (2, '', 5, 0))
        self.assertEqual(poi.patches, [Patch('three', (255, 128, 0), [0, 1, 3], '', 0),
                                       Patch('seven', (0, 0, 0), [2, 4], '', 2)])

    def test_node_indices_take_the_vertex_count_from_a_surface(self):
        surface = self.surface()
        cases = {
            'mesh answers the dialog': (['--mesh', surface], 162,
                                        'Number of mesh vertices: 162\n', 1),
            'no mesh: dialog cancelled': ([], 5, 'Number of mesh vertices not determined.\n', 1),
            'current surface': (['--surface', surface], 162, CURRENT_LINE + '\n', 0),
        }
        for what, (args, vertices, line, dialogs) in cases.items():
            with self.subTest(what):
                result = varnel('import', *args, self.sparse())
                self.assertStatus(result, 0)
                self.assertIn('Determine number of mesh vertices...\n' + line, result.stdout)
                poi = read_poi(self.path('sparse.label.poi'))
                self.assertEqual(poi.mesh_vertices, vertices)
                self.assertEqual([p.vertices for p in poi.patches], [[10, 20, 40], [30, 50]])
                self.assertEqual(result.messages, [])

    def test_vertices_the_surface_does_not_have_are_refused(self):
        sparse = self.sparse()
        result = varnel('import', '--mesh', self.surface(order=0), sparse)
        self.assertStatus(result, 1)
        self.assertIn(f'varnel: {sparse}: message: Vertex 20 of the label data lies beyond the '
                      '12 vertices of the surface.\nCannot convert to POI.\n', result.stderr)
        self.assertFalse(os.path.exists(self.path('sparse.label.poi')))

    def test_open_loads_the_patches_onto_the_current_surface(self):
        result = varnel('import', '--open', '--surface', self.surface(), self.sparse())
        self.assertStatus(result, 0)
        self.assertEqual(result.messages, [])
        result = varnel('import', '--open', self.sparse())
        self.assertStatus(result, 0)
        self.assertEqual(result.messages,
                         ['Patch of interest (POI) could not be loaded on current surface (SRF).'])

    def test_a_failed_write_keeps_the_existing_file(self):
        gifti = write_label_file(self.path('big.label.gii'), list(range(20000)),
                                 [(k, f'patch {k}', (0.5, 0.5, 0.5, 1.0))
                                  for k in range(0, 20000, 7)])
        existing = self.poi('big.label.poi')
        with open(existing, 'rb') as f:
            before = f.read()

        def limit_file_size():
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (len(before) * 4, len(before) * 4))

        completed = subprocess.run([VARNEL, 'import', '--open', '--surface', self.surface(), gifti],
                                   stdin=subprocess.DEVNULL, capture_output=True, text=True,
                                   preexec_fn=limit_file_size, timeout=600)
        result = Result(completed)
        self.assertStatus(result, 1)
        self.assertIn(f'Error while writing POI file\nPOI file not saved:\n{existing}\n',
                      result.stdout)
        self.assertNotIn('POI saved as:', result.stdout)
        self.assertNotIn('successfully imported', result.stdout)
        with open(existing, 'rb') as f:
            self.assertEqual(f.read(), before)
        self.assertEqual(sorted(os.listdir(self.dir)), ['S1.srf', 'big.label.gii', 'big.label.poi'])


if __name__ == '__main__':
    unittest.main()
