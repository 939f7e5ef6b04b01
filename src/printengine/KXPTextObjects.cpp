/*
 * Draws a print's text: plain text, wrapped text boxes and word art that is straight or bent round
 * a circle. Each Draw takes shared metrics for its font and resolution, turns the stored box into
 * device pixels and paints from there. A text box may carry lines broken beforehand, with
 * KeepLines called first and ShapeKeptLines after it; Draw uses them only while the caption still
 * reads the same and otherwise wraps afresh. Word art places each piece by its top-left corner and
 * turns it there, shadows first so that the text covers them.
 */
#include "printengine/KXPTextObjects.h"

#include "platform/Rounding.h"
#include "printengine/KXPRichCaption.h"
#include "printengine/KXPTextMetrics.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

void PaintTextBackground(QPainter& Canvas, const TKXPTextMetrics& Metrics, QPoint At, const QString& Text,
                         const TKXPBrush& Brush)
{
  if (Brush.Style == bsClear)
    return;
  Canvas.fillRect(QRect(At, QSize(Metrics.TextWidth(Text), Metrics.TextHeight())), TColorToQColor(Brush.Color));
}

void SetTextColor(QPainter& Canvas, TColor Color)
{
  Canvas.setPen(QPen(TColorToQColor(Color)));
}

// Text takes only its colour from the pen: a visible pen of that colour
// stays, so paper is not told the same state again for every line.
void KeepTextColor(QPainter& Canvas, TColor Color)
{
  const QPen& pen = Canvas.pen();
  if (pen.style() == Qt::NoPen || pen.brush() != QBrush(TColorToQColor(Color)))
    SetTextColor(Canvas, Color);
}

// Cuts what is drawn at Box while it lives and then gives back the pen and
// brush it found, as a save and restore would; the font stays, as whatever
// draws text selects its own. Without a clip already in force the box
// becomes the clip and is taken off afterwards, which spares paper the
// replay of the whole painter state a restore sends.
class TBoxClip {
public:
  TBoxClip(QPainter& Canvas, const QRect& Box)
      : FCanvas(Canvas), FNested(Canvas.hasClipping()), FPen(Canvas.pen()), FBrush(Canvas.brush())
  {
    if (FNested) {
      FCanvas.save();
      // Intersecting keeps an outer clip in force, so a line cannot show beyond what the caller
      // already allowed.
      FCanvas.setClipRect(Box, Qt::IntersectClip);
    } else {
      FCanvas.setClipRect(Box);
    }
  }
  ~TBoxClip()
  {
    if (FNested) {
      FCanvas.restore();
      return;
    }
    FCanvas.setClipping(false);
    FCanvas.setPen(FPen);
    FCanvas.setBrush(FBrush);
  }
  TBoxClip(const TBoxClip&) = delete;
  TBoxClip& operator=(const TBoxClip&) = delete;

private:
  QPainter& FCanvas;
  // Read before the constructor sets its own clip, because the destructor must know whether there
  // is a saved state to restore.
  const bool FNested;
  const QPen FPen;
  const QBrush FBrush;
};

// Splits a text into characters, keeping surrogate pairs together.
QStringList Characters(const QString& Text)
{
  QStringList characters;
  for (qsizetype i = 0; i < Text.size(); ++i) {
    // A lone half at the end of the text becomes an entry of its own, so the index never runs past
    // the end.
    if (Text.at(i).isHighSurrogate() && i + 1 < Text.size()) {
      characters.append(Text.mid(i, 2));
      ++i;
    } else {
      characters.append(Text.at(i));
    }
  }
  return characters;
}

} // namespace

void TKXPTextObject::Draw(QPainter& ACanvas, double Ppi, QPoint Offset, const TKXPDrawContext& FPreview) const
{
  // Tokens are replaced before measuring, so the background is as wide as the text really drawn.
  const QString text = FPreview.Tokenize(Caption, FPreviewPage);
  const auto shared = SharedTextMetrics(Font, Ppi);
  const TKXPTextMetrics& metrics = *shared;
  const QPoint at = DevicePoint(FX, FY, Ppi, Offset);
  PaintTextBackground(ACanvas, metrics, at, text, Brush);
  SetTextColor(ACanvas, Font.Color);
  metrics.TextOut(ACanvas, at.x(), at.y(), text);
}

