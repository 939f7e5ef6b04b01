#pragma once

#include "designer/page/KXDSheetInfo.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <set>
#include <vector>

class QMenu;
class TKXDesigner;
class TKXPvGeometry;

// The small picture of the whole sheet beside a design page: the stock, which
// label is being edited, which labels are selected; a click on a label makes
// it the page's current label.
class TKXPvLabel : public QWidget {
  Q_OBJECT
public:
  explicit TKXPvLabel(QWidget* Parent = nullptr);

  // Takes Source's stock and picture and repaints once.
  void Assign(const TKXPvLabel& Source);

  TKXDesigner* Designer() const { return FDesigner; }
  void SetDesigner(TKXDesigner* Value) { FDesigner = Value; }
  const TKXSheetInfo& SheetInfo() const { return FSheetInfo; }
  void SetSheetInfo(const TKXSheetInfo& Value);
  bool RealUpdate() const { return FRealUpdate; }
  void SetRealUpdate(bool Value);
  bool AcceptLabelChange() const { return FAcceptLabelChange; }
  void SetAcceptLabelChange(bool Value);
  int RightClickedLabelNo() const { return fRightClickedLabelNo; }
  // Label images of labels with content are drawn.
  bool ShowLabelImage() const { return FShowLabelImage; }
  void SetShowLabelImage(bool Value);
  // The stock's picture, stretched over every label of a picture stock.
  const QImage& Picture() const { return FPicture; }
  void SetPicture(const QImage& Value);
  // Marks at a label's corner: it has content, it is the target of a copy or of a move.
  void SetContentImage(const QImage& Value) { FContentImage = Value; }
  void SetCopyImage(const QImage& Value) { FCopyImage = Value; }
  void SetMoveImage(const QImage& Value) { FMoveImage = Value; }
  long double LabelWidth() const { return LabelWidthOf(FSheetInfo); }
  long double LabelHeight() const { return LabelHeightOf(FSheetInfo); }

  // The label under a point; -1 (or 0 for a mixed label) for none. A mixed
  // label is hit on its shape, not in its hole.
  QPoint LabelCellAt(int X, int Y) const;
  // The sheet as the strip shows it: turned as a landscape page prints it.
  TKXSheetInfo ShownSheet() const;
  // The label shown in column j and row i of the shown sheet, and the cell
  // that shows label n (1 for the first).
  int LabelOfCell(int j, int i) const;
  QPoint CellOfLabel(int n) const;
  int MixedLabelAt(int X, int Y) const;
  int LabelNoAt(int X, int Y) const;

  // Stores the current label and makes LabelNo the designer's current label;
  // nothing changes when the store fails.
  void SelectLabel(int LabelNo);
  // Stores the current label and leaves the master layer alone on the surface.
  void SelectCommonLabel();
  // Takes the designer's stock and sheet picture and repaints.
  void SyncFromDesigner();
  // Clicks change the label again, or no more, as the page is let go of its
  // records or linked to them.
  void FollowDataLink();
  // The labels cut or copied in the strip stay on the page they came from:
  // a page coming to the front has none.
  void ForgetCutAndCopy();
  // Label selection sized to the stock and cleared; the current label marked.
  void MultiSelectInitialize();
  void ArrayCheck();
  bool MultiSelectedCheck() const;
  bool MultiCopyCutCheck() const;
  // 1 clears the label selection, 2 the labels marked by a cut or copy.
  void ClearMultiSelected(int nMode);
  bool IsLabelSelected(int LabelNo) const;

  // Label operations of the strip's menu, on the right-clicked label or the
  // selected labels. Cut and Copy remember the source, Paste copies or moves
  // it to the right-clicked label, Delete clears labels after asking.
  void Cut();
  void Copy();
  void Paste();
  // Copies the copy source to every other label of the sheet, asking first
  // when another label has content; the master layer keeps its own objects.
  void PasteAll();
  // Copies the current label's content to every other label of the sheet,
  // asking first when Ask and another label has content; the master layer
  // keeps its own objects.
  void ApplyAll(bool Ask);
  // Copies label LabelNo's file of the page named Source over the same
  // label's file of the page named Target, both in TempPath, when Source has
  // one; a failed copy is reported and answers false.
  bool ApplyPageAll(int LabelNo, const QString& TempPath, const QString& Source, const QString& Target);
  void Delete();
  // After a right click: 1 cut, 4 copy and 8 clear when the label has
  // content, 2 paste when a source other than the label is remembered.
  int PopupMenuState() const { return fPopupMenuState; }
  // Shown at a right click; the main window provides it.
  void SetPopupMenu(QMenu* Value) { FPopupMenu = Value; }
  // An empty A4 sheet; label changes are refused until a stock comes.
  void SetCleanSheet();

