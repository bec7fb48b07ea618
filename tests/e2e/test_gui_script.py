"""The GUI script varnel.js, run in a browser: every parameter it sets is one the plug-in reads."""
import html
import json
import os
import re
import subprocess
import unittest

import headless_chromium
from varnel_run import VarnelTestCase

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')
SCRIPT = os.path.join(ROOT, 'varnel.js')
PROBE = os.environ.get('VARNEL_PARAMETER_PROBE', '')
# Written by the plug-in for the script, never read by it.
WRITTEN_BY_THE_PLUGIN = {'SrfFileName'}
# Read by the plug-in, set only by varnel: the host's 0 or empty text for them is what the
# dialog means.
NEVER_SET_BY_THE_HOST = {'VarnelExportEncoding', 'VarnelOutputFolderPath', 'VarnelStructure',
                         'VarnelDenseLabels', 'VarnelTimeSeriesSuffix'}
OPENED = 'C:\\data\\S1_LH.surf.srf'

# Runs every command for every kind it takes, with no option ticked and with
# all of them, against a host that records what the script does.
HARNESS = """<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>varnel.js</title>
<script src="%(script)s"></script></head>
<body><pre id="runs"></pre>
<script>
var runs = [];
Object.keys(Varnel.commands).forEach(function (command) {
  var c = Varnel.commands[command];
  c.kinds.forEach(function (kind) {
    [false, true].forEach(function (all) {
      var ticked = {};
      c.options.forEach(function (o) { ticked[o.name] = all; });
      var run = {command: command, kind: kind, all: all, set: [], opened: []};
      var host = {
        SetStringParameter: function (n, v) { run.set.push([n, v, 'text']); },
        SetIntParameter: function (n, v) { run.set.push([n, v, 'int']); },
        GetStringParameter: function (n) { return n === 'SrfFileName' ? %(opened)s : ''; },
        ExecutePlugin: function () { return true; },
        OpenDocument: function (p) { run.opened.push(p); }
      };
      run.done = runVarnel(host, command, kind, ticked);
      run.controls = varnelControls(command, kind);
      runs.push(run);
    });
  });
});
document.getElementById('runs').textContent = JSON.stringify(runs);
</script></body></html>
"""


def parameters_read(assignments):
    """The host parameters the plug-in reads in one run with these parameters set."""
    completed = subprocess.run([PROBE] + [f'{n}={v}' for n, v in assignments],
                               capture_output=True, text=True, timeout=120)
    if completed.returncode != 0:
        raise AssertionError(completed.stderr)
    return completed.stdout.split()


@unittest.skipUnless(PROBE, 'the parameter probe is built with the tests')
class GuiScript(VarnelTestCase):
    def runs(self):
        page = self.path('harness.html')
        with open(page, 'w') as f:
            f.write(HARNESS % {'script': headless_chromium.file_url(SCRIPT),
                               'opened': json.dumps(OPENED)})
        completed = headless_chromium.run(headless_chromium.file_url(page), '--dump-dom')
        self.assertEqual(completed.returncode, 0, completed.stderr)
        self.assertEqual(headless_chromium.console_lines(completed.stderr), [])
        found = re.search(r'<pre id="runs">(.*?)</pre>', completed.stdout, re.S)
        self.assertIsNotNone(found, completed.stdout)
        return json.loads(html.unescape(found.group(1)))

    def test_every_parameter_set_is_read_and_every_one_read_is_set(self):
        runs = self.runs()
        commands = {(r['command'], r['kind']) for r in runs}
        self.assertEqual(commands, {('Import', k) for k in range(2, 6)}
                         | {('Export', k) for k in range(2, 6)}
                         | {('Print', k) for k in range(1, 6)})
        for run in runs:
            with self.subTest(command=run['command'], kind=run['kind'], all=run['all']):
                self.assertTrue(run['done'])
                set_by_script = [(n, v) for n, v, _ in run['set'] if n not in WRITTEN_BY_THE_PLUGIN]
                names = [n for n, _ in set_by_script]
                self.assertEqual(len(names), len(set(names)), names)
                self.assertEqual(set(names),
                                 set(parameters_read(set_by_script)) - NEVER_SET_BY_THE_HOST)
                for name, _, setter in run['set']:
                    texts = ('Command', 'SrfFileName')
                    self.assertEqual(setter, 'text' if name in texts else 'int', name)
                values = dict(set_by_script)
                self.assertEqual(values['Command'], run['command'])
                self.assertEqual(values['FileTypeId'], run['kind'])
                offered = {c['name'] for c in run['controls']}
                for name in set(names) - {'Command', 'FileTypeId'}:
                    self.assertEqual(values[name], 1 if run['all'] and name in offered else 0, name)
                opens = run['command'] == 'Import' and run['all']
                self.assertEqual(run['opened'], [OPENED] if opens else [])

    def test_surface_options_are_offered_for_surfaces_only(self):
        runs = self.runs()
        for run in runs:
            offered = {c['name'] for c in run['controls']}
            for name in ['ReverseWinding', 'AddColorsFile', 'DoExportColors']:
                if name in {n for n, _, _ in run['set']}:
                    self.assertEqual(name in offered, run['kind'] == 2, (run['command'], name))
            if run['command'] == 'Print':
                self.assertEqual('UseCurrentFile' in offered, run['kind'] != 1)


if __name__ == '__main__':
    unittest.main()