// An italic's last letter leans past its advance, so a right-aligned line gets a trailing space to
// keep the slant off the box edge. ShapeKeptLines and Draw both go through here, as KeptGlyphs
// compares the finished line.
QString TKXPTextBoxObject::DrawnLine(const QString& Line) const
{
  if (Font.Style.Contains(fsItalic) && Alignment == taRightJustify)
    return Line + QLatin1Char(' ');
  return Line;
}

void TKXPTextBoxObject::DrawLine(QPainter& ACanvas, const TKXPTextMetrics& Metrics, const QRect& LineBox,
                                 const QString& Line, const TKXPLineGlyphs* Glyphs) const
{
  // Only a line that is not left-aligned needs its width measured.
  const auto width = [&] { return Glyphs ? Metrics.TextWidth(*Glyphs) : Metrics.TextWidth(Line); };
  int left = LineBox.left();
  if (Alignment == taRightJustify)
    left = LineBox.right() + 1 - width();
  else if (Alignment == taCenter)
    left = LineBox.left() + (LineBox.width() - width()) / 2;

  // Each line is cut at its own box, as text output into a rectangle is; a
  // line whose ink stays inside has nothing to cut and goes without.
  const bool inside = Glyphs ? Metrics.InksInside(left, LineBox.top(), *Glyphs, LineBox)
                             : Metrics.InksInside(left, LineBox.top(), Line, LineBox);
  if (ExPFont != kxpfsOutLine && inside) {
    // The pen goes back afterwards because KeepTextColor may replace it; on the clipped path
    // below, TBoxClip does the same.
    const QPen was = ACanvas.pen();
    KeepTextColor(ACanvas, Font.Color);
    Metrics.TextOut(ACanvas, left, LineBox.top(), Line, Glyphs);
    ACanvas.setPen(was);
    return;
  }
  const TBoxClip clip(ACanvas, LineBox);
  if (ExPFont == kxpfsOutLine) {
    // The box's pen keeps its width for the outline, but the style is forced to solid, since a pen
    // without a line would draw nothing.
    QPen pen = ACanvas.pen();
    pen.setColor(TColorToQColor(Font.Color));
    pen.setStyle(Qt::SolidLine);
    ACanvas.setPen(pen);
    ACanvas.drawPath(Metrics.TextPath(left, LineBox.top(), Line));
  } else {
    KeepTextColor(ACanvas, Font.Color);
    Metrics.TextOut(ACanvas, left, LineBox.top(), Line, Glyphs);
  }
}

// Lines must be what Text breaks into with this box's present font and width, as Draw compares
// only the text before using them. Glyphs shaped for earlier lines are dropped, so ShapeKeptLines
// has to be called after this.
void TKXPTextBoxObject::KeepLines(const QString& Text, const QStringList& Lines)
{
  FKeptText = Text;
  FKeptLines = Lines;
  FKeptPpi = 0;
  FKeptGlyphs.clear();
}

// Shapes the kept lines ahead of drawing at Ppi. On the early return the glyph list stays empty,
// and KeptGlyphs then answers null for each line, which leaves the shaping to the drawing.
void TKXPTextBoxObject::ShapeKeptLines(double Ppi)
{
  FKeptPpi = Ppi;
  FKeptGlyphs.clear();
  if (Ppi <= 0 || ExPFont == kxpfsOutLine || IsRichCaption(FKeptText))
    return;
  const auto metrics = SharedTextMetrics(Font, Ppi);
  const int shown = ShownLineCount(static_cast<int>(FKeptLines.size()));
  for (int i = 0; i < shown; ++i) {
    QString line = DrawnLine(FKeptLines.at(i));
    std::optional<TKXPLineGlyphs> glyphs = metrics->Glyphs(line);
    if (glyphs)
      FKeptGlyphs.emplace_back(TKeptGlyphs{std::move(line), std::move(*glyphs)});
    else
      FKeptGlyphs.emplace_back();
  }
}

// Glyphs serve only the exact resolution and the exact line they were shaped from; otherwise null
// makes DrawLine measure and shape the line itself.
const TKXPLineGlyphs* TKXPTextBoxObject::KeptGlyphs(int LineNo, const QString& Line, double Ppi) const
{
  if (Ppi != FKeptPpi || LineNo >= static_cast<int>(FKeptGlyphs.size()))
    return nullptr;
  const std::optional<TKeptGlyphs>& kept = FKeptGlyphs.at(static_cast<size_t>(LineNo));
  return kept && kept->Line == Line ? &kept->Glyphs : nullptr;
}

