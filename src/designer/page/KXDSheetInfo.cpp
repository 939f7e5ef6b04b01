/*
 * Turns a stock's description into label sizes, clip shapes and records, and refuses a stock that
 * cannot be used. A grid's label size is worked out from the sheet, its margins and gaps; a mixed
 * stock keeps its shapes as texts in which each item ends in a slash, read one shape at a time
 * through ShapeRecord. Lengths in those texts go through MixItemToFloat, which throws on bad text,
 * or MixLength, which gives 0. The functions share no changing state.
 */
#include "designer/page/KXDSheetInfo.h"

#include "platform/Exceptions.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

// LabelRows counts the labels across, not down. On a sheet 210 wide with side margins of 5, three
// labels across and gaps of 2.5, each is (210 - 10 - 5) / 3 = 65 wide. Large margins can make the
// result zero or negative, which SheetInfoError refuses for a grid.
long double LabelWidthOf(const TKXSheetInfo& Info)
{
  if (Info.LabelRows <= 0)
    return 0;
  return (Info.SheetWidth - Info.LeftMargin - Info.RightMargin - (Info.LabelRows - 1) * Info.DistRows) / Info.LabelRows;
}

// LabelCols counts the labels down; without any the height is 0 and the division is avoided.
long double LabelHeightOf(const TKXSheetInfo& Info)
{
  if (Info.LabelCols <= 0)
    return 0;
  return (Info.SheetHeight - Info.TopMargin - Info.BottomMargin - (Info.LabelCols - 1) * Info.DistCols) /
         Info.LabelCols;
}

namespace {

// Every shape of a mixed stock has a readable, positive size.
bool MixedShapesHaveASize(const TKXSheetInfo& Info)
{
  // A width or height missing from its list is read as "0" and fails the test, so lists shorter
  // than MixLBLCnt are refused along with unreadable ones.
  try {
    for (int Shape = 1; Shape <= Info.MixLBLCnt; ++Shape) {
      const TKXMixLBLInfo One = SetOneMixLblInfo(Info.MixLBLInfo, Shape);
      if (MixItemToFloat(One.Width) <= 0 || MixItemToFloat(One.Height) <= 0)
        return false;
    }
  } catch (const EConvertError&) {
    return false;
  }
  return true;
}

// Counts a damaged file or catalogue row may hold, far above any stock: the
// largest known hold 40 labels in a line, 270 on a sheet and a few shapes.
// Every label is drawn and walked, so a larger count is damage, not a sheet.
constexpr int MaxLabelsInALine = 1000;
constexpr int64_t MaxLabelsOnSheet = 10000;
constexpr int MaxMixedShapes = 1000;

} // namespace

int LabelsPerSheet(const TKXSheetInfo& Info)
{
  // Each count is held at 0 from below, since two negative counts would multiply to a positive
  // number.
  return Info.MixLBLCnt >= 1 ? Info.MixLBLCnt : std::max(0, Info.LabelRows) * std::max(0, Info.LabelCols);
}

QString SheetInfoError(const TKXSheetInfo& Info)
{
  // The limits come first, so that the shapes are not walked for a damaged count. 100 across by
  // 101 down keeps within the limit of a line but is refused for its 10100 labels. A grid's
  // negative counts are met by the next test.
  if (Info.LabelRows > MaxLabelsInALine || Info.LabelCols > MaxLabelsInALine ||
      int64_t{Info.LabelRows} * Info.LabelCols > MaxLabelsOnSheet || Info.MixLBLCnt > MaxMixedShapes)
    return QStringLiteral("The label stock \"%1\" holds more labels than any sheet can (%2 across, %3 down, %4 "
                          "shapes); it is damaged and cannot be used.")
        .arg(Info.LabelName)
        .arg(Info.LabelRows)
        .arg(Info.LabelCols)
        .arg(Info.MixLBLCnt);
  if (Info.MixLBLCnt <= 0 && (Info.LabelRows <= 0 || Info.LabelCols <= 0))
    return QStringLiteral("The label stock \"%1\" has no labels across or down and cannot be used.")
        .arg(Info.LabelName);
  // A damaged catalogue row can leave labels that nothing fits on.
  const bool Sized =
      Info.MixLBLCnt > 0 ? MixedShapesHaveASize(Info) : LabelWidthOf(Info) > 0 && LabelHeightOf(Info) > 0;
  if (!Sized)
    return QStringLiteral("The label stock \"%1\" has labels without a size and cannot be used.").arg(Info.LabelName);
  return QString();
}

