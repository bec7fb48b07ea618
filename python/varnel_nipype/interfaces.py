"""The three varnel commands as Nipype CommandLine interfaces."""
import json
import os
import shlex
import shutil

from nipype.interfaces.base import (CommandLine, CommandLineInputSpec, Directory, File,
                                    InputMultiObject, TraitedSpec, isdefined, traits)

WRITTEN_LIST = 'varnel_written.jsonl'
MANIFEST = 'varnel_manifest.tsv'
# The traits that give each input a partner of its own, and the manifest column of each.
PAIRS = {'surfaces': 'surface', 'meshes': 'mesh', 'colors_files': 'colors', 'df_answers': 'df'}
LOG_FILE = 'varnel_log.txt'


def varnel_command():
    """The varnel that runs unless an interface is given command=: the one installed with this
    package, else the first on PATH."""
    try:
        from ._installed import VARNEL
    except ImportError:
        return shutil.which('varnel') or 'varnel'
    return VARNEL


class _AbsoluteFile(File):
    """A file named as the user gave it, kept absolute: the interface runs in a folder of its
    own. Links are not resolved, as varnel names outputs after the name given."""

    def validate(self, objekt, name, value, return_pathlike=False):
        return os.path.abspath(super().validate(objekt, name, value))


class _AbsoluteDirectory(Directory):
    def validate(self, objekt, name, value, return_pathlike=False):
        return os.path.abspath(super().validate(objekt, name, value))


def _existing(**metadata):
    return _AbsoluteFile(exists=True, **metadata)


class VarnelError(RuntimeError):
    """A varnel run that failed; the message gives varnel's reason for each file."""


class _CommonInputSpec(CommandLineInputSpec):
    in_files = InputMultiObject(_existing(), argstr='-- %s', position=-1,
                                desc='the FILEs, each converted on its own')
    manifest = _existing(argstr='--manifest %s', xor=['in_files'],
                         desc='a tab-separated table of the FILEs, a row each with its partners '
                              '(columns input, surface, mesh, colors, df)')
    surfaces = traits.List(traits.Str, requires=['in_files'],
                           desc="per FILE, the .srf file opened as the host's current surface "
                                "for it ('' for none)")
    # Both default to the folder the interface runs in, known only when it runs.
    output_dir = _AbsoluteDirectory(argstr='--output-dir %s',
                                    desc='where the outputs go; the folder of the run when unset')
    written_list = _AbsoluteFile(argstr='--written %s',
                                 desc=f'the JSON lines of what each FILE became; {WRITTEN_LIST} '
                                      'in the folder of the run when unset')
    jobs = traits.Range(low=0, argstr='--jobs %d',
                        desc='FILEs converted at once by worker processes; 0: one per processor')
    quiet = traits.Bool(argstr='--quiet', desc='keep the host log off standard output')
    plugin_library = _existing(argstr='--plugin %s',
                               desc='the plug-in library to load instead of the installed one')
    host_version = traits.Str(argstr='--host-version %s',
                              desc='the version X.Y.Z the host reports')
    surface = _existing(argstr='--surface %s',
                        desc="an .srf file opened as the host's current surface")
    mtc = _existing(argstr='--mtc %s', desc='an .mtc time course linked to it')
    smp = _existing(argstr='--smp %s', desc='an .smp file of maps loaded onto it')
    poi = _existing(argstr='--poi %s', desc='a .poi file of patches loaded onto it')


class _CurrentInputSpec(_CommonInputSpec):
    in_files = InputMultiObject(_existing(), argstr='-- %s', position=-1, mandatory=True,
                                xor=['current', 'manifest'],
                                desc='the FILEs, each converted on its own')
    current = traits.Bool(argstr='--current', xor=['in_files'], requires=['current_type'],
                          desc="take the host's current object instead of FILEs")
    current_type = traits.Enum('srf', 'mtc', 'smp', 'poi', argstr='--type %s',
                               requires=['current'], desc='the object --current names')


