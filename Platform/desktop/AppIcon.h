#pragma once

#include <QString>

namespace vantorel {

/// The program's icon as a file, where the build tree and the package both put it, relative to the program.
/// Empty if it is not there. It lies beside the program, so whoever could replace it could replace the
/// program too.
QString appIconFile();

/// The icon theme folder that holds `appIconFile`, or empty.
QString appIconThemeFolder();

} // namespace vantorel
