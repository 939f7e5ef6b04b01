#include "printengine/KXPObjectRecords.h"

#include "platform/BitmapFile.h"
#include "platform/LittleEndianReader.h"
#include "platform/LittleEndianWriter.h"
#include "printengine/KXPGraphicObjects.h"
#include "printengine/KXPShapeObjects.h"
#include "printengine/KXPStream.h"
#include "printengine/KXPTextObjects.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QStringList>

#include <limits>

namespace {

constexpr long double TypeKey = 10.01L;
constexpr long double PageKey = 10.02L;
constexpr long double XKey = 10.03L;
constexpr long double YKey = 10.04L;
constexpr long double X2Key = 10.05L;
constexpr long double Y2Key = 10.06L;
constexpr long double X3Key = 10.07L;
constexpr long double Y3Key = 10.08L;
constexpr long double X4Key = 10.09L;
constexpr long double Y4Key = 10.1L;
constexpr long double PictureKindKey = 10.5L;
constexpr long double CaptionKey = 50;
constexpr long double AlignmentKey = 51;
constexpr long double HighestPointKey = 60;
constexpr long double PointsKey = 63;

// Text pages before this version are not stored; their text is on page 1.
constexpr long double FirstTextPageVersion = 2.09L;

// An uncompressed bitmap holds at most eight pixels a byte; run-length
// coding may hold more, but no stored bitmap decodes past this.
constexpr qint64 MostPixelsPerByte = 256;

// Values of each kind, written before the common ones.

void AddTextValues(const TKXPTextObject& Text, TKXPExtValueList& Values)
{
  Values.AddMcBrush(Text.Brush);
  Values.AddMcFont(Text.Font);
  Values.AddStr(CaptionKey, Text.Caption);
}

void AddTextBoxValues(const TKXPTextBoxObject& Box, TKXPExtValueList& Values)
{
  Values.AddInt(X2Key, Box.X2);
  Values.AddInt(Y2Key, Box.Y2);
  Values.AddInt(AlignmentKey, Box.Alignment);
  Values.AddMcPen(Box.Pen);
  AddTextValues(Box, Values);
}

void AddLineValues(const TKXPLineObject& Line, TKXPExtValueList& Values)
{
  Values.AddInt(X2Key, Line.X2);
  Values.AddInt(Y2Key, Line.Y2);
  Values.AddMcPen(Line.Pen);
}

void AddShapeValues(const TKXPSimpleShape& Shape, TKXPExtValueList& Values)
{
  Values.AddInt(X2Key, Shape.X2);
  Values.AddInt(Y2Key, Shape.Y2);
  Values.AddMcBrush(Shape.Brush);
  Values.AddMcPen(Shape.Pen);
}

void AddRoundRectValues(const TKXPRoundRectShape& Shape, TKXPExtValueList& Values)
{
  Values.AddInt(X3Key, Shape.X3);
  Values.AddInt(Y3Key, Shape.Y3);
  AddShapeValues(Shape, Values);
}

// The brush and pen go in twice: once here and once with the simple shape.
void AddComplexValues(const TKXPComplexShape& Shape, TKXPExtValueList& Values)
{
  Values.AddInt(X3Key, Shape.X3);
  Values.AddInt(Y3Key, Shape.Y3);
  Values.AddInt(X4Key, Shape.X4);
  Values.AddInt(Y4Key, Shape.Y4);
  Values.AddMcBrush(Shape.Brush);
  Values.AddMcPen(Shape.Pen);
  AddShapeValues(Shape, Values);
}

void AddPolyValues(const TKXPPolyBaseObject& Poly, TKXPExtValueList& Values)
{
  Values.AddMcBrush(Poly.Brush);
  Values.AddMcPen(Poly.Pen);
  Values.AddInt(HighestPointKey, static_cast<int>(Poly.Points.size()) - 1);
  QStringList Numbers;
  for (const QPoint& Point : Poly.Points)
    Numbers << QString::number(Point.x()) << QString::number(Point.y());
  Values.AddStr(PointsKey, Numbers.join(QLatin1Char(',')));
}

// A picture is kept as a bitmap whenever it holds one, pictures of other
// raster formats included; only a picture without one keeps its metafile.
TKXPGraphicType StoredKind(const TKXPGraphicObject& Picture)
{
  return Picture.Bitmap.isNull() ? gtMetafile : gtBitmap;
}

void AddGraphicValues(const TKXPGraphicObject& Picture, TKXPExtValueList& Values)
{
  Values.AddInt(X2Key, Picture.X2);
  Values.AddInt(Y2Key, Picture.Y2);
  Values.AddInt(PictureKindKey, StoredKind(Picture));
}

// A bitmap has no transparency: what shows through is laid on white paper.
QByteArray BitmapFileOf(const QImage& Image)
{
  QImage Opaque(Image.size(), QImage::Format_RGB32);
  Opaque.fill(Qt::white);
  QPainter Painter(&Opaque);
  Painter.drawImage(0, 0, Image);
  Painter.end();
  QByteArray File;
  QBuffer Buffer(&File);
  Buffer.open(QIODevice::WriteOnly);
  QImageWriter(&Buffer, "BMP").write(Opaque);
  return File;
}

QByteArray MetafileBytesOf(const TKXPGraphicObject& Picture)
{
  if (!Picture.MetafileData.isEmpty() || !Picture.Metafile)
    return Picture.MetafileData;
  return QByteArray(Picture.Metafile->data(), Picture.Metafile->size());
}

void WritePicture(const TKXPBaseObject& Object, TLittleEndianWriter& Writer)
{
  const auto* Picture = dynamic_cast<const TKXPGraphicObject*>(&Object);
  if (!Picture)
    return;
  if (StoredKind(*Picture) == gtBitmap) {
    Writer.WriteBytes(BitmapFileOf(Picture->Bitmap));
    return;
  }
  const QByteArray Bytes = MetafileBytesOf(*Picture);
  Writer.WriteUInt32(static_cast<uint32_t>(Bytes.size()));
  Writer.WriteBytes(Bytes);
}

QImage DecodeBitmap(QByteArray File)
{
  QBuffer Buffer(&File);
  Buffer.open(QIODevice::ReadOnly);
  QImageReader Reader(&Buffer, "BMP");
  // Rows stored top-down give a negative height.
  const QSize Size = Reader.size();
  if (qAbs(static_cast<qint64>(Size.width())) * qAbs(static_cast<qint64>(Size.height())) >
      MostPixelsPerByte * File.size())
    ThrowDamagedPreview(QStringLiteral("bitmap"));
  const QImage Image = Reader.read();
  if (Image.isNull())
    ThrowDamagedPreview(QStringLiteral("bitmap"));
  return Image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Metafiles this program recorded play again; others are kept to be saved.
std::shared_ptr<const QPicture> DecodeMetafile(QByteArray Bytes)
{
  if (!Bytes.startsWith("QPIC"))
    return nullptr;
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::ReadOnly);
  auto Metafile = std::make_shared<QPicture>();
  return Metafile->load(&Buffer) ? Metafile : nullptr;
}

void ReadPicture(TKXPGraphicObject& Picture, int Kind, TLittleEndianReader& Reader)
{
  if (Kind == gtBitmap) {
    Picture.AType = gtBitmap;
    Picture.Bitmap = DecodeBitmap(ReadBitmapFile(Reader));
    return;
  }
  Picture.AType = gtMetafile;
  Picture.MetafileData = Reader.ReadBytes(Reader.ReadUInt32());
  Picture.Metafile = DecodeMetafile(Picture.MetafileData);
}

// Values of each kind read back from a block.

void TakeCommon(TKXPBaseObject& Object, const TKXPExtValueList& Values)
{
  Object.SetPage(Values.GetInt(PageKey));
  Object.SetX(Values.GetInt(XKey));
  Object.SetY(Values.GetInt(YKey));
}

void TakeText(TKXPTextObject& Text, const TKXPExtValueList& Values)
{
  Text.Brush = Values.GeTKXPBrush();
  Text.Font = Values.GeTKXPFont();
  Text.Caption = Values.GetStr(CaptionKey);
}

void TakeTextBox(TKXPTextBoxObject& Box, const TKXPExtValueList& Values)
{
  TakeText(Box, Values);
  Box.X2 = Values.GetInt(X2Key);
  Box.Y2 = Values.GetInt(Y2Key);
  Box.Alignment = CheckedOrdinal(Values.GetInt(AlignmentKey), taCenter, "alignment");
  Box.Pen = Values.GeTKXPPen();
}

void TakeLine(TKXPLineObject& Line, const TKXPExtValueList& Values)
{
  Line.X2 = Values.GetInt(X2Key);
  Line.Y2 = Values.GetInt(Y2Key);
  Line.Pen = Values.GeTKXPPen();
}

void TakeShape(TKXPSimpleShape& Shape, const TKXPExtValueList& Values)
{
  Shape.X2 = Values.GetInt(X2Key);
  Shape.Y2 = Values.GetInt(Y2Key);
  Shape.Brush = Values.GeTKXPBrush();
  Shape.Pen = Values.GeTKXPPen();
}

void TakeRoundRect(TKXPRoundRectShape& Shape, const TKXPExtValueList& Values)
{
  TakeShape(Shape, Values);
  Shape.X3 = Values.GetInt(X3Key);
  Shape.Y3 = Values.GetInt(Y3Key);
}

void TakeComplex(TKXPComplexShape& Shape, const TKXPExtValueList& Values)
{
  TakeShape(Shape, Values);
  Shape.X3 = Values.GetInt(X3Key);
  Shape.Y3 = Values.GetInt(Y3Key);
  Shape.X4 = Values.GetInt(X4Key);
  Shape.Y4 = Values.GetInt(Y4Key);
}

// The points text has to give exactly the number of points the block names.
void TakePoly(TKXPPolyBaseObject& Poly, const TKXPExtValueList& Values)
{
  Poly.Brush = Values.GeTKXPBrush();
  Poly.Pen = Values.GeTKXPPen();
  const QString Text = Values.GetStr(PointsKey);
  const QStringList Numbers = Text.isEmpty() ? QStringList() : Text.split(QLatin1Char(','));
  const qint64 PointCount = static_cast<qint64>(Values.GetInt(HighestPointKey)) + 1;
  if (PointCount * 2 != Numbers.size())
    ThrowDamagedPreview(QStringLiteral("point list"));
  for (qsizetype I = 0; I < Numbers.size(); I += 2) {
    bool XRead = false;
    bool YRead = false;
    const int X = Numbers.at(I).toInt(&XRead);
    const int Y = Numbers.at(I + 1).toInt(&YRead);
    if (!XRead || !YRead)
      ThrowDamagedPreview(QStringLiteral("point list"));
    Poly.Points.append(QPoint(X, Y));
  }
}

template <typename T, auto Take>
std::unique_ptr<TKXPBaseObject> FromValues(const TKXPExtValueList& Values, TLittleEndianReader&)
{
  auto Object = std::make_unique<T>();
  Take(*Object, Values);
  TakeCommon(*Object, Values);
  return Object;
}

std::unique_ptr<TKXPBaseObject> PictureFromValues(const TKXPExtValueList& Values, TLittleEndianReader& Reader)
{
  auto Picture = std::make_unique<TKXPGraphicObject>();
  Picture->X2 = Values.GetInt(X2Key);
  Picture->Y2 = Values.GetInt(Y2Key);
  TakeCommon(*Picture, Values);
  ReadPicture(*Picture, Values.GetInt(PictureKindKey), Reader);
  return Picture;
}

// The older fixed layout.

int ReadOldInt(TLittleEndianReader& Reader)
{
  return Reader.ReadInt32();
}

void ReadOldBox(TKXPBaseObject& Object, int& X2, int& Y2, TLittleEndianReader& Reader)
{
  Object.SetX(ReadOldInt(Reader));
  Object.SetY(ReadOldInt(Reader));
  X2 = ReadOldInt(Reader);
  Y2 = ReadOldInt(Reader);
}

std::unique_ptr<TKXPBaseObject> OldText(TLittleEndianReader& Reader, long double FileVersion)
{
  auto Text = std::make_unique<TKXPTextObject>();
  Text->SetX(ReadOldInt(Reader));
  Text->SetY(ReadOldInt(Reader));
  Text->Brush = ReadOldBrush(Reader);
  Text->Font = ReadOldFont(Reader);
  Text->Caption = ReadKXPString(Reader);
  Text->SetPage(FileVersion >= FirstTextPageVersion ? ReadOldInt(Reader) : 1);
  return Text;
}

std::unique_ptr<TKXPBaseObject> OldLine(TLittleEndianReader& Reader, long double)
{
  auto Line = std::make_unique<TKXPLineObject>();
  ReadOldBox(*Line, Line->X2, Line->Y2, Reader);
  Line->Pen = ReadOldPen(Reader);
  return Line;
}

void ReadOldFill(TKXPSimpleShape& Shape, TLittleEndianReader& Reader)
{
  Shape.Brush = ReadOldBrush(Reader);
  Shape.Pen = ReadOldPen(Reader);
}

template <typename T> std::unique_ptr<TKXPBaseObject> OldShape(TLittleEndianReader& Reader, long double)
{
  auto Shape = std::make_unique<T>();
  ReadOldBox(*Shape, Shape->X2, Shape->Y2, Reader);
  ReadOldFill(*Shape, Reader);
  return Shape;
}

std::unique_ptr<TKXPBaseObject> OldTextBox(TLittleEndianReader& Reader, long double)
{
  auto Box = std::make_unique<TKXPTextBoxObject>();
  ReadOldBox(*Box, Box->X2, Box->Y2, Reader);
  Box->Brush = ReadOldBrush(Reader);
  Box->Font = ReadOldFont(Reader);
  Box->Pen = ReadOldPen(Reader);
  Box->Caption = ReadKXPString(Reader);
  Box->SetPage(ReadOldInt(Reader));
  return Box;
}

void ReadOldPoints(TKXPPolyBaseObject& Poly, TLittleEndianReader& Reader)
{
  const int Count = ReadOldInt(Reader);
  if (Count < 0)
    ThrowDamagedPreview(QStringLiteral("point count %1").arg(Count));
  Reader.RequireRemaining(Count, 8);
  Poly.Points.reserve(Count);
  for (int I = 0; I < Count; ++I) {
    const int X = ReadOldInt(Reader);
    Poly.Points.append(QPoint(X, ReadOldInt(Reader)));
  }
}

std::unique_ptr<TKXPBaseObject> OldPolygon(TLittleEndianReader& Reader, long double)
{
  auto Polygon = std::make_unique<TKXPPolygonObject>();
  ReadOldPoints(*Polygon, Reader);
  Polygon->Brush = ReadOldBrush(Reader);
  Polygon->Pen = ReadOldPen(Reader);
  return Polygon;
}

std::unique_ptr<TKXPBaseObject> OldPolyLine(TLittleEndianReader& Reader, long double)
{
  auto PolyLine = std::make_unique<TKXPPolyLineObject>();
  ReadOldPoints(*PolyLine, Reader);
  PolyLine->Pen = ReadOldPen(Reader);
  return PolyLine;
}

std::unique_ptr<TKXPBaseObject> OldPicture(TLittleEndianReader& Reader, long double)
{
  auto Picture = std::make_unique<TKXPGraphicObject>();
  ReadOldBox(*Picture, Picture->X2, Picture->Y2, Reader);
  ReadPicture(*Picture, Reader.ReadByte(), Reader);
  return Picture;
}

template <typename T> std::unique_ptr<TKXPBaseObject> OldComplex(TLittleEndianReader& Reader, long double)
{
  auto Shape = std::make_unique<T>();
  ReadOldBox(*Shape, Shape->X2, Shape->Y2, Reader);
  Shape->X3 = ReadOldInt(Reader);
  Shape->Y3 = ReadOldInt(Reader);
  Shape->X4 = ReadOldInt(Reader);
  Shape->Y4 = ReadOldInt(Reader);
  ReadOldFill(*Shape, Reader);
  return Shape;
}

// The table of kinds.

template <typename T, auto Add> void AddAs(const TKXPBaseObject& Object, TKXPExtValueList& Values)
{
  if (const auto* Typed = dynamic_cast<const T*>(&Object))
    Add(*Typed, Values);
}

struct TObjectRecord {
  int ShapeID;
  void (*AddValues)(const TKXPBaseObject&, TKXPExtValueList&);
  // What follows the block, for the kinds that carry more than values.
  void (*WriteAfter)(const TKXPBaseObject&, TLittleEndianWriter&);
  // nullptr: written but not read back.
  std::unique_ptr<TKXPBaseObject> (*FromValues)(const TKXPExtValueList&, TLittleEndianReader&);
  // nullptr: unknown to the older layout.
  std::unique_ptr<TKXPBaseObject> (*ReadOld)(TLittleEndianReader&, long double FileVersion);
};

const TObjectRecord ObjectRecords[] = {
    {KXPShapeText, AddAs<TKXPTextObject, AddTextValues>, nullptr, FromValues<TKXPTextObject, TakeText>, OldText},
    {KXPShapeLine, AddAs<TKXPLineObject, AddLineValues>, nullptr, FromValues<TKXPLineObject, TakeLine>, OldLine},
    {KXPShapeEllipse, AddAs<TKXPSimpleShape, AddShapeValues>, nullptr, FromValues<TKXPEllipseShape, TakeShape>,
     OldShape<TKXPEllipseShape>},
    {KXPShapeRectangle, AddAs<TKXPSimpleShape, AddShapeValues>, nullptr, FromValues<TKXPRectangleShape, TakeShape>,
     OldShape<TKXPRectangleShape>},
    {KXPShapeRoundRect, AddAs<TKXPRoundRectShape, AddRoundRectValues>, nullptr,
     FromValues<TKXPRoundRectShape, TakeRoundRect>, OldShape<TKXPRoundRectShape>},
    {KXPShapeTextBox, AddAs<TKXPTextBoxObject, AddTextBoxValues>, nullptr, FromValues<TKXPTextBoxObject, TakeTextBox>,
     OldTextBox},
    {KXPShapePolygon, AddAs<TKXPPolyBaseObject, AddPolyValues>, nullptr, FromValues<TKXPPolygonObject, TakePoly>,
     OldPolygon},
    {KXPShapePolyLine, AddAs<TKXPPolyBaseObject, AddPolyValues>, nullptr, FromValues<TKXPPolyLineObject, TakePoly>,
     OldPolyLine},
    {KXPShapeGraphic, AddAs<TKXPGraphicObject, AddGraphicValues>, WritePicture, PictureFromValues, OldPicture},
    {KXPShapeArc, AddAs<TKXPComplexShape, AddComplexValues>, nullptr, FromValues<TKXPArcShape, TakeComplex>,
     OldComplex<TKXPArcShape>},
    {KXPShapeChord, AddAs<TKXPComplexShape, AddComplexValues>, nullptr, FromValues<TKXPChordShape, TakeComplex>,
     OldComplex<TKXPChordShape>},
    {KXPShapePie, AddAs<TKXPComplexShape, AddComplexValues>, nullptr, FromValues<TKXPPieShape, TakeComplex>,
     OldComplex<TKXPPieShape>},
    {KXPShapeZipBarcode, AddAs<TKXPSimpleShape, AddShapeValues>, nullptr, nullptr, nullptr},
    {KXPShapeArrow, AddAs<TKXPLineObject, AddLineValues>, nullptr, nullptr, nullptr},
    {KXPShapeWordArt, AddAs<TKXPTextObject, AddTextValues>, nullptr, nullptr, nullptr},
    {KXPShapeGradRect, AddAs<TKXPSimpleShape, AddShapeValues>, nullptr, nullptr, nullptr},
    {KXPShapeTable, AddAs<TKXPSimpleShape, AddShapeValues>, nullptr, nullptr, nullptr},
};

const TObjectRecord* RecordOf(int ShapeID)
{
  for (const TObjectRecord& Record : ObjectRecords) {
    if (Record.ShapeID == ShapeID)
      return &Record;
  }
  return nullptr;
}

} // namespace

