/*
 * Draws the miniature of a label sheet and answers which label lies under a point. A stock taken
 * over from a caller or from the designer has its labels' own pictures read along with it, so
 * painting works from memory. LabelOfCell and CellOfLabel map between label numbers and cells for
 * painting and hit-testing alike, and ShownSheet gives the turned or unturned sheet those cells
 * belong to. A paint goes from the sheet to label images, outlines and corner marks, later layers
 * covering earlier ones. The drag fields and selection flags read here are changed by the mouse
 * handling and the label operations.
 */
#include "designer/view/KXDPvLabel.h"

#include "common/KXLanguageResource.h"
#include "designer/view/KXDPvGeometry.h"
#include "designer/view/KXDPvSheet.h"
#include "designer/view/KXDesigner.h"
#include "platform/MessagePresenter.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

TKXPvLabel::TKXPvLabel(QWidget* Parent) : QWidget(Parent), FSheetInfo(DefaultPreviewSheet())
{
  resize(213, 300);
  setFont(QFont(LanguageText(1), 10));
  SetAcceptLabelChange(true);
  ArrayCheck();
}

// FRealUpdate is raised before Changed, because Changed repaints only while it is set. The
// selection flags and the designer stay this strip's own.
void TKXPvLabel::Assign(const TKXPvLabel& Source)
{
  FSheetInfo = Source.FSheetInfo;
  FPicture = Source.FPicture;
  FRealUpdate = true;
  Changed();
}

void TKXPvLabel::SetSheetInfo(const TKXSheetInfo& Value)
{
  FSheetInfo = Value;
  Changed();
}

void TKXPvLabel::Changed()
{
  LoadLabelPictures();
  if (FRealUpdate)
    update();
}

// LabelCount is 0 for a stFree stock, whose shapes are counted by MixLBLCnt, so the larger count
// serves both kinds. Labels naming the same file share one entry. LabelPicture finds only what was
// loaded here, so this must run again when the picture names or their folder change.
void TKXPvLabel::LoadLabelPictures()
{
  FLabelPictures.clear();
  for (int n = 1; n <= std::max(FSheetInfo.MixLBLCnt, LabelCount()); ++n)
    KeepLabelPicture(FLabelPictures, LabelPictureFile(n));
}

// The folder depends on the style: a stFree stock brings its own in ImagePath, a stImage stock
// uses the page's image folder and therefore needs a designer. Other styles give an empty name,
// for which nothing is loaded or found.
QString TKXPvLabel::LabelPictureFile(int n) const
{
  if (FSheetInfo.LabelStyle == TKXSheetStyle::stFree)
    return ConfinedPicturePath(FSheetInfo.ImagePath, MixListItem(FSheetInfo.MixLBLInfo.ImageName, n));
  if (FSheetInfo.LabelStyle != TKXSheetStyle::stImage || !FDesigner)
    return QString();
  return ConfinedPicturePath(FDesigner->Page().ImageDir(), MixListItem(FSheetInfo.imageNames, n));
}

// The pointer leads into FLabelPictures and holds only until LoadLabelPictures clears it, so use
// it at once and do not keep it.
const QImage* TKXPvLabel::LabelPicture(int n) const
{
  const auto Found = FLabelPictures.constFind(LabelPictureFile(n));
  return Found == FLabelPictures.constEnd() ? nullptr : &*Found;
}

void TKXPvLabel::SetShowLabelImage(bool Value)
{
  if (Value == FShowLabelImage)
    return;
  FShowLabelImage = Value;
  update();
}

void TKXPvLabel::SetPicture(const QImage& Value)
{
  FPicture = Value;
  if (FRealUpdate)
    update();
}

// While this is off, SetPicture and Changed store their values without repainting; switching it on
// repaints once to catch up.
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

// Counts regular labels only. Loops that must cover the shapes of a stFree stock take MixLBLCnt
// instead.
int TKXPvLabel::LabelCount() const
{
  if (FSheetInfo.LabelStyle == TKXSheetStyle::stFree)
    return 0;
  return FSheetInfo.LabelRows * FSheetInfo.LabelCols;
}

