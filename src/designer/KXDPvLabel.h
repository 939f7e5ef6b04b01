#pragma once

#include "designer/KXDSheetInfo.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <vector>

class TKXDesigner;
class TKXPvGeometry;

// The small picture of the whole sheet beside a design page: the stock, which
// label is being edited, which labels are selected; a click on a label makes
// it the page's current label.
class TKXPvLabel : public QWidget {
  Q_OBJECT
public:
  explicit TKXPvLabel(QWidget* Parent = nullptr);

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

  // Hit testing against the last paint; -1 (or 0 for a mixed label) for none.
  QPoint LabelCellAt(int X, int Y) const;
  int MixedLabelAt(int X, int Y) const;
  int LabelNoAt(int X, int Y) const;

  // Makes LabelNo the designer's current label.
  void SelectLabel(int LabelNo);
  // Takes the designer's stock and sheet picture and repaints.
  void SyncFromDesigner();
  // Label selection sized to the stock and cleared; the current label marked.
  void MultiSelectInitialize();
  void ArrayCheck();
  bool MultiSelectedCheck() const;
  bool IsLabelSelected(int LabelNo) const;
  // Copies the current label's content to every label and the master layer,
  // asking first when Ask and another label has content.
  void ApplyAll(bool Ask);
  // An empty A4 sheet; label changes are refused until a stock comes.
  void SetCleanSheet();

  std::function<void(TKXPvLabel*, int LabelNo)> AfterLabelChange;

protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

private:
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
  QPointer<TKXDesigner> FDesigner;
  TKXSheetInfo FSheetInfo;
  QImage FPicture;
  QImage FContentImage;
  QImage FCopyImage;
  QImage FMoveImage;
  // Each label's own picture by its confined file name.
  QHash<QString, QImage> FLabelPictures;
  // Painted place of each mixed label, for hit testing.
  std::vector<QRect> FaryMixLBLInfo;
  // Entry n - 1 for label n.
  std::vector<bool> mbarySelects;
};
