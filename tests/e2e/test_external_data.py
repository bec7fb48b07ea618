"""GIFTI files whose arrays live in an external data file, named relative to the .gii file."""
import os
import shutil
import subprocess
import unittest

import nibabel as nib
import numpy as np

from import_fixtures import TETRAHEDRON_POINTS, TETRAHEDRON_TRIANGLES
from srf_fixtures import read_srf
from varnel_run import VarnelTestCase, varnel

ARRAY = '''   <DataArray Intent="{intent}" DataType="{datatype}" ArrayIndexingOrder="RowMajorOrder"
              Dimensionality="2" Dim0="{rows}" Dim1="3" Encoding="{encoding}"
              Endian="LittleEndian" ExternalFileName="{name}" ExternalFileOffset="{offset}">
      <MetaData/>
      <Data></Data>
   </DataArray>
'''


def escape(text):
    return (text.replace('&', '&amp;').replace('<', '&lt;').replace('"', '&quot;'))


def write_external_surface(gifti, data_name, points, triangles,
                           encoding='ExternalFileBinary'):
    """A surface whose point set and triangles lie, in this order, in one external file;
    data_name as written in the file, relative to its folder."""
    points = np.asarray(points, dtype='<f4')
    triangles = np.asarray(triangles, dtype='<i4')
    with open(os.path.join(os.path.dirname(gifti), data_name), 'wb') as f:
        f.write(points.tobytes() + triangles.tobytes())
    arrays = ARRAY.format(intent='NIFTI_INTENT_POINTSET', datatype='NIFTI_TYPE_FLOAT32',
                          rows=len(points), encoding=encoding, name=escape(data_name), offset=0)
    arrays += ARRAY.format(intent='NIFTI_INTENT_TRIANGLE', datatype='NIFTI_TYPE_INT32',
                           rows=len(triangles), encoding=encoding, name=escape(data_name),
                           offset=points.nbytes)
    with open(gifti, 'w') as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                f'<GIFTI Version="1.0" NumberOfDataArrays="2">\n{arrays}</GIFTI>\n')
    return gifti