bool TKXPvLabel::HasContent(int LabelNo) const
{
  if (!FDesigner || LabelNo < 0)
    return false;
  // The label being edited has what the surface shows, stored or not.
  if (LabelNo == FDesigner->Page().CurrentLabel() && LabelNo > 0) {
    const auto& Objects = FDesigner->Objects();
    // Label objects lie on layers above 10000, so master layer objects on the same surface do not
    // count as the label's content.
    return std::any_of(Objects.begin(), Objects.end(), [](const auto& O) { return O->Layer() > 10000; });
  }
  return LabelNo < FDesigner->Page().LabelSlots() && FDesigner->Page().LabelHasContent(LabelNo);
}

void TKXPvLabel::FireLabelChange(int LabelNo)
{
  if (AfterLabelChange)
    AfterLabelChange(this, LabelNo);
}

QPoint TKXPvLabel::LabelCellAt(int X, int Y) const
{
  return TKXPvGeometry(ShownSheet(), width(), height()).LabelCellAt(X, Y);
}

namespace {

// Mixed sheets are not turned, so their shapes can be painted and hit-tested from FSheetInfo
// directly.
bool PrintsTurned(const TKXDesigner* Designer, const TKXSheetInfo& Info)
{
  return Designer != nullptr && Designer->PrinterOrientation() == QPageLayout::Landscape && Info.MixLBLCnt == 0;
}

} // namespace

TKXSheetInfo TKXPvLabel::ShownSheet() const
{
  return PrintsTurned(FDesigner, FSheetInfo) ? TurnedToLandscape(FSheetInfo) : FSheetInfo;
}

// A landscape page prints portrait row r across as its column r, and portrait
// column c from the bottom up.
int TKXPvLabel::LabelOfCell(int j, int i) const
{
  // LabelRows is the number of labels across the portrait sheet. With 3 across, the turned cell
  // (0, 0) shows 0 * 3 + (3 - 1 - 0) + 1 = label 3, and label 1 stands in row 2 of that column.
  const int Across = FSheetInfo.LabelRows;
  return PrintsTurned(FDesigner, FSheetInfo) ? j * Across + (Across - 1 - i) + 1 : j + i * Across + 1;
}

// The inverse of LabelOfCell; the two must be changed together. With 3 across, label 5 has index 4
// and is in cell (1, 1) whether turned or not, while label 3 is in (2, 0) unturned and (0, 0)
// turned. At least 1 across is assumed because the painters also call this for mixed sheets, and a
// zero would divide by zero.
QPoint TKXPvLabel::CellOfLabel(int n) const
{
  const int Across = std::max(1, FSheetInfo.LabelRows);
  const int Index = n - 1;
  return PrintsTurned(FDesigner, FSheetInfo) ? QPoint(Index / Across, Across - 1 - Index % Across)
                                             : QPoint(Index % Across, Index / Across);
}

int TKXPvLabel::MixedLabelAt(int X, int Y) const
{
  // Worked out from the sheet and the strip's size, not from the last paint,
  // so that a click finds its shape however soon it comes.
  if (FSheetInfo.MixLBLInfo.Style.isEmpty())
    return 0;
  const TKXPvGeometry G(FSheetInfo, width(), height());
  // Where shapes overlap, the lowest number wins.
  for (int k = 1; k <= FSheetInfo.MixLBLCnt; ++k)
    if (G.OnMixedLabel(k, QPoint(X, Y)))
      return k;
  return 0;
}

int TKXPvLabel::LabelNoAt(int X, int Y) const
{
  // A miss is -1 for both kinds of sheet: the 0 of MixedLabelAt is converted, since 0 as a label
  // number means the master layer.
  if (FSheetInfo.MixLBLCnt > 0) {
    const int Mixed = MixedLabelAt(X, Y);
    return Mixed == 0 ? -1 : Mixed;
  }
  const QPoint Cell = LabelCellAt(X, Y);
  return Cell.x() < 0 ? -1 : LabelOfCell(Cell.x(), Cell.y());
}

