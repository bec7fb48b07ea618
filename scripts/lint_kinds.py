"""Fails when a kind's extension, --type value or FileTypeId number is written out as a literal,
or a host format's FileTypeId enumerator is branched on (a case label, a comparison), anywhere
but where that kind is described: its own folder, the kinds' names in core/file_kinds.*, its
stand-in documents and exports, its varnel row (host/cli/K_document.cpp), varnel's help text and
option table, and the tests, benchmarks and fuzzers. Also fails when a host format's headers are
included elsewhere than there, the list of kinds and (a surface's) the kinds that sit on a
surface.
One pass over the sources."""
import os
import re
import subprocess
import sys

# kind, folder, extension, FileTypeId, its enumerator; GIFTI first, then the host formats
KINDS = [
    ('gii', 'gifti', 'gii', 1, 'Gifti'),
    ('srf', 'srf', 'srf', 2, 'SRF'),
    ('mtc', 'mtc', 'mtc', 3, 'MTC'),
    ('smp', 'smp', 'smp', 4, 'SMP'),
    ('poi', 'poi', 'poi', 5, 'POI'),
]
FORMATS = [kind[0] for kind in KINDS[1:]]
SURFACE = 'srf'

# Where any kind may be named, and where one kind may be.
SHARED_PLACES = re.compile(
    r'^(tests|bench|fuzz)/|^core/file_kinds\.(h|cpp)$|^host/cli/(command_help|option_table)\.cpp$')


def places_of(word, folder):
    return re.compile(rf'^{folder}/|^host/stand_in/({word}_[a-z_]+|ardanis_host_{word})\.(h|cpp)$'
                      rf'|^host/cli/{word}_document\.cpp$')


# A literal that names a kind: GIFTI's own ".gii", not the ".surf.gii" of what a host format
# becomes; a FileTypeId number beside the parameter's name or a FileTypeId variable; and a
# branch on a host format's number (a case label, a comparison): what the kind does belongs to
# its row, not to a switch elsewhere.
def patterns_of(word, extension, number, enumerator):
    branches = [] if word == 'gii' else [
        (re.compile(rf'(case\s+|[=!]=\s*)(varnel::)?k{enumerator}FileType\b'
                    rf'|\bk{enumerator}FileType\s*[=!]='), None)]
    return branches + [
        (re.compile(rf'"([^"]*[^A-Za-z0-9_."])?\.{extension}([^A-Za-z0-9_][^"]*)?"|"{word}"'),
         None),
        (re.compile(rf'"[^"]*[A-Za-z0-9_]\.{extension}([^A-Za-z0-9_][^"]*)?"'),
         re.compile(r'\.[a-z]+\.gii')),
        (re.compile(rf'(filetypeid|filetype)[^;]*[^A-Za-z0-9_.]{number}([^A-Za-z0-9_.]|$)',
                    re.IGNORECASE),
         re.compile(r'k[A-Za-z]*FileType')),
    ]


LINE_COMMENT = re.compile(r'(^|[^:"])//.*$')
INCLUDE = re.compile(r'.*#include "(' + '|'.join(FORMATS) + r')/')


def sources():
    listed = subprocess.run(['git', 'ls-files', '-co', '--exclude-standard', '*.cpp', '*.h'],
                            capture_output=True, text=True, check=True).stdout.splitlines()
    for name in listed:
        if os.path.isfile(name):
            with open(name, encoding='utf-8', errors='replace') as f:
                yield name, f.read().splitlines()


def named_outside(name, lines, kinds):
    """Lines of `name` that name a kind outside its places, with what they name."""
    if SHARED_PLACES.search(name):
        return []
    # The code without its // comments, as FILE:LINE:TEXT.
    code = [f'{name}:{n}:' + LINE_COMMENT.sub(r'\1', line, count=1)
            for n, line in enumerate(lines, 1)]
    found = []
    for word, places, patterns in kinds:
        if places.search(name):
            continue
        hits = {line for line in code for pattern, unless in patterns
                if pattern.search(line) and not (unless and unless.search(line))}
        found += [f'{line}   <- names the {word} kind outside its places' for line in sorted(hits)]
    return found


def included_outside(name, lines):
    """Includes of a host format's headers outside its places; the surface's may be included
    by the kinds that sit on it."""
    found = []
    for n, line in enumerate(lines, 1):
        match = INCLUDE.match(line)
        if not match:
            continue
        kind = match.group(1)
        if SHARED_PLACES.search(name) or name.startswith(kind + '/') or \
                name == 'plugin/data_kinds.cpp':
            continue
        if name.startswith('host/stand_in/') or name == f'host/cli/{kind}_document.cpp':
            continue
        if kind == SURFACE and name.split('/', 1)[0] in FORMATS:
            continue
        found.append(f'{name}:{n}:{line}   <- includes the {kind} kind outside its places')
    return found


def main():
    os.chdir(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
    kinds = [(word, places_of(word, folder), patterns_of(word, extension, number, enumerator))
             for word, folder, extension, number, enumerator in KINDS]
    named, included = [], []
    for name, lines in sources():
        named += named_outside(name, lines, kinds)
        included += included_outside(name, lines)
    found = named + included
    for line in found:
        print(line)
    if found:
        print('kind lint: take kind names from core/file_kinds.h; include a kind only where '
              'listed above', file=sys.stderr)
        return 1
    print('kind lint: every kind named only where it is described')
    return 0


if __name__ == '__main__':
    sys.exit(main())
