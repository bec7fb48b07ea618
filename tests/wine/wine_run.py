"""Runs the Windows host stand-in under Wine, and the Linux varnel beside it."""
import os
import shutil
import subprocess

# The end-to-end tests' fixtures and runner (tests/e2e, on PYTHONPATH) serve here too.
from varnel_run import Result, VarnelTestCase, varnel

WINE = os.environ.get('WINE', '/usr/lib/wine/wine64')
ARDANIS_KT = os.environ['ARDANIS_KT']
ARDANIS_KT_WITHOUT_VERSION = os.environ['ARDANIS_KT_WITHOUT_VERSION']
VARNEL_DLL = os.environ['VARNEL_DLL']
OBJDUMP = os.environ.get('OBJDUMP', 'x86_64-w64-mingw32-objdump')


def windows_host(*args, host=ARDANIS_KT, cwd=None):
    """ArdanisKT.exe (or another host executable) with varnel's command line."""
    completed = subprocess.run([WINE, host, *args], stdin=subprocess.DEVNULL,
                               capture_output=True, text=True, cwd=cwd, timeout=600)
    return Result(completed)


def install_host(folder, host=ARDANIS_KT, name='ArdanisKT.exe'):
    """A copy of a host executable under the given name, the plug-in DLL beside it."""
    os.makedirs(folder, exist_ok=True)
    shutil.copy(host, os.path.join(folder, name))
    shutil.copy(VARNEL_DLL, os.path.join(folder, 'Varnel.dll'))
    return os.path.join(folder, name)


def pe_tables(path):
    """The DLLs a Windows module imports and the names it exports, from objdump."""
    out = subprocess.run([OBJDUMP, '-p', path], capture_output=True, text=True, check=True,
                         timeout=120).stdout
    imports = [line.split(':', 1)[1].strip() for line in out.splitlines()
               if line.strip().startswith('DLL Name:')]
    exports, in_names = [], False
    for line in out.splitlines():
        if line.startswith('[Ordinal/Name Pointer] Table'):
            in_names = True
        elif in_names:
            if not line.strip():
                break
            exports.append(line.split(']', 1)[1].strip())
    return imports, exports


def varnel_linux(*args, cwd):
    """The Linux build's varnel, the reference for every result."""
    if not os.path.exists(os.environ['VARNEL']):
        raise AssertionError('no Linux build at ' + os.environ['VARNEL'] +
                             ': build it first (make test-release)')
    return varnel(*args, cwd=cwd)


__all__ = ['VarnelTestCase', 'windows_host', 'install_host', 'pe_tables', 'varnel_linux',
           'ARDANIS_KT', 'ARDANIS_KT_WITHOUT_VERSION', 'VARNEL_DLL']
