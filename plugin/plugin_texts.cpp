/*
 * Defines the plug-in's descriptive texts as string literals, whose pointers stay valid for as
 * long as the library is loaded.
 */
#include "plugin/plugin_texts.h"

namespace varnel {

const char* const kPluginName = "Varnel (v1.4)";
// Repeats the version from kPluginName and the path from kPluginHelpFile, so these must change
// together.
const char* const kPluginDescription =
    "~~ Varnel (v1.4) ~~<BR>This plugin makes it possible to import and export surface files "
    "(meshes, timeseries, statistical maps and patches of interest) to GIFTI format (see "
    "<A HREF=\"https://www.nitrc.org/projects/gifti/\">the GIFTI project</A>).<BR>"
    "The manual can be found <b><a href=\"VarnelHelp/index.html\">here</a></b><br>.";
const char* const kPluginAuthor = "<i>The Varnel developers</i>";
const char* const kPluginHelpFile = "VarnelHelp/index.html";
const char* const kPluginGUIScript = "varnel.js";

}  // namespace varnel
