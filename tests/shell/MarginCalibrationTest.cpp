/*
 * Checks the margin window that opens from the print window: which slot it lets the user edit,
 * what it shows, and where confirmed offsets end up. The two windows are nested, so
 * WithMarginWindow registers a handler for each and closes both before it returns. Portrait pages
 * use the Printer1 slot and landscape pages Printer2. Results are read from the pages' stock, from
 * the registry through Stored(), or from a test sheet printed to PDF and turned into pixels.
 */
#include "MainWindowPage.h"

#include "platform/Registry.h"
#include "printengine/KXPPreviewControl.h"
#include "shell/uMainSettings.h"
#include "shell/uPrnPreview.h"
#include "shell/uSetMargin.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/ModalDialogs.h"
#include "support/Oracles.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

namespace {

class MarginCalibrationTest : public TMainWindowPage {
protected:
  void SetUp() override
  {
    TMainWindowPage::SetUp();
    // Runs after the base set-up, so messages from building the window are not counted when a test
    // expects exactly one.
    TestPresenter().Reset();
  }

  // Opens the print window with Ctrl+P, then the margin window from its
  // button, and acts on the margin window.
  void WithMarginWindow(const std::function<void(TfrmPrnPreview&, TfrmSetMargin&)>& Act)
  {
    bool Acted = false;
    WhenDialogShows([&](QDialog& Dialog) {
      auto& Print = static_cast<TfrmPrnPreview&>(Dialog);
      WhenDialogShows([&](QDialog& Inner) {
        auto* Margins = qobject_cast<TfrmSetMargin*>(&Inner);
        ASSERT_NE(Margins, nullptr);
        Acted = true;
        Act(Print, *Margins);
        // Act may have closed the window with Confirm or Cancel already; one left open would keep
        // the click on the button from returning.
        if (Margins->isVisible())
          Margins->reject();
      });
      QTest::mouseClick(Print.btnSetMargin, Qt::LeftButton);
      Print.reject();
    });
    // Qt delivers a shortcut only within the active window, so without this Ctrl+P might do
    // nothing.
    QApplication::setActiveWindow(Window.get());
    QTest::keyClick(Window.get(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(Acted);
  }

  // Returns -999 for a value that was never written, which keeps it apart from a stored margin of
  // 0.
  static double Stored(const char* Name)
  {
    TRegistry Registry(TRegistryRoot::CurrentUser);
    Registry.OpenKey(DesignerSettingsKey, true);
    return Registry.ValueExists(Name) ? Registry.ReadFloat(Name) : -999;
  }
};

TEST_F(MarginCalibrationTest, ALandscapePageEditsTheSecondSlotAndConfirmsIntoEveryPage)
{
  Window->Settings.KXPrinter2_LeftMargin = 3;
  TKXDesigner* First = AddPage(AddressStock());
  First->SetPrinterOrientation(QPageLayout::Landscape);
  TKXDesigner* Second = AddPage(AddressStock());
  // Adding the second page made it current. Going back to page 0 makes the landscape page the one
  // that picks the slot.
  Window->mnCurrDesigner = 0;
  WithMarginWindow([](TfrmPrnPreview&, TfrmSetMargin& Margins) {
    EXPECT_EQ(Margins.windowTitle(), "Preview");
    EXPECT_TRUE(Margins.rbPrinter2->isChecked());
    EXPECT_FALSE(Margins.rbPrinter1->isEnabled());
    EXPECT_EQ(Margins.rbPrinter2->text(), "Horizontal sheet  ");
    // This field shows the left margin with its sign reversed: the 3 set above appears as -3, and
    // the -1 entered below is stored as 1. The top margin in seMargin21 keeps its sign, so 2 stays
    // 2.
    EXPECT_DOUBLE_EQ(Margins.seMargin22->value(), -3);
    Margins.seMargin21->setValue(2);
    Margins.seMargin22->setValue(-1);
    QTest::mouseClick(Margins.btnOk, Qt::LeftButton);
  });
  for (TKXDesigner* Page : {First, Second}) {
    EXPECT_DOUBLE_EQ(static_cast<double>(Page->Page().Stock().LeftMargin), 1);
    EXPECT_DOUBLE_EQ(static_cast<double>(Page->Page().Stock().TopMargin), 2);
  }
  EXPECT_DOUBLE_EQ(Stored("Printer2_LeftMargin"), 1);
  EXPECT_DOUBLE_EQ(Stored("Printer2_TopMargin"), 2);
  EXPECT_EQ(Window->Settings.KXActivePrinter, "Printer2");
}

TEST_F(MarginCalibrationTest, TheTrackBarMovesTheFrameAndConfirmingNothingWritesNothing)
{
  AddPage(AddressStock());
  {
    TRegistry Registry(TRegistryRoot::CurrentUser);
    ASSERT_TRUE(Registry.OpenKey(DesignerSettingsKey, true));
    // The 7 is a marker. The first round changes the margin to 5 and cancels, the second confirms
    // without a change, so any other value at the end means one of them wrote.
    Registry.WriteFloat("Printer1_LeftMargin", 7);
  }
  WithMarginWindow([](TfrmPrnPreview&, TfrmSetMargin& Margins) {
    EXPECT_TRUE(Margins.rbPrinter1->isChecked());
    EXPECT_FALSE(Margins.rbPrinter2->isEnabled());
    const long double Base = Margins.prvMgn->Preview().Margins().Left().AsMillimeters();
    // The track bar counts tenths of a millimetre: position 50 puts 5 in the field and moves the
    // preview frame by 5 mm from where it stood.
    Margins.trbLeft->setValue(50);
    EXPECT_DOUBLE_EQ(Margins.seMargin11->value(), 5);
    EXPECT_EQ(Margins.trbLeft->value(), 50);
    EXPECT_NEAR(static_cast<double>(Margins.prvMgn->Preview().Margins().Left().AsMillimeters() - Base), 5, 0.01);
    Margins.reject();
  });
  WithMarginWindow([](TfrmPrnPreview&, TfrmSetMargin& Margins) { QTest::mouseClick(Margins.btnOk, Qt::LeftButton); });
  // Neither Cancel after a change nor Confirm without one writes.
  EXPECT_EQ(Stored("Printer1_LeftMargin"), 7);
}

TEST_F(MarginCalibrationTest, TheTestSheetsLinesLieThirtyMillimetresPlusTheOffsetsFromTheEdge)
{
  REQUIRE_PROGRAM("pdftoppm", "poppler-utils");
  AddPage(AddressStock());
  const QString File = Folders.Path("test-sheet.pdf");
  WithMarginWindow([&](TfrmPrnPreview& Print, TfrmSetMargin& Margins) {
    Print.cbPrinterName->setCurrentText(PdfFileEntry);
    // Supplies the file name that the user would otherwise be asked for.
    Print.AskPdfFileName = [File] { return File; };
    Margins.seMargin11->setValue(2);
    Margins.seMargin12->setValue(-1);
    QTest::mouseClick(Margins.btnTestPrint, Qt::LeftButton);
    ASSERT_EQ(TestPresenter().Shown().size(), 1);
    EXPECT_TRUE(TestPresenter().Shown().front().Text.startsWith("Test document has been printed."));
  });
  const QString Prefix = File + "-raster";
  // With -singlefile the output name gets no page number, and -gray makes it a .pgm, hence the
  // name loaded below.
  QProcess::execute("pdftoppm", {"-r", "300", "-gray", "-singlefile", File, Prefix});
  const QImage Sheet = QImage(Prefix + ".pgm").convertToFormat(QImage::Format_Grayscale8);
  ASSERT_FALSE(Sheet.isNull());
  auto Dark = [&](int X, int Y) { return qGray(Sheet.pixel(X, Y)) < 128; };
  // Rounds millimetres to the nearest pixel at 300 dpi: 32 mm gives 377.95, so pixel 378, and 29
  // mm gives 342.5, so pixel 343.
  auto At300 = [](double MM) { return static_cast<int>(MM / 25.4 * 300 + 0.5); };
  // The vertical line at 32 mm, the horizontal one at 29 mm, each within a pixel.
  const int LineX = At300(32);
  const int LineY = At300(29);
  // Both lines are probed 150 mm along, far from their crossing, so that one line cannot be
  // mistaken for the other.
  const int Below = At300(150);
  const int Across = At300(150);
  EXPECT_TRUE(Dark(LineX - 1, Below) || Dark(LineX, Below) || Dark(LineX + 1, Below));
  EXPECT_TRUE(Dark(Across, LineY - 1) || Dark(Across, LineY) || Dark(Across, LineY + 1));
  // Without offsets the lines would lie at 30 mm, pixel 354. That place must be blank, which shows
  // that the offsets moved the lines.
  EXPECT_FALSE(Dark(At300(30), Below));
  EXPECT_FALSE(Dark(Across, At300(30)));
}

} // namespace
