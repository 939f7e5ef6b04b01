/*
 * Draws a scaled sheet of labels and turns pointer positions back into label numbers. The stock
 * arrives in FSheetInfo, through SyncFromDesigner or SetSheetInfo, and painting and grid hit
 * testing both build a TKXPvGeometry from it and the widget's size. Free-style sheets take a
 * second path: painting stores each label's rectangle, which MixedLabelAt later searches.
 * Selection flags are sized apart from the stock, so ArrayCheck or MultiSelectInitialize has to
 * run after a stock with another label count arrives.
 */
#include "designer/KXDPvLabel.h"

#include "common/KXLanguageResource.h"
#include "designer/KXDPvGeometry.h"
#include "designer/KXDPvSheet.h"
#include "designer/KXDesigner.h"
#include "platform/MessagePresenter.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>

TKXPvLabel::TKXPvLabel(QWidget* Parent) : QWidget(Parent), FSheetInfo(DefaultPreviewSheet())
{
  resize(213, 300);
  setFont(QFont(LanguageText(1), 10));
  // The field already starts true; what this call adds is the pointing-hand cursor.
  SetAcceptLabelChange(true);
  ArrayCheck();
}

void TKXPvLabel::SetSheetInfo(const TKXSheetInfo& Value)
{
  FSheetInfo = Value;
  if (FRealUpdate)
    update();
}

void TKXPvLabel::SetRealUpdate(bool Value)
{
  if (Value == FRealUpdate)
    return;
  FRealUpdate = Value;
  if (Value)
    update();
}

