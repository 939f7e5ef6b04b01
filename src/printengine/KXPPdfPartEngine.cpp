#include "printengine/KXPPdfPartEngine.h"

#include "printengine/KXPDecimalText.h"

#include <QBuffer>
#include <QDateTime>
#include <QImageWriter>
#include <QPixmap>
#include <QTextFormat>
#include <private/qfontengine_p.h>
#include <private/qtextengine_p.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

// The document's own objects; pages, pictures and faces are numbered after them.
constexpr int InfoObject = 1;
constexpr int PageTreeObject = 2;
constexpr int CatalogObject = 3;

// A number as the page's content writes it: at most Decimals places, no trailing zeros.
void AppendNumber(QByteArray& Out, qreal Value, int Decimals = 3)
{
  AppendDecimal(Out, Value, Decimals);
  Out += ' ';
}

QByteArray Numbers(std::initializer_list<qreal> Values, int Decimals = 3)
{
  QByteArray Out;
  for (const qreal Value : Values)
    AppendNumber(Out, Value, Decimals);
  return Out;
}

// A PDF text string as Qt's writer writes one: UTF-16 after its byte order mark.
QByteArray TextString(const QString& Text)
{
  if (Text.isEmpty())
    return "()";
  QByteArray Out("(\xfe\xff");
  for (const QChar Unit : Text)
    for (const char Byte : {char(Unit.unicode() >> 8), char(Unit.unicode() & 0xff)}) {
      if (Byte == '(' || Byte == ')' || Byte == '\\')
        Out += '\\';
      Out += Byte;
    }
  return Out + ')';
}

QByteArray HexOf(const QByteArray& Bytes)
{
  return '<' + Bytes.toHex() + '>';
}

bool Solid(const QBrush& Brush)
{
  return Brush.style() == Qt::SolidPattern && Brush.isOpaque();
}

} // namespace

TKXPPdfPartEngine::TKXPPdfPartEngine()
    : QPaintEngine(QPaintEngine::AllFeatures &
                   ~(QPaintEngine::PorterDuff | QPaintEngine::PerspectiveTransform |
                     QPaintEngine::ObjectBoundingModeGradients | QPaintEngine::ConicalGradientFill)),
      FLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF())
{
}

TKXPPdfPartEngine::~TKXPPdfPartEngine() = default;

bool TKXPPdfPartEngine::RunsOn(const QByteArray& RunningQt)
{
  return RunningQt == QByteArrayLiteral(QT_VERSION_STR);
}

void TKXPPdfPartEngine::DropPage()
{
  FPageOpen = false;
  FMissing = false;
  FContent.Clear();
}

bool TKXPPdfPartEngine::begin(QPaintDevice*)
{
  FFile.setFileName(FProperties[PPK_OutputFileName].toString());
  if (!FFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    FState = QPrinter::Error;
    return false;
  }
  FWritten = 0;
  FOffsets.assign(CatalogObject + 1, 0);
  FPageObjects.clear();
  FFaces.clear();
  FLastFace = nullptr;
  FImages.clear();
  Write("%PDF-1.4\n%\xc3\xa2\xc3\xa3\n");
  BeginObject(InfoObject);
  const QDateTime Now = QDateTime::currentDateTime();
  const int Offset = Now.offsetFromUtc() / 60;
  const QByteArray Zone = Offset == 0 ? QByteArray("Z")
                                      : QByteArray(Offset < 0 ? "-" : "+") +
                                            QByteArray::number(std::abs(Offset) / 60).rightJustified(2, '0') + '\'' +
                                            QByteArray::number(std::abs(Offset) % 60).rightJustified(2, '0') + '\'';
  Write("<<\n/Title " + TextString(FProperties[PPK_DocumentName].toString()) + "\n/Creator " +
        TextString(FProperties[PPK_Creator].toString()) + "\n/Producer " +
        TextString(QStringLiteral("Qt " QT_VERSION_STR)) +
        "\n/CreationDate (D:" + Now.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + Zone + ")\n>>\nendobj\n");
  FState = QPrinter::Active;
  StartPage();
  return true;
}

bool TKXPPdfPartEngine::end()
{
  EndPage();
  WriteEnd();
  const bool Written = FFile.error() == QFileDevice::NoError && FFile.flush();
  FFile.close();
  FState = Written ? QPrinter::Idle : QPrinter::Error;
  return Written;
}

bool TKXPPdfPartEngine::newPage()
{
  EndPage();
  StartPage();
  return true;
}

