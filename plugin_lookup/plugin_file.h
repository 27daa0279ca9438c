#pragma once

// Where the program's plug-ins are found: the voice's engine, the chart and the print
// dialog. Qt Core only, so that the voice, which knows no widgets, and the windows'
// on-demand parts look in the same places.

#include <QString>

namespace tamireso {

// The plug-in's file by its target's name ("tamireso_speech"), beside the program (the
// build tree, Windows, a macOS bundle) or in the program's plug-in folder under the
// library directory once installed; empty where it is in neither.
QString pluginFile(const QString& name);

} // namespace tamireso
