"""GIFTI files that gifticlib would crash on or misread: refused before it reads them."""
import base64
import os
import re
import shutil
import unittest

from import_fixtures import (TETRAHEDRON_POINTS, TETRAHEDRON_TRIANGLES, label_table,
                             write_labels, write_surface)
from srf_fixtures import tetrahedron, write_srf
from varnel_run import VarnelTestCase, varnel

NIBABEL_DATA = '/usr/lib/python3/dist-packages/nibabel/gifti/tests/data'
DATA = re.compile(r'(<Data>)(.*?)(</Data>)', re.S)


def nth_data(text, number, change):
    """The text with the Data of DataArray `number` (from 1) passed through change."""
    blocks = list(DATA.finditer(text))
    block = blocks[number - 1]
    return text[:block.start(2)] + change(block.group(2)) + text[block.end(2):]


def nth_attribute(text, number, name, value):
    """The text with attribute `name` of DataArray `number` set to value."""
    starts = [m.start() for m in re.finditer('<DataArray', text)]
    start = starts[number - 1]
    end = text.index('>', start)
    tag = re.sub(f'{name}="[^"]*"', f'{name}="{value}"', text[start:end])
    return text[:start] + tag + text[end:]


def half_of_numbers(data):
    numbers = data.split()
    return ' '.join(numbers[:len(numbers) // 2])


def recompressed(change):
    """A change of the compressed bytes inside a GZipBase64Binary block."""
    return lambda data: base64.b64encode(change(base64.b64decode(data))).decode()


def bad_checksum(stream):
    return stream[:-1] + bytes([stream[-1] ^ 0xFF])


def first_numbers_replaced(*values):
    return lambda data: ' '.join(list(values) + data.split()[len(values):])


# name, encoding of the tetrahedron, change of its text, the problem (a pattern).
CASES = [
    # Well-formed XML of the wrong shape.
    ('root renamed, unknown elements eleven deep', 'ASCII',
     lambda t: t.replace('<GIFTI', '<GIFTX').replace('</GIFTI>', '<a>' * 11 + '</a>' * 11
                                                     + '</GIFTX>'),
     r'line \d+: the root element is GIFTX, not GIFTI'),
    ('MetaData inside MetaData', 'ASCII',
     lambda t: t.replace('<MetaData />', '<MetaData><MetaData /></MetaData>', 1),
     r'line \d+: MetaData inside MetaData'),
    ('Data outside any DataArray', 'ASCII',
     lambda t: t.replace('<LabelTable />', '<LabelTable /><Data>1 2 3</Data>'),
     r'line \d+: Data inside GIFTI'),
    ('nesting deeper than ten', 'ASCII',
     lambda t: t.replace('<LabelTable />', '<LabelTable>' * 11 + '</LabelTable>' * 11),
     r'line \d+: LabelTable inside LabelTable'),
    # Data that do not back the dimensions.
    ('Base64 stream cut to half', 'B64BIN', lambda t: nth_data(t, 1, lambda d: d[:len(d) // 2]),
     r'DataArray 1: Base64 data of 24 bytes for dimensions 4 x 3 of NIFTI_TYPE_FLOAT32, '
     r'which take 48'),
    ('GZip stream cut short', 'B64GZ',
     lambda t: nth_data(t, 1, recompressed(lambda s: s[:len(s) // 2])),
     r'DataArray 1: compressed data cut short after \d+ bytes'),
    ('GZip stream with a bad checksum', 'B64GZ',
     lambda t: nth_data(t, 2, recompressed(bad_checksum)),
     r'DataArray 2: compressed data damaged \(incorrect data check\)'),
    ('ASCII block with half its numbers', 'ASCII', lambda t: nth_data(t, 1, half_of_numbers),
     r'DataArray 1: 6 numbers for dimensions 4 x 3'),
    ('FLOAT64 on float32 bytes', 'B64BIN',
     lambda t: nth_attribute(t, 1, 'DataType', 'NIFTI_TYPE_FLOAT64'),
     r'DataArray 1: Base64 data of 48 bytes for dimensions 4 x 3 of NIFTI_TYPE_FLOAT64, '
     r'which take 96'),
    ('FLOAT64 on compressed float32 bytes', 'B64GZ',
     lambda t: nth_attribute(t, 1, 'DataType', 'NIFTI_TYPE_FLOAT64'),
     r'DataArray 1: compressed data of 48 bytes for dimensions 4 x 3 of NIFTI_TYPE_FLOAT64, '
     r'which take 96'),
    ('Dim0 one larger than the rows', 'ASCII', lambda t: nth_attribute(t, 1, 'Dim0', '5'),
     r'DataArray 1: 12 numbers for dimensions 5 x 3'),
    ('triangles with Dim0 0 and their numbers', 'ASCII',
     lambda t: nth_attribute(t, 2, 'Dim0', '0'),
     r'DataArray 2: 12 numbers for dimensions 0 x 3'),
    ('triangles with Dim0 0 and their compressed data', 'B64GZ',
     lambda t: nth_attribute(t, 2, 'Dim0', '0'),
     r'DataArray 2: compressed data of more than 0 bytes for dimensions 0 x 3 of '
     r'NIFTI_TYPE_INT32'),
    ('triangles with an empty Dim0', 'ASCII', lambda t: nth_attribute(t, 2, 'Dim0', ''),
     r'DataArray 2: Dim0 "" is not a whole non-negative number'),
    ('triangles with Dim0 not a number', 'ASCII', lambda t: nth_attribute(t, 2, 'Dim0', 'NaN'),
     r'DataArray 2: Dim0 "NaN" is not a whole non-negative number'),
    ('ASCII integer beyond 32 bits', 'ASCII',
     lambda t: nth_data(t, 2, first_numbers_replaced('4294967296')),
     r'DataArray 2: number 1 \("4294967296"\) is not a whole number in the range of '
     r'NIFTI_TYPE_INT32'),
    ('ASCII integer with a fraction', 'ASCII',
     lambda t: nth_data(t, 2, first_numbers_replaced('0', '1.5')),
     r'DataArray 2: number 2 \("1.5"\) is not a whole number in the range of NIFTI_TYPE_INT32'),
    # Numbers in the file that would drive the memory taken.
    ('Dim0 of a hundred million in a small ASCII file', 'ASCII',
     lambda t: nth_attribute(t, 1, 'Dim0', '100000000'),
     r'DataArray 1: 12 numbers for dimensions 100000000 x 3'),
    ('Dim0 beyond any int', 'ASCII', lambda t: nth_attribute(t, 1, 'Dim0', '99999999999'),
     r'DataArray 1: Dim0 "99999999999" is larger than 2147483647'),
]


# A header print decodes no data: what only decoding shows (a compressed stream, the numbers
# themselves) is found by an import.
SEEN_BY_IMPORT_ONLY = {
    'GZip stream cut short', 'GZip stream with a bad checksum',
    'FLOAT64 on compressed float32 bytes', 'ASCII integer beyond 32 bits',
    'ASCII integer with a fraction', 'triangles with Dim0 0 and their compressed data',
}


class RefusedBeforeGifticlib(VarnelTestCase):
    def assertRefused(self, gifti, problem, by_print=True):
        """Import and print both fail with the line that names the file, and write nothing;
        a print that cannot see the problem reports the header."""
        stem = gifti[:gifti.rindex('.')]
        line = re.escape(f'GIFTI file {gifti}, ') + problem
        for command in (['import', '--report'], ['print', '--to-file']):
            with self.subTest(command[0], file=os.path.basename(gifti)):
                result = varnel(*command, gifti)
                if command[0] == 'print' and not by_print:
                    self.assertStatus(result, 0)
                    self.assertIn('GIfTI filename', result.stdout)
                    self.assertTrue(os.path.exists(stem + '_info.txt'))
                    os.remove(stem + '_info.txt')
                    continue
                self.assertStatus(result, 1)
                self.assertRegex(result.stdout.splitlines()[-1], f'^{line}$')
                self.assertNotIn('GIfTI filename', result.stdout)
                self.assertFalse(os.path.exists(stem + '.srf'))
                self.assertFalse(os.path.exists(stem + '_info.txt'))

    def test_malformed_files_are_refused_naming_what_is_wrong(self):
        for name, encoding, change, problem in CASES:
            with self.subTest(name):
                good = write_surface(self.path(f'good_{encoding}.surf.gii'), TETRAHEDRON_POINTS,
                                     TETRAHEDRON_TRIANGLES, encoding=encoding)
                with open(good) as f:
                    text = f.read()
                changed = change(text)
                self.assertNotEqual(changed, text)
                gifti = self.path(re.sub(r'\W+', '_', name) + '.surf.gii')
                with open(gifti, 'w') as f:
                    f.write(changed)
                self.assertRefused(gifti, problem, by_print=name not in SEEN_BY_IMPORT_ONLY)

    def test_one_changed_byte_in_an_exported_surface(self):
        srf = self.path('S1_LH.srf')
        write_srf(srf, *tetrahedron())
        self.assertStatus(varnel('--quiet', 'export', srf), 0)
        exported = self.path('S1_LH.surf.gii')
        with open(exported) as f:
            text = f.read()
        with open(exported, 'w') as f:
            f.write(text.replace('<MetaData>', '>MetaData>', 1))
        self.assertRefused(exported, r'line \d+: MD inside GIFTI')

    def external_surface(self, name):
        """nibabel's surface with external data, copied without its data file."""
        gifti = self.path(name)
        shutil.copy(os.path.join(NIBABEL_DATA, 'external.gii'), gifti)
        return gifti

    def test_external_data_that_are_not_there(self):
        data = self.path('external.dat')
        gifti = self.external_surface('missing.surf.gii')
        self.assertRefused(gifti, re.escape(f'DataArray 1: external data file {data} is missing'))
        for make in (os.mkdir, os.mkfifo):
            with self.subTest(make.__name__):
                make(data)
                gifti = self.external_surface(f'{make.__name__}.surf.gii')
                self.assertRefused(gifti, re.escape(
                    f'DataArray 1: external data file {data} is not a regular file'))
                os.rmdir(data) if make is os.mkdir else os.remove(data)

    def test_external_data_too_short(self):
        gifti = self.external_surface('short.surf.gii')
        data = self.path('external.dat')
        with open(data, 'wb') as f:
            f.write(bytes(10))
        self.assertRefused(gifti, re.escape(
            f'DataArray 1: external data file {data} holds 10 bytes, too few for 96 '
            'from offset 0'))

    def test_external_data_named_outside_the_folder_of_the_file(self):
        # Another file of the user's must never become the data of an output.
        shutil.copy(os.path.join(NIBABEL_DATA, 'external.dat'), self.path('external.dat'))
        os.makedirs(self.path('sub'))
        for name in ('/etc/passwd', '../external.dat', self.path('external.dat')):
            with self.subTest(name):
                gifti = self.external_surface(os.path.join('sub', 'outside.surf.gii'))
                with open(gifti) as f:
                    text = f.read()
                with open(gifti, 'w') as f:
                    f.write(text.replace('"external.dat"', f'"{name}"'))
                self.assertRefused(gifti, re.escape(
                    f'DataArray 1: external data file name "{name}" leads out of the folder of '
                    'the GIFTI file; put the data file beside the .gii file and give its name '
                    'relative to it'))


class AfterGifticlibRead(VarnelTestCase):
    def test_non_finite_coordinates_are_refused_by_the_import(self):
        points = [list(p) for p in TETRAHEDRON_POINTS]
        for value in ('nan', 'inf'):
            with self.subTest(value):
                gifti = write_surface(self.path(f'{value}.surf.gii'), points,
                                      TETRAHEDRON_TRIANGLES, encoding='ASCII')
                with open(gifti) as f:
                    text = f.read()
                with open(gifti, 'w') as f:
                    f.write(nth_data(text, 1, first_numbers_replaced('0', '0', '0', value)))
                result = varnel('import', gifti)
                self.assertStatus(result, 1)
                self.assertEqual(result.stdout.splitlines()[-1],
                                 'GIFTI surface not imported: The point-set array holds a '
                                 'coordinate of vertex 1 that is not a finite number.')
                self.assertFalse(os.path.exists(gifti[:gifti.rindex('.')] + '.srf'))
                # The header report has nothing to refuse.
                self.assertStatus(varnel('print', gifti), 0)

    def test_a_colours_file_that_fails_the_check_leaves_the_surface_without_colours(self):
        surface = write_surface(self.path('tet.surf.gii'), TETRAHEDRON_POINTS,
                                TETRAHEDRON_TRIANGLES)
        colors = write_labels(self.path('colors.label.gii'), [1, 1, 1, 1],
                              label_table([(1, 1.0, 0.0, 0.0, 1.0)]))
        with open(colors) as f:
            text = f.read()
        with open(colors, 'w') as f:
            f.write(nth_data(text, 1, recompressed(bad_checksum)))
        result = varnel('import', '--colors', colors, surface)
        self.assertStatus(result, 0)
        lines = result.stdout.splitlines()
        refused = (f'GIFTI file {colors}, DataArray 1: compressed data damaged '
                   '(incorrect data check)')
        self.assertIn(refused, lines)
        self.assertLess(lines.index(refused), lines.index('No external color file.'))
        self.assertTrue(os.path.exists(self.path('tet.surf.srf')))


if __name__ == '__main__':
    unittest.main()
