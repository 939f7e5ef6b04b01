#include "editors/KXColorGallery.h"

#include <QGridLayout>
#include <QPixmap>
#include <QToolButton>

namespace {

constexpr int ColumnCount = 10;
constexpr int SwatchPx = 16;

// The theme row, then the standard row, in blue-green-red order.
const std::vector<TColor> GalleryColors = {
    clWindow, clWindowText, 0xD2B48C, 0x00008B, 0x0000FF, 0xFF0000, 0x556B2F, 0x800080, 0xFFFF00, 0xFFA500,
    0x0000C0, 0x0000FF,     0x00C0FF, 0x00FFFF, 0x50D092, 0x50B000, 0xF0B000, 0xC07000, 0x602000, 0xA03070,
};

} // namespace

TKXColorGallery::TKXColorGallery(QWidget* Parent)
    : QWidget(Parent), FColors(GalleryColors), FColor(GalleryColors.front())
{
  auto* Grid = new QGridLayout(this);
  Grid->setSpacing(2);
  for (size_t i = 0; i < FColors.size(); ++i) {
    const TColor Color = FColors[i];
    auto* Swatch = new QToolButton(this);
    Swatch->setObjectName(QStringLiteral("Swatch%1").arg(i));
    QPixmap Glyph(SwatchPx, SwatchPx);
    Glyph.fill(TColorToQColor(Color));
    Swatch->setIcon(Glyph);
    Swatch->setIconSize(Glyph.size());
    Swatch->setAutoRaise(true);
    Grid->addWidget(Swatch, static_cast<int>(i) / ColumnCount, static_cast<int>(i) % ColumnCount);
    connect(Swatch, &QToolButton::clicked, this, [this, Color] {
      FColor = Color;
      emit ColorClicked(Color);
    });
  }
}