namespace {

// "10/20/" gives 10 and 20: the part after the last slash is dropped, so "10/20" gives 10 alone
// and an empty list gives nothing.
QStringList MixListItems(const QString& List)
{
  QStringList Items = List.split('/');
  Items.removeLast();
  return Items;
}

using TMixItemReader = QString (*)(const QString& List, int No);

// The items of a shape's outline, and of its hole.
constexpr std::array OutlineItems{&TKXMixLBLInfo::Style,  &TKXMixLBLInfo::Left,     &TKXMixLBLInfo::Top,
                                  &TKXMixLBLInfo::Height, &TKXMixLBLInfo::Width,    &TKXMixLBLInfo::HRound,
                                  &TKXMixLBLInfo::WRound, &TKXMixLBLInfo::HoleStyle};
constexpr std::array HoleItems{&TKXMixLBLInfo::HoleLeft,  &TKXMixLBLInfo::HoleTop,    &TKXMixLBLInfo::HoleHeight,
                               &TKXMixLBLInfo::HoleWidth, &TKXMixLBLInfo::HoleHRound, &TKXMixLBLInfo::HoleWRound};

// Shape No's record with each item read by ItemOf; the hole items are read
// only for a shape with a hole unless AllHoleItems. Every missing item but
// the picture's name is "0".
TKXMixLBLInfo ShapeRecord(const TKXMixLBLInfo& Lists, int No, TMixItemReader ItemOf, bool AllHoleItems)
{
  TKXMixLBLInfo One;
  One.ImageName = ItemOf(Lists.ImageName, No);
  for (QString TKXMixLBLInfo::*Item : OutlineItems)
    One.*Item = ItemOf(Lists.*Item, No);
  // Without a hole its items are not looked up; they become "0" below, so that MixItemToFloat,
  // which throws on an empty text, can read them.
  if (AllHoleItems || (!One.HoleStyle.isEmpty() && One.HoleStyle != QLatin1String("0")))
    for (QString TKXMixLBLInfo::*Item : HoleItems)
      One.*Item = ItemOf(Lists.*Item, No);
  const auto ZeroWhenEmpty = [&One](QString TKXMixLBLInfo::*Item) {
    if ((One.*Item).isEmpty())
      One.*Item = QStringLiteral("0");
  };
  std::ranges::for_each(OutlineItems, ZeroWhenEmpty);
  std::ranges::for_each(HoleItems, ZeroWhenEmpty);
  return One;
}

} // namespace

QString ListItem(const QString& List, int Index)
{
  const QStringList Items = MixListItems(List);
  return Index >= 1 && Index <= Items.size() ? Items.at(Index - 1) : QString();
}

bool IsPictureShape(const QString& Style)
{
  return Style == QLatin1Char(PictureShapeStyle);
}

bool HasPictureShapes(const TKXMixLBLInfo& Lists)
{
  return Lists.Style.contains(QLatin1Char(PictureShapeStyle));
}

// Unlike ListItem, a number past the end takes the last item: for "10/20/" item 3 is 20 here and
// empty there. The item is also trimmed.
QString MixListItem(const QString& List, int k)
{
  const QStringList Items = MixListItems(List);
  if (Items.isEmpty() || k < 1)
    return QString();
  return Items.at(std::min<qsizetype>(k, Items.size()) - 1).trimmed();
}

