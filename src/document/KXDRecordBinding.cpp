#include "document/KXDRecordBinding.h"

#include "document/KXD2DBarcode.h"
#include "document/KXDAutoCD.h"
#include "document/KXDBarcode.h"
#include "document/KXDClipArt.h"
#include "document/KXDCustomWord.h"
#include "document/KXDDF.h"
#include "document/KXDData.h"
#include "document/KXDFxLabel.h"
#include "document/KXDImage.h"
#include "document/KXDImageData.h"
#include "document/KXDLabel.h"
#include "document/KXDLine.h"
#include "document/KXDRectangle.h"
#include "document/KXDRichLabel.h"
#include "document/KXDShapes.h"
#include "document/KXDTable.h"
#include "document/KXDVLabel.h"
#include "document/KXDWordArt.h"
#include "document/KXDZipBarcode.h"
#include "platform/Exceptions.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

const std::map<uint8_t, const TKXRecordBinding*>& Rows()
{
  static const std::map<uint8_t, const TKXRecordBinding*> Table = [] {
    std::map<uint8_t, const TKXRecordBinding*> Rows;
    for (const TKXRecordBinding* Row :
         {&LineRecordBinding(),       &RectRecordBinding(),      &EllipseRecordBinding(), &GradRectRecordBinding(),
          &CDDiscRecordBinding(),     &TableRecordBinding(),     &LabelRecordBinding(),   &MemoRecordBinding(),
          &VLabelRecordBinding(),     &FxLabelRecordBinding(),   &BarcodeRecordBinding(), &Barcode2DRecordBinding(),
          &ZipBarcodeRecordBinding(), &ImageRecordBinding(),     &ClipArtRecordBinding(), &ImageDataRecordBinding(),
          &DataRecordBinding(),       &RichLabelRecordBinding(), &WordArtRecordBinding(), &CustomWordRecordBinding(),
          &DFRecordBinding(),         &AutoCDRecordBinding()})
      Rows.emplace(static_cast<uint8_t>(Row->Type), Row);
    return Rows;
  }();
  return Table;
}

constexpr long double TenthsPerMM = 10;
constexpr long double LongestStoredMM = 1'000'000;
constexpr uint8_t ClearBrushFlag = 0x80;

} // namespace

const TKXRecordBinding* RecordBindingOf(uint8_t Type)
{
  const auto Found = Rows().find(Type);
  return Found == Rows().end() ? nullptr : Found->second;
}

const TKXRecordBinding* Old5BindingOf(TOldRecordKind Kind)
{
  for (const auto& [Type, Row] : Rows())
    if (std::find(Row->Old5Kinds.begin(), Row->Old5Kinds.end(), Kind) != Row->Old5Kinds.end())
      return Row;
  return nullptr;
}

long double StoredLength(long double MM)
{
  if (!std::isfinite(MM) || std::fabs(MM) > LongestStoredMM)
    throw EReadError(QStringLiteral("A stored length is out of range"));
  return MM;
}

TCommonPart CommonPartOf(const TKXGraphic& Object)
{
  TCommonPart Common;
  Common.Left = Object.ObjectLeftMM();
  Common.Top = Object.ObjectTopMM();
  Common.Width = Object.ObjectWidthMM();
  Common.Height = Object.ObjectHeightMM();
  Common.Brush = {static_cast<uint32_t>(Object.Brush().Color), Object.Brush().Style};
  Common.Pen = {static_cast<uint32_t>(Object.Pen().Color), Object.Pen().Style, Object.PenWidthMM()};
  Common.MatchBrushColor = Object.MatchBrushColor();
  Common.GroupID = Object.GroupID();
  Common.ObjectID = Object.ObjectID();
  Common.Lock = Object.Lock();
  Common.Layer = Object.Layer();
  return Common;
}

void ApplyCommonPart(TKXGraphic& Object, const TCommonPart& Common, TRecordReadContext& Context)
{
  for (long double Length : {Common.Left, Common.Top, Common.Width, Common.Height, Common.Pen.Width})
    StoredLength(Length);
  Object.SetBrush({static_cast<TColor>(Common.Brush.Color), static_cast<TBrushStyle>(Common.Brush.Style)});
  TPen Pen = Object.Pen();
  Pen.Color = static_cast<TColor>(Common.Pen.Color);
  Pen.Style = static_cast<TPenStyle>(Common.Pen.Style);
  Object.SetPen(Pen);
  Object.SetPenWidthMM(Common.Pen.Width);
  Object.SetMatchBrushColor(Common.MatchBrushColor != 0);
  if (Common.GroupID != 0 && Context.CreateToDesigner)
    Object.SetGroupID(Context.UniqueGroupID(Common.GroupID));
  Object.SetObjectID(Common.ObjectID);
  Object.SetLock(Common.Lock != 0);
  if (Common.Layer != 0)
    Object.SetLayer(Common.Layer);
  Object.SetObjectBounds(Common.Left, Common.Top, Common.Width, Common.Height);
}

void ApplyOldBox(TKXGraphic& Object, const TOldBox& Box)
{
  Object.SetObjectBounds(StoredLength(Box.LeftTenthMM / TenthsPerMM), StoredLength(Box.TopTenthMM / TenthsPerMM),
                         StoredLength((static_cast<long double>(Box.RightTenthMM) - Box.LeftTenthMM) / TenthsPerMM),
                         StoredLength((static_cast<long double>(Box.BottomTenthMM) - Box.TopTenthMM) / TenthsPerMM));
}

void ApplyOldPenAndBrush(TKXGraphic& Object, const TOldPen& Pen, const TOldBrush& Brush)
{
  const auto PenColor = static_cast<TColor>(Pen.Color);
  Object.SetPen({PenColor, psSolid, Object.Pen().Mode, Object.Pen().Width});
  Object.SetPenWidthMM(StoredLength(Pen.WidthTenthMM / TenthsPerMM));
  TBrush Result{static_cast<TColor>(Brush.Color), Object.Brush().Style};
  if (Brush.Flag == ClearBrushFlag)
    Result.Style = bsClear;
  else if (Brush.Style != 0) {
    Result.Color = PenColor;
    if (Brush.Style > 1)
      Result.Style = static_cast<TBrushStyle>(Brush.Style & 0xFF);
  }
  Object.SetBrush(Result);
}

TOldShapeRecord ReadOld5Shape(TLittleEndianReader& Reader, TOldRecordKind Kind, const TOldBox& Box, TKXGraphic& Shape)
{
  TOldShapeRecord Record;
  Record.Read(Reader, Kind);
  ApplyOldBox(Shape, Box);
  ApplyOldPenAndBrush(Shape, Record.Pen, Record.Brush);
  return Record;
}

std::vector<std::unique_ptr<TKXGraphic>> OneObject(std::unique_ptr<TKXGraphic> Object)
{
  std::vector<std::unique_ptr<TKXGraphic>> Made;
  Made.push_back(std::move(Object));
  return Made;
}
