"""The Nipype workflow of the tests: every subject's files exported to GIFTI, imported back and
reported, by the varnel_nipype interfaces; and the same conversions by plain varnel runs."""
import glob
import os
import subprocess
import sys

# Nipype asks the network for its latest version unless told not to; the tests are offline.
os.environ.setdefault('NIPYPE_NO_ET', '1')

import numpy as np  # noqa: E402

import mtc_fixtures  # noqa: E402
import poi_fixtures  # noqa: E402
import smp_fixtures  # noqa: E402
import srf_fixtures  # noqa: E402
from varnel_run import EXAMPLES, VARNEL  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')
PACKAGE_FOLDER = os.path.normpath(os.path.join(ROOT, 'python'))
if PACKAGE_FOLDER not in sys.path:
    sys.path.insert(0, PACKAGE_FOLDER)

STAGES = ['export', 'import', 'report']


def import_pairs(records):
    """What an export wrote, as FILEs to import: each file it wrote first, with the surface's
    colours, written beside the surface, as that file's partner."""
    files = [record['written'][0] for record in records]
    colors = [record['written'][1] if len(record['written']) > 1 else '' for record in records]
    return files, colors


def make_subjects(folder):
    """The example files as subject S1 and two generated subjects: name -> (surface, files)."""
    subjects = {'S1': (os.path.join(EXAMPLES, 'S1_LH.srf'),
                       sorted(os.path.join(EXAMPLES, name) for name in os.listdir(EXAMPLES)
                              if name.endswith(('.srf', '.mtc', '.smp', '.poi'))))}
    rng = np.random.default_rng(23)
    for name, order in [('S2', 2), ('S3', 1)]:
        own = os.path.join(folder, name)
        os.makedirs(own)
        vertices, triangles = srf_fixtures.icosphere(order, radius=50.0)
        n = len(vertices)
        surface = os.path.join(own, f'{name}_RH.srf')
        srf_fixtures.write_srf(surface, vertices, triangles, colors=[i % 2 for i in range(n)])
        course = mtc_fixtures.write_mtc(os.path.join(own, f'{name}_RH_run1.mtc'),
                                        rng.normal(size=(4, n)).astype(np.float32).tolist())
        maps = smp_fixtures.write_smp(
            os.path.join(own, f'{name}_RH_maps.smp'), 5, n,
            [smp_fixtures.smp_map(1, rng.normal(size=n).astype(np.float32), 'task', DF1=30),
             smp_fixtures.smp_map(2, rng.normal(size=n).astype(np.float32), 'r', DF1=28)],
            surface=os.path.basename(surface))
        patches = poi_fixtures.write_poi(
            os.path.join(own, f'{name}_RH_patches.poi'),
            [poi_fixtures.Patch(f'area {k}', (40 * k, 255 - 40 * k, 7), list(range(k, n, 5)))
             for k in range(3)], from_mesh=os.path.basename(surface), mesh_vertices=n)
        subjects[name] = (surface, [surface, course, maps, patches])
    return subjects


def workflow(base_dir, subjects, varnel=VARNEL):
    """Per subject: export with colours, import what was exported onto the subject's surface,
    each surface with its colours, and report what was imported to files."""
    from nipype import Function, MapNode, Workflow
    from varnel_nipype import VarnelExport, VarnelImport, VarnelPrint

    names = sorted(subjects)
    flow = Workflow(name='varnel_subjects', base_dir=base_dir)
    # The test reads every node's files, the last ones' too. Nipype looks for finished jobs
    # every 2 s by default, most of the workflow's time at this size. A failed node's crash
    # file goes beside the workflow, not into the folder the test runs in.
    flow.config['execution'] = {'remove_unnecessary_outputs': False, 'poll_sleep_duration': 0.1,
                                'crashdump_dir': base_dir}
    export = MapNode(VarnelExport(command=varnel, colors=True, quiet=True),
                     iterfield=['in_files'], name='export')
    export.inputs.in_files = [subjects[name][1] for name in names]
    pairs = MapNode(Function(input_names=['records'], output_names=['in_files', 'colors_files'],
                             function=import_pairs), iterfield=['records'], name='pairs')
    imports = MapNode(VarnelImport(command=varnel, quiet=True),
                      iterfield=['in_files', 'colors_files', 'surface', 'mesh'], name='import')
    imports.inputs.surface = [subjects[name][0] for name in names]
    imports.inputs.mesh = [subjects[name][0] for name in names]
    report = MapNode(VarnelPrint(command=varnel, to_file=True, no_log=True, quiet=True),
                     iterfield=['in_files'], name='report')
    flow.connect(export, 'records', pairs, 'records')
    flow.connect(pairs, 'in_files', imports, 'in_files')
    flow.connect(pairs, 'colors_files', imports, 'colors_files')
    flow.connect(imports, 'out_files', report, 'in_files')
    return flow


def workflow_outputs(base_dir, subjects):
    """What the workflow's nodes made, by (subject, stage, file name)."""
    names = sorted(subjects)
    made = {}

    def node(stage, index):
        return os.path.join(base_dir, 'varnel_subjects', stage, 'mapflow', f'_{stage}{index}')

    for at, stage in enumerate(STAGES):
        for index, name in enumerate(names):
            inputs = node(STAGES[at - 1], index) if at > 0 else None
            for path in glob.glob(os.path.join(node(stage, index), '*')):
                if not os.path.basename(path).startswith(('varnel_', '_', 'result_', 'command')):
                    made[(name, stage, os.path.basename(path))] = read(path, inputs)
    return made


def plain_outputs(folder, subjects, varnel=VARNEL):
    """The same conversions by varnel itself, each stage in a folder of its own, named there
    as the workflow's nodes name them."""
    made = {}
    for name, (surface, files) in sorted(subjects.items()):
        previous = files
        for stage, command in [('export', ['export', '--colors']),
                               ('import', ['import', '--surface', surface, '--mesh', surface]),
                               ('report', ['print', '--to-file', '--no-log'])]:
            own = os.path.join(folder, name, stage)
            os.makedirs(own)
            inputs = ['--', *previous]
            if stage == 'import':
                # A surface's colours go with it, as the manifest's partner.
                manifest = os.path.join(folder, name, 'import.tsv')
                with open(manifest, 'w') as f:
                    f.write('input\tcolors\n')
                    for path in previous:
                        if path.endswith('.surf.gii'):
                            f.write(f"{path}\t{path[:-len('.surf.gii')]}.label.gii\n")
                        elif not os.path.exists(path[:-len('.label.gii')] + '.surf.gii'):
                            f.write(f'{path}\t\n')
                inputs = ['--manifest', manifest]
            done = subprocess.run([varnel, '--quiet', *command, '--output-dir', '.', *inputs],
                                  cwd=own, capture_output=True, text=True,
                                  stdin=subprocess.DEVNULL, timeout=600)
            if done.returncode != 0:
                raise AssertionError(f'{name} {stage}: {done.stderr}')
            inputs = os.path.dirname(previous[0]) if stage != 'export' else None
            previous = sorted(os.path.join(own, n) for n in os.listdir(own))
            for path in previous:
                made[(name, stage, os.path.basename(path))] = read(path, inputs)
    return made


def read(path, inputs=None):
    """The file's bytes; a report names the file it reports, whose folder differs."""
    with open(path, 'rb') as f:
        data = f.read()
    if inputs is not None:
        data = data.replace(os.fsencode(os.path.join(inputs, '')), b'INPUTS/')
    return data