void TKXPvLabel::SyncFromDesigner()
{
  if (!FDesigner)
    return;
  // Listeners hear the current label before the stock is refreshed. When the sheet is hidden they
  // hear a second call with -1, from SetCleanSheet.
  FireLabelChange(FDesigner->Page().CurrentLabel());
  if (FDesigner->Sheet().Visible()) {
    FollowDataLink();
    FSheetInfo = FDesigner->Page().Stock().SheetInfo;
    // A picture held by the designer's sheet goes before the stock's picture file, which is read
    // only when the sheet has none.
    const QString File = ConfinedPicturePath(FDesigner->Page().ImageDir(), FSheetInfo.ImagePath);
    if (!FDesigner->Sheet().Picture_P().isNull())
      FPicture = FDesigner->Sheet().Picture_P();
    else if (!File.isEmpty() && QFileInfo::exists(File))
      FPicture = QImage(File);
    // Must follow the assignment of FSheetInfo, because the picture names are taken from it.
    LoadLabelPictures();
  } else {
    SetCleanSheet();
    SetAcceptLabelChange(false);
  }
  update();
}

// A page linked to records has one layout, which every label prints with its
// own record and which is all the page saves: a click on another label keeps
// that layout on the surface instead of leaving it for a label of its own.
void TKXPvLabel::FollowDataLink()
{
  if (FDesigner && FDesigner->Sheet().Visible())
    SetAcceptLabelChange(!FDesigner->Page().DataLink().UsedDB);
}

void TKXPvLabel::ArrayCheck()
{
  // Drops every mark as well as resizing. Setting a stock does not call this, so the flags can
  // differ in length from the new LabelCount, and code using them checks a label number against
  // their size.
  mbarySelects.assign(static_cast<size_t>(std::max(0, LabelCount())), false);
}

void TKXPvLabel::MultiSelectInitialize()
{
  ArrayCheck();
  if (isVisible() && !mbarySelects.empty() && FDesigner && FDesigner->Page().CurrentLabel() >= 1 &&
      FDesigner->Page().CurrentLabel() <= static_cast<int>(mbarySelects.size()))
    mbarySelects[FDesigner->Page().CurrentLabel() - 1] = true;
}

bool TKXPvLabel::MultiSelectedCheck() const
{
  // A plain click marks the clicked label, so a single mark is still an operation on one label;
  // two make a multiple selection.
  return std::count(mbarySelects.begin(), mbarySelects.end(), true) >= 2;
}

bool TKXPvLabel::IsLabelSelected(int LabelNo) const
{
  return LabelNo >= 1 && LabelNo <= static_cast<int>(mbarySelects.size()) && mbarySelects[LabelNo - 1];
}

// The page draws its label pictures at the scale the strip shows the sheet.
void TKXPvLabel::resizeEvent(QResizeEvent* Event)
{
  QWidget::resizeEvent(Event);
  if (FDesigner)
    FDesigner->LabelImages().SetPreviewLabelSheetSize(width() - 3, height() - 3);
}

void TKXPvLabel::SetCleanSheet()
{
  // Repainting is held off until the clean sheet and the cursor are in place; switching it on
  // again then repaints once. The -1 at the end tells listeners that there is no label.
  SetRealUpdate(false);
  FSheetInfo = CleanPreviewSheet();
  SetAcceptLabelChange(false);
  SetRealUpdate(true);
  FireLabelChange(-1);
}

void TKXPvLabel::PaintRowNumber(QPainter& Canvas, const QRect& Label, int Row)
{
  const QFontMetrics Metrics(Canvas.font());
  QFont Font = Canvas.font();
  Font.setPointSize(LabelHeight() > Metrics.height() ? 8 : 6);
  Canvas.setFont(Font);
  const int Nine = QFontMetrics(Font).horizontalAdvance(QLatin1Char('9'));
  // Three digits' width is reserved. With a digit 5 wide, a LeftMargin of 20 puts the number 15 to
  // the left of the label; a LeftMargin of 10 does not exceed 15, so the number goes 5 inside the
  // label's edge.
  const int X = FSheetInfo.LeftMargin > 3 * Nine ? Label.left() - 3 * Nine : Label.left() + Nine;
  Canvas.setPen(Qt::black);
  Canvas.drawText(QRect(X, Label.top(), 3 * Nine, QFontMetrics(Font).height()), Qt::AlignLeft | Qt::AlignTop,
                  QString::number(Row));
}

