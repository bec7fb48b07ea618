"""Writes the seed inputs of fuzz/corpus/NAME from the test fixtures (run with /usr/bin/python3).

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
from mtc_fixtures import write_mtc  # noqa: E402
from poi_fixtures import Patch, poi_text  # noqa: E402
from smp_fixtures import smp_bytes, smp_map  # noqa: E402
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
    yield 'data-outside-array', ascii_surface.replace('<LabelTable>',
                                                      '<Data>0 1</Data><LabelTable>')
    yield 'nested-eleven-deep', ascii_surface.replace(
        '</GIFTI>', '<a>' * 11 + '</a>' * 11 + '</GIFTI>').replace('GIFTI', 'GIFTX')
    if varnel:
        exported = exported_surface(varnel)
        yield 'exported-surface', exported
        yield 'exported-surface-changed-byte', exported.replace('<MetaData>', '>MetaData>', 1)


def bytes_of(write):
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, 'seed')
        write(path)
        with open(path, 'rb') as f:
            return f.read()


def srf_seeds():
    vertices, triangles = tetrahedron()
    rings = [[1, 2, 3], [0, 3, 2], [0, 1, 3], [0, 2, 1]]
    yield 'tetrahedron-rings', bytes_of(lambda p: write_srf(p, vertices, triangles,
                                                            neighbors=rings, strips=(0, 1, 2)))
    yield 'version-3', bytes_of(lambda p: write_srf(p, vertices, triangles, version=3.0))
    yield 'empty', bytes_of(lambda p: write_srf(p, [], []))


def mtc_seeds():
    yield 'two-volumes', bytes_of(lambda p: write_mtc(p, [[1, 2, 3, 4], [5, 6, 7, 8]]))
    yield 'version-0-no-names', bytes_of(lambda p: write_mtc(p, [[0.5]], version=0, vtc='',
                                                             prt=''))


def smp_seeds():
    maps = [smp_map(1, [1.0, 2.0, 3.0, 4.0], 't map', DF1=20),
            smp_map(3, [0.1, 0.2, 0.3, 0.4], 'lags', NrOfLags=3, MinLag=-1, MaxLag=1)]
    for version in (2, 4, 5):
        yield f'version-{version}', smp_bytes(version, 4, maps)


def poi_seeds():
    patches = [Patch('frontal', (255, 0, 0), [0, 1, 2], 'notes.txt'),
               Patch('empty', (0, 128, 255), [])]
    yield 'two-patches', poi_text(patches, from_mesh='S1_LH.srf', mesh_vertices=4).encode()
    yield 'lf-line-ends', poi_text(patches[:1], eol='\n').encode()


def write_corpus(name, extension, inputs):
    folder = os.path.join(CORPUS, name)
    os.makedirs(folder, exist_ok=True)
    for seed, content in inputs:
        mode = 'w' if isinstance(content, str) else 'wb'
        with open(os.path.join(folder, f'seed-{seed}{extension}'), mode) as f:
            f.write(content)


def main():
    write_corpus('gifti', '.gii', seeds(sys.argv[1] if len(sys.argv) > 1 else None))
    write_corpus('srf_file', '.srf', srf_seeds())
    write_corpus('mtc_file', '.mtc', mtc_seeds())
    write_corpus('smp_file', '.smp', smp_seeds())
    write_corpus('poi_file', '.poi', poi_seeds())


if __name__ == '__main__':
    main()
