/*
 * Records what the window shows of a new design, saves it, then opens the file first in the same
 * window and again after a restart, expecting an equal record both times. The selection is cleared
 * before each record, so that all are taken in the same state.
 */
#include "MainWindowPage.h"

#include "designer/view/KXDPaintBox.h"
#include "designer/view/KXDRuler.h"
#include "designer/view/KXDSheet.h"
#include "platform/Ribbon.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>

namespace {

// A design saved and opened again looks as it did: the label on the rulers'
// zero, the stock's nominal size in the status bar, the font boxes as they were.
class ReopenedView : public TMainWindowPage {
protected:
  struct TView {
    int TopZeroOff = 0;
    int LeftZeroOff = 0;
    QString LabelInfo;
    QString FontSize;
    // Compares every field, so a field added here joins both checks after opening.
    bool operator==(const TView&) const = default;
  };

  TView View() const
  {
    QCoreApplication::processEvents();
    const TRect Bounds = Page()->Sheet().PaintBox().Bounds();
    // The sheet's corner and the rulers' zeros belong to different widgets; mapped to the window
    // they can be subtracted. A corner at x 120 and a zero at x 123 give an offset of 3.
    const QPoint Corner = Page()->viewport()->mapTo(Window.get(), QPoint(Bounds.Left, Bounds.Top));
    const TKXRuler* Top = Page()->TopRuler();
    const TKXRuler* Left = Page()->LeftRuler();
    const QPoint TopZero = Top->mapTo(Window.get(), QPoint(Top->ZeroPosition(), 0));
    const QPoint LeftZero = Left->mapTo(Window.get(), QPoint(0, Left->ZeroPosition()));
    QString Size;
    if (auto* Editor = qobject_cast<TKXBarEditItem*>(Window->Action("cbFontSize")))
      for (QWidget* Box : Editor->Editors())
        Size = qobject_cast<QComboBox*>(Box)->currentText();
    return {TopZero.x() - Corner.x(), LeftZero.y() - Corner.y(), Window->findChild<QLabel*>("stbarLabelInfo")->text(),
            Size};
  }
};

TEST_F(ReopenedView, AnOpenedDesignShowsWhatItShowedBeforeSaving)
{
  StartOnChosenStock("Avery", "Address Labels", "5160");
  if (HasFatalFailure())
    return;
  Press("btnRect");
  Page()->UnselectAll();
  const TView Before = View();
  // Equality alone would also pass if the zeros were off by the same amount before and after.
  ASSERT_EQ(Before.TopZeroOff, 0);
  ASSERT_EQ(Before.LeftZeroOff, 0);
  ASSERT_TRUE(Before.LabelInfo.contains("Size: 2.62 x 1.00 Inch")) << Before.LabelInfo.toStdString();
  const QString File = Folders.Path("Walk.kvf");
  ASSERT_TRUE(Window->SaveToQuorvelFile(File));

  // Opened in the same window and in a new one.
  Window->FileCloseCmdExecute();
  ASSERT_TRUE(Window->OpenDesignFile(File));
  Page()->UnselectAll();
  EXPECT_EQ(View(), Before) << View().LabelInfo.toStdString() << " / " << View().FontSize.toStdString();
  Restart();
  ASSERT_TRUE(Window->OpenDesignFile(File));
  Page()->UnselectAll();
  EXPECT_EQ(View(), Before) << View().LabelInfo.toStdString() << " / " << View().FontSize.toStdString();
}

} // namespace