void TKXPvLabel::SetAcceptLabelChange(bool Value)
{
  FAcceptLabelChange = Value;
  setCursor(Value ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

int TKXPvLabel::LabelCount() const
{
  // Free-style sheets count 0 here, so their labels get no selection flags.
  if (FSheetInfo.LabelStyle == TKXSheetStyle::stFree)
    return 0;
  return FSheetInfo.LabelRows * FSheetInfo.LabelCols;
}

bool TKXPvLabel::HasContent(int LabelNo) const
{
  if (!FDesigner || LabelNo < 0)
    return false;
  // The label being edited has what the surface shows, stored or not.
  if (LabelNo == FDesigner->CurrentLabel && LabelNo > 0) {
    const auto& Objects = FDesigner->Objects();
    return std::any_of(Objects.begin(), Objects.end(), [](const auto& O) { return O->Layer() > 10000; });
  }
  // Label 0 is looked up here even while it is current, and a number past the stored labels counts
  // as empty.
  return LabelNo < static_cast<int>(FDesigner->Labels.size()) && FDesigner->Labels[LabelNo];
}

void TKXPvLabel::FireLabelChange(int LabelNo)
{
  if (AfterLabelChange)
    AfterLabelChange(this, LabelNo);
}

QPoint TKXPvLabel::LabelCellAt(int X, int Y) const
{
  return TKXPvGeometry(FSheetInfo, width(), height()).LabelCellAt(X, Y);
}

int TKXPvLabel::MixedLabelAt(int X, int Y) const
{
  // The rectangles come from the last paint, so before the first one nothing is hit. Where two
  // overlap, the lower label number wins.
  for (size_t k = 0; k < FaryMixLBLInfo.size(); ++k)
    if (FaryMixLBLInfo[k].contains(X, Y))
      return static_cast<int>(k) + 1;
  return 0;
}

int TKXPvLabel::LabelNoAt(int X, int Y) const
{
  if (FSheetInfo.MixLBLCnt > 0) {
    const int Mixed = MixedLabelAt(X, Y);
    return Mixed == 0 ? -1 : Mixed;
  }
  const QPoint Cell = LabelCellAt(X, Y);
  // The cell's x is the row and y the column, as numbering runs down each column: with 5 rows, row
  // 2 of column 1 (both from 0) gives 2 + 5 * 1 + 1 = 8.
  return Cell.x() < 0 ? -1 : Cell.x() + FSheetInfo.LabelRows * Cell.y() + 1;
}

void TKXPvLabel::SyncFromDesigner()
{
  if (!FDesigner)
    return;
  // Listeners hear the current label before the sheet's visibility is checked; a hidden sheet then
  // sends them a second call with -1 from SetCleanSheet.
  FireLabelChange(FDesigner->CurrentLabel);
  if (FDesigner->Sheet().Visible()) {
    SetAcceptLabelChange(true);
    FSheetInfo = FDesigner->SheetInfo;
    const QString File = ConfinedPicturePath(FDesigner->ImageDir, FSheetInfo.ImagePath);
    // A picture already in memory wins; the file is read only when the sheet holds none.
    if (!FDesigner->Sheet().Picture_P().isNull())
      FPicture = FDesigner->Sheet().Picture_P();
    else if (!File.isEmpty() && QFileInfo::exists(File))
      FPicture = QImage(File);
  } else {
    SetCleanSheet();
    SetAcceptLabelChange(false);
  }
  update();
}

void TKXPvLabel::ArrayCheck()
{
  // Assigning drops any earlier selection even when the size stays the same. The clamp keeps a
  // negative count from becoming a huge size_t.
  mbarySelects.assign(static_cast<size_t>(std::max(0, LabelCount())), false);
}

void TKXPvLabel::MultiSelectInitialize()
{
  ArrayCheck();
  // A hidden preview starts with nothing selected, and so does current label 0, which has no flag
  // of its own.
  if (isVisible() && !mbarySelects.empty() && FDesigner && FDesigner->CurrentLabel >= 1 &&
      FDesigner->CurrentLabel <= static_cast<int>(mbarySelects.size()))
    mbarySelects[FDesigner->CurrentLabel - 1] = true;
}

bool TKXPvLabel::MultiSelectedCheck() const
{
  return std::count(mbarySelects.begin(), mbarySelects.end(), true) >= 2;
}

bool TKXPvLabel::IsLabelSelected(int LabelNo) const
{
  return LabelNo >= 1 && LabelNo <= static_cast<int>(mbarySelects.size()) && mbarySelects[LabelNo - 1];
}

void TKXPvLabel::SetCleanSheet()
{
  // Switching updates off first makes the later SetRealUpdate(true) a real change, which triggers
  // the repaint; had it been true throughout, that call would return early. Updates are left on
  // whatever they were before.
  SetRealUpdate(false);
  FSheetInfo = CleanPreviewSheet();
  SetAcceptLabelChange(false);
  SetRealUpdate(true);
  FireLabelChange(-1);
}

void TKXPvLabel::paintEvent(QPaintEvent*)
{
  QPainter Canvas(this);
  Canvas.fillRect(rect(), palette().window());
  Canvas.setFont(QFont(font().family(), 8));
  TKXPvGeometry(FSheetInfo, width(), height()).PaintSheet(Canvas);
  // The painters below use FDesigner unchecked and rely on this return.
  if (!FDesigner)
    return;
  if (FSheetInfo.LabelStyle == TKXSheetStyle::stFree)
    PaintMixedLabels(Canvas);
  else
    PaintRegularLabels(Canvas);
}

void TKXPvLabel::PaintRowNumber(QPainter& Canvas, const QRect& Label, int Row)
{
  const QFontMetrics Metrics(Canvas.font());
  QFont Font = Canvas.font();
  Font.setPointSize(LabelHeight() > Metrics.height() ? 8 : 6);
  Canvas.setFont(Font);
  const int Nine = QFontMetrics(Font).horizontalAdvance(QLatin1Char('9'));
  // The number goes outside the label when the margin exceeds three digit widths, else one digit
  // inside. With a digit 6 wide, a margin of 20 puts it 18 left of the label, a margin of 10 puts
  // it 6 to the right.
  const int X = FSheetInfo.LeftMargin > 3 * Nine ? Label.left() - 3 * Nine : Label.left() + Nine;
  Canvas.setPen(Qt::black);
  Canvas.drawText(QRect(X, Label.top(), 3 * Nine, QFontMetrics(Font).height()), Qt::AlignLeft | Qt::AlignTop,
                  QString::number(Row));
}

void TKXPvLabel::PaintRegularLabels(QPainter& Canvas)
{
  const TKXPvGeometry G(FSheetInfo, width(), height());
  const TKXSheetInfo& S = FSheetInfo;
  const bool Selectable = FDesigner->DesignType() != TDesignType::dtKVO;
  for (int i = 0; i < S.LabelCols; ++i)
    for (int j = 0; j < S.LabelRows; ++j) {
      const int n = j + i * S.LabelRows + 1;
      const QRect R = G.LabelRect(j, i);
      const TKXLabelClips Clips = G.LabelClips(j, i);
      Canvas.setBrush(Qt::NoBrush);
      if (S.LabelStyle == TKXSheetStyle::stImage) {
        // Without a picture the whole label is skipped, its current and selected marks included.
        if (FPicture.isNull())
          continue;
        Canvas.drawImage(R, FPicture);
      } else {
        Canvas.setPen(Qt::black);
        G.DrawShape(Canvas, Clips.Outer);
      }
      Canvas.setPen(Qt::black);
      G.DrawShape(Canvas, Clips.Inner);
      if (n == FDesigner->CurrentLabel) {
        Canvas.setPen(QPen(Qt::red, 2));
        G.DrawShape(Canvas, Clips.Outer);
      }
      if (Selectable && IsLabelSelected(n)) {
        // A selected label is marked by its box with the stock's corners, whatever its shape.
        TKXPClipInfo Box = Clips.Outer;
        Box.ClipType = ctRectangle;
        Canvas.setPen(QPen(Qt::red, 2));
        G.DrawShape(Canvas, Box);
      }
      // Only the top label of every other column is numbered, with the column's number: 1, 3, 5
      // for five columns.
      if (j == 0 && i % 2 == 0 && S.LabelStyle != TKXSheetStyle::stImage)
        PaintRowNumber(Canvas, R, i + 1);
    }
  // Labels count from 1, so current label 0 matches none in the loop and is shown as a frame round
  // the whole grid. An empty grid has no corner cells to measure.
  if (FDesigner->CurrentLabel == 0 && S.LabelRows > 0 && S.LabelCols > 0) {
    Canvas.setPen(QPen(Qt::red, 2));
    Canvas.setBrush(Qt::NoBrush);
    Canvas.drawRect(QRect(G.LabelRect(0, 0).topLeft(), G.LabelRect(S.LabelRows - 1, S.LabelCols - 1).bottomRight()));
  }
}

void TKXPvLabel::PaintMixedLabels(QPainter& Canvas)
{
  const TKXPvGeometry G(FSheetInfo, width(), height());
  const TKXMixLBLInfo& M = FSheetInfo.MixLBLInfo;
  // Starting from null rectangles drops places of an earlier stock; a label left null can't be
  // hit.
  FaryMixLBLInfo.assign(static_cast<size_t>(std::max(0, FSheetInfo.MixLBLCnt)), QRect());
  for (int k = 1; k <= FSheetInfo.MixLBLCnt; ++k) {
    const TKXLabelClips Clips = G.MixedClips(k);
    const bool Current = k == FDesigner->MixLblNo();
    const QString Shape = MixListItem(M.Style, k).toUpper();
    Canvas.setBrush(Qt::NoBrush);
    Canvas.setPen(Qt::black);
    // Draws with whatever pen is set, so the current label gets a red pass over the black one. A
    // shape outside 1 to 4 gets no outline, not even when current.
    const auto Outline = [&] {
      if (Shape == "1" || Shape == "2" || Shape == "3")
        G.DrawShape(Canvas, Clips.Outer);
      else if (Shape == "4")
        G.DrawShape(Canvas, SquareCornered(Clips.Outer));
    };
    Outline();
    if (Current) {
      Canvas.setPen(QPen(Qt::red, 2));
      Outline();
    }
    if (!M.Style.isEmpty())
      FaryMixLBLInfo[static_cast<size_t>(k - 1)] = G.MixedRect(k);
    Canvas.setPen(Qt::black);
    G.DrawShape(Canvas, Clips.Inner);
  }
}
