"""The host's .poi text files for the end-to-end tests: written and read by the layout alone."""
from collections import namedtuple

Patch = namedtuple('Patch', 'name color vertices info label_vertex', defaults=('', None))
PoiFile = namedtuple('PoiFile', 'version from_mesh mesh_vertices patches mtcs')


def poi_text(patches, from_mesh='', mesh_vertices=0, version=2, mtcs=0, eol='\r\n'):
    """The text the host writes for the patches, line by line."""
    lines = [f'FileVersion:      {version}', '', f'FromMeshFile:     "{from_mesh}"', '',
             f'NrOfMeshVertices: {mesh_vertices}', '', '', f'NrOfPOIs:         {len(patches)}',
             '']
    for p in patches:
        red, green, blue = p.color
        label_vertex = p.label_vertex
        if label_vertex is None:
            label_vertex = p.vertices[0] if p.vertices else 0
        lines += [f'NameOfPOI:        "{p.name}"', f'InfoTextFile:     "{p.info}"',
                  f'ColorOfPOI:       {red} {green} {blue}', f'LabelVertex:      {label_vertex}',
                  f'NrOfVertices:     {len(p.vertices)}']
        lines += [str(v) for v in p.vertices]
        lines.append('')
    lines += ['', f'NrOfPOIMTCs: {mtcs}']
    return eol.join(lines) + eol


def write_poi(path, patches, **fields):
    with open(path, 'wb') as f:
        f.write(poi_text(patches, **fields).encode('latin-1'))
    return path


def read_poi(path):
    """A .poi file as its writer lays it out; fails on any other layout."""
    with open(path, 'rb') as f:
        raw = f.read().decode('latin-1')
    assert raw.endswith('\r\n') and '\n' not in raw.replace('\r\n', ''), 'not CR LF throughout'
    lines = raw[:-2].split('\r\n')

    def value(line, key):
        assert line.startswith(key), (line, key)
        return line[len(key):]

    def quoted(line, key):
        text = value(line, key)
        assert text.startswith('"') and text.endswith('"'), line
        return text[1:-1]

    version = int(value(lines[0], 'FileVersion:      '))
    from_mesh = quoted(lines[2], 'FromMeshFile:     ')
    mesh_vertices = int(value(lines[4], 'NrOfMeshVertices: '))
    count = int(value(lines[7], 'NrOfPOIs:         '))
    assert lines[1] == lines[3] == lines[5] == lines[6] == lines[8] == ''
    at = 9
    patches = []
    for _ in range(count):
        name = quoted(lines[at], 'NameOfPOI:        ')
        info = quoted(lines[at + 1], 'InfoTextFile:     ')
        color = tuple(int(c) for c in value(lines[at + 2], 'ColorOfPOI:       ').split(' '))
        label_vertex = int(value(lines[at + 3], 'LabelVertex:      '))
        n = int(value(lines[at + 4], 'NrOfVertices:     '))
        vertices = [int(v) for v in lines[at + 5:at + 5 + n]]
        assert lines[at + 5 + n] == ''
        patches.append(Patch(name, color, vertices, info, label_vertex))
        at += 6 + n
    assert lines[at] == '' and at + 2 == len(lines), lines[at:]
    mtcs = int(value(lines[at + 1], 'NrOfPOIMTCs: '))
    return PoiFile(version, from_mesh, mesh_vertices, patches, mtcs)


def report(path, poi, from_mesh=None):
    """The header report the plug-in gives of a POI file."""
    text = (f'\nPOI filename: \n{path}\nFile type: Patch of Interest (*.poi)\n'
            f'File version: {poi.version}\n'
            f'From Mesh File: {poi.from_mesh if from_mesh is None else from_mesh}\n'
            f'Number of vertices: {poi.mesh_vertices}\nNumber of POIs: {len(poi.patches)}\n'
            f'Number of POI MTCs: {poi.mtcs}\n')
    for number, p in enumerate(poi.patches, 1):
        red, green, blue = p.color
        label_vertex = p.label_vertex
        if label_vertex is None:
            label_vertex = p.vertices[0] if p.vertices else 0
        text += (f'\nDetails for map nr: {number}\n\nNumber of vertices: {len(p.vertices)}\n'
                 f'POI name: {p.name}\nColor code: {red * 65536 + green * 256 + blue}\n'
                 f'Reference Vertex: {label_vertex}\nInfo Text File: {p.info}\n')
    return text
