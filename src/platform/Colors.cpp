#include "platform/Colors.h"

#include <QGuiApplication>
#include <QPalette>

#include <iterator>
#include <optional>

namespace {

// Where a system colour has a palette role it follows the desktop's theme;
// the classic Windows value stands in where no role fits, or with no
// application (and so no palette) yet.
struct TSystemColor {
  std::optional<QPalette::ColorRole> Role;
  QPalette::ColorGroup Group;
  QRgb Classic;
};

constexpr QPalette::ColorGroup Active = QPalette::Active;

const TSystemColor SystemColors[] = {
    {QPalette::Button, Active, 0xD4D0C8},           // clScrollBar
    {std::nullopt, Active, 0x3A6EA5},               // clBackground
    {QPalette::Highlight, Active, 0x0A246A},        // clActiveCaption
    {QPalette::Mid, Active, 0x808080},              // clInactiveCaption
    {QPalette::Window, Active, 0xD4D0C8},           // clMenu
    {QPalette::Base, Active, 0xFFFFFF},             // clWindow
    {QPalette::Shadow, Active, 0x000000},           // clWindowFrame
    {QPalette::WindowText, Active, 0x000000},       // clMenuText
    {QPalette::Text, Active, 0x000000},             // clWindowText
    {QPalette::HighlightedText, Active, 0xFFFFFF},  // clCaptionText
    {QPalette::Window, Active, 0xD4D0C8},           // clActiveBorder
    {QPalette::Window, Active, 0xD4D0C8},           // clInactiveBorder
    {QPalette::Dark, Active, 0x808080},             // clAppWorkSpace
    {QPalette::Highlight, Active, 0x0A246A},        // clHighlight
    {QPalette::HighlightedText, Active, 0xFFFFFF},  // clHighlightText
    {QPalette::Button, Active, 0xD4D0C8},           // clBtnFace
    {QPalette::Dark, Active, 0x808080},             // clBtnShadow
    {QPalette::Text, QPalette::Disabled, 0x808080}, // clGrayText
    {QPalette::ButtonText, Active, 0x000000},       // clBtnText
    {std::nullopt, Active, 0xD4D0C8},               // clInactiveCaptionText
    {QPalette::Light, Active, 0xFFFFFF},            // clBtnHighlight
    {QPalette::Shadow, Active, 0x404040},           // cl3DDkShadow
    {QPalette::Midlight, Active, 0xD4D0C8},         // cl3DLight
    {QPalette::ToolTipText, Active, 0x000000},      // clInfoText
    {QPalette::ToolTipBase, Active, 0xFFFFE1},      // clInfoBk
    {std::nullopt, Active, 0xB5B5B5},               // index 25 has no name
    {QPalette::Link, Active, 0x000080},             // clHotLight
    {std::nullopt, Active, 0xA6CAF0},               // clGradientActiveCaption
    {std::nullopt, Active, 0xC0C0C0},               // clGradientInactiveCaption
    {QPalette::Highlight, Active, 0x316AC5},        // clMenuHighlight
    {QPalette::Window, Active, 0xECE9D8},           // clMenuBar
};

constexpr uint32_t SystemColorFlag = 0xFF000000u;

bool IsSystemColor(TColor Color)
{
  return (static_cast<uint32_t>(Color) & SystemColorFlag) == SystemColorFlag;
}

// An index Windows does not define gives black, as GetSysColor does.
QColor ResolveSystemColor(TColor Color)
{
  const uint32_t Index = static_cast<uint32_t>(Color) & 0xFFu;
  if (Index >= std::size(SystemColors))
    return QColor(Qt::black);
  const TSystemColor& Entry = SystemColors[Index];
  if (Entry.Role && qGuiApp)
    return QGuiApplication::palette().color(Entry.Group, *Entry.Role).toRgb();
  return QColor(Entry.Classic);
}

} // namespace

TColor ColorToRGB(TColor Color)
{
  if (Color == clNone)
    return clBlack;
  if (Color == clDefault)
    return ColorToRGB(clWindow);
  const QColor Resolved = TColorToQColor(Color);
  return static_cast<TColor>(Resolved.red() | (Resolved.green() << 8) | (Resolved.blue() << 16));
}

QColor TColorToQColor(TColor Color)
{
  if (Color == clNone)
    return QColor(Qt::transparent);
  if (Color == clDefault)
    return ResolveSystemColor(clWindow);
  if (IsSystemColor(Color))
    return ResolveSystemColor(Color);
  return QColor(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF);
}

TColor QColorToTColor(const QColor& Color)
{
  if (!Color.isValid() || Color.alpha() == 0)
    return clNone;
  const QColor Rgb = Color.toRgb();
  return static_cast<TColor>(Rgb.red() | (Rgb.green() << 8) | (Rgb.blue() << 16));
}