bool TKXPvLabel::IsDropTarget(int n) const
{
  return MovingState != -1 && n == MovingLabelNo;
}

const QImage* TKXPvLabel::ShownImage(int n) const
{
  // During a drag the target previews the dragged label's image. HasContent also rules out a
  // missing designer and negative numbers, which the access below relies on. LabelImage is indexed
  // by the label number itself, unlike the selection flags, which start at label 1.
  const int Shown = IsDropTarget(n) ? StartLabelNo : n;
  if (!HasContent(Shown) || Shown >= static_cast<int>(FDesigner->LabelImages().LabelImage.size()))
    return nullptr;
  const QImage& Image = FDesigner->LabelImages().LabelImage[static_cast<size_t>(Shown)];
  return Image.isNull() ? nullptr : &Image;
}

void TKXPvLabel::PaintLabelImages(QPainter& Canvas, const TKXPvGeometry& G)
{
  if (!FShowLabelImage)
    return;
  const bool Mixed = FSheetInfo.LabelStyle == TKXSheetStyle::stFree;
  const int Count = Mixed ? FSheetInfo.MixLBLCnt : LabelCount();
  for (int n = 1; n <= Count; ++n)
    if (const QImage* Image = ShownImage(n)) {
      const QPoint Cell = CellOfLabel(n);
      // Drawn unscaled at the corner, so the images must already have the strip's scale;
      // resizeEvent passes that size on.
      Canvas.drawImage((Mixed ? G.MixedRect(n) : G.LabelRect(Cell.x(), Cell.y())).topLeft(), *Image);
    }
}

void TKXPvLabel::PaintMarks(QPainter& Canvas, const TKXPvGeometry& G)
{
  const bool Mixed = FSheetInfo.LabelStyle == TKXSheetStyle::stFree;
  const int Count = Mixed ? FSheetInfo.MixLBLCnt : LabelCount();
  for (int n = 1; n <= Count; ++n) {
    const QPoint Cell = CellOfLabel(n);
    const QPoint Corner = (Mixed ? G.MixedRect(n) : G.LabelRect(Cell.x(), Cell.y())).topLeft();
    if (!FContentImage.isNull() && HasContent(n))
      Canvas.drawImage(Corner, FContentImage);
    // The label a drag started from is its own target until the pointer reaches another one, and
    // gets no mark then.
    if (!Mixed && IsDropTarget(n) && n != StartLabelNo) {
      const QImage& Mark = MovingState == 2 ? FCopyImage : FMoveImage;
      if (!Mark.isNull())
        Canvas.drawImage(Corner, Mark);
    }
  }
}

void TKXPvLabel::paintEvent(QPaintEvent*)
{
  QPainter Canvas(this);
  Canvas.fillRect(rect(), palette().window());
  Canvas.setFont(QFont(font().family(), 8));
  const TKXPvGeometry G(ShownSheet(), width(), height());
  G.PaintSheet(Canvas);
  // The painters below use FDesigner without testing it.
  if (!FDesigner)
    return;
  // Label images come before the outlines so that the black and red frames stay visible on top of
  // them.
  PaintLabelImages(Canvas, G);
  if (FSheetInfo.LabelStyle == TKXSheetStyle::stFree)
    PaintMixedLabels(Canvas);
  else
    PaintRegularLabels(Canvas);
  PaintMarks(Canvas, G);
}

