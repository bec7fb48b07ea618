"""Writes the seed inputs of fuzz/corpus from the test fixtures (run with /usr/bin/python3).

    /usr/bin/python3 fuzz/make_seeds.py [VARNEL]

With the path of a varnel binary, a surface exported by the plug-in joins them. Inputs
that made a finding are added to the corpus by hand, next to these.
"""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'tests', 'e2e'))

from import_fixtures import (TETRAHEDRON_POINTS, TETRAHEDRON_TRIANGLES,  # noqa: E402
                             label_table, write_arrays, write_labels, write_surface)
from srf_fixtures import tetrahedron, write_srf  # noqa: E402

CORPUS = os.path.join(HERE, 'corpus')
TABLE = [(1, 1.0, 0.0, 0.0, 1.0), (2, 0.0, 0.5, 1.0, 1.0)]


def text_of(write):
    with tempfile.TemporaryDirectory() as folder:
        path = write(os.path.join(folder, 'seed.gii'))
        with open(path) as f:
            return f.read()


def surface(encoding, **options):
    return text_of(lambda p: write_surface(p, TETRAHEDRON_POINTS, TETRAHEDRON_TRIANGLES,
                                           encoding=encoding, **options))


def exported_surface(varnel):
    with tempfile.TemporaryDirectory() as folder:
        srf = os.path.join(folder, 'seed.srf')
        write_srf(srf, *tetrahedron())
        subprocess.run([varnel, '--quiet', 'export', srf], check=True)
        with open(os.path.join(folder, 'seed.surf.gii')) as f:
            return f.read()


def seeds(varnel):
    ascii_surface = surface('ASCII', labels=[1, 2, 1, 2], table=label_table(TABLE))
    yield 'surface-ascii-labels', ascii_surface
    yield 'surface-base64', surface('B64BIN')
    yield 'surface-gzip-column-major', surface('B64GZ', ordering='ColumnMajorOrder')
    yield 'surface-older-names', (surface('B64BIN')
                                  .replace('"Base64Binary"', '"GIFTI_ENCODING_B64BIN"')
                                  .replace('"LittleEndian"', '"GIFTI_ENDIAN_LITTLE"'))
    # External data: the harness's input file itself, read as the array's bytes.
    yield 'surface-external', (surface('B64BIN')
                               .replace('"Base64Binary"', '"ExternalFileBinary"')
                               .replace('ExternalFileName=""',
                                        'ExternalFileName="input.surf.gii"'))
    yield 'labels-gzip', text_of(lambda p: write_labels(p, [1, 2, 2, 1], label_table(TABLE)))
    yield 'time-series-ascii', text_of(lambda p: write_arrays(
        p, [('NIFTI_INTENT_TIME_SERIES', [1.0, 2.0, 3.0, 4.0])] * 2))
    # Shapes that crashed gifticlib.
    yield 'metadata-in-metadata', ascii_surface.replace(
        '<MetaData />', '<MetaData><MetaData /></MetaData>', 1)
    yield 'data-outside-array', ascii_surface.replace('<LabelTable>', '<Data>0 1</Data><LabelTable>')
    yield 'nested-eleven-deep', ascii_surface.replace(
        '</GIFTI>', '<a>' * 11 + '</a>' * 11 + '</GIFTI>').replace('GIFTI', 'GIFTX')
    if varnel:
        exported = exported_surface(varnel)
        yield 'exported-surface', exported
        yield 'exported-surface-changed-byte', exported.replace('<MetaData>', '>MetaData>', 1)


def main():
    os.makedirs(CORPUS, exist_ok=True)
    for name, text in seeds(sys.argv[1] if len(sys.argv) > 1 else None):
        with open(os.path.join(CORPUS, f'seed-{name}.gii'), 'w') as f:
            f.write(text)


if __name__ == '__main__':
    main()