// Where the first line starts. In a box from 100 to 200, a block 40 high starts at 160 for the
// bottom and at 130 for the centre. A block taller than the box starts at its top, so the first
// lines are the ones that show.
int TKXPTextBoxObject::BlockTop(int BoxTop, int BoxBottom, int BlockHeight) const
{
  if (Layout == tlBottom && BoxBottom - BoxTop > BlockHeight)
    return BoxBottom - BlockHeight;
  if (Layout == tlCenter) {
    const int spare = (BoxBottom - BoxTop - BlockHeight) / 2;
    if (spare > 0)
      return BoxTop + spare;
  }
  return BoxTop;
}

int TKXPTextBoxObject::ShownLineCount(int LineCount) const
{
  // Decided in the screen's pixels, where the lines are broken: a line the
  // page leaves out for want of room is left out at every zoom and on paper,
  // whose finer pixels would otherwise find room for part of it.
  const int ppi = ScreenPixelsPerInch();
  const TKXPLinePitch pitch = TextBlockPitch(Font, RowDist, WordWrapBase, ppi);
  const int boxTop = HundredthsToPixels(FY, ppi);
  const int boxBottom = HundredthsToPixels(Y2, ppi);
  // A line whose top lies within this many pixels of the box's bottom is not drawn.
  constexpr int noRoom = 5;
  // A negative gap can make the block's height negative, which would push the block below where it
  // belongs; zero is the least that counts.
  const int top = BlockTop(boxTop, boxBottom, std::max(0, pitch.BlockHeight(LineCount)));
  if (LineCount <= 0 || top >= boxBottom - noRoom)
    return 0;
  // With no pitch the lines do not move down, so none runs out of room, and the division below
  // would fail on zero.
  if (pitch.Pitch() <= 0)
    return LineCount;
  // Counts the tops above boxBottom - noRoom. With top 0, bottom 100 and pitch 19 this is 94 / 19
  // + 1 = 5: the tops are 0 to 76, and a sixth at 95 is left out.
  return std::min(LineCount, (boxBottom - noRoom - 1 - top) / pitch.Pitch() + 1);
}

void TKXPTextBoxObject::Draw(QPainter& ACanvas, double Ppi, QPoint Offset, const TKXPDrawContext& FPreview) const
{
  const auto shared = SharedTextMetrics(Font, Ppi);
  const TKXPTextMetrics& metrics = *shared;
  RecordToPen(ACanvas, Pen);
  const QPoint topLeft = DevicePoint(FX, FY, Ppi, Offset);
  const QPoint bottomRight = DevicePoint(X2, Y2, Ppi, Offset);
  // Built from a size, so the bottom-right point itself lies just outside the box.
  const QRect box(topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y()));
  if (Brush.Style != bsClear)
    ACanvas.fillRect(box, TColorToQColor(Brush.Color));
  ACanvas.setBrush(Qt::NoBrush);

  const QString text = FPreview.Tokenize(Caption, FPreviewPage);
  if (IsRichCaption(text)) {
    DrawRichCaption(ACanvas, box, text, Alignment, Layout, Ppi);
    return;
  }
  const bool kept = text == FKeptText;
  // Kept lines skip the wrapping, but their pitch is still worked out at the resolution being
  // drawn.
  const TKXPTextBlock block = kept ? TKXPTextBlock{FKeptLines, TextBlockPitch(Font, RowDist, WordWrapBase, Ppi)}
                                   : LayoutTextBlock(text, Font, WordWrapGubun, FX, X2, RowDist, WordWrapBase, Ppi);
  const int lineCount = static_cast<int>(block.Lines.size());
  const int shown = ShownLineCount(lineCount);
  // The top is in device pixels while the number of lines comes from screen pixels, so rounding
  // can differ; the check for an empty line box in the loop catches a line left without height.
  int top = BlockTop(topLeft.y(), bottomRight.y(), std::max(0, block.Height()));
  for (int i = 0; i < shown; ++i) {
    if (i > 0)
      top += block.Pitch.Pitch();
    // Every line is cut at the box, the last one the box holds included.
    const bool last = i == lineCount - 1;
    const int bottom = last ? bottomRight.y() : std::min(top + block.Pitch.LineHeight, bottomRight.y());
    if (bottom <= top)
      break;
    // A QRect made from two corners includes both, hence one less on the right and at the bottom.
    const QRect lineBox(QPoint(topLeft.x(), top), QPoint(bottomRight.x() - 1, bottom - 1));
    const QString line = DrawnLine(FPreview.Tokenize(block.Lines.at(i), FPreviewPage));
    DrawLine(ACanvas, metrics, lineBox, line, kept ? KeptGlyphs(i, line, Ppi) : nullptr);
  }
}