class ExternalData(VarnelTestCase):
    def setUp(self):
        super().setUp()
        # A folder name that must be escaped in XML.
        self.folder = self.path('R&D "data"')
        self.elsewhere = self.path('elsewhere')
        for folder in (self.folder, self.elsewhere):
            os.makedirs(folder)
        self.gifti = write_external_surface(os.path.join(self.folder, 's.surf.gii'),
                                            'values.dat', TETRAHEDRON_POINTS,
                                            TETRAHEDRON_TRIANGLES)
        self.srf = os.path.join(self.folder, 's.surf.srf')

    def test_data_are_read_beside_the_gifti_file_from_any_folder(self):
        # A file of the same name in the current folder must not be read instead.
        decoy = os.path.join(self.elsewhere, 'values.dat')
        with open(decoy, 'wb') as f:
            f.write(np.arange(36, dtype='<i4').tobytes())
        runs = {
            'its own folder': (self.folder, 's.surf.gii'),
            'another folder, relative path': (self.elsewhere,
                                              os.path.join('..', 'R&D "data"', 's.surf.gii')),
            'another folder, absolute path': (self.elsewhere, self.gifti),
        }
        expected = nib.load(self.gifti)
        self.assertEqual(expected.darrays[0].data.tolist(), [list(p) for p in TETRAHEDRON_POINTS])
        for what, (cwd, gifti) in runs.items():
            with self.subTest(what):
                if os.path.exists(self.srf):
                    os.remove(self.srf)
                result = varnel('import', gifti, cwd=cwd)
                self.assertStatus(result, 0)
                self.assertIn('GIFTI surface successfully imported.', result.stdout)
                # The report shows the name as the file gives it.
                self.assertIn('External file name: values.dat\n', result.stdout)
                srf = read_srf(self.srf)
                np.testing.assert_array_equal(np.asarray(srf['vertices'], dtype=np.float32),
                                              expected.darrays[0].data)
                self.assertEqual(srf['triangles'],
                                 [tuple(t) for t in expected.darrays[1].data.tolist()])

    def test_data_are_read_beside_the_gifti_file_into_an_output_folder_however_named(self):
        with open(self.gifti) as f:
            text = f.read()
        # Only the point set outside: its name is the one non-empty name in the file.
        first, second = text.split('<DataArray', 2)[1:]
        second = (second.replace('ExternalFileBinary', 'ASCII')
                  .replace('ExternalFileName="values.dat" ExternalFileOffset="48"',
                           'ExternalFileName="" ExternalFileOffset=""')
                  .replace('<Data></Data>', '<Data>' + ' '.join(
                      str(i) for t in TETRAHEDRON_TRIANGLES for i in t) + '</Data>'))
        text = text.split('<DataArray', 1)[0] + '<DataArray' + first + '<DataArray' + second
        at, element = text.index('ExternalFileName'), text.index('<DataArray')
        # Padding before the array puts the attribute's name across the 64 KiB edge.
        padding = '<!--' + 'x' * (65536 - 8 - at - 7) + '-->'
        cases = {
            'single quotes, blanks around =': text.replace('ExternalFileName="values.dat"',
                                                           "ExternalFileName = 'values.dat'"),
            'the name across a block edge': text[:element] + padding + text[element:],
            'an empty name first': text.replace('<GIFTI Version="1.0" NumberOfDataArrays="2">',
                                                '<GIFTI Version="1.0" NumberOfDataArrays="2">'
                                                '<!-- ExternalFileName="" -->'),
        }
        for what, variant in cases.items():
            with self.subTest(what):
                gifti = os.path.join(self.folder, 'variant.surf.gii')
                with open(gifti, 'w') as f:
                    f.write(variant)
                out = self.path('out')
                result = varnel('import', '--output-dir', out, gifti)
                self.assertStatus(result, 0)
                self.assertEqual(sorted(os.listdir(out)), ['variant.surf.srf'])
                self.assertEqual(read_srf(os.path.join(out, 'variant.surf.srf'))['triangles'],
                                 [tuple(t) for t in TETRAHEDRON_TRIANGLES])
                os.remove(os.path.join(out, 'variant.surf.srf'))

    def test_old_encoding_name_of_external_data(self):
        old = write_external_surface(os.path.join(self.folder, 'old.surf.gii'), 'old.dat',
                                     TETRAHEDRON_POINTS, TETRAHEDRON_TRIANGLES,
                                     encoding='GIFTI_ENCODING_EXTBIN')
        self.assertStatus(varnel('import', self.gifti), 0)
        result = varnel('import', os.path.join('..', 'R&D "data"', 'old.surf.gii'),
                        cwd=self.elsewhere)
        self.assertStatus(result, 0)
        self.assertIn('Encoding: ExternalFileBinary\n', result.stdout)
        self.assertEqual(read_srf(old[:old.rindex('.')] + '.srf'), read_srf(self.srf))

    def test_missing_or_short_data_fail_naming_the_data_file(self):
        data = os.path.join(self.folder, 'values.dat')
        with open(data, 'rb') as f:
            whole = f.read()
        damages = {'missing': None, 'short': whole[:-4]}
        for what, content in damages.items():
            with self.subTest(what):
                if os.path.exists(data):
                    os.remove(data)
                if content is not None:
                    with open(data, 'wb') as f:
                        f.write(content)
                array = 1 if content is None else 2
                problem = ('is missing' if content is None else
                           f'holds {len(content)} bytes, too few for 48 from offset 48')
                line = (f'GIFTI file {self.gifti}, DataArray {array}: external data file '
                        f'{data} {problem}\n')
                for command in (['import'], ['print', '--to-file']):
                    result = varnel(*command, self.gifti, cwd=self.elsewhere)
                    self.assertStatus(result, 1)
                    self.assertIn(line, result.stdout)
                    self.assertNotIn('successfully imported', result.stdout)
                self.assertEqual(sorted(os.listdir(self.folder)), ['s.surf.gii', 'values.dat']
                                 if content is not None else ['s.surf.gii'])


def git(*args, cwd):
    subprocess.run(['git', *args], cwd=cwd, check=True, capture_output=True)


