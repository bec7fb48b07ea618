"""The Nipype interfaces: a MultiProc workflow over several subjects makes what plain varnel
runs make; varnel's reasons come back as Nipype errors; every option of varnel has its trait."""
import os
import re
import unittest

import mtc_fixtures
import nipype_workflow
import srf_fixtures
from varnel_run import VARNEL, VarnelTestCase, skip_if_left_out, varnel

skip_if_left_out('nipype')
from nipype import Node  # noqa: E402  (nipype_workflow tells Nipype to stay offline first)
from nipype.pipeline.engine.nodes import NodeExecutionError  # noqa: E402
from varnel_nipype import VarnelError, VarnelExport, VarnelImport, VarnelPrint  # noqa: E402


class NipypeWorkflow(VarnelTestCase):
    def test_a_multiproc_workflow_makes_what_plain_varnel_makes(self):
        subjects = nipype_workflow.make_subjects(self.path('data'))
        base = self.path('work')
        flow = nipype_workflow.workflow(base, subjects)
        flow.run(plugin='MultiProc', plugin_args={'n_procs': 4})
        made = nipype_workflow.workflow_outputs(base, subjects)
        plain = nipype_workflow.plain_outputs(self.path('plain'), subjects)
        self.assertEqual(sorted(made), sorted(plain))
        for key in plain:
            self.assertEqual(made[key], plain[key], key)
        # Four kinds a subject, the surface's colours besides on the way out and back in with
        # the surface; a report of each import.
        for stage, count in zip(nipype_workflow.STAGES, [5, 4, 4]):
            self.assertEqual(len([k for k in made if k[:2] == ('S2', stage)]), count, stage)

    def test_a_failed_file_is_a_nipype_error_with_varnels_reason(self):
        good = self.path('good.srf')
        old = self.path('old.srf')
        srf_fixtures.write_srf(good, *srf_fixtures.tetrahedron())
        srf_fixtures.write_srf(old, *srf_fixtures.tetrahedron(), version=2.9)
        node = Node(VarnelExport(command=VARNEL, in_files=[good, old]), name='broken',
                    base_dir=self.path('work'))
        with self.assertRaises(NodeExecutionError) as raised:
            node.run()
        # Nipype's error carries the interface's: varnel's reason for the file that failed.
        traceback = str(raised.exception).split('Traceback:', 1)[1]
        self.assertIn('VarnelError: varnel export failed (exit status 1):', traceback)
        self.assertIn(f'{old}: SRF file version is not supported', traceback)
        # The interface alone raises it as it is.
        with self.assertRaises(VarnelError) as raised:
            VarnelExport(command=VARNEL, in_files=[good, old]).run(cwd=self.path('work'))
        self.assertEqual(str(raised.exception).splitlines()[1:2],
                         [f'  {old}: SRF file version is not supported'])
        # A usage error lists no files: varnel's line is the reason.
        with self.assertRaisesRegex(VarnelError, r"--host-version takes X\.Y\.Z, not '2\.x'"):
            VarnelImport(command=VARNEL, in_files=[good], host_version='2.x').run(
                cwd=self.path('work'))

    def test_names_the_shell_would_read_reach_varnel_as_they_are(self):
        own = self.path("it's $HOME; `id` (1).srf")
        srf_fixtures.write_srf(own, *srf_fixtures.tetrahedron())
        node = Node(VarnelExport(command=VARNEL, in_files=[own]), name='names',
                    base_dir=self.path('work'))
        result = node.run()
        self.assertEqual([os.path.basename(p) for p in result.outputs.out_files],
                         ["it's $HOME; `id` (1).surf.gii"])
        self.assertEqual(result.outputs.records[0]['input'], own)

    def test_the_encoding_trait_reaches_the_export(self):
        surface = self.path('S.srf')
        srf_fixtures.write_srf(surface, *srf_fixtures.tetrahedron())
        node = Node(VarnelExport(command=VARNEL, in_files=[surface], encoding='GZipBase64Binary'),
                    name='encoded', base_dir=self.path('work'))
        [written] = node.run().outputs.out_files
        with open(written, 'rb') as f:
            self.assertEqual(f.read().count(b'Encoding="GZipBase64Binary"'), 2)

    def test_each_file_takes_its_own_partners(self):
        courses = []
        for name, order, volumes in (('run1', 1, 2), ('run2', 2, 3)):
            surface = self.path(f'{name}.srf')
            vertices, triangles = srf_fixtures.icosphere(order)
            srf_fixtures.write_srf(surface, vertices, triangles)
            mtc = mtc_fixtures.write_mtc(self.path(f'{name}.mtc'),
                                         [[1.0] * len(vertices)] * volumes)
            self.assertStatus(varnel('export', '--quiet', mtc), 0)
            courses.append((self.path(f'{name}.time.gii'), surface, len(vertices), volumes))
        node = Node(VarnelImport(command=VARNEL, in_files=[c[0] for c in courses],
                                 surfaces=[c[1] for c in courses]),
                    name='pairs', base_dir=self.path('work'))
        result = node.run()
        made = [mtc_fixtures.read_mtc(p) for p in result.outputs.out_files]
        self.assertEqual([(m['vertices'], m['volumes']) for m in made],
                         [(c[2], c[3]) for c in courses])
        # Partners for some files only are no pairs.
        with self.assertRaises(RuntimeError) as raised:
            VarnelImport(command=VARNEL, in_files=[c[0] for c in courses],
                         surfaces=[courses[0][1]]).run(cwd=self.path('work'))
        # Nipype says where it stopped, and gives the interface's reason as the cause.
        self.assertEqual(str(raised.exception.__cause__), 'surfaces holds 1 entries for 2 in_files')

    def test_every_option_of_each_command_has_a_trait_and_every_trait_is_one(self):
        for command, interface in [('export', VarnelExport), ('import', VarnelImport),
                                   ('print', VarnelPrint)]:
            with self.subTest(command):
                help_text = varnel(command, '--help').stdout
                # The first spelling of each option line; another follows it after a comma.
                options = set(re.findall(r'^ {2}(--[a-z][a-z-]*)', help_text, re.M))
                options -= {'--help', '--version'}
                argstrs = {trait.argstr.split()[0] for trait in
                           interface.input_spec().traits(argstr=lambda a: a is not None)
                           .values()}
                # The FILEs ('-- %s') and Nipype's own free-form 'args' ('%s') are no options.
                argstrs = {a for a in argstrs if a.startswith('--') and a != '--'}
                self.assertEqual(sorted(options - argstrs), [])
                self.assertEqual(sorted(argstrs - options), [])


if __name__ == '__main__':
    unittest.main()