class ExportInputSpec(_CurrentInputSpec):
    colors = traits.Bool(argstr='--colors', desc="also export a surface's colours (.label.gii)")
    binary = traits.Bool(argstr='--binary', desc='ask for binary encoding')
    encoding = traits.Enum('ascii', 'base64', 'gzip', 'ASCII', 'Base64Binary', 'GZipBase64Binary',
                           argstr='--encoding %s',
                           desc='the encoding of the exported values (default ascii)')
    structure = traits.Str(argstr='--structure %s',
                           desc="every output's anatomical structure as Workbench names it "
                                "(CortexLeft, ...), or 'auto': the one each file's name marks")
    dense_labels = traits.Bool(argstr='--dense-labels',
                               desc='patches as one label per vertex of their mesh')
    workbench = traits.Bool(argstr='--workbench',
                            desc='the form Workbench opens as it is: structure auto, dense '
                                 'labels, gzip encoding, time courses as .func.gii')


class ImportInputSpec(_CommonInputSpec):
    in_files = InputMultiObject(_existing(), argstr='-- %s', position=-1, mandatory=True,
                                xor=['manifest'], desc='the GIFTI FILEs, each imported on its own')
    colors_file = _existing(argstr='--colors %s',
                            desc="a .label.gii file with the surface's colours")
    reverse_winding = traits.Bool(argstr='--reverse-winding',
                                  desc='reverse the winding of every triangle')
    report = traits.Bool(argstr='--report', desc='log the header report of what was made')
    open = traits.Bool(argstr='--open', desc='let the host open, link or load the result')
    df = traits.List(traits.Float, argstr='--df %s...',
                     desc='answers to the degrees-of-freedom questions, in order')
    mesh = _existing(argstr='--mesh %s', desc='the surface a patch import asks for')
    meshes = traits.List(traits.Str, requires=['in_files'],
                         desc="per FILE, the surface its patch import asks for ('' for none)")
    colors_files = traits.List(traits.Str, requires=['in_files'],
                               desc="per FILE, the .label.gii file of its surface's colours "
                                    "('' for none)")
    df_answers = traits.List(traits.List(traits.Float), requires=['in_files'],
                             desc='per FILE, its answers to the degrees-of-freedom questions')


class PrintInputSpec(_CurrentInputSpec):
    to_file = traits.Bool(argstr='--to-file', desc='also write each report as NAME_info.txt')
    no_log = traits.Bool(argstr='--no-log', requires=['to_file'],
                         desc='keep the report out of the log (needs to_file)')


class VarnelOutputSpec(TraitedSpec):
    out_files = traits.List(File(exists=True),
                            desc='every file varnel wrote, in the order of the inputs')
    records = traits.List(traits.Dict,
                          desc='per input: "input", "status", "written" (the --written lines)')
    written_list = File(exists=True, desc='the --written list itself')
    log_file = File(exists=True, desc="the host log of the run (varnel's standard output)")


def _quoted(value):
    if isinstance(value, str):
        return shlex.quote(value)
    if isinstance(value, (list, tuple)):
        return [_quoted(item) for item in value]
    return value


