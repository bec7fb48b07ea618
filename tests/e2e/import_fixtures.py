"""GIFTI files for the import tests, written by other tools: nibabel and Connectome Workbench."""
import subprocess

import nibabel as nib
import numpy as np
from nibabel.gifti import GiftiDataArray, GiftiImage, GiftiLabel, GiftiLabelTable

ENCODINGS = ('ASCII', 'B64BIN', 'B64GZ')

# The tetrahedron and its neighbour lists, every ring in winding order.
TETRAHEDRON_POINTS = [(0.0, 0.0, 0.0), (1.0, 0.0, 0.0), (0.0, 1.0, 0.0), (0.0, 0.0, 1.0)]
TETRAHEDRON_TRIANGLES = [(0, 1, 2), (0, 2, 3), (0, 3, 1), (1, 3, 2)]
TETRAHEDRON_RINGS = [[1, 2, 3], [2, 0, 3], [0, 1, 3], [0, 2, 1]]


def label_table(entries):
    """entries: (key, red, green, blue, alpha) tuples."""
    table = GiftiLabelTable()
    for key, red, green, blue, alpha in entries:
        label = GiftiLabel(key=key, red=red, green=green, blue=blue, alpha=alpha)
        label.label = f'label{key}'
        table.labels.append(label)
    return table


def write_surface(path, points, triangles, encoding='B64GZ', labels=None, table=None,
                  ordering='RowMajorOrder', point_type=np.float32, index_type=np.int32,
                  triangles_first=False):
    """A surface as nibabel writes it; optionally a label array and a label table."""
    image = GiftiImage()
    if table is not None:
        image.labeltable = table
    arrays = [
        GiftiDataArray(np.asarray(points, dtype=point_type), intent='NIFTI_INTENT_POINTSET',
                       encoding=encoding, ordering=ordering),
        GiftiDataArray(np.asarray(triangles, dtype=index_type), intent='NIFTI_INTENT_TRIANGLE',
                       encoding=encoding, ordering=ordering),
    ]
    if triangles_first:
        arrays.reverse()
    if labels is not None:
        arrays.append(GiftiDataArray(np.asarray(labels, dtype=np.int32),
                                     intent='NIFTI_INTENT_LABEL', encoding=encoding))
    for array in arrays:
        image.add_gifti_data_array(array)
    nib.save(image, path)
    return path


def write_arrays(path, arrays, encoding='ASCII'):
    """A GIFTI file of the given (intent, values) arrays; triangles and labels as integers."""
    image = GiftiImage()
    for intent, values in arrays:
        integer = intent in ('NIFTI_INTENT_TRIANGLE', 'NIFTI_INTENT_LABEL')
        data = np.asarray(values, dtype=np.int32 if integer else np.float32)
        image.add_gifti_data_array(GiftiDataArray(data, intent=intent, encoding=encoding))
    nib.save(image, path)
    return path


def write_labels(path, keys, table):
    """A colours file: one label array and its label table."""
    image = GiftiImage()
    image.labeltable = table
    image.add_gifti_data_array(GiftiDataArray(np.asarray(keys, dtype=np.int32),
                                              intent='NIFTI_INTENT_LABEL', encoding='B64GZ'))
    nib.save(image, path)
    return path


def workbench_sphere(path, vertices):
    """A sphere of radius 100, wound counter-clockwise seen from outside."""
    subprocess.run(['wb_command', '-surface-create-sphere', str(vertices), path], check=True,
                   capture_output=True)
    return path


def load_surface(path):
    """Point set and triangles as nibabel reads them."""
    image = nib.load(path)
    points = image.get_arrays_from_intent('NIFTI_INTENT_POINTSET')[0].data
    triangles = image.get_arrays_from_intent('NIFTI_INTENT_TRIANGLE')[0].data
    return np.asarray(points, dtype=np.float32), np.asarray(triangles, dtype=np.int64)
