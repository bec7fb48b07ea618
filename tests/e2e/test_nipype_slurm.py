"""The Nipype workflow on a Slurm cluster that the test starts on this machine: the SLURM
plug-in runs every node as a batch job, the outputs are those of plain varnel runs, and the
daemons are gone afterwards."""
import getpass
import os
import shutil
import tempfile
import unittest

import nipype_workflow
import slurm_cluster
from varnel_run import TMP_ROOT, VarnelTestCase, left_out

BUILD = os.environ.get('VARNEL_BUILD_DIR', '')


def processes_naming(text):
    """The processes whose command line names `text`."""
    found = []
    for entry in os.listdir('/proc'):
        if not entry.isdigit():
            continue
        try:
            with open(f'/proc/{entry}/cmdline', 'rb') as f:
                if text.encode() in f.read():
                    found.append(int(entry))
        except OSError:
            pass
    return found


@unittest.skipIf(slurm_cluster.why_not_here(), slurm_cluster.why_not_here())
@unittest.skipIf(left_out('nipype'), left_out('nipype'))
class SlurmWorkflow(VarnelTestCase):
    def test_the_workflow_runs_as_slurm_jobs_and_makes_what_plain_varnel_makes(self):
        # The daemons keep their state under the build folder; a short path, as munged's
        # socket name must fit in a socket address.
        os.makedirs(BUILD or TMP_ROOT, exist_ok=True)
        state = tempfile.mkdtemp(prefix='slurm-', dir=BUILD or TMP_ROOT)
        self.addCleanup(shutil.rmtree, state, ignore_errors=True)
        subjects = nipype_workflow.make_subjects(self.path('data'))
        base = self.path('work')
        environ = dict(os.environ)
        self.addCleanup(os.environ.update, environ)
        self.addCleanup(lambda: [os.environ.pop(k) for k in set(os.environ) - set(environ)])
        with slurm_cluster.SlurmCluster(state) as cluster:
            # What the jobs need: the cluster's configuration, the interfaces, a user name.
            os.environ.update(cluster.environ)
            os.environ['PYTHONPATH'] = os.pathsep.join(
                [nipype_workflow.PACKAGE_FOLDER] + [p for p in [environ.get('PYTHONPATH')] if p])
            os.environ.setdefault('LOGNAME', getpass.getuser())
            flow = nipype_workflow.workflow(base, subjects)
            flow.config['execution']['poll_sleep_duration'] = 0.5
            flow.run(plugin='SLURM', plugin_args={'sbatch_args': '--time=10 --cpus-per-task=1'})
            jobs = cluster.run('squeue', '-h', '-o', '%i')
            self.assertEqual(jobs.strip(), '')
        for name, pid in cluster.stopped:
            self.assertFalse(os.path.exists(f'/proc/{pid}'), f'{name} ({pid}) still runs')
        self.assertEqual(processes_naming(state), [])
        made = nipype_workflow.workflow_outputs(base, subjects)
        plain = nipype_workflow.plain_outputs(self.path('plain'), subjects)
        self.assertEqual(sorted(made), sorted(plain))
        for key in plain:
            self.assertEqual(made[key], plain[key], key)
        # Each node ran as a Slurm job: its batch output is in the workflow's batch folder.
        batch = os.path.join(base, 'varnel_subjects', 'batch')
        self.assertTrue([n for n in os.listdir(batch) if n.startswith('slurm-')], batch)


if __name__ == '__main__':
    unittest.main()