void TKXPvLabel::PaintRegularLabels(QPainter& Canvas)
{
  const TKXSheetInfo S = ShownSheet();
  const TKXPvGeometry G(S, width(), height());
  const bool Pictures = S.LabelStyle == TKXSheetStyle::stImage;
  const bool Selectable = FDesigner->DesignType() != TDesignType::dtKVO;
  // A picture stock shows its labels only once it has its picture.
  const int Rows = Pictures && FPicture.isNull() ? 0 : S.LabelCols;
  // Rows of the shown sheet are counted by LabelCols and its columns by LabelRows, so i runs to
  // the first and j to the second.
  for (int i = 0; i < Rows; ++i)
    for (int j = 0; j < S.LabelRows; ++j) {
      const int n = LabelOfCell(j, i);
      const QRect R = G.LabelRect(j, i);
      const TKXLabelClips Clips = G.LabelClips(j, i);
      // A picture stock's labels are framed square; the others follow their shape.
      const TKXPClipInfo Frame = Pictures ? SquareCornered(Clips.Outer) : Clips.Outer;
      Canvas.setBrush(Qt::NoBrush);
      Canvas.setPen(Qt::black);
      if (!Pictures) {
        G.DrawShape(Canvas, Clips.Outer);
      } else if (!HasContent(n) && !IsDropTarget(n)) {
        // Drawn only for labels without content that are no drop target, since it would cover the
        // label image painted before. The label's own picture goes before the stock's.
        const QImage* Own = LabelPicture(n);
        Canvas.drawImage(R, Own ? *Own : FPicture);
      }
      G.DrawShape(Canvas, Clips.Inner);
      if (n == FDesigner->Page().CurrentLabel()) {
        Canvas.setPen(QPen(Qt::red, 2));
        G.DrawShape(Canvas, Frame);
      }
      if (IsDropTarget(n) && n != StartLabelNo) {
        Canvas.setPen(QPen(Qt::red, 1));
        G.DrawShape(Canvas, Frame);
      }
      if (Selectable && IsLabelSelected(n)) {
        // A selected label is marked by its box with the stock's corners, whatever its shape.
        TKXPClipInfo Box = Clips.Outer;
        Box.ClipType = ctRectangle;
        Canvas.setPen(QPen(Qt::red, 2));
        G.DrawShape(Canvas, Box);
      }
      // Every other row is numbered, at its first label: rows 1, 3, 5 and so on, counted on the
      // sheet as shown.
      if (j == 0 && i % 2 == 0 && !Pictures)
        PaintRowNumber(Canvas, R, i + 1);
    }
  // Label 0 is the master layer, which belongs to all labels, so one frame runs from the first
  // label's corner to the last one's. Without labels there would be no last cell to measure.
  if (FDesigner->Page().CurrentLabel() == 0 && S.LabelRows > 0 && S.LabelCols > 0) {
    Canvas.setPen(QPen(Qt::red, 2));
    Canvas.setBrush(Qt::NoBrush);
    Canvas.drawRect(QRect(G.LabelRect(0, 0).topLeft(), G.LabelRect(S.LabelRows - 1, S.LabelCols - 1).bottomRight()));
  }
}

void TKXPvLabel::PaintMixedLabels(QPainter& Canvas)
{
  const TKXPvGeometry G(FSheetInfo, width(), height());
  const TKXMixLBLInfo& M = FSheetInfo.MixLBLInfo;
  for (int k = 1; k <= FSheetInfo.MixLBLCnt; ++k) {
    const TKXLabelClips Clips = G.MixedClips(k);
    // The current shape is told by the designer's MixLblNo, which FollowToLabel keeps in step with
    // the current label.
    const bool Current = k == FDesigner->MixLblNo();
    const QString Shape = MixListItem(M.Style, k).toUpper();
    const bool Picture = IsPictureShape(Shape);
    Canvas.setBrush(Qt::NoBrush);
    Canvas.setPen(Qt::black);
    if (Picture && !HasContent(k)) {
      // A shape without a picture of its own shows the label's colour, never another shape's picture.
      const QImage* Own = LabelPicture(k);
      if (Own)
        Canvas.drawImage(G.MixedRect(k), *Own);
      else
        Canvas.fillRect(G.MixedRect(k), TColorToQColor(FSheetInfo.LabelColor));
    }
    // Called once in black and again in red for the current shape, so both passes follow the same
    // outline. A style that is neither listed nor a picture gets no outline, though its hole is
    // still drawn.
    const auto Outline = [&] {
      if (Shape == "1" || Shape == "2" || Shape == "3")
        G.DrawShape(Canvas, Clips.Outer);
      else if (Picture)
        G.DrawShape(Canvas, SquareCornered(Clips.Outer));
    };
    Outline();
    if (Current) {
      Canvas.setPen(QPen(Qt::red, 2));
      Outline();
    }
    Canvas.setPen(Qt::black);
    G.DrawShape(Canvas, Clips.Inner);
  }
}