bool TKXPPdfPartEngine::abort()
{
  return false;
}

void TKXPPdfPartEngine::StartPage()
{
  FPageOpen = true;
  FMissing = false;
  FPageFonts.clear();
  FPageImages.clear();
  FPageSizePt = FLayout.fullRectPoints().size();
  const qreal Scale = 72.0 / FResolution;
  QTransform Page(Scale, 0, 0, -Scale, 0, FPageSizePt.height());
  if (FLayout.mode() != QPageLayout::FullPageMode) {
    const QRect Paint = FLayout.paintRectPixels(FResolution);
    Page.translate(Paint.left(), Paint.top());
  }
  FContent.Clear();
  PutMatrix(Page);
  FContent << "q\n";
  FClipChanged = true;
  FGivenFill.clear();
  FGivenStroke.clear();
}

void TKXPPdfPartEngine::EndPage()
{
  if (!FPageOpen)
    return;
  FPageOpen = false;
  FContent << "Q\n";
  const int Contents = NewObject();
  WriteStream(Contents, {}, FContent.Written(), TPdfPacking::Quick);
  FContent.Clear();
  const int Page = NewObject();
  BeginObject(Page);
  QByteArray Dictionary = "<<\n/Type /Page\n/Parent 2 0 R\n/Contents " + QByteArray::number(Contents) +
                          " 0 R\n/MediaBox [0 0 " + Numbers({FPageSizePt.width(), FPageSizePt.height()}) +
                          "]\n/Resources <<\n/Font <<\n";
  for (const int Font : FPageFonts)
    Dictionary += "/F" + QByteArray::number(Font) + ' ' + QByteArray::number(Font) + " 0 R\n";
  Dictionary += ">>\n/XObject <<\n";
  for (const int Image : FPageImages)
    Dictionary += "/Im" + QByteArray::number(Image) + ' ' + QByteArray::number(Image) + " 0 R\n";
  Write(Dictionary + ">>\n>>\n>>\nendobj\n");
  FPageObjects.push_back(Page);
}

void TKXPPdfPartEngine::WriteEnd()
{
  for (const auto& [Face, Use] : FFaces) {
    if (Use.Object == 0)
      continue;
    QByteArray Glyphs;
    for (std::size_t Glyph = 0; Glyph < Use.Glyphs.size(); ++Glyph)
      if (Use.Glyphs[Glyph]) {
        Glyphs += char(Glyph >> 8);
        Glyphs += char(Glyph & 0xff);
      }
    // What the joiner needs to embed the face once for the whole document;
    // no reader ever shows a part.
    BeginObject(Use.Object);
    Write("<<\n/Type /Font\n/Subtype /Type0\n/BaseFont /" + Use.Name + "\n/Encoding /Identity-H\n/GlyphFaceFile " +
          HexOf(QFile::encodeName(Face.File)) + "\n/GlyphFaceIndex " + QByteArray::number(Face.Index) +
          "\n/GlyphsDrawn " + HexOf(Glyphs) + "\n>>\nendobj\n");
  }
  BeginObject(PageTreeObject);
  QByteArray Tree = "<<\n/Type /Pages\n/Kids [\n";
  for (const int Page : FPageObjects)
    Tree += QByteArray::number(Page) + " 0 R\n";
  Write(Tree + "]\n/Count " + QByteArray::number(qsizetype(FPageObjects.size())) + "\n>>\nendobj\n");
  BeginObject(CatalogObject);
  Write("<<\n/Type /Catalog\n/Pages 2 0 R\n>>\nendobj\n");
  const qint64 Table = FWritten;
  QByteArray Entries = "xref\n0 " + QByteArray::number(qsizetype(FOffsets.size())) + "\n0000000000 65535 f \n";
  for (std::size_t n = 1; n < FOffsets.size(); ++n)
    Entries += QByteArray::number(FOffsets[n]).rightJustified(10, '0') + " 00000 n \n";
  Write(Entries + "trailer\n<<\n/Size " + QByteArray::number(qsizetype(FOffsets.size())) +
        "\n/Info 1 0 R\n/Root 3 0 R\n>>\nstartxref\n" + QByteArray::number(Table) + "\n%%EOF\n");
}

int TKXPPdfPartEngine::NewObject()
{
  FOffsets.push_back(0);
  return int(FOffsets.size()) - 1;
}

void TKXPPdfPartEngine::BeginObject(int Number)
{
  FOffsets[std::size_t(Number)] = FWritten;
  Write(QByteArray::number(Number) + " 0 obj\n");
}

