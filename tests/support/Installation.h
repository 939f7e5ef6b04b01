#pragma once

#include <QString>

// This build installed with `cmake --install` under Prefix, as
// `make install PREFIX=…` installs it. Answers the installed program folder,
// where the designer, the launcher, the catalogue and SO.ini lie side by side;
// empty, with a test failure carrying cmake's output, when the install failed.
// The build's programs and catalogue must have been built.
QString InstallIntoPrefix(const QString& Prefix);

// The designer's command on the search path of the installation under Prefix,
// a link to the designer in the program folder.
QString InstalledDesignerCommand(const QString& Prefix);

// The share folder of the installation under Prefix, with the desktop entry,
// the design files' type and the icon.
QString InstalledShareFolder(const QString& Prefix);