class LinkedData(VarnelTestCase):
    """A data file reached through links is read only where the GIFTI file's data may lie: in
    the folder tree the .gii was named in, or in the git-annex objects of its work tree."""

    SECRET = b'root:x:0:0:not for a surface' + bytes(100)

    def setUp(self):
        super().setUp()
        self.outside = self.path('outside')
        os.makedirs(self.outside)
        with open(os.path.join(self.outside, 'secret'), 'wb') as f:
            f.write(self.SECRET)

    def surface_with_data_at(self, gifti, name, target):
        """A surface whose data file `name` (beside the .gii) is a link to `target`, which
        gets the data unless it already holds something."""
        folder = os.path.dirname(gifti)
        write_external_surface(gifti, name, TETRAHEDRON_POINTS, TETRAHEDRON_TRIANGLES)
        data = os.path.join(folder, name)
        if not os.path.exists(target):
            os.makedirs(os.path.dirname(target), exist_ok=True)
            os.replace(data, target)
        else:
            os.remove(data)
        return data

    def assertRefused(self, gifti, data, target):
        line = (f'external data file {data} leads through a link to {target}, outside the folder '
                'of the GIFTI file and the git-annex objects of its work tree; it is not read')
        srf = gifti[:-len('.gii')] + '.srf'
        for command in (['import'], ['print'], ['show', '--json']):
            with self.subTest(command=command[0]):
                result = varnel(*command, gifti)
                self.assertStatus(result, 1)
                self.assertIn(line, result.stdout + result.stderr)
                self.assertNotIn('root:x', result.stdout + result.stderr)
                self.assertFalse(os.path.exists(srf))

    def assertImported(self, gifti):
        result = varnel('import', gifti)
        self.assertStatus(result, 0)
        srf = read_srf(gifti[:-len('.gii')] + '.srf')
        self.assertEqual(srf['triangles'], [tuple(t) for t in TETRAHEDRON_TRIANGLES])
        for command in (['print'], ['show', '--json']):
            self.assertStatus(varnel(*command, gifti), 0)

    def test_links_that_lead_out_are_refused_and_those_that_stay_in_are_followed(self):
        # The data file's name, the part of it that is a link, where that leads.
        cases = [
            ('a link to a file outside', 'pw.bin', 'pw.bin', '{outside}/secret', False),
            ('a folder link', 'etcdir/secret', 'etcdir', '{outside}', False),
            ('a link to a file of the tree', 'values.dat', 'values.dat',
             '{folder}/store/values.dat', True),
            ('a folder link into the tree', 'data/values.dat', 'data', '{folder}/store', True),
        ]
        for what, name, link, target, accepted in cases:
            with self.subTest(what):
                folder = self.path(what.replace(' ', '-'))
                gifti = os.path.join(folder, 's.surf.gii')
                os.makedirs(os.path.dirname(os.path.join(folder, name)))
                write_external_surface(gifti, name, TETRAHEDRON_POINTS, TETRAHEDRON_TRIANGLES)
                at = os.path.join(folder, link)
                target = target.format(folder=folder, outside=self.outside)
                if accepted:
                    os.makedirs(os.path.dirname(target), exist_ok=True)
                    os.replace(at, target)
                elif os.path.isdir(at):
                    shutil.rmtree(at)
                else:
                    os.remove(at)
                os.symlink(target, at)
                data = os.path.join(folder, name)
                if accepted:
                    self.assertImported(gifti)
                else:
                    self.assertRefused(gifti, data, os.path.join(self.outside, 'secret'))

    def annexed_dataset(self, separate_git_folder):
        """A dataset as git-annex keeps it: the .gii and its data file are relative links into
        the work tree's .git/annex/objects; its .git a folder, or a file naming one."""
        dataset = self.path('dataset')
        if separate_git_folder:
            git('init', '-q', '--separate-git-dir', self.path('store.git'), dataset, cwd=self.dir)
            git_folder = self.path('store.git')
        else:
            git('init', '-q', dataset, cwd=self.dir)
            git_folder = os.path.join(dataset, '.git')
        subject = os.path.join(dataset, 'sub-01')
        os.makedirs(subject)
        gifti = os.path.join(subject, 'lh.surf.gii')
        objects = os.path.join(git_folder, 'annex', 'objects')
        data = self.surface_with_data_at(
            gifti, 'lh.dat', os.path.join(objects, 'Xk', 'p2', 'KEY-data', 'KEY-data'))
        os.symlink(os.path.relpath(os.path.join(objects, 'Xk', 'p2', 'KEY-data', 'KEY-data'),
                                   subject), data)
        stored = os.path.join(objects, 'Qw', 'Z1', 'KEY-gii', 'KEY-gii')
        os.makedirs(os.path.dirname(stored))
        os.replace(gifti, stored)
        os.symlink(os.path.relpath(stored, subject), gifti)
        return dataset, gifti

    def test_a_git_annex_dataset_reads_its_data_from_its_object_store(self):
        for separate in (False, True):
            with self.subTest(separate_git_folder=separate):
                dataset, gifti = self.annexed_dataset(separate)
                self.assertImported(gifti)
                shutil.rmtree(dataset)
                shutil.rmtree(self.path('store.git'), ignore_errors=True)

    def test_the_object_store_of_another_dataset_is_outside(self):
        _, gifti = self.annexed_dataset(False)
        other = self.path('other')
        os.makedirs(other)
        git('init', '-q', other, cwd=self.dir)
        moved = os.path.join(other, 'lh.surf.gii')
        shutil.copy(gifti, moved)
        data = os.path.join(other, 'lh.dat')
        os.symlink(os.path.realpath(os.path.join(os.path.dirname(gifti), 'lh.dat')), data)
        self.assertRefused(moved, data, os.path.realpath(data))


if __name__ == '__main__':
    unittest.main()