void TKXPPdfPartEngine::Write(const QByteArray& Bytes)
{
  if (FFile.write(Bytes) == Bytes.size())
    FWritten += Bytes.size();
}

void TKXPPdfPartEngine::WriteStream(int Number, const QByteArray& Keys, const QByteArray& Data, TPdfPacking Packing)
{
  const QByteArray Packed = Keys.contains("/Filter") ? Data : PdfDeflated(Data, Packing);
  BeginObject(Number);
  Write("<<\n" + Keys + (Keys.contains("/Filter") ? "" : "/Filter /FlateDecode\n") + "/Length " +
        QByteArray::number(Packed.size()) + "\n>>\nstream\n");
  Write(Packed);
  Write("\nendstream\nendobj\n");
}

void TKXPPdfPartEngine::updateState(const QPaintEngineState& State)
{
  const DirtyFlags Flags = State.state();
  if (Flags & DirtyTransform)
    FMatrix = State.transform();
  if (Flags & DirtyPen)
    FPen = State.pen();
  if (Flags & DirtyBrush)
    FBrush = State.brush();
  if (Flags & DirtyOpacity)
    FOpaque = State.opacity() >= 1.0;
  if (Flags & DirtyBackgroundMode)
    FOpaqueBackground = State.backgroundMode() == Qt::OpaqueMode;
  if (Flags & DirtyCompositionMode && State.compositionMode() != QPainter::CompositionMode_SourceOver)
    Miss();
  if (Flags & DirtyHints)
    FLossless = State.renderHints().testFlag(QPainter::LosslessImageRendering);
  if (Flags & (DirtyClipPath | DirtyClipRegion)) {
    QPainterPath Clip;
    if (Flags & DirtyClipPath) {
      Clip = State.clipPath();
    } else {
      for (const QRect& Rect : State.clipRegion())
        Clip.addRect(Rect);
    }
    Clip = FMatrix.map(Clip);
    switch (State.clipOperation()) {
    case Qt::NoClip:
      FClipEnabled = false;
      FClips.clear();
      break;
    case Qt::ReplaceClip:
      FClipEnabled = true;
      FClips.assign(1, Clip);
      break;
    case Qt::IntersectClip:
      FClipEnabled = true;
      FClips.push_back(Clip);
      break;
    }
    FClipChanged = true;
  } else if (Flags & DirtyClipEnabled) {
    FClipEnabled = State.isClipEnabled();
    FClipChanged = true;
  }
  if (FClipChanged) {
    FAllClipped = false;
    if (FClipEnabled)
      for (const QPainterPath& Clip : FClips)
        FAllClipped = FAllClipped || Clip.boundingRect().isEmpty();
  }
}

bool TKXPPdfPartEngine::Drawable() const
{
  return FPageOpen && !FMissing && !(FClipEnabled && FAllClipped);
}

void TKXPPdfPartEngine::ApplyClip()
{
  if (!FClipChanged)
    return;
  FClipChanged = false;
  FContent << "Q\nq\n";
  FGivenFill.clear();
  FGivenStroke.clear();
  if (!FClipEnabled)
    return;
  for (const QPainterPath& Clip : FClips) {
    PutPath(Clip, QTransform());
    FContent << (Clip.fillRule() == Qt::OddEvenFill ? "W* n\n" : "W n\n");
  }
}

const QByteArray& TKXPPdfPartEngine::FillOf(const QColor& Color)
{
  const auto Holds = [&](const std::pair<QColor, QByteArray>& Fill) {
    return !Fill.second.isEmpty() && Fill.first == Color;
  };
  if (!Holds(FFills[0])) {
    std::swap(FFills[0], FFills[1]);
    if (!Holds(FFills[0]))
      FFills[0] = {Color, FGray ? Numbers({qGray(Color.rgb()) / 255.0}, 4) + "g\n"
                                : Numbers({Color.redF(), Color.greenF(), Color.blueF()}, 4) + "rg\n"};
  }
  return FFills[0].second;
}

