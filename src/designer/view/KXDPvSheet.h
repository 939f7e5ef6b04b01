#pragma once

#include "designer/page/KXDSheetInfo.h"

#include <QHash>
#include <QImage>
#include <QPageLayout>
#include <QPoint>
#include <QSize>
#include <QWidget>

#include <functional>

// A picture of a label stock without any design content: the sheet with its
// shadow and every label outline and hole. It shows a stock on the selection
// page and, in the print window, lets the user pick the first label to print
// on a partly used sheet, drawing the labels before it as used.
class TKXPvSheet : public QWidget {
  Q_OBJECT
public:
  explicit TKXPvSheet(QWidget* Parent = nullptr);

  const TKXSheetInfo& SheetInfo() const { return FSheetInfo; }
  void SetSheetInfo(const TKXSheetInfo& Value);
  // While false, changes wait to be painted until it is set again.
  bool RealUpdate() const { return FRealUpdate; }
  void SetRealUpdate(bool Value);
  const QImage& Picture() const { return FPicture; }
  void SetPicture(const QImage& Value);

  long double LabelWidth() const { return LabelWidthOf(FSheetInfo); }
  long double LabelHeight() const { return LabelHeightOf(FSheetInfo); }

  // X the column, Y the row, both from 0.
  QPoint FirstLabelPos() const { return FSheetInfo.FirstLabelPos; }
  void SetFirstLabelPos(const QPoint& Value);
  bool AcceptFirstLabelPos() const { return FAcceptFirstLabelPos; }
  void SetAcceptFirstLabelPos(bool Value);
  // 1 across then down, 2 down then across.
  int SheetPrnDirection() const { return FSheetPrnDirection; }
  void SetSheetPrnDirection(int Value) { FSheetPrnDirection = Value; }
  QPageLayout::Orientation SheetOrientation() const { return FSheetOrientation; }
  void SetSheetOrientation(QPageLayout::Orientation Value);

  // An empty A4 sheet without labels.
  void SetCleanSheet();

  // Draws the stock turned to landscape without changing its record, as a
  // choice of orientation is shown before the stock is applied.
  bool ShowTurned() const { return FShowTurned; }
  void SetShowTurned(bool Value);

  std::function<void(TKXPvSheet*, int Row, int Col)> AfterPrintPositionChange;

protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;

private:
  // Stock changes reach the screen; the labels' own pictures are read here,
  // never while painting.
  void Changed();
  void LoadLabelPictures();
  // The size the sheet is laid out in: the widget's, crosswise when turned.
  QSize DrawingSize() const;
  void PaintRegularLabels(QPainter& Canvas);
  void PaintMixedLabels(QPainter& Canvas);
  bool IsUsedLabel(int j, int i) const;
  QImage LoadedOrKept(const QString& File) const;
  // The label's own picture read from File, or Otherwise.
  const QImage& LabelPictureOr(const QString& File, const QImage& Otherwise) const;

  int FSheetPrnDirection = 1;
  bool FRealUpdate = true;
  bool FShowTurned = false;
  QPageLayout::Orientation FSheetOrientation = QPageLayout::Portrait;
  TKXSheetInfo FSheetInfo;
  // The portrait stock kept while the preview shows it turned.
  TKXSheetInfo FSavedPortrait;
  QImage FPicture;
  // Each label's own picture by its confined file name.
  QHash<QString, QImage> FLabelPictures;
  bool FAcceptFirstLabelPos = false;
};

// The default stock of a new preview: A4 with 2 labels across and 8 down.
TKXSheetInfo DefaultPreviewSheet();
// An empty white A4 sheet without labels.
TKXSheetInfo CleanPreviewSheet();
