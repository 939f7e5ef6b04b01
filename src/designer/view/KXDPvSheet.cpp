/*
 * Paints a preview of a label sheet from one TKXSheetInfo record, with TKXPvGeometry turning the
 * record and the drawing size into pixel shapes. Setters that alter the stock or its picture end
 * in Changed, which reads the labels' own picture files into a hash and then asks for a repaint.
 * Painting only looks pictures up in that hash, so both sides must build the same confined path as
 * key. A mouse press takes the opposite way through the geometry, from pixel to label cell, and
 * makes that cell the first label to print.
 */
#include "designer/view/KXDPvSheet.h"

#include "designer/view/KXDPvGeometry.h"

#include <QFileInfo>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

TKXSheetInfo DefaultPreviewSheet()
{
  TKXSheetInfo Info;
  Info.SheetCode = QStringLiteral("A4");
  Info.SheetWidth = 210;
  Info.SheetHeight = 297;
  Info.RoundWidth = 2.5;
  Info.RoundHeight = 2.5;
  Info.LabelStyle = TKXSheetStyle::stRectangle;
  Info.LabelGubun = QStringLiteral("Labels");
  Info.SheetColor = clInfoBk;
  Info.LabelColor = clWhite;
  // LabelRows is the count across and LabelCols the count down, as the painting loops use them: j
  // runs over LabelRows and is compared with the column of the first label.
  Info.LabelRows = 2;
  Info.LabelCols = 8;
  Info.LeftMargin = 5;
  Info.TopMargin = 14;
  Info.RightMargin = 5;
  Info.BottomMargin = 10;
  Info.DistRows = 2.5;
  Info.ShadowColor = clBlack;
  Info.HoleStyle = TKXHoleStyle::hsNone;
  Info.ProtectCode = QStringLiteral("0000000000");
  return Info;
}

TKXSheetInfo CleanPreviewSheet()
{
  // Fields not set here keep the defaults of TKXSheetInfo itself, not those of
  // DefaultPreviewSheet.
  TKXSheetInfo Clean;
  Clean.SheetCode = QStringLiteral("A4");
  Clean.SheetWidth = 210;
  Clean.SheetHeight = 297;
  Clean.LabelGubun = QStringLiteral("Labels");
  Clean.ShadowColor = clBlack;
  Clean.HoleStyle = TKXHoleStyle::hsNone;
  Clean.ProtectCode = QStringLiteral("0000000000");
  return Clean;
}

TKXPvSheet::TKXPvSheet(QWidget* Parent) : QWidget(Parent), FSheetInfo(DefaultPreviewSheet())
{
  resize(213, 300);
}

void TKXPvSheet::Changed()
{
  // Pictures are reloaded even while repainting is held back, so the hash matches the record
  // whenever Qt paints for a reason of its own.
  LoadLabelPictures();
  if (FRealUpdate)
    update();
}

void TKXPvSheet::LoadLabelPictures()
{
  FLabelPictures.clear();
  const auto Load = [this](const QString& File) { KeepLabelPicture(FLabelPictures, File); };
  if (FSheetInfo.MixLBLCnt > 0) {
    // Names in the mixed list count from 1, and PaintMixedLabels asks for them with the same k and
    // the same ImagePath.
    for (int k = 1; k <= FSheetInfo.MixLBLCnt; ++k)
      Load(ConfinedPicturePath(FSheetInfo.ImagePath, MixListItem(FSheetInfo.MixLBLInfo.ImageName, k)));
    return;
  }
  if (FSheetInfo.LabelStyle != TKXSheetStyle::stImage || FSheetInfo.imageNames.isEmpty())
    return;
  // Each count is clamped before multiplying, since two negative counts would otherwise give a
  // positive product: -1 by -1 would load one label.
  const int Labels = std::max(0, FSheetInfo.LabelRows) * std::max(0, FSheetInfo.LabelCols);
  for (int k = 1; k <= Labels; ++k)
    Load(ConfinedPicturePath(FSheetInfo.ImageEachPath, MixListItem(FSheetInfo.imageNames, k)));
}

void TKXPvSheet::SetSheetInfo(const TKXSheetInfo& Value)
{
  FSheetInfo = Value;
  Changed();
}

void TKXPvSheet::SetRealUpdate(bool Value)
{
  if (Value == FRealUpdate)
    return;
  FRealUpdate = Value;
  Changed();
}

void TKXPvSheet::SetPicture(const QImage& Value)
{
  FPicture = Value;
  Changed();
}

void TKXPvSheet::SetFirstLabelPos(const QPoint& Value)
{
  if (Value == FSheetInfo.FirstLabelPos)
    return;
  // The record is changed before the callback runs, so a handler that reads FirstLabelPos sees the
  // new place. The callback takes the row first, hence y before x. Setting the present position
  // again calls nothing.
  FSheetInfo.FirstLabelPos = Value;
  if (AfterPrintPositionChange)
    AfterPrintPositionChange(this, Value.y(), Value.x());
  Changed();
}

