// varnel.js: the dialog Ardanis KT shows for the Varnel plug-in.
//
// The user picks a command (import, export or print), the kind of file and
// the options the command has for that kind; the script stores them as the
// host parameters the plug-in reads and runs the plug-in. Every option of the
// chosen command is stored, ticked (1) or not (0), so that nothing is left
// over from an earlier run. The manual (VarnelHelp/index.html) describes each.
//
// The host calls varnelControls to fill its form and runVarnel when the user
// presses Run. `host` stands for the host's script object: SetStringParameter,
// SetIntParameter, GetStringParameter, ExecutePlugin and OpenDocument.

var Varnel = {
  kinds: [
    { id: 1, label: "GIFTI file (.gii)" },
    { id: 2, label: "Surface (.srf)" },
    { id: 3, label: "Mesh time course (.mtc)" },
    { id: 4, label: "Surface maps (.smp)" },
    { id: 5, label: "Patches of interest (.poi)" }
  ],
  // Per command: the kinds it takes and its options; an option with `kinds`
  // is offered for those kinds only.
  commands: {
    Import: {
      label: "Import from GIFTI",
      kinds: [2, 3, 4, 5],
      options: [
        { name: "PrintToLogtab", label: "Print the header of the result in the log", ticked: true },
        { name: "OpenInARKT", label: "Open, link or load the result in Ardanis KT", ticked: true },
        { name: "ReverseWinding", label: "Reverse the winding of the triangles", kinds: [2] },
        { name: "AddColorsFile", label: "Take the vertex colours from a second GIFTI file",
          kinds: [2] }
      ]
    },
    Export: {
      label: "Export to GIFTI",
      kinds: [2, 3, 4, 5],
      options: [
        { name: "UseCurrentFile", label: "Export the current document instead of a file" },
        { name: "DoExportColors", label: "Also export the vertex colours (NAME.label.gii)",
          kinds: [2] },
        { name: "DoBinaryExport", label: "Binary encoding (the values are written as ASCII all the same)" }
      ]
    },
    Print: {
      label: "Print a header report",
      kinds: [1, 2, 3, 4, 5],
      options: [
        { name: "PrintToLog", label: "Print the report in the log", ticked: true },
        { name: "PrintToFile", label: "Write the report beside the file, as NAME_info.txt" },
        { name: "UseCurrentFile", label: "Report the current document instead of a file",
          kinds: [2, 3, 4, 5] }
      ]
    }
  }
};

function varnelOffers(option, fileTypeId) {
  if (!option.kinds) return true;
  for (var i = 0; i < option.kinds.length; i++) {
    if (option.kinds[i] === fileTypeId) return true;
  }
  return false;
}

// The check boxes the form shows for a command and kind: name, label and
// whether it starts ticked.
function varnelControls(command, fileTypeId) {
  var options = Varnel.commands[command].options;
  var controls = [];
  for (var i = 0; i < options.length; i++) {
    if (varnelOffers(options[i], fileTypeId)) {
      controls.push({ name: options[i].name, label: options[i].label, ticked: !!options[i].ticked });
    }
  }
  return controls;
}

// The host parameters of one run, as [name, value] pairs: the command, the
// kind, then each option of the command, 1 when it is offered and ticked.
function varnelParameters(command, fileTypeId, ticked) {
  var options = Varnel.commands[command].options;
  var parameters = [["Command", command], ["FileTypeId", fileTypeId]];
  for (var i = 0; i < options.length; i++) {
    var on = varnelOffers(options[i], fileTypeId) && !!ticked[options[i].name];
    parameters.push([options[i].name, on ? 1 : 0]);
  }
  return parameters;
}

// Stores the parameters, runs the plug-in and returns what it returned. An
// imported surface the user asked to open is named by the plug-in in
// "SrfFileName"; it is emptied first, so that no earlier surface is opened.
function runVarnel(host, command, fileTypeId, ticked) {
  var parameters = varnelParameters(command, fileTypeId, ticked);
  for (var i = 0; i < parameters.length; i++) {
    if (typeof parameters[i][1] === "string") {
      host.SetStringParameter(parameters[i][0], parameters[i][1]);
    } else {
      host.SetIntParameter(parameters[i][0], parameters[i][1]);
    }
  }
  var opening = command === "Import" && !!ticked.OpenInARKT;
  if (opening) host.SetStringParameter("SrfFileName", "");
  var done = host.ExecutePlugin();
  if (done && opening) {
    var surface = host.GetStringParameter("SrfFileName");
    if (surface) host.OpenDocument(surface);
  }
  return done;
}