  // A label copied on another page, handed over by the main window before a Paste.
  bool fbJustCopy = false;
  bool fbJustCut = false;
  // Skips the question of Delete.
  bool fbIsCutDel = false;
  int mnOldPageNo = 0;
  QString mstrLabelCopyPath;

  std::function<void(TKXPvLabel*, int LabelNo)> AfterLabelChange;

protected:
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

private:
  // A dragged label S dropped on P; Ctrl held makes it a copy.
  void DropLabel(int S, int P, bool isCopy);
  // The labels marked in Flags, ascending, copied or moved to Target,
  // Target + 1, ... up to the last label; false at the first that failed.
  // Touched gains every label whose content changed.
  bool MoveMarkedLabels(const std::vector<bool>& Flags, int Target, bool isCopy, std::set<int>& Touched);
  bool MoveOneLabel(int Source, int Target, bool isCopy, std::set<int>& Touched);
  // Rebuilds the surface from the label files and takes its state.
  void ReloadCurrentLabel();
  // Makes P current without storing the surface, whose content the files already hold.
  void FollowToLabel(int P);
  bool AskOverwrite(int Text) const;
  // The copy source goes to every other label, after asking when Ask and
  // another label has content.
  void CopySourceToAllLabels(bool Ask);
  // The right-clicked label, or the selected labels, become the cut or copy source.
  void RememberSource(bool isCut);
  void RightClickOn(int P);
  int LabelCount() const;
  bool HasContent(int LabelNo) const;
  void FireLabelChange(int LabelNo);
  // Stock changes reach the screen; the labels' own pictures are read here,
  // never while painting.
  void Changed();
  void LoadLabelPictures();
  QString LabelPictureFile(int n) const;
  // Label n's own picture of a picture stock or mixed shape, or none.
  const QImage* LabelPicture(int n) const;
  // A drag is under way and n is where the dragged label would land.
  bool IsDropTarget(int n) const;
  // The image shown at label n: its own, or at a drop target the dragged label's.
  const QImage* ShownImage(int n) const;
  void PaintLabelImages(QPainter& Canvas, const TKXPvGeometry& G);
  void PaintMarks(QPainter& Canvas, const TKXPvGeometry& G);
  void PaintRegularLabels(QPainter& Canvas);
  void PaintMixedLabels(QPainter& Canvas);
  void PaintRowNumber(QPainter& Canvas, const QRect& Label, int Row);

  bool FAcceptLabelChange = true;
  bool FShowLabelImage = true;
  bool FRealUpdate = true;
  // Label under the pointer while a label is dragged.
  int MovingLabelNo = -1;
  // -1 no drag, 1 moving a label, 2 copying one.
  int MovingState = -1;
  int StartLabelNo = -1;
  int fRightClickedLabelNo = -1;
  int fCutLabelNo = -1;
  int fCopyLabelNo = -1;
  bool fbMultiCut = false;
  bool fbMultiCopy = false;
  int fPopupMenuState = 0;
  int mnLabelNo = -1;
  QPointer<QMenu> FPopupMenu;
  // Entry n - 1 for label n: the labels a cut or copy took.
  std::vector<bool> mbaryCCSelected;
  QPointer<TKXDesigner> FDesigner;
  TKXSheetInfo FSheetInfo;
  QImage FPicture;
  QImage FContentImage;
  QImage FCopyImage;
  QImage FMoveImage;
  // Each label's own picture by its confined file name.
  QHash<QString, QImage> FLabelPictures;
  // Entry n - 1 for label n.
  std::vector<bool> mbarySelects;
};
