"""The DLL and the host as Windows modules: what they import and export, and the
plug-in's refusal of a host it cannot bind."""
import os
import re
import shutil
import unittest

from srf_fixtures import tetrahedron, write_srf
from wine_run import (ARDANIS_KT, ARDANIS_KT_WITHOUT_VERSION, VARNEL_DLL, VarnelTestCase,
                      install_host, pe_tables, windows_host)

ENTRY_POINTS = ['createPlugin', 'getPluginName', 'getPluginDescription', 'getAuthor',
                'getHelpFile', 'getPluginVersion', 'getGUIScript']
# DLLs every Windows installation has; the plug-in must bring nothing else along.
SYSTEM_DLLS = {'kernel32.dll', 'msvcrt.dll', 'user32.dll', 'advapi32.dll', 'ntdll.dll',
               'shell32.dll', 'ole32.dll', 'ws2_32.dll', 'bcrypt.dll'}
CALLBACK_LIST = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'hostapi',
                             'host_callback_list.h')


def callback_names():
    with open(CALLBACK_LIST) as f:
        return re.findall(r'^\s*(?:TYPED|GENERIC|BOUND_ONLY)\((\w+)\)', f.read(), re.M)


class ModuleTables(unittest.TestCase):
    def test_the_dll_needs_only_windows_and_exports_the_plain_entry_points(self):
        imports, exports = pe_tables(VARNEL_DLL)
        self.assertTrue(imports)
        self.assertLessEqual({name.lower() for name in imports}, SYSTEM_DLLS, imports)
        for name in ENTRY_POINTS:
            self.assertIn(name, exports)
        # The classes, with their virtual tables, for hosts that link against them.
        for name in ['_ZN11giftiplugin10initPluginEv', '_ZN11giftiplugin7executeEv',
                     '_ZTV19ARKTPluginInterface', '_ZTVN11static_intf19ARKTPluginInterfaceE']:
            self.assertIn(name, exports)

    def test_the_host_exports_every_callback_by_its_plain_name(self):
        names = callback_names()
        self.assertEqual(len(names), 150)
        _, exports = pe_tables(ARDANIS_KT)
        self.assertLessEqual(set(names), set(exports))
        _, without = pe_tables(ARDANIS_KT_WITHOUT_VERSION)
        self.assertEqual(set(names) - set(without), {'ktGetVersionOfArdanisKT'})


class Binding(VarnelTestCase):
    def run_host(self, host):
        write_srf(self.path('S1_LH.srf'), *tetrahedron())
        return windows_host('print', 'S1_LH.srf', host=host, cwd=self.dir)

    def assertRefused(self, result):
        self.assertEqual(result.status, 2, repr(result))
        self.assertIn('varnel: the plug-in could not be initialised', result.stderr)
        # Nothing ran: not even the plug-in's first log line.
        self.assertEqual(result.stdout, '')
        self.assertEqual(result.messages, [])

    def test_host_of_the_right_name_binds(self):
        result = self.run_host(install_host(self.path('host')))
        self.assertEqual(result.status, 0, repr(result))
        self.assertIn('Number of vertices: 4', result.stdout)

    def test_host_executable_under_another_name_is_refused(self):
        self.assertRefused(self.run_host(install_host(self.path('host'), name='OtherHost.exe')))

    def test_host_without_its_version_callback_is_refused(self):
        self.assertRefused(self.run_host(install_host(self.path('host'),
                                                      host=ARDANIS_KT_WITHOUT_VERSION)))

    def test_host_finds_the_dll_in_its_plugins_folder(self):
        host = install_host(self.path('host'))
        os.makedirs(self.path('host/plugins'))
        shutil.move(self.path('host/Varnel.dll'), self.path('host/plugins/Varnel.dll'))
        result = self.run_host(host)
        self.assertEqual(result.status, 0, repr(result))
        self.assertIn('Varnel 1.4 is running!', result.stdout)


if __name__ == '__main__':
    unittest.main()