QByteArray TKXPPdfPartEngine::StrokeOf(const QPen& Pen) const
{
  const QColor Color = Pen.color();
  QByteArray State = FGray ? Numbers({qGray(Color.rgb()) / 255.0}, 4) + "G\n"
                           : Numbers({Color.redF(), Color.greenF(), Color.blueF()}, 4) + "RG\n";
  AppendNumber(State, Pen.widthF());
  State += "w ";
  State += Pen.capStyle() == Qt::RoundCap ? "1 J " : Pen.capStyle() == Qt::SquareCap ? "2 J " : "0 J ";
  if (Pen.joinStyle() == Qt::RoundJoin) {
    State += "1 j\n";
  } else if (Pen.joinStyle() == Qt::BevelJoin) {
    State += "2 j\n";
  } else {
    AppendNumber(State, std::max<qreal>(1.0, Pen.miterLimit()));
    State += "M 0 j\n";
  }
  // Dashes in lengths of the pen's width, as Qt's raster draws them.
  State += '[';
  const qreal Width = Pen.widthF() < 0.001 ? 1.0 : Pen.widthF();
  if (Pen.style() != Qt::SolidLine)
    for (const qreal Dash : Pen.dashPattern())
      AppendNumber(State, std::max<qreal>(0.0001, Dash * Width), 4);
  State += "] ";
  AppendNumber(State, Pen.style() == Qt::SolidLine ? 0 : Pen.dashOffset() * Width);
  return State + "d\n";
}

void TKXPPdfPartEngine::PutState(const QByteArray& State, QByteArray& Given, bool Kept)
{
  if (Kept && State == Given)
    return;
  FContent << std::string_view(State.constData(), static_cast<std::size_t>(State.size()));
  if (Kept)
    Given = State;
}

void TKXPPdfPartEngine::PutPath(const QPainterPath& Path, const QTransform& Map)
{
  const int Count = Path.elementCount();
  QPointF Start;
  for (int n = 0; n < Count; ++n) {
    const QPainterPath::Element& Element = Path.elementAt(n);
    const QPointF At = Map.map(QPointF(Element.x, Element.y));
    switch (Element.type) {
    case QPainterPath::MoveToElement:
      Start = At;
      FContent.Number(At.x()).Number(At.y()) << "m\n";
      break;
    case QPainterPath::LineToElement:
      FContent.Number(At.x()).Number(At.y()) << "l\n";
      break;
    case QPainterPath::CurveToElement: {
      const QPointF Second = Map.map(QPointF(Path.elementAt(n + 1).x, Path.elementAt(n + 1).y));
      const QPointF End = Map.map(QPointF(Path.elementAt(n + 2).x, Path.elementAt(n + 2).y));
      FContent.Number(At.x()).Number(At.y()).Number(Second.x()).Number(Second.y()).Number(End.x()).Number(End.y())
          << "c\n";
      n += 2;
      break;
    }
    case QPainterPath::CurveToDataElement:
      break;
    }
    // A figure that comes back to its start is closed, so that its corner is joined.
    const bool FigureEnds = n + 1 == Count || Path.elementAt(n + 1).type == QPainterPath::MoveToElement;
    if (FigureEnds && Element.type != QPainterPath::MoveToElement && n > 0 &&
        Map.map(QPointF(Path.elementAt(n).x, Path.elementAt(n).y)) == Start)
      FContent << "h\n";
  }
}

void TKXPPdfPartEngine::PutMatrix(const QTransform& Matrix)
{
  constexpr int Decimals = 6;
  FContent.Number(Matrix.m11(), Decimals).Number(Matrix.m12(), Decimals).Number(Matrix.m21(), Decimals);
  FContent.Number(Matrix.m22(), Decimals).Number(Matrix.dx(), Decimals).Number(Matrix.dy(), Decimals) << "cm\n";
}

template <typename TPutFigure>
void TKXPPdfPartEngine::FillAndStroke(const TPutFigure& PutFigure, Qt::FillRule Rule, bool Fill, bool Stroke)
{
  Fill = Fill && FBrush.style() != Qt::NoBrush;
  Stroke = Stroke && FPen.style() != Qt::NoPen;
  if ((!Fill && !Stroke) || !Drawable())
    return;
  if (!FOpaque || (Fill && !Solid(FBrush)) || (Stroke && !Solid(FPen.brush())) ||
      (Stroke && FPen.style() != Qt::SolidLine && FOpaqueBackground) || FMatrix.type() >= QTransform::TxProject) {
    Miss();
    return;
  }
  ApplyClip();
  // A cosmetic pen is as wide on paper at any scale: its figure goes to the
  // device's pixels; any other drawing keeps the painter's units under its
  // matrix, in a state of its own. The page's own state keeps the colours
  // and pen last given, so that each is written once while it holds.
  const bool InDevicePixels = FMatrix.isIdentity() || (Stroke && FPen.isCosmetic());
  if (!InDevicePixels) {
    FContent << "q\n";
    PutMatrix(FMatrix);
  }
  if (Fill)
    PutState(FillOf(FBrush.color()), FGivenFill, InDevicePixels);
  if (Stroke)
    PutState(StrokeOf(FPen), FGivenStroke, InDevicePixels);
  PutFigure(InDevicePixels ? FMatrix : QTransform());
  const bool EvenOdd = Rule == Qt::OddEvenFill;
  FContent << (Fill && Stroke ? (EvenOdd ? "B*\n" : "B\n") : Fill ? (EvenOdd ? "f*\n" : "f\n") : "S\n");
  if (!InDevicePixels)
    FContent << "Q\n";
}

