#include "shell/uMainSkins.h"

#include <QColor>

#include <algorithm>
#include <cmath>

namespace {

struct TSkin {
  const char* Name;
  const char* Caption;
  QRgb Window;
  QRgb Text;
  QRgb Base;
  QRgb Button;
  QRgb Highlight;
};

const TSkin Skins[] = {
    {"office2013LightGray", "Office 2013 Light Gray", 0xF3F3F3, 0x262626, 0xFFFFFF, 0xE6E6E6, 0x2B579A},
    {"Office2013White", "Office 2013 White", 0xFFFFFF, 0x262626, 0xFFFFFF, 0xF4F4F4, 0x2B579A},
    {"Office2013DarkGray", "Office 2013 Dark Gray", 0xD4D4D4, 0x1E1E1E, 0xF0F0F0, 0xC6C6C6, 0x2B579A},
    {"Office2016Dark", "Office 2016 Dark", 0x3B3B3B, 0xF0F0F0, 0x262626, 0x505050, 0x5B9BD5},
    {"VisualStudio2013Blue", "Visual Studio 2013 Blue", 0xCFD6E5, 0x1E1E1E, 0xFFFFFF, 0xBCC7D8, 0x3399FF},
    {"VisualStudio2013Dark", "Visual Studio 2013 Dark", 0x2D2D30, 0xF1F1F1, 0x1E1E1E, 0x3F3F46, 0x007ACC},
    {"DevExpressDarkStyle", "DevExpress Dark Style", 0x333333, 0xF0F0F0, 0x252525, 0x474747, 0xF78A09},
};

const TSkin* SkinNamed(const QString& Name)
{
  for (const TSkin& Skin : Skins) {
    if (Name.compare(QLatin1String(Skin.Name), Qt::CaseInsensitive) == 0 ||
        Name.compare(QLatin1String(Skin.Caption), Qt::CaseInsensitive) == 0)
      return &Skin;
  }
  return nullptr;
}

// Greyed text is the skin's text faded toward its window, only as far as it
// stays readable on both the window and a button: a contrast of 3 to 1, the
// least a control's text needs, yet clearly fainter than enabled text.
QColor GreyedText(const QColor& Window, const QColor& Button, const QColor& Text)
{
  constexpr double ReadableContrast = 3.2;
  constexpr int Steps = 20;
  QColor Greyed = Text;
  for (int Step = 0; Step <= Steps; ++Step) {
    const double TextShare = 0.3 + 0.7 * Step / Steps;
    const auto Mix = [TextShare](int From, int To) { return qRound(From + (To - From) * TextShare); };
    Greyed = QColor(Mix(Window.red(), Text.red()), Mix(Window.green(), Text.green()), Mix(Window.blue(), Text.blue()));
    if (MainSkins::ContrastRatio(Greyed, Window) >= ReadableContrast &&
        MainSkins::ContrastRatio(Greyed, Button) >= ReadableContrast)
      break;
  }
  return Greyed;
}

QPalette PaletteOf(const TSkin& Skin)
{
  const QColor Window(Skin.Window);
  const QColor Text(Skin.Text);
  QPalette Result(Text, QColor(Skin.Button), QColor(Skin.Button).lighter(130), QColor(Skin.Button).darker(150),
                  QColor(Skin.Button).darker(120), Text, Text, QColor(Skin.Base), Window);
  Result.setColor(QPalette::Highlight, QColor(Skin.Highlight));
  Result.setColor(QPalette::HighlightedText, Qt::white);
  Result.setColor(QPalette::ButtonText, Text);
  Result.setColor(QPalette::ToolTipBase, QColor(Skin.Base));
  Result.setColor(QPalette::ToolTipText, Text);
  Result.setColor(QPalette::PlaceholderText, Window.lightness() < 128 ? Text.darker(150) : Text.lighter(250));
  const QColor Greyed = GreyedText(Window, QColor(Skin.Button), Text);
  for (QPalette::ColorRole Role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    Result.setColor(QPalette::Disabled, Role, Greyed);
  return Result;
}

} // namespace

namespace MainSkins {

QStringList Captions()
{
  QStringList Result;
  for (const TSkin& Skin : Skins)
    Result << QString::fromLatin1(Skin.Caption);
  return Result;
}

QString Caption(const QString& Name)
{
  const TSkin* Skin = SkinNamed(Name);
  return Skin == nullptr ? Name : QString::fromLatin1(Skin->Caption);
}

std::optional<QPalette> Palette(const QString& Name)
{
  const TSkin* Skin = SkinNamed(Name);
  if (Skin == nullptr)
    return std::nullopt;
  return PaletteOf(*Skin);
}

QString CanonicalName(const QString& Name)
{
  const TSkin* Skin = SkinNamed(Name);
  return Skin == nullptr ? Name : QString::fromLatin1(Skin->Name);
}

double ContrastRatio(const QColor& First, const QColor& Second)
{
  // Relative luminance as the web's accessibility guidelines define it.
  const auto Luminance = [](const QColor& Colour) {
    const auto Linear = [](double Channel) {
      return Channel <= 0.03928 ? Channel / 12.92 : std::pow((Channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * Linear(Colour.redF()) + 0.7152 * Linear(Colour.greenF()) + 0.0722 * Linear(Colour.blueF());
  };
  const double Lighter = std::max(Luminance(First), Luminance(Second));
  const double Darker = std::min(Luminance(First), Luminance(Second));
  return (Lighter + 0.05) / (Darker + 0.05);
}

QColor StatusTextColor(const QPalette& Palette)
{
  return Palette.color(QPalette::Window).lightness() < 128 ? QColor(Qt::white) : QColor(Qt::black);
}

} // namespace MainSkins
