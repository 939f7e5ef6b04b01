#pragma once

#include "designer/view/KXDesigner.h"

#include <QTest>

#include <functional>

// Presses at From, moves a pixel, moves on to To and releases there, as a hand does.
inline void DragWidget(QWidget* Widget, QPoint From, QPoint To, Qt::KeyboardModifiers Keys = {})
{
  QTest::mousePress(Widget, Qt::LeftButton, Keys, From);
  QTest::mouseEvent(QTest::MouseMove, Widget, Qt::NoButton, Keys, From + QPoint(1, 1));
  QTest::mouseEvent(QTest::MouseMove, Widget, Qt::NoButton, Keys, To);
  QTest::mouseRelease(Widget, Qt::LeftButton, Keys, To);
}

// Changes the page's stock as no edit of the user's would: odd or damaged
// stocks, or a stock without the layout it would bring.
inline void ChangeStock(TKXPageModel& Page, const std::function<void(TKXPageStock&)>& Change)
{
  TKXPageStock Stock = Page.Stock();
  Change(Stock);
  Page.PutBackStock(Stock);
}

// Gives a page without a view a label of the given size in millimetres.
inline void SetLabelSize(TKXPageModel& Page, long double WidthMM, long double HeightMM)
{
  ChangeStock(Page, [&](TKXPageStock& Stock) {
    Stock.Outline.Width = WidthMM;
    Stock.Outline.Height = HeightMM;
  });
}

// The page takes sheet Info as the stock commands give it: the sheet's look,
// its first shape, turned to Orientation; the reason when it is refused.
inline QString TakeSheet(TKXPageModel& Page, const TKXSheetInfo& Info,
                         QPageLayout::Orientation Orientation = QPageLayout::Portrait)
{
  TKXStockChoice Choice;
  Choice.SheetInfo = Info;
  Choice.Orientation = Orientation;
  return Page.TakeStock(Choice);
}

// Gives the page a stock of one label of the given size and shows its outline.
inline bool ShowSingleLabel(TKXDesigner& Designer, const QString& Name, long double WidthMM, long double HeightMM)
{
  Designer.Page().FollowStoredOrientation();
  TKXSheetInfo Info;
  Info.LabelName = Name;
  Info.SheetWidth = WidthMM;
  Info.SheetHeight = HeightMM;
  Info.LabelRows = Info.LabelCols = 1;
  return TakeSheet(Designer.Page(), Info).isEmpty();
}

// An A4 sheet of 2 labels across and 8 down.
inline TKXSheetInfo TwoByEightStock()
{
  TKXSheetInfo Stock;
  Stock.LabelName = "2x8";
  Stock.SheetWidth = 210;
  Stock.SheetHeight = 297;
  Stock.LabelRows = 2;
  Stock.LabelCols = 8;
  Stock.LeftMargin = Stock.RightMargin = 5;
  Stock.TopMargin = Stock.BottomMargin = 10;
  return Stock;
}