TKXMixLBLInfo SetOneMixLblInfo(const TKXMixLBLInfo& Lists, int Value)
{
  return ShapeRecord(Lists, Value, ListItem, false);
}

std::optional<TKXMixLBLInfo> MixedShapeRecord(const TKXSheetInfo& Info, int Value)
{
  TKXMixLBLInfo One = SetOneMixLblInfo(Info.MixLBLInfo, Value);
  // Left carries the mark of a record that could not be made, so it is tested before the record is
  // handed out.
  if (One.Left == MixLblFailed)
    return std::nullopt;
  return One;
}

TKXMixLBLInfo PicturedMixedShape(const TKXMixLBLInfo& Lists, int k)
{
  return ShapeRecord(Lists, k, MixListItem, true);
}

long double MixItemToFloat(const QString& Item)
{
  QString Text = Item.trimmed();
  // A comma is read as the decimal sign, so "12,5" is 12.5, while "1,234.5" becomes "1.234.5" and
  // throws.
  Text.replace(',', '.');
  bool Ok = false;
  const double Value = Text.toDouble(&Ok);
  if (!Ok)
    throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(Item));
  if (!std::isfinite(Value) || std::fabs(Value) > MaxSheetLengthMM)
    throw EConvertError(
        QStringLiteral("'%1' is not a length up to %2 mm").arg(Item).arg(static_cast<double>(MaxSheetLengthMM)));
  return Value;
}

namespace {

TKXPClipType MixShapeClipType(const QString& Style)
{
  if (Style == QLatin1String("3"))
    return ctEllipse;
  return Style == QLatin1String("0") ? ctNone : ctRectangle;
}

} // namespace

// An unreadable length becomes 0 in place of an exception, so one bad item does not stop the rest
// of a shape from being read.
long double MixLength(const QString& Item)
{
  if (Item.isEmpty())
    return 0;
  try {
    return MixItemToFloat(Item);
  } catch (const EConvertError&) {
    return 0;
  }
}

TKXLabelClipShape RegularLabelShape(const TKXSheetInfo& Info)
{
  TKXLabelClipShape Shape;
  Shape.OuterType = Info.LabelStyle == TKXSheetStyle::stEllipse ? ctEllipse : ctRectangle;
  // Without a rectangular or elliptic hole InnerType keeps its default, though the hole's measures
  // are copied all the same.
  if (Info.HoleStyle == TKXHoleStyle::hsRectangle)
    Shape.InnerType = ctRectangle;
  else if (Info.HoleStyle == TKXHoleStyle::hsEllipse)
    Shape.InnerType = ctEllipse;
  Shape.Width = LabelWidthOf(Info);
  Shape.Height = LabelHeightOf(Info);
  Shape.RoundWidth = Info.RoundWidth;
  Shape.RoundHeight = Info.RoundHeight;
  Shape.HoleLeft = Info.HoleLeft;
  Shape.HoleTop = Info.HoleTop;
  Shape.HoleWidth = Info.HoleWidth;
  Shape.HoleHeight = Info.HoleHeight;
  Shape.HoleRoundWidth = Info.HoleRoundWidth;
  Shape.HoleRoundHeight = Info.HoleRoundHeight;
  return Shape;
}

TKXLabelClipShape MixedLabelShape(const TKXMixLBLInfo& One)
{
  TKXLabelClipShape Shape;
  Shape.OuterType = MixShapeClipType(One.Style);
  Shape.InnerType = MixShapeClipType(One.HoleStyle);
  if (Shape.OuterType != ctNone) {
    Shape.Width = MixLength(One.Width);
    Shape.Height = MixLength(One.Height);
    Shape.RoundWidth = MixLength(One.WRound);
    Shape.RoundHeight = MixLength(One.HRound);
  }
  if (Shape.InnerType != ctNone) {
    Shape.HoleLeft = MixLength(One.HoleLeft);
    Shape.HoleTop = MixLength(One.HoleTop);
    Shape.HoleWidth = MixLength(One.HoleWidth);
    Shape.HoleHeight = MixLength(One.HoleHeight);
    Shape.HoleRoundWidth = MixLength(One.HoleWRound);
    Shape.HoleRoundHeight = MixLength(One.HoleHRound);
  }
  return Shape;
}

