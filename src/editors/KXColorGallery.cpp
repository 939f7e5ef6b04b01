/*
 * Builds the gallery as a column of swatch grids and works out the accent colours and captions
 * shown in it. The constructor lays out the theme, accent and standard grids, and AddUserColor
 * fills the last grid later on. They all go through AddSwatch, which gives a button an id equal to
 * its colour's index in FColors. The click handler finds the colour by that id, so entries of
 * FColors must never be removed or reordered. Theme colours may be system colours, which
 * AccentColors resolves before doing arithmetic on them.
 */
#include "editors/KXColorGallery.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

namespace {

constexpr int ColumnCount = 10;
constexpr int AccentRowCount = 5;

// In blue-green-red order.
const std::array<TColor, ColumnCount> ThemeColors = {clWindow, clWindowText, 0xD2B48C, 0x00008B, 0x0000FF,
                                                     0xFF0000, 0x556B2F,     0x800080, 0xFFFF00, 0xFFA500};
const std::array<TColor, ColumnCount> StandardColors = {0x0000C0, 0x0000FF, 0x00C0FF, 0x00FFFF, 0x50D092,
                                                        0x50B000, 0xF0B000, 0xC07000, 0x602000, 0xA03070};

// Steps 0 to 7 lighten towards white by these per cent, steps 8 to 12 darken to these per cent.
constexpr std::array<int, 8> TintPercent = {80, 60, 50, 40, 35, 25, 15, 5};
constexpr std::array<int, 5> ShadePercent = {90, 75, 50, 25, 10};

int Channel(TColor Color, int Shift)
{
  return (Color >> Shift) & 0xFF;
}

// Works on each of the three bytes on its own and drops whatever lies above them, so Rgb has to be
// a resolved colour. A channel of 0 at step 2 becomes 255 - (50 * 255 + 99) / 100 = 127; a channel
// of 255 at step 8 becomes 255 * 90 / 100 = 229.
TColor Step(TColor Rgb, size_t Index)
{
  TColor Result = 0;
  for (const int Shift : {0, 8, 16}) {
    const int Value = Channel(Rgb, Shift);
    // Whole numbers throughout: the tint is 255 less the share rounded up, which truncates the exact value.
    const int Stepped =
        Index < 8 ? 255 - (TintPercent[Index] * (255 - Value) + 99) / 100 : Value * ShadePercent[Index - 8] / 100;
    Result |= Stepped << Shift;
  }
  return Result;
}

struct TNamedColor {
  TColor Color;
  const char* Name;
};

// Searched from the front by exact value, before any system colour is resolved, so clWindow is
// captioned by its own name whatever colour it stands for on screen.
const TNamedColor NamedColors[] = {
    {clBlack, "clBlack"},       {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},       {clOlive, "clOlive"},
    {clNavy, "clNavy"},         {clPurple, "clPurple"},
    {clTeal, "clTeal"},         {clGray, "clGray"},
    {clSilver, "clSilver"},     {clRed, "clRed"},
    {clLime, "clLime"},         {clYellow, "clYellow"},
    {clBlue, "clBlue"},         {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},         {clWhite, "clWhite"},
    {0xC0DCC0, "clMoneyGreen"}, {0xF0CAA6, "clSkyBlue"},
    {0xF0FBFF, "clCream"},      {0xA4A0A0, "clMedGray"},
    {clWindow, "clWindow"},     {clWindowText, "clWindowText"},
    {clNone, "clNone"},         {clDefault, "clDefault"},
};

QPixmap Glyph(TColor Color, int SizePx)
{
  QPixmap Image(SizePx, SizePx);
  // clNone stays fully transparent and gets no frame, which tells it from a white swatch.
  Image.fill(Color == clNone ? QColor(Qt::transparent) : TColorToQColor(Color));
  if (Color != clNone) {
    QPainter Painter(&Image);
    Painter.setPen(TColorToQColor(clGray));
    // The pen's outline reaches one pixel beyond the given width and height, hence the - 1 to keep
    // it inside the pixmap.
    Painter.drawRect(0, 0, SizePx - 1, SizePx - 1);
  }
  return Image;
}

} // namespace

std::vector<TColor> AccentColors(TColor Color)
{
  const TColor Rgb = ColorToRGB(Color);
  // The plain mean of the three channels chooses the set of steps: 0x00008B gives 139 / 3 = 46 and
  // takes the middle set.
  const int Brightness = (Channel(Rgb, 0) + Channel(Rgb, 8) + Channel(Rgb, 16)) / 3;
  const std::array<size_t, AccentRowCount> Steps = Brightness < 20    ? std::array<size_t, 5>{2, 4, 5, 6, 7}
                                                   : Brightness < 230 ? std::array<size_t, 5>{0, 1, 1, 9, 10}
                                                                      : std::array<size_t, 5>{8, 9, 10, 11, 12};
  std::vector<TColor> Accents;
  for (const size_t Index : Steps)
    Accents.push_back(Step(Rgb, Index));
  return Accents;
}