void TKXPPdfPartEngine::FillAndStroke(const QPainterPath& Path, bool Fill, bool Stroke)
{
  FillAndStroke([&](const QTransform& Map) { PutPath(Path, Map); }, Path.fillRule(), Fill, Stroke);
}

void TKXPPdfPartEngine::drawPath(const QPainterPath& Path)
{
  FillAndStroke(Path, true, true);
}

void TKXPPdfPartEngine::drawPolygon(const QPointF* Points, int Count, PolygonDrawMode Mode)
{
  if (Count < 2)
    return;
  QPainterPath Path(Points[0]);
  for (int n = 1; n < Count; ++n)
    Path.lineTo(Points[n]);
  if (Mode != PolylineMode)
    Path.closeSubpath();
  Path.setFillRule(Mode == OddEvenMode ? Qt::OddEvenFill : Qt::WindingFill);
  FillAndStroke(Path, Mode != PolylineMode, true);
}

void TKXPPdfPartEngine::drawRects(const QRectF* Rects, int Count)
{
  // Each box a figure of its own, filled whole where boxes overlap, as a
  // painter fills them one after another.
  FillAndStroke(
      [&](const QTransform& Map) {
        for (int n = 0; n < Count; ++n) {
          if (Map.type() > QTransform::TxScale) {
            QPainterPath Box;
            Box.addRect(Rects[n]);
            PutPath(Box, Map);
            continue;
          }
          const QRectF Box = Map.mapRect(Rects[n]);
          FContent.Number(Box.x()).Number(Box.y()).Number(Box.width()).Number(Box.height()) << "re\n";
        }
      },
      Qt::WindingFill, true, true);
}

void TKXPPdfPartEngine::drawRects(const QRect* Rects, int Count)
{
  if (!FMatrix.isIdentity()) {
    QPaintEngine::drawRects(Rects, Count);
    return;
  }
  FillAndStroke(
      [&](const QTransform&) {
        for (int n = 0; n < Count; ++n) {
          const QRect& Box = Rects[n];
          FContent.Whole(Box.x()).Whole(Box.y()).Whole(Box.width()).Whole(Box.height()) << "re\n";
        }
      },
      Qt::WindingFill, true, true);
}

void TKXPPdfPartEngine::drawLines(const QLineF* Lines, int Count)
{
  QPainterPath Path;
  for (int n = 0; n < Count; ++n) {
    Path.moveTo(Lines[n].p1());
    Path.lineTo(Lines[n].p2());
  }
  FillAndStroke(Path, false, true);
}

void TKXPPdfPartEngine::drawEllipse(const QRectF& Rect)
{
  QPainterPath Path;
  Path.addEllipse(Rect);
  FillAndStroke(Path, true, true);
}

void TKXPPdfPartEngine::drawPoints(const QPointF*, int Count)
{
  if (Count > 0 && FPen.style() != Qt::NoPen)
    Miss();
}

void TKXPPdfPartEngine::drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&)
{
  Miss();
}

void TKXPPdfPartEngine::drawPixmap(const QRectF& Target, const QPixmap& Pixmap, const QRectF& Source)
{
  // A bitmap is drawn in the pen's colour, which only Qt's writer does.
  if (Pixmap.depth() == 1) {
    Miss();
    return;
  }
  // Known by the pixmap's own key: its image is made anew for every drawing.
  PlaceImage(Target, Pixmap.toImage(), Source, {true, Pixmap.cacheKey()});
}

void TKXPPdfPartEngine::drawImage(const QRectF& Target, const QImage& Image, const QRectF& Source,
                                  Qt::ImageConversionFlags)
{
  PlaceImage(Target, Image, Source, {false, Image.cacheKey()});
}

