/*
 * Lays out one QTextDocument in reference pixels and converts to painter units at the edges: a
 * width is divided by the scale on its way in, sizes are multiplied by it on their way out, and
 * drawing scales the painter. RequestResize and Draw both go through LayOut, so a text measured
 * and drawn at the same width breaks alike. SetText clears the page size, and the next LayOut
 * gives the text a width again.
 */
#include "printengine/TextServices.h"

#include "platform/rtf/RtfReader.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>

namespace {

constexpr int ReferenceDotsPerMeter = 3780; // 96 per inch

// Fonts are sized in points against this device, whatever screen the program runs on.
QPaintDevice* ReferenceDevice()
{
  // Static because the layouts keep this pointer, so the device has to outlive the documents.
  static QImage device = [] {
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(ReferenceDotsPerMeter);
    image.setDotsPerMeterY(ReferenceDotsPerMeter);
    return image;
  }();
  return &device;
}

} // namespace

TTextServices::TTextServices()
{
  FDocument.setUndoRedoEnabled(false);
  FDocument.setDocumentMargin(0);
  FDocument.documentLayout()->setPaintDevice(ReferenceDevice());
  SetWordWrap(false);
}

void TTextServices::SetDefaultFont(const QFont& Font)
{
  FDocument.setDefaultFont(Font);
}

void TTextServices::SetText(const QString& Text)
{
  // A null page size keeps the layout from following every inserted run,
  // which costs many times the reading itself; LayOut sets the width.
  FDocument.setPageSize(QSizeF(0, 0));
  if (IsRtfText(Text)) {
    ReadRtf(QStringView(Text), FDocument);
    return;
  }
  QString plain = Text;
  plain.remove(u'\r');
  FDocument.setPlainText(plain);
}

void TTextServices::SetWordWrap(bool WordWrap)
{
  FWordWrap = WordWrap;
  QTextOption option = FDocument.defaultTextOption();
  option.setWrapMode(WordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
  FDocument.setDefaultTextOption(option);
}

void TTextServices::SetScale(qreal Scale)
{
  // LayOut and Draw divide by the scale, so zero or less becomes 1.
  FScale = Scale > 0 ? Scale : 1;
}

void TTextServices::JustifyParagraphs()
{
  QTextCursor cursor(&FDocument);
  cursor.select(QTextCursor::Document);
  QTextBlockFormat format;
  format.setAlignment(Qt::AlignJustify);
  cursor.mergeBlockFormat(format);
}

void TTextServices::LayOut(qreal Width)
{
  // At scale 2 a Width of 300 lays out in 150 reference pixels. The floor of 0 matters because
  // QTextDocument takes -1 for "no width".
  const qreal textWidth = std::max<qreal>(Width / FScale, 0);
  // After SetText the width reads 0, so a wanted width of 0 would pass for already set; the null
  // test lays that out too.
  if (FDocument.pageSize().isNull() || FDocument.textWidth() != textWidth)
    FDocument.setTextWidth(textWidth);
}

QSizeF TTextServices::RequestResize(qreal Width)
{
  LayOut(Width);
  const qreal height = FDocument.documentLayout()->documentSize().height() * FScale;
  return {FWordWrap ? Width : FDocument.idealWidth() * FScale, height};
}

void TTextServices::Draw(QPainter& Painter, const QRectF& Bounds, const QRectF& Update, const QColor& TextColor,
                         const QColor& Background)
{
  if (Update.isEmpty())
    return;
  LayOut(Bounds.width());
  Painter.save();
  Painter.setClipRect(Update, Painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
  if (Background.isValid())
    Painter.fillRect(Update, Background);
  Painter.translate(Bounds.topLeft());
  Painter.scale(FScale, FScale);
  QAbstractTextDocumentLayout::PaintContext context;
  context.palette.setColor(QPalette::Text, TextColor);
  // The painter is already moved and scaled, so this clip is in document coordinates.
  context.clip = QRectF(QPointF(), Bounds.size() / FScale);
  FDocument.documentLayout()->draw(&Painter, context);
  Painter.restore();
}
