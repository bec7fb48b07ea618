"""A single-node Slurm cluster on this machine for the tests: munged, slurmctld and slurmd for
localhost, on ports picked free, with every file they keep under one folder; stopped by the
process ids it started. Controller and node are both named localhost at 127.0.0.1, so the
machine's own name need not resolve (it often does not in a container)."""
import os
import secrets
import shutil
import signal
import socket
import subprocess
import tempfile
import time
import unittest

from varnel_run import left_out

DAEMONS = ['munged', 'slurmctld', 'slurmd', 'sbatch', 'squeue', 'sinfo']
SBIN = ['/usr/sbin', '/usr/bin', '/sbin', '/bin']


def find(program):
    return shutil.which(program) or shutil.which(program, path=os.pathsep.join(SBIN))


def why_not_here():
    """Why this machine cannot start the cluster, or None when it can."""
    if left_out('slurm'):
        return left_out('slurm')
    if os.name != 'posix' or not hasattr(os, 'geteuid'):
        return 'the Slurm daemons run on Linux only'
    if os.geteuid() != 0:
        return ('the Slurm daemons must be started as root (slurmd runs each job as its '
                'user); run the tests as root to run this one')
    missing = [name for name in DAEMONS if find(name) is None]
    if missing:
        return ('not installed: ' + ', '.join(missing) +
                " (Debian's slurm-wlm and munge; scripts/install-deps.sh test installs them)")
    return None


def free_ports(count):
    """Ports no one listens on now, on the loopback address."""
    sockets, ports = [], []
    for _ in range(count):
        s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        s.bind(('127.0.0.1', 0))
        sockets.append(s)
        ports.append(s.getsockname()[1])
    for s in sockets:
        s.close()
    return ports


CONFIG = """\
ClusterName=varneltest
SlurmctldHost=localhost(127.0.0.1)
SlurmctldPort={controller_port}
SlurmdPort={node_port}
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket={munge_socket}
SlurmUser=root
SlurmdUser=root
StateSaveLocation={folder}/state
SlurmdSpoolDir={folder}/spool
SlurmctldPidFile={folder}/slurmctld.pid
SlurmdPidFile={folder}/slurmd.pid
SlurmctldLogFile={folder}/slurmctld.log
SlurmdLogFile={folder}/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
JobContainerType=job_container/none
MpiDefault=none
SwitchType=switch/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
SchedulerType=sched/backfill
SchedulerParameters=batch_sched_delay=0,sched_min_interval=0
ReturnToService=2
MailProg=/bin/true
SlurmdParameters=config_overrides
NodeName=localhost NodeAddr=127.0.0.1 CPUs={cpus} State=UNKNOWN
PartitionName=varnel Nodes=localhost Default=YES MaxTime=INFINITE State=UP
"""


class SlurmCluster:
    """Use as a context manager; `environ` is what Slurm's commands need to find it."""

    def __init__(self, folder, cpus=4):
        self.folder = os.path.abspath(folder)
        self.cpus = cpus
        self.processes = []
        self.environ = {}
        self.socket_folder = None
        self.stopped = []

    def __enter__(self):
        reason = why_not_here()
        if reason:
            raise unittest.SkipTest(reason)
        # A port picked free can be taken by another program before a daemon binds it.
        for attempt in range(3):
            try:
                self.start()
                return self
            except RuntimeError:
                self.stop()
                if attempt == 2:
                    raise
            except BaseException:
                self.stop()
                raise
        return self

    def __exit__(self, *error):
        self.stop()

    def path(self, name):
        return os.path.join(self.folder, name)

    def start(self):
        # munged wants folders that only their owner may write to.
        os.makedirs(self.folder, mode=0o700, exist_ok=True)
        os.chmod(self.folder, 0o700)
        for name in ['munge', 'state', 'spool']:
            os.makedirs(self.path(name), mode=0o700, exist_ok=True)
        key = self.path('munge/munge.key')
        with open(os.open(key, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600), 'wb') as f:
            f.write(secrets.token_bytes(1024))
        socket_path = self.path('munge/munge.socket')
        if len(os.fsencode(socket_path)) > 100:
            # A socket's name has room for 107 bytes.
            self.socket_folder = tempfile.mkdtemp(prefix='varnel-munge-')
            socket_path = os.path.join(self.socket_folder, 'munge.socket')
        self.launch('munged', [find('munged'), '--foreground', '--force', '--key-file', key,
                               '--socket', socket_path, '--pid-file', self.path('munge/munged.pid'),
                               '--log-file', self.path('munge/munged.log'),
                               '--seed-file', self.path('munge/munged.seed'),
                               '--num-threads', '2'])
        self.wait(lambda: os.path.exists(socket_path), 'munged to open its socket')
        controller_port, node_port = free_ports(2)
        config = self.path('slurm.conf')
        with open(config, 'w') as f:
            f.write(CONFIG.format(controller_port=controller_port, node_port=node_port,
                                  munge_socket=socket_path, folder=self.folder, cpus=self.cpus))
        self.environ = {'SLURM_CONF': config}
        self.launch('slurmctld', [find('slurmctld'), '-D', '-i', '-f', config])
        self.launch('slurmd', [find('slurmd'), '-D', '-f', config, '-N', 'localhost'])
        self.wait(self.node_ready, 'the node to be idle')

    def launch(self, name, command):
        log = open(self.path(name + '.out'), 'wb')
        process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=log,
                                   stderr=subprocess.STDOUT, cwd=self.folder,
                                   env={**os.environ, **self.environ})
        log.close()
        self.processes.append((name, process))

    def run(self, *command, check=True):
        done = subprocess.run(command, capture_output=True, text=True, timeout=60,
                              stdin=subprocess.DEVNULL, env={**os.environ, **self.environ})
        if check and done.returncode != 0:
            raise RuntimeError(f'{command}: {done.stdout}{done.stderr}')
        return done.stdout

    def node_ready(self):
        done = subprocess.run([find('sinfo'), '-h', '-N', '-o', '%T'], capture_output=True,
                              text=True, timeout=60, stdin=subprocess.DEVNULL,
                              env={**os.environ, **self.environ})
        return done.returncode == 0 and done.stdout.strip() in ('idle', 'mixed')

    def wait(self, condition, what, seconds=120):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            for name, process in self.processes:
                if process.poll() is not None:
                    raise RuntimeError(f'{name} ended with status {process.returncode} while '
                                       f'waiting for {what}:\n{self.logs()}')
            if condition():
                return
            time.sleep(0.2)
        raise RuntimeError(f'waited {seconds} s in vain for {what}:\n{self.logs()}')

    def logs(self):
        text = []
        for name in ['munged.out', 'munge/munged.log', 'slurmctld.out', 'slurmctld.log',
                     'slurmd.out', 'slurmd.log']:
            if os.path.exists(self.path(name)):
                with open(self.path(name), errors='replace') as f:
                    text.append(f'--- {name}\n' + f.read()[-4000:])
        return '\n'.join(text)

    def stop(self):
        """Ends the daemons this cluster started, the last started first."""
        for name, process in reversed(self.processes):
            if process.poll() is None:
                process.send_signal(signal.SIGTERM)
                try:
                    process.wait(timeout=30)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait(timeout=30)
        self.stopped += [(name, process.pid) for name, process in self.processes]
        self.processes = []
        if self.socket_folder:
            shutil.rmtree(self.socket_folder, ignore_errors=True)
