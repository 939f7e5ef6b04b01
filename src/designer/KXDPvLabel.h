#pragma once

#include "designer/KXDSheetInfo.h"

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <vector>

class TKXDesigner;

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
  void PaintRegularLabels(QPainter& Canvas);
  void PaintMixedLabels(QPainter& Canvas);
  void PaintRowNumber(QPainter& Canvas, const QRect& Label, int Row);

  bool FAcceptLabelChange = true;
  bool FRealUpdate = true;
  int StartLabelNo = -1;
  int fRightClickedLabelNo = -1;
  QPointer<TKXDesigner> FDesigner;
  TKXSheetInfo FSheetInfo;
  QImage FPicture;
  // Painted place of each mixed label, for hit testing.
  std::vector<QRect> FaryMixLBLInfo;
  // Entry n - 1 for label n.
  std::vector<bool> mbarySelects;
};