void TKXPPdfPartEngine::PlaceImage(const QRectF& Target, const QImage& Image, const QRectF& Source, TImageKey Key)
{
  if (!Drawable() || Image.isNull() || Source.isEmpty())
    return;
  if (!FOpaque || FMatrix.type() >= QTransform::TxProject || Image.depth() == 1) {
    Miss();
    return;
  }
  const QRect Whole = Image.rect();
  const bool AllOfIt = Source == QRectF(Whole);
  const QImage Part = AllOfIt ? Image : Image.copy(Source.toRect());
  const int Object = ImageObject(Part, AllOfIt ? Key : TImageKey{false, Part.cacheKey()});
  ApplyClip();
  FPageImages.insert(Object);
  const QTransform Place =
      QTransform(Target.width() / Source.width(), 0, 0, Target.height() / Source.height(), Target.x(), Target.y()) *
      FMatrix;
  FContent << "q\n";
  PutMatrix(Place);
  FContent.Number(Part.width()).Number(0).Number(0).Number(-Part.height()).Number(0).Number(Part.height()) << "cm /Im";
  FContent.Number(Object, 0) << "Do\nQ\n";
}

int TKXPPdfPartEngine::ImageObject(const QImage& Image, TImageKey Key)
{
  if (const auto Known = FImages.find(Key); Known != FImages.end())
    return Known->second;
  // Only a picture some of whose pixels let the paper through has a mask.
  bool Alpha = false;
  if (Image.hasAlphaChannel()) {
    const QImage Opacity = Image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < Opacity.height() && !Alpha; ++y) {
      const auto* Line = reinterpret_cast<const QRgb*>(Opacity.constScanLine(y));
      Alpha = std::any_of(Line, Line + Opacity.width(), [](QRgb Pixel) { return qAlpha(Pixel) != 255; });
    }
  }
  const QImage Pixels = Image.convertToFormat(FGray ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
  const int Width = Pixels.width();
  const int Height = Pixels.height();
  int Mask = 0;
  if (Alpha) {
    const QImage Coverage = Image.convertToFormat(QImage::Format_Alpha8);
    QByteArray Data;
    Data.reserve(qsizetype(Width) * Height);
    for (int y = 0; y < Height; ++y)
      Data.append(reinterpret_cast<const char*>(Coverage.constScanLine(y)), Width);
    Mask = NewObject();
    WriteStream(Mask,
                "/Type /XObject\n/Subtype /Image\n/Width " + QByteArray::number(Width) + "\n/Height " +
                    QByteArray::number(Height) + "\n/ColorSpace /DeviceGray\n/BitsPerComponent 8\n",
                Data);
  }
  QByteArray Keys = "/Type /XObject\n/Subtype /Image\n/Width " + QByteArray::number(Width) + "\n/Height " +
                    QByteArray::number(Height) + "\n/ColorSpace " + (FGray ? "/DeviceGray" : "/DeviceRGB") +
                    "\n/BitsPerComponent 8\n";
  if (Mask != 0)
    Keys += "/SMask " + QByteArray::number(Mask) + " 0 R\n";
  const int Object = NewObject();
  QByteArray Jpeg;
  // Pictures go as JPEG as Qt's writer sends them, unless the painter asks for every pixel.
  if (!FLossless) {
    QBuffer Buffer(&Jpeg);
    Buffer.open(QIODevice::WriteOnly);
    QImageWriter Writer(&Buffer, "jpeg");
    Writer.setQuality(94);
    if (!Writer.write(Pixels))
      Jpeg.clear();
  }
  if (!Jpeg.isEmpty()) {
    WriteStream(Object, Keys + "/Filter /DCTDecode\n", Jpeg);
  } else {
    QByteArray Data;
    const int RowBytes = Width * (FGray ? 1 : 3);
    Data.reserve(qsizetype(RowBytes) * Height);
    for (int y = 0; y < Height; ++y)
      Data.append(reinterpret_cast<const char*>(Pixels.constScanLine(y)), RowBytes);
    WriteStream(Object, Keys, Data);
  }
  FImages.emplace(Key, Object);
  return Object;
}

TKXPPdfPartEngine::TFaceUse* TKXPPdfPartEngine::FaceOf(const QTextItem& Item)
{
  const auto& Text = static_cast<const QTextItemInt&>(Item);
  QFontEngine* Engine = Text.fontEngine;
  if (Engine == nullptr || Engine->type() == QFontEngine::Multi)
    return nullptr;
  const QFontEngine::FaceId Id = Engine->faceId();
  if (Id.filename.isEmpty() || Engine->fsType & 0x200 || Engine->fsType == 2)
    return nullptr;
  if (FLastFace == nullptr || Id.index != FLastFaceIndex || Id.filename != FLastFaceFile) {
    FLastFace = &FaceUseOf(*Engine, Id.filename, Id.index);
    FLastFaceFile = Id.filename;
    FLastFaceIndex = Id.index;
  }
  return FLastFace->Object != 0 ? FLastFace : nullptr;
}

