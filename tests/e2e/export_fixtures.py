"""Readers of exported GIFTI files other than our own: Workbench and gifticlib's tool."""
import re
import subprocess

DIRECT = 0x3F000000  # first colour code of a direct R*65536 + G*256 + B colour


def wb_file_information(path):
    """What `wb_command -file-information` prints of a file; an AssertionError with its words
    when Workbench cannot read the file."""
    out = subprocess.run(['wb_command', '-file-information', path], capture_output=True,
                         text=True, timeout=300)
    if out.returncode != 0:
        raise AssertionError(f'wb_command cannot read {path}:\n{out.stdout}{out.stderr}')
    return out.stdout


def wb_information(path):
    """Workbench's `-file-information`: its 'Key: value' fields and its label table rows
    (key, name, (red, green, blue, alpha))."""
    fields, labels = {}, []
    in_table = False
    for line in wb_file_information(path).splitlines():
        if line.startswith('Label table'):
            in_table = True
            continue
        if in_table:
            parts = line.split()
            if len(parts) >= 6 and re.fullmatch(r'-?\d+', parts[0]):
                labels.append((int(parts[0]), ' '.join(parts[1:-4]),
                               tuple(float(x) for x in parts[-4:])))
            continue
        key, sep, value = line.partition(':')
        if sep:
            fields[key.strip()] = value.strip()
    return fields, labels


def gifti_test(path):
    """gifticlib's own consistency check; its exit status is 0 either way, its verdict
    stands in its output."""
    out = subprocess.run(['gifti_tool', '-infile', path, '-gifti_test'], capture_output=True,
                         text=True, timeout=300)
    text = out.stdout + out.stderr
    return f"'{path}' is VALID" in text, text
