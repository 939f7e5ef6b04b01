#pragma once

#include <QPalette>
#include <QStringList>

#include <optional>

// The skins the windows can be shown in: a small set of palettes under the
// names the settings store, so that a stored SkinName keeps working.
namespace MainSkins {

// The names offered in the skin gallery, the default first.
QStringList Names();

// The palette of a skin, the name compared without regard to case; none for
// a name without a palette (the controls then keep their native look).
std::optional<QPalette> Palette(const QString& Name);

// The gallery's spelling of a stored name, or the name itself when unknown.
QString CanonicalName(const QString& Name);

// Status-bar text that can be read on the palette's bar: white on a dark
// bar, black on a light one.
QColor StatusTextColor(const QPalette& Palette);

} // namespace MainSkins