void TKXPWordArtObject::DrawTurned(QPainter& ACanvas, const TKXPTextMetrics& Metrics, QPoint At, int EscapementTenths,
                                   const QString& Text, TColor Color) const
{
  ACanvas.save();
  ACanvas.translate(At);
  // The escapement counts tenths of a degree counterclockwise, while QPainter turns clockwise for
  // positive angles: 450 becomes -45. The origin was moved to At first, so the text turns about
  // its top-left corner.
  ACanvas.rotate(-EscapementTenths / 10.0);
  SetTextColor(ACanvas, Color);
  Metrics.TextOut(ACanvas, 0, 0, Text);
  ACanvas.restore();
}

void TKXPWordArtObject::DrawShadows(QPainter& ACanvas, const TKXPTextMetrics& Metrics, QPoint At, int EscapementTenths,
                                    long double ShadowRadians, const QString& Text, double Ppi) const
{
  if (!ShowShadow)
    return;
  const auto offsetAt = [&](int Distance) {
    // Device y grows downwards, so the sine is negated to keep angles counterclockwise.
    return QPoint(static_cast<int>(Round(std::cos(ShadowRadians) * Distance)),
                  -static_cast<int>(Round(std::sin(ShadowRadians) * Distance)));
  };
  if (!Shadow3D) {
    DrawTurned(ACanvas, Metrics, At + offsetAt(MMToDevicePixels(Ppi, ShadowDistance)), EscapementTenths, Text,
               ShadowColor);
    return;
  }
  // Fewer than two steps would leave the division in distanceAt with zero or a negative count.
  if (Total3DStep < 2)
    return;
  const int steps = Total3DStep - 1;
  const auto distanceAt = [&](int Step) { return MMToDevicePixels(Ppi, ShadowDistance / steps * Step); };
  QPoint previous;
  bool first = true;
  // From the farthest copy to the nearest, so that nearer ones cover those behind. Step 0 is left
  // out, as the text itself is drawn there by the caller.
  for (int step = steps; step >= 1; --step) {
    const int distance = distanceAt(step);
    const QPoint offset = offsetAt(distance);
    if (first || offset != previous)
      DrawTurned(ACanvas, Metrics, At + offset, EscapementTenths, Text,
                 BlendColor(Shadow3DColor, ShadowColor, steps, step));
    first = false;
    previous = offset;
    // The steps down to the last one at this pixel distance land on the same
    // offset, so a stored count of millions costs no more than a few steps.
    int low = 1;
    int high = step;
    // Halving finds the lowest step with the same distance, which works because the distance moves
    // only one way as steps go down. If steps 8 to 10 share a distance, low ends at 8 and the loop
    // goes on with 7.
    while (low < high) {
      const int middle = low + (high - low) / 2;
      if (distanceAt(middle) == distance)
        high = middle;
      else
        low = middle + 1;
    }
    step = low;
  }
}