TKXLabelClipShape MixedLabelShapeOf(const TKXSheetInfo& Info, int LabelNo)
{
  const std::optional<TKXMixLBLInfo> One = MixedShapeRecord(Info, LabelNo);
  return One ? MixedLabelShape(*One) : TKXLabelClipShape{};
}

QString MixFloatToItem(long double Value)
{
  // The shortest text that reads back as the same double, with a decimal point whatever the
  // locale: 33.75 is written "33.75".
  return QString::number(static_cast<double>(Value), 'g', QLocale::FloatingPointShortest);
}

QString LandscapePictureName(const QString& FileName)
{
  const qsizetype Dot = FileName.lastIndexOf('.');
  const qsizetype Separator = std::max(FileName.lastIndexOf('/'), FileName.lastIndexOf('\\'));
  // A dot before the last separator belongs to a folder: "a.b/pic" becomes "a.b/pic_", while
  // "a/pic.png" becomes "a/pic_.png".
  if (Dot < 0 || Dot < Separator)
    return FileName + '_';
  return FileName.left(Dot) + '_' + FileName.mid(Dot);
}

QString ConfinedPicturePath(const QString& PictureFolder, const QString& Name)
{
  QString Relative = Name.trimmed();
  Relative.replace('\\', '/');
  if (Relative.isEmpty() || PictureFolder.isEmpty())
    return QString();
  // A drive or root path from another machine names a picture by its file name alone.
  if (Relative.contains(":/") || Relative.startsWith('/'))
    Relative = QFileInfo(Relative).fileName();
  const QString Folder = QDir::cleanPath(PictureFolder);
  const QString Path = QDir::cleanPath(Folder + '/' + Relative);
  // cleanPath has resolved the ".." parts by now. The slash in the test matters: under the folder
  // "/pics" the name "../pics2/a.png" gives "/pics2/a.png", which starts with "/pics" but not with
  // "/pics/".
  if (!Path.startsWith(Folder + '/'))
    return QString();
  return Path;
}

// A quarter turn to the left: the portrait's top edge becomes the left one and its right edge the
// top. The margins are read from Portrait, as those of Turned are overwritten on the way. Counts
// and gaps change places with the sheet's sides, so a grid label of 65 by 30 comes out 30 by 65.
// The lists of a mixed stock are copied unturned.
TKXSheetInfo TurnedToLandscape(const TKXSheetInfo& Portrait)
{
  TKXSheetInfo Turned = Portrait;
  Turned.SheetWidth = Portrait.SheetHeight;
  Turned.SheetHeight = Portrait.SheetWidth;
  std::swap(Turned.RoundWidth, Turned.RoundHeight);
  Turned.LabelRows = Portrait.LabelCols;
  Turned.LabelCols = Portrait.LabelRows;
  Turned.LeftMargin = Portrait.TopMargin;
  Turned.TopMargin = Portrait.RightMargin;
  Turned.RightMargin = Portrait.BottomMargin;
  Turned.BottomMargin = Portrait.LeftMargin;
  std::swap(Turned.DistRows, Turned.DistCols);
  std::swap(Turned.HoleLeft, Turned.HoleTop);
  std::swap(Turned.HoleWidth, Turned.HoleHeight);
  std::swap(Turned.HoleRoundWidth, Turned.HoleRoundHeight);
  std::swap(Turned.ClipAdjustX, Turned.ClipAdjustY);
  return Turned;
}