void SaveObjectBlock(const TKXPBaseObject& AObject, TLittleEndianWriter& Writer)
{
  const TObjectRecord* Record = RecordOf(AObject.ShapeID());
  TKXPExtValueList Values;
  if (Record)
    Record->AddValues(AObject, Values);
  Values.AddInt(KXPBlockKindKey, KXPObjectBlock);
  Values.AddInt(TypeKey, AObject.ShapeID());
  Values.AddInt(PageKey, AObject.Page());
  Values.AddInt(XKey, AObject.X());
  Values.AddInt(YKey, AObject.Y());
  Values.SaveToStream(Writer);
  if (Record && Record->WriteAfter)
    Record->WriteAfter(AObject, Writer);
}

int ObjectTypeOf(const TKXPExtValueList& Values)
{
  return Values.GetInt(TypeKey);
}

std::unique_ptr<TKXPBaseObject> LoadObjectBlock(const TKXPExtValueList& Values, TLittleEndianReader& Reader)
{
  const TObjectRecord* Record = RecordOf(ObjectTypeOf(Values));
  if (!Record || !Record->FromValues)
    return nullptr;
  return Record->FromValues(Values, Reader);
}

std::unique_ptr<TKXPBaseObject> ReadOldObject(int TypeId, TLittleEndianReader& Reader, long double FileVersion)
{
  const TObjectRecord* Record = RecordOf(TypeId);
  if (!Record || !Record->ReadOld)
    return nullptr;
  return Record->ReadOld(Reader, FileVersion);
}

TKXPBrush ReadOldBrush(TLittleEndianReader& Reader)
{
  TKXPBrush Brush;
  Brush.Color = Reader.ReadInt32();
  Brush.Style = CheckedOrdinal<TBrushStyle>(Reader.ReadByte(), bsDiagCross, "brush style");
  return Brush;
}

TKXPFont ReadOldFont(TLittleEndianReader& Reader)
{
  TKXPFont Font;
  Font.Name = ReadKXPString(Reader);
  Font.Size = Reader.ReadInt32();
  Font.Color = Reader.ReadInt32();
  Font.Style = TFontStyles(Reader.ReadByte() & 0x0F);
  return Font;
}

TKXPPen ReadOldPen(TLittleEndianReader& Reader)
{
  TKXPPen Pen;
  Pen.Color = Reader.ReadInt32();
  Pen.Style = CheckedOrdinal<TPenStyle>(Reader.ReadByte(), psAlternate, "pen style");
  Pen.Width = Reader.ReadInt32();
  return Pen;
}