QString GalleryColorCaption(TColor Color)
{
  for (const TNamedColor& Named : NamedColors)
    if (Named.Color == Color)
      return QString::fromLatin1(Named.Name);
  // The cast and mask cut the value to 24 bits, so a negative or flagged colour still prints six
  // digits, as 0x00008B prints "$00008B".
  return QStringLiteral("$%1").arg(static_cast<uint32_t>(Color) & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

TKXColorGallery::TKXColorGallery(QWidget* Parent)
    : QWidget(Parent), FColor(ThemeColors.front()), FSwatches(new QButtonGroup(this)),
      FGlyphSizePx(std::max(16, fontMetrics().height()))
{
  // The layout must exist before the first AddGroup, which fetches it back through layout().
  auto* Groups = new QVBoxLayout(this);
  Groups->setSpacing(4);
  QGridLayout* Theme = AddGroup("lbThemeColors", QStringLiteral("Theme Colors"), 2);
  QGridLayout* Accents = AddGroup("lbAccentColors", QString(), 0);
  for (int Column = 0; Column < ColumnCount; ++Column)
    AddSwatch(Theme, Column, ThemeColors[Column]);
  // Swatches are counted row by row, as the gallery is read.
  for (int Row = 0; Row < AccentRowCount; ++Row)
    for (int Column = 0; Column < ColumnCount; ++Column)
      AddSwatch(Accents, Row * ColumnCount + Column, AccentColors(ThemeColors[Column])[static_cast<size_t>(Row)]);
  QGridLayout* Standard = AddGroup("lbStandardColors", QStringLiteral("Standard Colors"), 2);
  for (int Column = 0; Column < ColumnCount; ++Column)
    AddSwatch(Standard, Column, StandardColors[Column]);
  FUserColors = AddGroup("lbUserColors", QStringLiteral("User Colors"), 2);
  // Relies on AddGroup having given the label this object name and this widget as parent.
  FUserHeader = findChild<QLabel*>(QStringLiteral("lbUserColors"));
  FUserHeader->hide();
  connect(FSwatches, &QButtonGroup::idClicked, this, [this](int Index) {
    FColor = FColors[static_cast<size_t>(Index)];
    emit ColorClicked(FColor);
  });
}

QGridLayout* TKXColorGallery::AddGroup(const char* Name, const QString& Header, int VerticalSpacingPx)
{
  auto* Groups = static_cast<QVBoxLayout*>(layout());
  if (!Header.isEmpty()) {
    auto* Title = new QLabel(Header, this);
    Title->setObjectName(QLatin1String(Name));
    Groups->addWidget(Title);
  }
  auto* Grid = new QGridLayout;
  Grid->setHorizontalSpacing(2);
  Grid->setVerticalSpacing(VerticalSpacingPx);
  Groups->addLayout(Grid);
  return Grid;
}

// Index is the place inside the group, ten to a row, while the id counts over the whole gallery.
// The accent swatch with Index 23 sits in row 2, column 3 and has id 33, after the ten theme
// colours.
void TKXColorGallery::AddSwatch(QGridLayout* Group, int Index, TColor Color)
{
  auto* Swatch = new QToolButton(this);
  // Taken before the colour is appended, so that the id is the index the colour is about to get.
  const int Id = static_cast<int>(FColors.size());
  Swatch->setObjectName(QStringLiteral("Swatch%1").arg(Id));
  Swatch->setIcon(Glyph(Color, FGlyphSizePx));
  Swatch->setIconSize(QSize(FGlyphSizePx, FGlyphSizePx));
  Swatch->setToolTip(GalleryColorCaption(Color));
  Swatch->setAutoRaise(true);
  Swatch->setCheckable(true);
  FSwatches->addButton(Swatch, Id);
  FColors.push_back(Color);
  Group->addWidget(Swatch, Index / ColumnCount, Index % ColumnCount);
}

void TKXColorGallery::Deselect()
{
  // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted for the
  // loop and restored afterwards.
  FSwatches->setExclusive(false);
  for (QAbstractButton* Swatch : FSwatches->buttons())
    Swatch->setChecked(false);
  FSwatches->setExclusive(true);
}

void TKXColorGallery::AddUserColor(TColor Color)
{
  FUserHeader->show();
  // The grid's item count before the insertion is the next free cell, so user colours fill rows of
  // ten.
  AddSwatch(FUserColors, FUserColors->count(), Color);
  QAbstractButton* Added = FSwatches->button(static_cast<int>(FColors.size()) - 1);
  // Checking by code does not raise idClicked, so ColorClicked is not emitted and FColor has to be
  // set here.
  Added->setChecked(true);
  FColor = Color;
}
