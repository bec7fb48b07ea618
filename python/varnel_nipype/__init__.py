"""Nipype interfaces to the varnel command: export, import and print of cortex-surface files.

    from varnel_nipype import VarnelExport
    export = VarnelExport(in_files=['S1_LH.srf'], colors=True)
    result = export.run()
    result.outputs.out_files   # the files varnel wrote, in the order of the inputs

Each interface runs varnel once for all its in_files, with --output-dir set to the node's own
folder (unless output_dir says otherwise) and --written set to a list in it, from which the
outputs are taken. A file that fails ends the run with a RuntimeError that gives varnel's reason.
"""
from .interfaces import VarnelError, VarnelExport, VarnelImport, VarnelPrint, varnel_command

__all__ = ['VarnelError', 'VarnelExport', 'VarnelImport', 'VarnelPrint', 'varnel_command']
