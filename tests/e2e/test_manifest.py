"""A manifest gives every input partners of its own: one row per input, one run per row."""
import os
import shutil

import nibabel as nib
import numpy as np

from mtc_fixtures import read_mtc, write_mtc
from poi_fixtures import Patch, read_poi, write_poi
from smp_fixtures import read_smp
from srf_fixtures import icosphere, write_srf
from test_smp_import import write_statistics
from varnel_run import EXAMPLES, VarnelTestCase, read_lines, varnel

SIZES = {1: 42, 2: 162}  # icosphere order: vertices


class Manifest(VarnelTestCase):
    def surface(self, order):
        path = self.path(f'sphere{order}.srf')
        if not os.path.exists(path):
            write_srf(path, *icosphere(order))
        return path

    def manifest(self, rows, name='m.tsv'):
        path = self.path(name)
        with open(path, 'w') as f:
            f.write(''.join('\t'.join(row) + '\n' for row in rows))
        return path

    def time_series(self, name, volumes, vertices):
        """An exported time course of `volumes` volumes, each holding its volume number."""
        source = write_mtc(self.path(name + '.mtc'),
                           [[float(v)] * vertices for v in range(volumes)])
        self.assertStatus(varnel('export', '--quiet', source), 0)
        os.remove(source)
        return self.path(name + '.time.gii')

    def test_time_courses_go_onto_their_own_surfaces(self):
        courses = [('run1', 2, 1), ('run2', 3, 2), ('run3', 4, 1)]  # name, volumes, order
        rows = [['input', 'surface']]
        for name, volumes, order in courses:
            self.time_series(name, volumes, SIZES[order])
            # Relative to the manifest's folder.
            rows.append([name + '.time.gii', os.path.basename(self.surface(order))])
        manifest = self.manifest(rows)
        out = self.path('out')
        result = varnel('import', '--manifest', manifest, '--jobs', '2', '--output-dir', out,
                        '--written', self.path('w.jsonl'), cwd='/')
        self.assertStatus(result, 0)
        records = read_lines(self.path('w.jsonl'))
        self.assertEqual([(r['status'], [os.path.basename(w) for w in r['written']])
                          for r in records],
                         [('ok', [name + '.time.mtc']) for name, _, _ in courses])
        for name, volumes, order in courses:
            with self.subTest(name=name):
                saved = read_mtc(os.path.join(out, name + '.time.mtc'))
                self.assertEqual((saved['volumes'], saved['vertices']), (volumes, SIZES[order]))
                self.assertEqual([v[0] for v in saved['data']], list(range(volumes)))

    def test_each_column_is_the_rows_own(self):
        # Patches on meshes of two sizes, maps with their own degrees of freedom.
        for name, mesh in (('left', 42), ('right', 162)):
            write_poi(self.path(name + '.poi'), [Patch('V1', (255, 0, 0), [1, 30])],
                      mesh_vertices=mesh)
            self.assertStatus(varnel('export', self.path(name + '.poi')), 0)
            # Without its mesh size a patch file falls back on its surface.
            os.remove(self.path(name + '.poi'))
        for name in ('t20', 'f3'):
            write_statistics(self.path(name + '.func.gii'),
                             [('NIFTI_INTENT_FTEST', np.zeros(42, np.float32), None)])
        gifti = nib.load(self.path('left.label.gii'))
        del gifti.meta['Number of mesh vertices']
        nib.save(gifti, self.path('left.label.gii'))
        manifest = self.manifest([
            ['input', 'mesh', 'df'],
            ['left.label.gii', self.surface(1), ''],
            ['right.label.gii', '', ''],
            ['t20.func.gii', '', '20 5'],
            ['f3.func.gii', '', '3,40'],
        ])
        result = varnel('import', '--manifest', manifest)
        self.assertStatus(result, 0)
        self.assertEqual(read_poi(self.path('left.label.poi')).mesh_vertices, 42)
        self.assertEqual(read_poi(self.path('right.label.poi')).mesh_vertices, 162)
        self.assertEqual([(m['DF1'], m['DF2']) for m in read_smp(self.path('t20.func.smp'))[3]],
                         [(20, 5)])
        self.assertEqual([(m['DF1'], m['DF2']) for m in read_smp(self.path('f3.func.smp'))[3]],
                         [(3, 40)])

    def test_a_bad_row_fails_alone_with_a_line_naming_it(self):
        shutil.copy(os.path.join(EXAMPLES, 'S1_LH.srf'), self.dir)
        self.time_series('good', 2, 642)
        self.time_series('alone', 2, 642)
        m = self.path('m.tsv')
        cases = [
            (['good.time.gii', 'S1_LH.srf', 'x'], f'{m} line 3: 3 cells for 2 columns'),
            (['', 'S1_LH.srf'], f'{m} line 4: no input'),
            (['gone.time.gii', 'S1_LH.srf'], f"{m} line 5: {self.path('gone.time.gii')} does not "
                                             'exist'),
            (['good.time.gii', 'gone.srf'], f"{m} line 6: {self.path('gone.srf')} does not exist"),
            # A row without a surface runs without one.
            (['alone.time.gii', ''], None),
        ]
        rows = [['input', 'surface'], ['good.time.gii', 'S1_LH.srf']] + [row for row, _ in cases]
        result = varnel('import', '--manifest', self.manifest(rows), '--written',
                        self.path('w.jsonl'))
        self.assertStatus(result, 1)
        records = read_lines(self.path('w.jsonl'))
        self.assertEqual(records[0]['status'], 'ok')
        for record, (row, line) in zip(records[1:], cases):
            with self.subTest(row=row):
                self.assertEqual(record['status'], 'failed')
                if line is not None:
                    self.assertEqual(record['reason'], line)
                    self.assertIn('varnel: ' + line, result.stderr.splitlines())
        self.assertIn('varnel: 6 files, 1 converted, 5 failed', result.stderr)
        self.assertIn("a time-course import needs the surface it belongs to",
                      result.stderr.splitlines()[-2])

    def test_a_manifest_that_names_no_rows_rightly_is_a_usage_error(self):
        shutil.copy(os.path.join(EXAMPLES, 'S1_LH.srf'), self.dir)
        cases = [
            ('import', [['input', 'surfaces'], ['a.gii', 'S1_LH.srf']], [],
             "unknown column 'surfaces'"),
            ('export', [['input', 'mesh'], ['S1_LH.srf', 'S1_LH.srf']], [],
             'the column mesh goes with import'),
            ('import', [['input', 'surface'], ['a.gii', 'S1_LH.srf']],
             ['--surface', self.path('S1_LH.srf')], 'its column surface and the command line '
                                                    'both give it'),
            ('import', [['surface'], ['S1_LH.srf']], [], 'no column input'),
            ('import', [['input', 'colors', 'colours'], ['a.gii', 'x', 'y']], [],
             'two columns colors'),
            ('import', [['input']], [], 'no rows'),
        ]
        for command, rows, options, problem in cases:
            with self.subTest(problem=problem):
                manifest = self.manifest(rows)
                result = varnel(command, '--manifest', manifest, *options)
                self.assertStatus(result, 2)
                self.assertIn(f'varnel: {manifest}: {problem}', result.stderr)
        result = varnel('export', '--manifest', manifest, self.path('S1_LH.srf'))
        self.assertStatus(result, 2)
        self.assertIn('--manifest names the FILEs: give no FILE besides', result.stderr)

    def test_exports_take_their_inputs_from_a_manifest(self):
        for name in ('S1_LH.srf', 'S1_LH_maps.smp'):
            shutil.copy(os.path.join(EXAMPLES, name), self.dir)
        manifest = self.manifest([['input'], ['S1_LH.srf'], ['S1_LH_maps.smp']])
        result = varnel('export', '--workbench', '--manifest', manifest)
        self.assertStatus(result, 0)
        for output in ('S1_LH.surf.gii', 'S1_LH_maps.func.gii'):
            self.assertEqual(nib.load(self.path(output)).meta['AnatomicalStructurePrimary'],
                             'CortexLeft')