TKXPPdfPartEngine::TFaceUse& TKXPPdfPartEngine::FaceUseOf(QFontEngine& Engine, const QByteArray& File, int Index)
{
  const TPdfGlyphFace Face{QFile::decodeName(File), Index};
  auto Known = FFaces.find(Face);
  if (Known == FFaces.end()) {
    TFaceUse Use;
    if (CanWritePdfGlyphFont(Face)) {
      constexpr std::size_t GlyphNumbers = 0x10000;
      Use.Glyphs.assign(GlyphNumbers, false);
      Use.Object = NewObject();
      Use.Name = Engine.properties().postscriptName;
      if (Use.Name.isEmpty())
        Use.Name = Engine.fontDef.families.value(0).toLatin1();
      Use.Name.replace(' ', "");
    }
    Known = FFaces.emplace(Face, std::move(Use)).first;
  }
  return Known->second;
}

void TKXPPdfPartEngine::drawTextItem(const QPointF& At, const QTextItem& Item)
{
  if (FPen.style() == Qt::NoPen || !Drawable())
    return;
  const auto& Text = static_cast<const QTextItemInt&>(Item);
  TFaceUse* Face = FaceOf(Item);
  if (Face == nullptr || !FOpaque || !Solid(FPen.brush()) || FMatrix.type() >= QTransform::TxProject ||
      Text.charFormat.hasProperty(QTextFormat::AnchorHref) || Text.charFormat.hasProperty(QTextFormat::AnchorName)) {
    Miss();
    return;
  }
  QFontEngine& Engine = *Text.fontEngine;
  QVarLengthArray<glyph_t> Glyphs;
  QVarLengthArray<QFixedPoint> Positions;
  Engine.getGlyphPositions(Text.glyphs, QTransform::fromTranslate(At.x(), At.y()), Text.flags, Glyphs, Positions);
  if (Glyphs.isEmpty())
    return;
  ApplyClip();
  FPageFonts.insert(Face->Object);
  const int Synthesized = Engine.synthesized();
  const bool Italic = Synthesized & QFontEngine::SynthesizedItalic;
  const qreal Stretch = Synthesized & QFontEngine::SynthesizedStretch ? Engine.fontDef.stretch / 100.0 : 1.0;
  const bool InDevicePixels = FMatrix.isIdentity();
  if (!InDevicePixels) {
    FContent << "q\n";
    PutMatrix(FMatrix);
  }
  PutState(FillOf(FPen.color()), FGivenFill, InDevicePixels);
  FContent << "BT\n/F";
  FContent.Number(Face->Object, 0);
  FContent.Number(Engine.fontDef.pixelSize, 6) << "Tf ";
  const auto PutTextMatrix = [&] { FContent.Number(Stretch, 6) << (Italic ? "0 .3 -1 0 0 Tm\n" : "0 0 -1 0 0 Tm\n"); };
  PutTextMatrix();
  // Each glyph at its own place, moved from the one before, as Qt's writer
  // places them; a synthesized bold draws the run again a little to the right.
  const auto PutGlyphs = [&](const auto& PutMove) {
    for (qsizetype n = 0; n < Glyphs.size(); ++n) {
      PutMove(Positions[n]);
      const unsigned Glyph = Glyphs[n] & 0xffff;
      FContent << "Td <";
      FContent.Hex4(Glyph) << "> Tj\n";
      Face->Glyphs[Glyph] = true;
    }
  };
  const auto PutRun = [&](qreal FromX) {
    qreal LastX = FromX;
    qreal LastY = 0;
    PutGlyphs([&](const QFixedPoint& Position) {
      qreal x = Position.x.toReal();
      const qreal y = Position.y.toReal();
      if (Italic)
        x += 0.3 * y;
      x /= Stretch;
      FContent.Number(x - LastX).Number(LastY - y);
      LastX = x;
      LastY = y;
    });
  };
  // Upright and unstretched, the places are whole 64ths of a pixel, and so
  // are the moves: written from those, they have the same digits.
  const auto PutUprightRun = [&] {
    std::int64_t LastX = 0;
    std::int64_t LastY = 0;
    PutGlyphs([&](const QFixedPoint& Position) {
      const std::int64_t x = Position.x.value();
      const std::int64_t y = Position.y.value();
      FContent.SixtyFourths(x - LastX).SixtyFourths(LastY - y);
      LastX = x;
      LastY = y;
    });
  };
  if (Italic || Stretch != 1.0)
    PutRun(0);
  else
    PutUprightRun();
  if (Synthesized & QFontEngine::SynthesizedBold) {
    PutTextMatrix();
    FContent << "/Span << /ActualText <> >> BDC\n";
    PutRun(0.5 * Engine.lineThickness().toReal());
    FContent << "EMC\n";
  }
  FContent << "ET\n";
  if (!InDevicePixels)
    FContent << "Q\n";
}

