/*
 * Lays out and paints a rich-text caption and fits the label's size to it. Changes to the caption,
 * font, wrapping, zoom or padding end in RequestResize, which with AutoSize on asks the text
 * services for the text's size and hands it to DoAutoSize. That adds the padding and calls
 * SetBounds, which tells OnResize. Padding is kept both in pixels and in HIMETRIC, and either form
 * is scaled by the zoom when it is used.
 */
#include "printengine/RtfLabel.h"

#include "platform/Exceptions.h"
#include "platform/LegacyCodePage.h"
#include "platform/Units.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>

#include <cmath>

namespace {

constexpr int ScreenPixelsPerInch = 96;
constexpr int MinZoom = 2;
constexpr int MaxZoom = 6400;

// Number × Numerator / Denominator rounded half away from zero, as Windows' MulDiv.
int MulDiv(int Number, int Numerator, int Denominator)
{
  return static_cast<int>(std::lround(static_cast<double>(Number) * Numerator / Denominator));
}

} // namespace

void TRtfLabelPadding::SetPad(int Index, int Value)
{
  if (FPadding[Index] == Value)
    return;
  FPadding[Index] = Value;
  Changed();
}

QRect TRtfLabelPadding::Rect() const
{
  // The rectangle only carries four numbers: a QRect built from two points gives them back
  // unchanged through left() to bottom(), whereas its width() is one more than right minus left.
  return QRect(QPoint(FPadding[0], FPadding[1]), QPoint(FPadding[2], FPadding[3]));
}

void TRtfLabelPadding::SetRect(const QRect& Value)
{
  // Batched, so up to four changes lead to one Apply, and to none when all the values are already
  // equal.
  BeginUpdate();
  SetPad(0, Value.left());
  SetPad(1, Value.top());
  SetPad(2, Value.right());
  SetPad(3, Value.bottom());
  EndUpdate();
}

void TRtfLabelPadding::EndUpdate()
{
  if (FUpdateCount > 0 && --FUpdateCount == 0 && FChanged)
    Apply();
}

void TRtfLabelPadding::Changed()
{
  if (FUpdateCount > 0)
    FChanged = true;
  else
    Apply();
}

void TRtfLabelPadding::Apply()
{
  FChanged = false;
  const auto toHiMetric = [](int Pixels) { return MulDiv(Pixels, WholeHundredthsPerInch, ScreenPixelsPerInch); };
  // Must be set before FOnApply runs: the label's callback reads it through TextInset.
  FHiMetric = QRect(QPoint(toHiMetric(FPadding[0]), toHiMetric(FPadding[1])),
                    QPoint(toHiMetric(FPadding[2]), toHiMetric(FPadding[3])));
  if (FOnApply)
    FOnApply();
}

TCustomRtfLabel::TCustomRtfLabel() : FPadding([this] { RequestResize(); }), FFont(QGuiApplication::font())
{
  FServices.SetDefaultFont(FFont);
}

void TCustomRtfLabel::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
  const bool resized = AWidth != FWidth || AHeight != FHeight;
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  // Runs after all four fields are stored, so the handler sees the new bounds; a move alone does
  // not call it.
  if (resized && OnResize)
    OnResize();
}

void TCustomRtfLabel::SetCaption(const QString& Value)
{
  FCaption = Value;
  UpdateText();
}

void TCustomRtfLabel::SetFont(const QFont& Value)
{
  FFont = Value;
  FServices.SetDefaultFont(FFont);
  UpdateText();
}

void TCustomRtfLabel::SetAutoSize(bool Value)
{
  if (FAutoSize == Value)
    return;
  FAutoSize = Value;
  RequestResize();
}

void TCustomRtfLabel::SetWordWrap(bool Value)
{
  if (FWordWrap == Value)
    return;
  FWordWrap = Value;
  FServices.SetWordWrap(Value);
  RequestResize();
}

void TCustomRtfLabel::SetZoom(int Value)
{
  // Zero means 100 percent; other values are clamped, so 1 becomes 2.
  if (Value == 0)
    Value = 100;
  Value = std::clamp(Value, MinZoom, MaxZoom);
  if (Value == FZoom)
    return;
  FZoom = Value;
  FServices.SetScale(FZoom / 100.0);
  RequestResize();
}

void TCustomRtfLabel::UpdateText()
{
  FServices.SetText(FCaption);
  RequestResize();
}

// The padding grows with the text when zoomed.
QRect TCustomRtfLabel::TextInset() const
{
  const QRect& pad = FPadding.ViewInset();
  const auto toPixels = [this](int HiMetric) {
    return MulDiv(MulDiv(HiMetric, ScreenPixelsPerInch, WholeHundredthsPerInch), FZoom, 100);
  };
  return QRect(QPoint(toPixels(pad.left()), toPixels(pad.top())),
               QPoint(toPixels(pad.right()), toPixels(pad.bottom())));
}

void TCustomRtfLabel::RequestResize()
{
  if (!FAutoSize)
    return;
  const QRect inset = TextInset();
  const QSizeF size = FServices.RequestResize(FWidth - inset.left() - inset.right());
  // The small allowance absorbs floating-point noise: 120.00005 gives 120, while 120.3 still gives
  // 121.
  DoAutoSize(static_cast<int>(std::ceil(size.width() - 1e-4)), static_cast<int>(std::ceil(size.height() - 1e-4)));
}

void TCustomRtfLabel::DoAutoSize(int AWidth, int AHeight)
{
  if (!FAutoSize || AHeight <= 0)
    return;
  // Both paddings count: the text needs its left and right padding as much as its top and bottom.
  const int hpad = MulDiv(FPadding.Left() + FPadding.Right(), FZoom, 100);
  const int vpad = MulDiv(FPadding.Top() + FPadding.Bottom(), FZoom, 100);
  const QRect client = ClientRect();
  int newWidth = std::max(AWidth, 1) + hpad + FWidth - client.width();
  // Without wrapping, growth by a single pixel is ignored: at width 65 a wanted 66 stays 65, while
  // 67 is taken.
  if (!FWordWrap && newWidth == FWidth + 1)
    newWidth = FWidth;
  const int newHeight = AHeight + vpad + FHeight - client.height();
  // Wrapped text keeps the label's width, which it was laid out in, and changes only the height.
  if (FWordWrap)
    SetBounds(FLeft, FTop, FWidth, newHeight);
  else if (newWidth != FWidth || newHeight != FHeight)
    SetBounds(FLeft, FTop, newWidth, newHeight);
}

void TCustomRtfLabel::Paint(QPainter& Painter)
{
  const QRect client = ClientRect();
  const QRect inset = TextInset();
  // Here inset holds four margins rather than a box, hence the negated right and bottom.
  const QRect bounds = client.adjusted(inset.left(), inset.top(), -inset.right(), -inset.bottom());
  FServices.Draw(Painter, bounds, client, TColorToQColor(FFontColor), FTransparent ? QColor() : TColorToQColor(FColor));
}

void TCustomRtfLabel::LoadFromFile(const QString& Name)
{
  QFile file(Name);
  // Throws before anything is read, so the old caption stays.
  if (!file.open(QIODevice::ReadOnly))
    throw EReadError(QStringLiteral("Cannot open file \"%1\". %2").arg(Name, file.errorString()));
  LoadFromStream(file);
}

void TCustomRtfLabel::LoadFromStream(QIODevice& Stream)
{
  SetCaption(DecodeCodePageLeniently(Stream.readAll(), LegacyCodePage()));
}