void TKXPWordArtObject::DrawStraight(QPainter& ACanvas, const TKXPTextMetrics& Metrics, const QRect& Box,
                                     double Ppi) const
{
  const long double angle = Angle * std::numbers::pi_v<long double> / 180;
  const int textWidth = Metrics.TextWidth(Caption);
  const int textHeight = Metrics.TextHeight();
  // Finds the corner that puts the turned text's middle on the box's middle. In a box 200 by 100,
  // a text 80 by 20 at 90 degrees gets x0 = (200 - 20) / 2 = 90 and y0 = (100 + 80) / 2 = 90, and
  // so runs up from 90 to 10.
  const int x0 =
      static_cast<int>(Round((Box.width() - textWidth * std::cos(angle) - textHeight * std::sin(angle)) / 2));
  const int y0 =
      static_cast<int>(Round((Box.height() - textHeight * std::cos(angle) + textWidth * std::sin(angle)) / 2));
  const QPoint at(Box.left() + x0, Box.top() + y0);
  const long double shadowAngle = (Angle + ShadowAngle) * std::numbers::pi_v<long double> / 180;
  DrawShadows(ACanvas, Metrics, at, Angle * 10, shadowAngle, Caption, Ppi);
  DrawTurned(ACanvas, Metrics, at, Angle * 10, Caption, Font.Color);
}

void TKXPWordArtObject::DrawArched(QPainter& ACanvas, const TKXPTextMetrics& Metrics, const QRect& Box,
                                   double Ppi) const
{
  const int radius = std::min(Box.width(), Box.height()) / 2;
  const int textHeight = Metrics.TextHeight();
  // Clockwise letters stand on the circle, the others hang inside it.
  const int textRadius = ArcDirection == adCW ? radius : radius - textHeight;
  // The circumference halfway up the letters, by which widths become angles. It is not positive
  // when the letters are at least twice as high as the radius, and then nothing is drawn.
  const long double basis = (radius - textHeight / 2.0L) * 2 * std::numbers::pi_v<long double>;
  if (basis <= 0)
    return;
  const QPoint centre(Box.left() + radius, Box.top() + radius);
  // Tenths of a degree, counterclockwise from the right, with 900 at the top. Half the text's
  // sweep is added to centre it: a text a quarter of basis long starts at 450 + 900 = 1350 and
  // ends at 450.
  int start = static_cast<int>(Round(Metrics.TextWidth(Caption) * 3600 / basis / 2)) + RotateAngle * 10 + 900;

  QStringList characters = Characters(Caption);
  // Both directions place letters by falling angle, so a counterclockwise text has to begin with
  // its last character.
  if (ArcDirection == adCCW)
    std::reverse(characters.begin(), characters.end());
  for (const QString& character : characters) {
    const int width = Metrics.TextWidth(character);
    int escapement;
    if (ArcDirection == adCW) {
      escapement = start - static_cast<int>(Round(width * 1800 / basis)) - 900;
    } else {
      // A counterclockwise letter has its top-left corner at the lower end of its sweep, so the
      // angle moves before placing it; a clockwise one has it at the upper end and moves after.
      // The escapement comes from the middle of the sweep in both cases.
      start -= static_cast<int>(Round(width * 3600 / basis));
      escapement = static_cast<int>(Round(width * 1800 / basis)) + start - 2700;
    }
    const long double radians = start * std::numbers::pi_v<long double> / 1800;
    const QPoint at(centre.x() + static_cast<int>(Round(std::cos(radians) * textRadius)),
                    centre.y() - static_cast<int>(Round(std::sin(radians) * textRadius)));
    const long double shadowAngle = (escapement + ShadowAngle * 10) * std::numbers::pi_v<long double> / 1800;
    DrawShadows(ACanvas, Metrics, at, escapement, shadowAngle, character, Ppi);
    DrawTurned(ACanvas, Metrics, at, escapement, character, Font.Color);
    if (ArcDirection == adCW)
      start -= static_cast<int>(Round(width * 3600 / basis));
  }
}

void TKXPWordArtObject::Draw(QPainter& ACanvas, double Ppi, QPoint Offset, const TKXPDrawContext&) const
{
  // The caption is used as stored, without replacing tokens, and a blank one draws nothing.
  if (Caption.trimmed().isEmpty())
    return;
  const auto shared = SharedTextMetrics(Font, Ppi);
  const TKXPTextMetrics& metrics = *shared;
  RecordToPen(ACanvas, Pen);
  ACanvas.setBrush(Qt::NoBrush);
  const QPoint topLeft = DevicePoint(FX, FY, Ppi, Offset);
  const QPoint bottomRight = DevicePoint(X2, Y2, Ppi, Offset);
  const QRect box(topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y()));
  if (WordartType == wtArc)
    DrawArched(ACanvas, metrics, box, Ppi);
  else
    DrawStraight(ACanvas, metrics, box, Ppi);
}
