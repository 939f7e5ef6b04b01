#pragma once

#include "platform/PdfGlyphFont.h"
#include "platform/PdfPackedStream.h"
#include "printengine/KXPContentBuffer.h"

#include <QByteArray>
#include <QFile>
#include <QPageLayout>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QPrintEngine>
#include <QTransform>

#include <array>
#include <map>
#include <set>
#include <utility>
#include <vector>

class QFontEngine;

// Writes a part of a merged print as a PDF file of its own, for the joiner
// to take: text in a TrueType face is written by the face's own glyph
// numbers, and the part carries no font program, only which glyphs of which
// face it drew (the joiner embeds each face once for the whole document);
// each page's content is compressed once, when the page ends. It draws
// plain colours, pens, clips, pictures and such text. A page that asks for
// anything else (a pattern or gradient, transparency, a font it cannot name
// by glyph numbers) is marked, for the part to draw again with Qt's writer.
class TKXPPdfPartEngine : public QPaintEngine, public QPrintEngine {
public:
  TKXPPdfPartEngine();
  ~TKXPPdfPartEngine() override;
  TKXPPdfPartEngine(const TKXPPdfPartEngine&) = delete;
  TKXPPdfPartEngine& operator=(const TKXPPdfPartEngine&) = delete;

  // Whether the writer may draw under the Qt of version RunningQt: it reads
  // Qt's private text and font structures as the Qt it was built with lays
  // them out, and another Qt 6 loads it all the same.
  static bool RunsOn(const QByteArray& RunningQt);

  // The current page asked for something this writer does not draw.
  bool PageMissesSomething() const { return FMissing; }
  // Forgets the current page: the file ends without it.
  void DropPage();

  bool begin(QPaintDevice* Device) override;
  bool end() override;
  void updateState(const QPaintEngineState& State) override;
  void drawPath(const QPainterPath& Path) override;
  void drawPolygon(const QPointF* Points, int Count, PolygonDrawMode Mode) override;
  void drawRects(const QRectF* Rects, int Count) override;
  // Boxes of whole pixels, as a barcode's bars come, drawn in the device's
  // own pixels are written as whole numbers, with the digits they have as
  // real ones; under any other matrix they go as real boxes.
  void drawRects(const QRect* Rects, int Count) override;
  void drawLines(const QLineF* Lines, int Count) override;
  void drawEllipse(const QRectF& Rect) override;
  void drawPoints(const QPointF* Points, int Count) override;
  void drawPixmap(const QRectF& Target, const QPixmap& Pixmap, const QRectF& Source) override;
  void drawImage(const QRectF& Target, const QImage& Image, const QRectF& Source,
                 Qt::ImageConversionFlags Flags) override;
  void drawTiledPixmap(const QRectF& Target, const QPixmap& Pixmap, const QPointF& Offset) override;
  void drawTextItem(const QPointF& At, const QTextItem& Item) override;
  // Painters treat it as Qt's own PDF writer: the same text layout, and the
  // page's paper may change while the document is open.
  Type type() const override { return QPaintEngine::Pdf; }

  bool newPage() override;
  bool abort() override;
  int metric(QPaintDevice::PaintDeviceMetric Metric) const override;
  QPrinter::PrinterState printerState() const override { return FState; }
  void setProperty(PrintEnginePropertyKey Key, const QVariant& Value) override;
  QVariant property(PrintEnginePropertyKey Key) const override;

private:
  struct TFaceUse {
    int Object = 0;
    QByteArray Name;
    // Whether each glyph number was drawn.
    std::vector<bool> Glyphs;
  };

  void StartPage();
  void EndPage();
  void Miss() { FMissing = true; }
  bool Drawable() const;
  void ApplyClip();
  // The fill colour's operator, worked out once while the colour holds.
  const QByteArray& FillOf(const QColor& Color);
  QByteArray StrokeOf(const QPen& Pen) const;
  // Writes State unless Kept and it is the state Given last; Given keeps it when Kept.
  void PutState(const QByteArray& State, QByteArray& Given, bool Kept);
  void PutPath(const QPainterPath& Path, const QTransform& Map);
  void PutMatrix(const QTransform& Matrix);
  // Fills and strokes the figure PutFigure(const QTransform&) writes, mapped
  // by the matrix it is given. A template, so that the bars of a barcode,
  // each drawn on its own, make no function object on the heap.
  template <typename TPutFigure>
  void FillAndStroke(const TPutFigure& PutFigure, Qt::FillRule Rule, bool Fill, bool Stroke);
  void FillAndStroke(const QPainterPath& Path, bool Fill, bool Stroke);
  // A picture told by whether it came as a pixmap, and by its key among those of its kind.
  using TImageKey = std::pair<bool, qint64>;
  void PlaceImage(const QRectF& Target, const QImage& Image, const QRectF& Source, TImageKey Key);
  // The picture's object in the part, written once for each Key.
  int ImageObject(const QImage& Image, TImageKey Key);
  TFaceUse* FaceOf(const QTextItem& Item);
  // The face of the font file File, Index the face within it, as Engine draws it.
  TFaceUse& FaceUseOf(QFontEngine& Engine, const QByteArray& File, int Index);
  int NewObject();
  void BeginObject(int Number);
  void Write(const QByteArray& Bytes);
  void WriteStream(int Number, const QByteArray& Keys, const QByteArray& Data,
                   TPdfPacking Packing = TPdfPacking::Small);
  void WriteEnd();

  // Printer settings, kept as a printer keeps them.
  std::map<PrintEnginePropertyKey, QVariant> FProperties;
  QPageLayout FLayout;
  int FResolution = 1200;
  bool FGray = false;
  QPrinter::PrinterState FState = QPrinter::Idle;

  QFile FFile;
  qint64 FWritten = 0;
  std::vector<qint64> FOffsets;
  std::vector<int> FPageObjects;
  std::map<TPdfGlyphFace, TFaceUse> FFaces;
  // The face of the last text drawn, by its file's name as the font engine
  // gives it and its index: a page's lines come in one or two fonts, and
  // each would otherwise decode the name and look it up again.
  QByteArray FLastFaceFile;
  int FLastFaceIndex = -1;
  TFaceUse* FLastFace = nullptr;
  std::map<TImageKey, int> FImages;

  // The page being drawn.
  bool FPageOpen = false;
  bool FMissing = false;
  TKXPContentBuffer FContent;
  // The colours and pen the page's state holds, as written.
  QByteArray FGivenFill;
  QByteArray FGivenStroke;
  QSizeF FPageSizePt;
  std::set<int> FPageFonts;
  std::set<int> FPageImages;
  // The fill operators of the two colours filled last, the latest first: a
  // barcode fills its white ground and its black bars in turn.
  std::array<std::pair<QColor, QByteArray>, 2> FFills;

  // The painter's state as it was last given.
  QPen FPen;
  QBrush FBrush;
  QTransform FMatrix;
  bool FClipEnabled = false;
  std::vector<QPainterPath> FClips;
  bool FClipChanged = false;
  bool FAllClipped = false;
  bool FOpaque = true;
  bool FOpaqueBackground = false;
  bool FLossless = false;
};
