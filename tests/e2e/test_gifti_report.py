import os
import unittest

import nibabel as nib
import numpy as np

from srf_fixtures import tetrahedron, write_srf
from varnel_run import VarnelTestCase, varnel

IDENTITY = ''.join('\t' + '\t'.join('1.000000' if r == c else '0.000000' for c in range(4)) + '\n'
                   for r in range(4))


def array_lines(number, intent, datatype, dims, encoding, meta):
    lines = (f'\nDataArray {number}\nGIfTI intent: \n{intent}\nGIfTI data type: \n{datatype}\n'
             f'ArrayIndexingOrder: 1\nDimensionality: {len(dims)}\n'
             f'Dim0: {dims[0]}\nDim1: {dims[1] if len(dims) > 1 else 0}\n')
    if len(dims) > 2:
        lines += f'Dim2: {dims[2]}\n'
    lines += (f'Encoding: {encoding}\nEndian: LittleEndian\nExternal file name: (null)\n'
              f'External file offset: 0\nNumber of MetaData tags of DataArray: {len(meta)}\n')
    for i, (name, value) in enumerate(meta):
        lines += f'Number: {i}\nName: {name}\nValue: {value}\n'
    return lines


def header_lines(path, meta):
    lines = f'\nGIfTI filename: \n{path}\nNumber of MetaData tags: {len(meta)}\n'
    for i, (name, value) in enumerate(meta):
        lines += f'Number: {i}\nName: {name}\nValue: {value}\n'
    return lines


class GiftiReport(VarnelTestCase):
    def exported_surface(self):
        srf = self.path('S1_LH.srf')
        write_srf(srf, *tetrahedron())
        self.assertStatus(varnel('--quiet', 'export', '--colors', srf), 0)
        return self.path('S1_LH.surf.gii'), self.path('S1_LH.label.gii')

    def test_surface_report_in_file_and_log(self):
        surface, _ = self.exported_surface()
        result = varnel('print', '--to-file', surface)
        self.assertStatus(result, 0)
        image_meta = list(nib.load(surface).meta.items())  # gifticlib adds its version entry
        expected = (header_lines(surface, image_meta)
                    + array_lines(1, 'NIFTI_INTENT_POINTSET', 'NIFTI_TYPE_FLOAT32', (4, 3),
                                  'ASCII', [('AnatomicalStructurePrimary', 'CortexLeft'),
                                            ('AnatomicalStructureSecondary', 'Unknown'),
                                            ('GeometricType', 'Unknown')])
                    + 'Data space: NIFTI_XFORM_TALAIRACH\nXForm space: NIFTI_XFORM_TALAIRACH\n'
                    + 'Matrix data:\n' + IDENTITY
                    + array_lines(2, 'NIFTI_INTENT_TRIANGLE', 'NIFTI_TYPE_INT32', (4, 3),
                                  'ASCII', [('TopologicalType', 'CLOSED')]))
        self.assertEqual(image_meta[0], ('GIFTI plugin version', '1.4'))
        with open(self.path('S1_LH.surf_info.txt'), 'rb') as f:
            self.assertEqual(f.read(), expected.replace('\n', '\r\n').encode())
        self.assertIn('Wrote the header info to disk.\n' + expected, result.stdout)

    def test_label_report_has_one_dimension_and_no_coordinates(self):
        _, labels = self.exported_surface()
        result = varnel('print', labels)
        self.assertStatus(result, 0)
        meta = list(nib.load(labels).meta.items())
        self.assertIn(header_lines(labels, meta)
                      + array_lines(1, 'NIFTI_INTENT_LABEL', 'NIFTI_TYPE_INT32', (4,),
                                    'Base64Binary', []),
                      result.stdout)
        self.assertNotIn('Matrix data', result.stdout)
        self.assertFalse(os.path.exists(self.path('S1_LH.label_info.txt')))

    def test_file_of_another_writer(self):
        path = self.path('series.func.gii')
        values = nib.gifti.GiftiDataArray(np.zeros((5, 2, 3), dtype=np.float32),
                                          intent='NIFTI_INTENT_NONE', datatype='NIFTI_TYPE_FLOAT32',
                                          encoding='GIFTI_ENCODING_B64GZ',
                                          meta={'Name': 'run 1'})
        nib.save(nib.gifti.GiftiImage(darrays=[values]), path)
        result = varnel('print', path)
        self.assertStatus(result, 0)
        self.assertIn(header_lines(path, [])
                      + array_lines(1, 'NIFTI_INTENT_NONE', 'NIFTI_TYPE_FLOAT32', (5, 2, 3),
                                    'GZipBase64Binary', [('Name', 'run 1')]),
                      result.stdout)

    def test_unreadable_file_is_named_and_fails(self):
        path = self.path('broken.gii')
        with open(path, 'w') as f:
            f.write('<GIFTI Version="1.0"')
        result = varnel('print', '--to-file', path)
        self.assertStatus(result, 1)
        self.assertIn(f'GIFTI file {path}, line 1: unclosed token', result.stdout)
        self.assertNotIn('GIfTI filename', result.stdout)
        self.assertFalse(os.path.exists(self.path('broken_info.txt')))


if __name__ == '__main__':
    unittest.main()
