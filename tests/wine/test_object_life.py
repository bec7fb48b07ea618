"""The plug-in object's life as a host built with the Microsoft compiler leads it: ObjectLife.exe
makes every call of the object from code built for that compiler's ABI and counts what the
plug-in frees. And the negative control: a plug-in of g++'s own layout fails under
ArdanisKT.exe, so no Wine case can pass by going around the host's caller."""
import os
import shutil
import subprocess
import unittest

from srf_fixtures import tetrahedron, write_srf
from wine_run import VARNEL_DLL, WINE, VarnelTestCase, install_host, windows_host

OBJECT_LIFE = os.environ['OBJECT_LIFE']
GNU_LAYOUT_PLUGIN = os.environ['GNU_LAYOUT_PLUGIN']

PLUGIN_CONSTRUCTORS = ['??0ARKTPluginInterface@@QEAA@XZ', '??0ARKTPluginInterface@@QEAA@AEBV0@@Z',
                       '??0ARKTPluginInterface@static_intf@@QEAA@XZ',
                       '??0ARKTPluginInterface@static_intf@@QEAA@AEBV01@@Z',
                       '??0giftiplugin@@QEAA@XZ', '??0giftiplugin@@QEAA@AEBV0@@Z']


class ObjectLife(VarnelTestCase):
    def life(self, case):
        """The facts ObjectLife.exe establishes for a case, run with Wine's heap checks on."""
        folder = self.path('host')
        os.makedirs(folder)
        shutil.copy(OBJECT_LIFE, folder)
        shutil.copy(VARNEL_DLL, folder)
        completed = subprocess.run(
            [WINE, os.path.join(folder, os.path.basename(OBJECT_LIFE)), case],
            stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=300,
            env={**os.environ, 'WINEDEBUG': 'warn+heap'})
        self.assertEqual(completed.returncode, 0, completed.stderr)
        heap = [line for line in completed.stderr.splitlines() if ':heap:' in line]
        self.assertEqual(heap, [], completed.stderr)
        return dict(line.split(': ', 1) for line in completed.stdout.splitlines())

    def test_execute_before_init_plugin_is_false_twice_and_changes_nothing(self):
        self.assertEqual(self.life('execute-before-init'), {
            'execute': '0 0', 'object unchanged': 'yes', 'frees': '0',
            # Deleted as the host deletes it: freed once.
            'frees after delete': '1'})

    def test_init_plugin_in_a_host_without_the_callbacks_is_false(self):
        self.assertEqual(self.life('init-without-host'), {'initPlugin': '0', 'execute': '0'})

    def test_the_exported_constructors_build_into_the_callers_storage(self):
        facts = self.life('construct')
        self.assertEqual(facts, {name: 'returns its storage yes, holds the exported table yes'
                                 for name in PLUGIN_CONSTRUCTORS})

    def test_entry_0_frees_only_with_flags_1_and_then_once(self):
        self.assertEqual(self.life('destroy'), {
            'own storage, entry 0 with flags 0, frees': '0',
            'own storage, complete destructor, frees': '0',
            "createPlugin's object, entry 0 with flags 0, frees": '0',
            "createPlugin's object, entry 0 with flags 1, frees": '1'})


class NegativeControl(VarnelTestCase):
    def test_a_plugin_of_the_gnu_layout_fails_under_the_host(self):
        host = install_host(self.path('host'))
        shutil.copy(GNU_LAYOUT_PLUGIN, self.path('host/Varnel.dll'))
        write_srf(self.path('S1_LH.srf'), *tetrahedron())
        result = windows_host('print', 'S1_LH.srf', host=host, cwd=self.dir)
        # Called as the host calls it, its entry for initPlugin is execute and the one for
        # execute a destructor: initPlugin never runs.
        self.assertEqual(result.stdout.splitlines(), ['execute', 'destructor', 'destructor'],
                         repr(result))


if __name__ == '__main__':
    unittest.main()