int TKXPPdfPartEngine::metric(QPaintDevice::PaintDeviceMetric Metric) const
{
  switch (Metric) {
  case QPaintDevice::PdmWidth:
    return FLayout.paintRectPixels(FResolution).width();
  case QPaintDevice::PdmHeight:
    return FLayout.paintRectPixels(FResolution).height();
  case QPaintDevice::PdmDpiX:
  case QPaintDevice::PdmDpiY:
  case QPaintDevice::PdmPhysicalDpiX:
  case QPaintDevice::PdmPhysicalDpiY:
    return FResolution;
  case QPaintDevice::PdmWidthMM:
    return qRound(FLayout.paintRect(QPageLayout::Millimeter).width());
  case QPaintDevice::PdmHeightMM:
    return qRound(FLayout.paintRect(QPageLayout::Millimeter).height());
  case QPaintDevice::PdmNumColors:
    return INT_MAX;
  case QPaintDevice::PdmDepth:
    return 32;
  case QPaintDevice::PdmDevicePixelRatio:
    return 1;
  case QPaintDevice::PdmDevicePixelRatioScaled:
    return int(QPaintDevice::devicePixelRatioFScale());
  }
  return 0;
}

void TKXPPdfPartEngine::setProperty(PrintEnginePropertyKey Key, const QVariant& Value)
{
  switch (Key) {
  case PPK_Resolution:
    FResolution = Value.toInt() > 0 ? Value.toInt() : FResolution;
    return;
  case PPK_FullPage:
    FLayout.setMode(Value.toBool() ? QPageLayout::FullPageMode : QPageLayout::StandardMode);
    return;
  case PPK_QPageLayout: {
    const QPageLayout Layout = Value.value<QPageLayout>();
    if (!Layout.isValid())
      return;
    const QPageLayout::Mode Mode = FLayout.mode();
    FLayout = Layout;
    FLayout.setMode(Mode);
    return;
  }
  case PPK_QPageSize:
    FLayout.setPageSize(Value.value<QPageSize>());
    return;
  case PPK_Orientation:
    FLayout.setOrientation(QPageLayout::Orientation(Value.toInt()));
    return;
  case PPK_QPageMargins: {
    const auto Margins = Value.value<QPair<QMarginsF, QPageLayout::Unit>>();
    FLayout.setUnits(Margins.second);
    FLayout.setMargins(Margins.first);
    return;
  }
  case PPK_ColorMode:
    FGray = QPrinter::ColorMode(Value.toInt()) == QPrinter::GrayScale;
    FFills = {};
    break;
  default:
    break;
  }
  FProperties[Key] = Value;
}

QVariant TKXPPdfPartEngine::property(PrintEnginePropertyKey Key) const
{
  switch (Key) {
  case PPK_Resolution:
    return FResolution;
  case PPK_FullPage:
    return FLayout.mode() == QPageLayout::FullPageMode;
  case PPK_QPageLayout:
    return QVariant::fromValue(FLayout);
  case PPK_QPageSize:
    return QVariant::fromValue(FLayout.pageSize());
  case PPK_Orientation:
    return FLayout.orientation();
  case PPK_QPageMargins:
    return QVariant::fromValue(qMakePair(FLayout.margins(), FLayout.units()));
  case PPK_PageRect:
    return FLayout.paintRectPixels(FResolution);
  case PPK_PaperRect:
    return FLayout.fullRectPixels(FResolution);
  case PPK_ColorMode:
    return FGray ? QPrinter::GrayScale : QPrinter::Color;
  case PPK_SupportedResolutions:
    return QList<QVariant>{FResolution};
  case PPK_OutputFileName:
  case PPK_DocumentName:
  case PPK_Creator:
    return FProperties.count(Key) ? FProperties.at(Key) : QVariant(QString());
  default:
    return FProperties.count(Key) ? FProperties.at(Key) : QVariant();
  }
}