class _Varnel(CommandLine):
    _subcommand = None
    _terminal_output = 'allatonce'
    output_spec = VarnelOutputSpec

    def __init__(self, command=None, **inputs):
        super().__init__(command=command or varnel_command(), **inputs)

    @property
    def cmd(self):
        return shlex.quote(super().cmd) + ' ' + self._subcommand

    # The command line runs through a shell: every value is one word there.
    def _format_arg(self, name, trait, value):
        return super()._format_arg(name, trait, _quoted(value))

    def _written_path(self):
        if isdefined(self.inputs.written_list):
            return self.inputs.written_list
        return os.path.abspath(WRITTEN_LIST)

    def _pairs(self):
        return {name: getattr(self.inputs, name) for name in PAIRS
                if self.inputs.trait(name) is not None and isdefined(getattr(self.inputs, name))}

    def _write_manifest(self, pairs):
        """The FILEs and their partners as a manifest in the folder of the run."""
        files = self.inputs.in_files
        for name, values in pairs.items():
            if len(values) != len(files):
                raise ValueError(f'{name} holds {len(values)} entries for {len(files)} in_files')
        path = os.path.abspath(MANIFEST)
        columns = ['input'] + [PAIRS[name] for name in pairs]
        with open(path, 'w', encoding='utf-8', errors='surrogateescape') as f:
            f.write('\t'.join(columns) + '\n')
            for i, file in enumerate(files):
                cells = [file]
                for name, values in pairs.items():
                    value = values[i]
                    if name == 'df_answers':
                        cells.append(' '.join(repr(float(v)) for v in value))
                    else:
                        cells.append(os.path.abspath(value) if value else '')
                if any('\t' in cell or '\n' in cell for cell in cells):
                    raise ValueError(f'a manifest cannot hold the name {cells!r}')
                f.write('\t'.join(cells) + '\n')
        return path

    def _parse_inputs(self, skip=None):
        skip = list(skip or []) + ['output_dir', 'written_list'] + list(PAIRS)
        output_dir = self.inputs.output_dir if isdefined(self.inputs.output_dir) else '.'
        own = ['--output-dir', shlex.quote(output_dir), '--written',
               shlex.quote(self._written_path())]
        pairs = self._pairs()
        if pairs:
            # The FILEs go into the manifest, each with its partners.
            own += ['--manifest', shlex.quote(self._write_manifest(pairs))]
            skip.append('in_files')
        return own + super()._parse_inputs(skip=skip)

    def _records(self):
        with open(self._written_path(), encoding='utf-8', errors='surrogateescape') as f:
            return [json.loads(line) for line in f if line.strip()]

    def _run_interface(self, runtime):
        written = self._written_path()
        if os.path.lexists(written):
            os.remove(written)
        runtime = super()._run_interface(runtime)
        with open(os.path.abspath(LOG_FILE), 'w', encoding='utf-8') as f:
            f.write(runtime.stdout or '')
        if runtime.returncode != 0:
            raise VarnelError(self._failure(runtime))
        return runtime

    def _failure(self, runtime):
        reasons = []
        if os.path.exists(self._written_path()):
            reasons = [f"{r['input']}: {r.get('reason', 'failed')}"
                       for r in self._records() if r['status'] != 'ok']
        if not reasons:
            reasons = [line[len('varnel: '):] for line in (runtime.stderr or '').splitlines()
                       if line.startswith('varnel: ') and not line.startswith('varnel: message:')]
        return (f'varnel {self._subcommand} failed (exit status {runtime.returncode}):\n  '
                + '\n  '.join(reasons or ['no reason given'])
                + f'\ncommand: {runtime.cmdline}')

    def _list_outputs(self):
        outputs = self.output_spec().trait_get()
        records = self._records()
        for record in records:
            record['written'] = [os.path.abspath(path) for path in record['written']]
        outputs['records'] = records
        outputs['out_files'] = [path for record in records for path in record['written']]
        outputs['written_list'] = self._written_path()
        outputs['log_file'] = os.path.abspath(LOG_FILE)
        return outputs


class VarnelExport(_Varnel):
    """varnel export: each .srf, .mtc, .smp or .poi file to GIFTI (.surf.gii, .time.gii,
    .func.gii, .label.gii; with colors also the surface's colours as .label.gii)."""
    _subcommand = 'export'
    input_spec = ExportInputSpec


class VarnelImport(_Varnel):
    """varnel import: each GIFTI file into the host format its arrays hold (.srf, .mtc, .smp,
    .poi); a time course needs its surface, a patch import its mesh."""
    _subcommand = 'import'
    input_spec = ImportInputSpec


class VarnelPrint(_Varnel):
    """varnel print: the header report of each file, in log_file and with to_file as
    NAME_info.txt files."""
    _subcommand = 'print'
    input_spec = PrintInputSpec
