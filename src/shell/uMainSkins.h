#pragma once

#include <QPalette>
#include <QStringList>

#include <optional>

// The skins the windows can be shown in: a small set of palettes under the
// names the settings store, so that a stored SkinName keeps working.
namespace MainSkins {

// The readable names the skin gallery offers, the default first.
QStringList Captions();
// The readable name of a stored name, or the name itself when unknown.
QString Caption(const QString& Name);

// The palette of a skin by its stored or readable name, compared without
// regard to case; none for a name without a palette (the controls then keep
// their native look).
std::optional<QPalette> Palette(const QString& Name);

// The stored spelling of a stored or readable name, or the name itself when unknown.
QString CanonicalName(const QString& Name);

// How far apart two colours stand for the eye, from 1 (the same) to 21
// (black on white).
double ContrastRatio(const QColor& First, const QColor& Second);

// Status-bar text that can be read on the palette's bar: white on a dark
// bar, black on a light one.
QColor StatusTextColor(const QPalette& Palette);

} // namespace MainSkins
