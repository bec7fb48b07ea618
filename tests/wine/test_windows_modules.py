"""The DLL and the host as Windows modules: what they import and export, and the
plug-in's refusal of a host it cannot bind."""
import os
import re
import shutil
import subprocess
import tempfile
import unittest

from srf_fixtures import tetrahedron, write_srf
from wine_run import (ARDANIS_KT, ARDANIS_KT_WITHOUT_VERSION, VARNEL_DLL, VarnelTestCase,
                      install_host, pe_tables, windows_host)

ENTRY_POINTS = ['createPlugin', 'getPluginName', 'getPluginDescription', 'getAuthor',
                'getHelpFile', 'getPluginVersion', 'getGUIScript']
# DLLs every Windows installation has; the plug-in must bring nothing else along.
SYSTEM_DLLS = {'kernel32.dll', 'msvcrt.dll', 'user32.dll', 'advapi32.dll', 'ntdll.dll',
               'shell32.dll', 'ole32.dll', 'ws2_32.dll', 'bcrypt.dll'}
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')
CALLBACK_LIST = os.path.join(ROOT, 'hostapi', 'host_callback_list.h')
# The classes' members with their definitions, compiled for the Microsoft compiler's ABI with
# the classes exported: what that compiler exports for them. giftiplugin's own definitions
# need the whole plug-in, so empty ones stand in.
CLASS_MEMBERS = '''
#include "plugin/plugin_interface.cpp"
#include "plugin/giftiplugin.h"
giftiplugin::giftiplugin() {}
giftiplugin::~giftiplugin() {}
bool giftiplugin::execute() { return false; }
bool giftiplugin::initPlugin() { return false; }
'''


def callback_names():
    with open(CALLBACK_LIST) as f:
        return re.findall(r'^\s*(?:TYPED|GENERIC|BOUND_ONLY)\((\w+)\)', f.read(), re.M)


def microsoft_compiler_exports():
    """The /EXPORT names clang gives the class members for x86_64-pc-windows-msvc."""
    with tempfile.TemporaryDirectory() as folder:
        source, obj = os.path.join(folder, 'members.cpp'), os.path.join(folder, 'members.obj')
        with open(source, 'w') as f:
            f.write(CLASS_MEMBERS)
        subprocess.run([os.environ['MSVC_CXX'], '--target=x86_64-pc-windows-msvc', '-std=c++17',
                        '-fno-exceptions', '-fno-rtti', '-DVARNEL_CLASS=__declspec(dllexport)',
                        '-I', ROOT, '-c', source, '-o', obj], check=True, timeout=120)
        directives = subprocess.run([os.environ['LLVM_READOBJ'], '--coff-directives', obj],
                                    capture_output=True, text=True, check=True,
                                    timeout=120).stdout
    return re.findall(r'/EXPORT:"?([^",\s]+)', directives)


class ModuleTables(unittest.TestCase):
    def test_the_dll_needs_only_windows_and_exports_the_plain_entry_points(self):
        imports, exports = pe_tables(VARNEL_DLL)
        self.assertTrue(imports)
        self.assertLessEqual({name.lower() for name in imports}, SYSTEM_DLLS, imports)
        for name in ENTRY_POINTS:
            self.assertIn(name, exports)

    def test_the_class_members_are_exported_under_the_microsoft_compilers_names(self):
        expected = microsoft_compiler_exports()
        # The members and the three tables, giftiplugin's implicit copy operations among them.
        for name in ['?execute@giftiplugin@@UEAA_NXZ', '?initPlugin@giftiplugin@@UEAA_NXZ',
                     '??0giftiplugin@@QEAA@AEBV0@@Z', '??_7giftiplugin@@6B@',
                     '??_7ARKTPluginInterface@@6B@', '??_7ARKTPluginInterface@static_intf@@6B@']:
            self.assertIn(name, expected)
        _, exports = pe_tables(VARNEL_DLL)
        # Those and the plain entry points, nothing of g++'s names.
        self.assertEqual(sorted(exports), sorted(expected + ENTRY_POINTS))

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