void TKXPvSheet::SetAcceptFirstLabelPos(bool Value)
{
  FAcceptFirstLabelPos = Value;
  setCursor(Value ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// Returns a reference into the hash or to Otherwise itself. It must not be held across a reload of
// the pictures, and Otherwise must not be a temporary; the painters pass the member FPicture.
const QImage& TKXPvSheet::LabelPictureOr(const QString& File, const QImage& Otherwise) const
{
  const auto Found = FLabelPictures.constFind(File);
  return Found == FLabelPictures.constEnd() ? Otherwise : *Found;
}

QImage TKXPvSheet::LoadedOrKept(const QString& File) const
{
  return !File.isEmpty() && QFileInfo::exists(File) ? QImage(File) : FPicture;
}

void TKXPvSheet::SetSheetOrientation(QPageLayout::Orientation Value)
{
  if (Value == FSheetOrientation)
    return;
  // Turning back starts from the current record and restores only the fields listed below, so
  // colours, style and first label position stay as they are now. The portrait copy is filled by
  // then, because the orientation starts as portrait and can only return to it after a turn to
  // landscape.
  TKXSheetInfo Turned = FSheetInfo;
  if (Value == QPageLayout::Landscape) {
    FSavedPortrait = FSheetInfo;
    Turned = TurnedToLandscape(FSheetInfo);
  } else {
    const TKXSheetInfo& Saved = FSavedPortrait;
    Turned.SheetWidth = Saved.SheetWidth;
    Turned.SheetHeight = Saved.SheetHeight;
    Turned.RoundWidth = Saved.RoundWidth;
    Turned.RoundHeight = Saved.RoundHeight;
    Turned.LabelRows = Saved.LabelRows;
    Turned.LabelCols = Saved.LabelCols;
    Turned.LeftMargin = Saved.LeftMargin;
    Turned.TopMargin = Saved.TopMargin;
    Turned.RightMargin = Saved.RightMargin;
    Turned.BottomMargin = Saved.BottomMargin;
    Turned.DistRows = Saved.DistRows;
    Turned.DistCols = Saved.DistCols;
    Turned.HoleStyle = Saved.HoleStyle;
    Turned.HoleLeft = Saved.HoleLeft;
    Turned.HoleTop = Saved.HoleTop;
    Turned.HoleWidth = Saved.HoleWidth;
    Turned.HoleHeight = Saved.HoleHeight;
    Turned.HoleRoundWidth = Saved.HoleRoundWidth;
    Turned.HoleRoundHeight = Saved.HoleRoundHeight;
    Turned.ClipAdjustX = Saved.ClipAdjustX;
    Turned.ClipAdjustY = Saved.ClipAdjustY;
    Turned.MixLBLCnt = Saved.MixLBLCnt;
    Turned.MixLBLInfo = Saved.MixLBLInfo;
  }
  FSheetInfo = Turned;
  FSheetOrientation = Value;

  if (FSheetInfo.LabelStyle != TKXSheetStyle::stImage) {
    FPicture = QImage();
  } else if (Value == QPageLayout::Landscape) {
    // The landscape picture is preferred, then the stock's ordinary one. With neither file the
    // picture is emptied, whereas the way back to portrait keeps the picture already held if the
    // file is missing.
    const QString Landscape = LandscapePictureName(FSheetInfo.ImagePath);
    if (QFileInfo::exists(Landscape))
      FPicture = QImage(Landscape);
    else if (QFileInfo::exists(FSheetInfo.ImagePath))
      FPicture = QImage(FSheetInfo.ImagePath);
    else
      FPicture = QImage();
  } else {
    FPicture = LoadedOrKept(FSheetInfo.ImagePath);
  }
  Changed();
}

void TKXPvSheet::SetCleanSheet()
{
  // Switching off and on again makes the second call a real change, which reloads and repaints
  // once. Updating is therefore on afterwards, even if it was off before.
  SetRealUpdate(false);
  FSheetInfo = CleanPreviewSheet();
  SetRealUpdate(true);
}

// Tells whether a label comes before the first one to print. With 2 across, 8 down and the first
// label at column 1, row 2, direction 1 counts rows 0 and 1 and column 0 of row 2 as used, 5
// labels; otherwise all of column 0 and rows 0 and 1 of column 1 are, 10 labels.
bool TKXPvSheet::IsUsedLabel(int j, int i) const
{
  const QPoint First = FSheetInfo.FirstLabelPos;
  if (FSheetPrnDirection == 1)
    return i < First.y() || (i == First.y() && j < First.x());
  return j < First.x() || (j == First.x() && i < First.y());
}

void TKXPvSheet::mousePressEvent(QMouseEvent* Event)
{
  if (!FAcceptFirstLabelPos)
    return;
  const QPoint Cell = TKXPvGeometry(FSheetInfo, width(), height())
                          .LabelCellAt(Event->position().toPoint().x(), Event->position().toPoint().y());
  // A negative column is taken as a press outside the labels and leaves the choice unchanged.
  if (Cell.x() >= 0)
    SetFirstLabelPos(Cell);
}

void TKXPvSheet::SetShowTurned(bool Value)
{
  if (Value == FShowTurned)
    return;
  FShowTurned = Value;
  update();
}

QSize TKXPvSheet::DrawingSize() const
{
  return FShowTurned ? size().transposed() : size();
}

void TKXPvSheet::paintEvent(QPaintEvent*)
{
  QPainter Canvas(this);
  Canvas.fillRect(rect(), palette().window());
  // Shown turned, the portrait sheet is drawn a quarter counter-clockwise.
  if (FShowTurned) {
    // In a widget 300 wide and 213 high the sheet is laid out as 213 by 300. Its origin lands at
    // the bottom left, and its top edge runs up the widget's left side.
    Canvas.translate(0, height());
    Canvas.rotate(-90);
  }
  TKXPvGeometry(FSheetInfo, DrawingSize().width(), DrawingSize().height()).PaintSheet(Canvas);
  if (FSheetInfo.LabelStyle == TKXSheetStyle::stFree && FSheetInfo.MixLBLCnt > 0)
    PaintMixedLabels(Canvas);
  else
    PaintRegularLabels(Canvas);
}

void TKXPvSheet::PaintRegularLabels(QPainter& Canvas)
{
  if (FSheetPrnDirection != 1 && FSheetPrnDirection != 2)
    return;
  const TKXPvGeometry G(FSheetInfo, DrawingSize().width(), DrawingSize().height());
  const TKXSheetInfo& S = FSheetInfo;
  int NameIndex = 0;
  for (int i = 0; i < S.LabelCols; ++i)
    for (int j = 0; j < S.LabelRows; ++j) {
      const QRect R = G.LabelRect(j, i);
      const bool Used = IsUsedLabel(j, i);
      Canvas.setPen(Qt::black);
      Canvas.setBrush(Used ? QColor(Qt::lightGray) : TColorToQColor(S.LabelColor));
      switch (S.LabelStyle) {
      case TKXSheetStyle::stRectangle:
      case TKXSheetStyle::stEllipse:
        G.DrawShape(Canvas, G.LabelClips(j, i).Outer);
        break;
      case TKXSheetStyle::stImage:
        // Without a stock picture the label is skipped whole, outline included, because continue
        // here goes on with the loop and does not just leave the switch.
        if (FPicture.isNull())
          continue;
        // A label without a picture of its own shows the stock's, never the previous label's.
        Canvas.drawImage(
            R, LabelPictureOr(ConfinedPicturePath(S.ImageEachPath, MixListItem(S.imageNames, ++NameIndex)), FPicture));
        // The picture hides the grey that marks other used labels, so a red cross marks them here.
        if (Used) {
          Canvas.setPen(Qt::red);
          Canvas.drawLine(R.topLeft(), R.bottomRight());
          Canvas.drawLine(R.topRight(), R.bottomLeft());
        }
        break;
      case TKXSheetStyle::stCDDisc:
      case TKXSheetStyle::stFree:
        continue;
      }
      Canvas.setPen(Qt::black);
      // The brush is cleared so that the inner shape adds only its outline and leaves the fill or
      // picture beneath visible.
      Canvas.setBrush(Qt::NoBrush);
      G.DrawShape(Canvas, G.LabelClips(j, i).Inner);
    }
}

void TKXPvSheet::PaintMixedLabels(QPainter& Canvas)
{
  const TKXPvGeometry G(FSheetInfo, DrawingSize().width(), DrawingSize().height());
  const TKXMixLBLInfo& M = FSheetInfo.MixLBLInfo;
  for (int k = 1; k <= FSheetInfo.MixLBLCnt; ++k) {
    const TKXLabelClips Clips = G.MixedClips(k);
    Canvas.setPen(Qt::black);
    Canvas.setBrush(TColorToQColor(FSheetInfo.LabelColor));
    const QString Shape = MixListItem(M.Style, k).toUpper();
    if (Shape == "1" || Shape == "2" || Shape == "3") {
      G.DrawShape(Canvas, Clips.Outer);
    } else if (IsPictureShape(Shape)) {
      // The label colour goes down first, so it shows through transparent parts of the picture and
      // stands alone when there is none.
      Canvas.fillRect(G.MixedRect(k), TColorToQColor(FSheetInfo.LabelColor));
      const QImage& Shown =
          LabelPictureOr(ConfinedPicturePath(FSheetInfo.ImagePath, MixListItem(M.ImageName, k)), FPicture);
      if (!Shown.isNull())
        Canvas.drawImage(G.MixedRect(k), Shown);
    }
    Canvas.setBrush(Qt::NoBrush);
    G.DrawShape(Canvas, Clips.Inner);
  }
}
