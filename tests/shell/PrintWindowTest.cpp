#include "ClientsDataFile.h"
#include "MainWindowPage.h"
#include "designer/PageSupport.h"

#include "datamerge/KXRecordGridView.h"
#include "datamerge/UDataManager.h"
#include "designer/print/KXDPagePrinting.h"
#include "designer/view/KXDPvLabel.h"
#include "document/KXDData.h"
#include "document/KXDLabel.h"
#include "platform/KXColorBox.h"
#include "platform/Registry.h"
#include "printengine/KXPPreviewControl.h"
#include "printengine/KXPTextObjects.h"
#include "shell/KXMergeSet.h"
#include "shell/uMainSettings.h"
#include "shell/uPrnPreview.h"
#include "shell/uSelectSheet.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/ModalDialogs.h"
#include "support/Oracles.h"
#include "support/PdfWords.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>
#include <tuple>

namespace {

// A4 with 2 labels across and 8 down, 99 x 33.75 mm each.
TKXSheetInfo TwoBySixteen()
{
  TKXSheetInfo Stock;
  Stock.LabelName = "2x8";
  Stock.LabelGubun = "Label";
  Stock.SheetCode = "A4";
  Stock.SheetWidth = 210;
  Stock.SheetHeight = 297;
  Stock.LabelRows = 2;
  Stock.LabelCols = 8;
  Stock.LeftMargin = Stock.RightMargin = 5;
  Stock.TopMargin = Stock.BottomMargin = 10;
  Stock.DistRows = 2;
  Stock.DistCols = 1;
  return Stock;
}

constexpr double MMPerPoint = 25.4 / 72;

// The first page of a PDF in grey at 300 pixels per inch.
QImage PdfPageAt300(const QString& File)
{
  const QString Prefix = File + QStringLiteral("-raster");
  QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"),
                                                 QStringLiteral("-singlefile"), File, Prefix});
  return QImage(Prefix + QStringLiteral(".pgm")).convertToFormat(QImage::Format_Grayscale8);
}

int MMAt300(double MM)
{
  return static_cast<int>(MM / 25.4 * 300);
}

// The darkest grey along a short stretch of a column or a row.
int DarkestInColumn(const QImage& Page, int X, int FromY, int ToY)
{
  int Darkest = 255;
  for (int Y = FromY; Y <= ToY; ++Y)
    Darkest = std::min(Darkest, qGray(Page.pixel(X, Y)));
  return Darkest;
}

int DarkestInRow(const QImage& Page, int Y, int FromX, int ToX)
{
  int Darkest = 255;
  for (int X = FromX; X <= ToX; ++X)
    Darkest = std::min(Darkest, qGray(Page.pixel(X, Y)));
  return Darkest;
}

// The texts recorded on page Page of a preview, in recording order.
QStringList TextsOnPage(TKXPPreview& Preview, int Page)
{
  QStringList Texts;
  for (const auto& Object : Preview.GetPage(Page).Objects())
    if (const auto* Text = dynamic_cast<const TKXPTextObject*>(Object.get()))
      Texts << Text->Caption;
  return Texts;
}

class PrintWindowTest : public TMainWindowPage {
protected:
  void SetUp() override
  {
    TMainWindowPage::SetUp();
    TestPresenter().Reset();
  }

  // A page of the 2 x 8 stock with one text 2 mm inside each label's corner.
  TKXDesigner* AddTextPage(const QString& Text)
  {
    TKXDesigner* Designer = AddPage(TwoBySixteen());
    auto* Label = static_cast<TKXLabel*>(Designer->AdoptObject(std::make_unique<TKXLabel>(Designer->Page())));
    Label->SetObjectBounds(2, 2, 60, 12);
    Label->SetCaption(Text);
    return Designer;
  }

  // Opens the print window with Ctrl+P as a user does and acts on it; the
  // window is closed afterwards unless the act printed.
  void WithPrintWindow(const std::function<void(TfrmPrnPreview&)>& Act)
  {
    bool Acted = false;
    WhenDialogShows([&](QDialog& Dialog) {
      auto* Print = qobject_cast<TfrmPrnPreview*>(&Dialog);
      ASSERT_NE(Print, nullptr);
      Acted = true;
      Act(*Print);
      if (Print->isVisible())
        Print->reject();
    });
    // A print just made leaves the main window to be activated again, as a user's click does.
    QApplication::setActiveWindow(Window.get());
    QTest::keyClick(Window.get(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(Acted);
    EXPECT_EQ(frmPrnPreview, nullptr);
  }

  static std::vector<bool> Navigation(const TfrmPrnPreview& Print)
  {
    return {Print.btnFirstPage->isEnabled(), Print.btnPrevPage->isEnabled(), Print.btnNextPage->isEnabled(),
            Print.btnLastPage->isEnabled()};
  }

  // A print that did not go out hides the window, which comes back usable
  // for another try; a click on its Close button closes it there.
  static void ExpectItBack(TfrmPrnPreview& Print)
  {
    EXPECT_FALSE(Print.isVisible());
    WhenDialogShows([&Print](QDialog& Dialog) {
      EXPECT_EQ(&Dialog, &Print);
      EXPECT_TRUE(Print.btnPrint->isEnabled());
      QTest::mouseClick(Print.btnClose, Qt::LeftButton);
      EXPECT_FALSE(Print.isVisible());
    });
  }

  // Prints to a PDF file through the window's Print button.
  static void PrintToPdf(TfrmPrnPreview& Print, const QString& File)
  {
    Print.cbPrinterName->setCurrentText(PdfFileEntry);
    Print.AskPdfFileName = [File] { return File; };
    QTest::mouseClick(Print.btnPrint, Qt::LeftButton);
  }
};

TEST_F(PrintWindowTest, OneUnlinkedPageOpensByLabelsAndShowsWhatTheCountsFill)
{
  AddTextPage("Alpha");
  WithPrintWindow([](TfrmPrnPreview& Print) {
    EXPECT_EQ(Print.windowTitle(), "Print Preview");
    EXPECT_TRUE(Print.rbLabels->isChecked());
    EXPECT_TRUE(Print.rbLabels->isEnabled());
    EXPECT_EQ(Print.radSheetPrint1->text(), "Print the entire selected label paper");
    struct TCase {
      int Labels;
      const char* Text;
      int Pages;
    };
    Print.cbSinglePage->setChecked(false);
    for (const TCase& Case : {TCase{20, "[2 Sheet]", 2}, TCase{16, "[1 Sheet]", 1}, TCase{40, "[3 Sheet]", 3}}) {
      Print.seLabels->setValue(Case.Labels);
      EXPECT_EQ(Print.lbCnvLabels->text(), Case.Text);
      EXPECT_EQ(Print.CurrentPreview().NumPages(), Case.Pages) << Case.Labels;
    }
    QTest::mouseClick(Print.rbSheets, Qt::LeftButton);
    Print.seMultiple->setValue(3);
    Print.seRow->setValue(2);
    Print.seCol->setValue(2);
    EXPECT_EQ(Print.lbCnvLabels->text(), "[45 ea]");
    EXPECT_EQ(Print.CurrentPreview().NumPages(), 3);
  });
}

namespace {

// Types Keys into Box a key at a time, as the system delivers a user's keys to
// the window, whichever of its widgets then has the focus. With
// RecordBetweenKeys each key waits until the window recorded its number.
void TypeNumber(TfrmPrnPreview& Print, QAbstractSpinBox* Box, const char* Keys, bool RecordBetweenKeys)
{
  QApplication::setActiveWindow(&Print);
  // The box's number is selected for the keys to replace, as a user selects it.
  Box->setFocus(Qt::TabFocusReason);
  Box->selectAll();
  for (const char* Key = Keys; *Key != 0; ++Key) {
    QTest::keyClick(Print.windowHandle(), *Key);
    if (RecordBetweenKeys)
      EXPECT_TRUE(QTest::qWaitFor([&Print] { return !Print.NumberPending(); }));
    else
      QCoreApplication::processEvents();
  }
  EXPECT_TRUE(QTest::qWaitFor([&Print] { return !Print.NumberPending(); }));
}

} // namespace

// A number typed key by key into a count box is the number the window keeps,
// shows the sheets of and records, whether it records again only once the
// typing paused or between two keys; the box keeps the focus and the caret
// after the last digit. Printed, the number typed is what the PDF holds.
TEST_F(PrintWindowTest, ANumberTypedKeyByKeyIsTheNumberThatPrints)
{
  REQUIRE_PROGRAM("pdftotext", "poppler-utils");
  AddTextPage("Alpha");
  struct TCase {
    int From;
    const char* Keys;
    int Typed;
    const char* Sheets;
  };
  const TCase Cases[] = {{1, "45", 45, "[3 Sheet]"},
                         {1, "123", 123, "[8 Sheet]"},
                         {9, "90", 90, "[6 Sheet]"},
                         {90, "90", 90, "[6 Sheet]"}};
  const QString File = Folders.Path("Typed.pdf");
  WithPrintWindow([&](TfrmPrnPreview& Print) {
    Print.cbSinglePage->setChecked(false);
    for (const bool RecordBetweenKeys : {false, true})
      for (const TCase& Case : Cases) {
        SCOPED_TRACE(QStringLiteral("%1 over %2%3")
                         .arg(Case.Keys)
                         .arg(Case.From)
                         .arg(RecordBetweenKeys ? " recorded between keys" : "")
                         .toStdString());
        Print.seLabels->setValue(Case.From);
        TypeNumber(Print, Print.seLabels, Case.Keys, RecordBetweenKeys);
        EXPECT_EQ(Print.seLabels->value(), Case.Typed);
        EXPECT_EQ(Print.seLabels->text(), QString::number(Case.Typed));
        EXPECT_TRUE(Print.seLabels->hasFocus());
        EXPECT_EQ(Print.lbCnvLabels->text(), Case.Sheets);
        EXPECT_EQ(Print.CurrentPreview().NumPages(), QString(Case.Sheets).mid(1).section(' ', 0, 0).toInt());
      }
    // Printed before the typing paused, the box keeping the focus as it does under Alt+D.
    Print.cbPrinterName->setCurrentText(PdfFileEntry);
    Print.AskPdfFileName = [File] { return File; };
    Print.seLabels->setValue(1);
    Print.seLabels->setFocus(Qt::TabFocusReason);
    Print.seLabels->selectAll();
    QTest::keyClick(Print.windowHandle(), '4');
    QTest::keyClick(Print.windowHandle(), '5');
    Print.btnPrint->click();
    EXPECT_FALSE(Print.isVisible());
  });
  const auto Pages = PdfWords(File);
  ASSERT_EQ(Pages.size(), 3U);
  EXPECT_EQ(Pages.at(0).size() + Pages.at(1).size() + Pages.at(2).size(), 45U);
}

// The cut line's width keeps what is typed key by key, decimals and a
// corrected key included, whether the window records again only once the
// typing paused or between two keys; the width typed is the one the window
// keeps for the next print.
TEST_F(PrintWindowTest, ALineWidthTypedKeyByKeyKeepsItsDecimals)
{
  AddTextPage("Alpha");
  struct TCase {
    const char* Keys;
    double Typed;
    const char* Shown;
  };
  const TCase Cases[] = {{"2.5", 2.5, "2.5"}, {"7\b8", 8.0, "8.0"}, {"0.3", 0.3, "0.3"}};
  WithPrintWindow([&](TfrmPrnPreview& Print) {
    // The box is on the options' last tab, as the user finds it.
    auto* Tabs = Print.findChild<QTabWidget*>("pgPrint");
    Tabs->setCurrentWidget(Print.findChild<QWidget*>("cxTabSheet3"));
    ASSERT_TRUE(Print.seLineWidth->isVisible());
    for (const bool RecordBetweenKeys : {false, true})
      for (const TCase& Case : Cases) {
        SCOPED_TRACE(QStringLiteral("%1%2")
                         .arg(QString::fromLatin1(Case.Keys).replace('\b', "<Backspace>"))
                         .arg(RecordBetweenKeys ? " recorded between keys" : "")
                         .toStdString());
        TypeNumber(Print, Print.seLineWidth, Case.Keys, RecordBetweenKeys);
        EXPECT_DOUBLE_EQ(Print.seLineWidth->value(), Case.Typed);
        Print.seLineWidth->clearFocus();
        EXPECT_EQ(Print.seLineWidth->text(), Case.Shown);
        EXPECT_DOUBLE_EQ(static_cast<double>(Window->Settings.KXLabelOutlineWidth), Case.Typed);
      }
  });
}

TEST_F(PrintWindowTest, NavigationFollowsThePreviewPagesAndFirstPageOnly)
{
  AddTextPage("Alpha");
  WithPrintWindow([](TfrmPrnPreview& Print) {
    Print.cbSinglePage->setChecked(false);
    Print.seLabels->setValue(40);
    EXPECT_EQ(Navigation(Print), (std::vector<bool>{false, false, true, true}));
    QTest::mouseClick(Print.btnNextPage, Qt::LeftButton);
    EXPECT_EQ(Print.CurrentPreview().CurrentPage(), 2);
    EXPECT_EQ(Navigation(Print), (std::vector<bool>{true, true, true, true}));
    EXPECT_TRUE(Print.stBar->currentMessage().startsWith("page: 2 of 3 [2x8 -A4 Portrait]"));
    QTest::mouseClick(Print.btnLastPage, Qt::LeftButton);
    EXPECT_EQ(Print.CurrentPreview().CurrentPage(), 3);
    EXPECT_EQ(Navigation(Print), (std::vector<bool>{true, true, false, false}));
    Print.cbSinglePage->setChecked(true);
    EXPECT_EQ(Print.CurrentPreview().NumPages(), 1);
    EXPECT_EQ(Navigation(Print), (std::vector<bool>{false, false, false, false}));
    Print.seLabels->setValue(16);
    Print.cbSinglePage->setChecked(false);
    EXPECT_EQ(Navigation(Print), (std::vector<bool>{false, false, false, false}));
  });
}

// Only the first preview page is recorded when the window opens; each other
// page is recorded once, when the user first reaches it.
TEST_F(PrintWindowTest, PagesAreRecordedAsTheUserReachesThem)
{
  AddTextPage("Alpha");
  WithPrintWindow([](TfrmPrnPreview& Print) {
    Print.cbSinglePage->setChecked(false);
    Print.seLabels->setValue(40);
    TKXPPreview& Preview = Print.CurrentPreview();
    ASSERT_EQ(Preview.NumPages(), 3);
    EXPECT_EQ(Preview.ChkLoadedData, QStringList{"1"});
    EXPECT_EQ(TextsOnPage(Preview, 1).size(), 16);
    EXPECT_TRUE(Preview.GetPage(2).Objects().empty());
    EXPECT_TRUE(Preview.GetPage(3).Objects().empty());
    QTest::mouseClick(Print.btnLastPage, Qt::LeftButton);
    EXPECT_EQ(Preview.ChkLoadedData, QStringList({"1", "3"}));
    EXPECT_EQ(TextsOnPage(Preview, 3).size(), 8);
    EXPECT_TRUE(Preview.GetPage(2).Objects().empty());
    QTest::mouseClick(Print.btnPrevPage, Qt::LeftButton);
    QTest::mouseClick(Print.btnNextPage, Qt::LeftButton);
    QTest::mouseClick(Print.btnFirstPage, Qt::LeftButton);
    EXPECT_EQ(Preview.ChkLoadedData, QStringList({"1", "3", "2"}));
    EXPECT_EQ(TextsOnPage(Preview, 1).size(), 16);
    EXPECT_EQ(TextsOnPage(Preview, 2).size(), 16);
    EXPECT_EQ(TextsOnPage(Preview, 3).size(), 8);
    // A changed option starts the pages afresh.
    Print.seLabels->setValue(20);
    EXPECT_EQ(Preview.ChkLoadedData, QStringList{"1"});
    EXPECT_EQ(Preview.NumPages(), 2);
  });
}

// The cut-line button shows only after a double click on the navigation
// panel while the stock code box holds the word in lower case; it writes the
// stock's measurements on the page shown.
TEST_F(PrintWindowTest, TheCutLineButtonWritesTheStocksMeasurements)
{
  TKXDesigner* Designer = AddTextPage("Alpha");
  ChangeStock(Designer->Page(), [&](TKXPageStock& Stock) { Stock.SheetInfo.LabelDescription = "Address labels"; });
  QLineEdit* Code = Window->SelectSheet()->CodeBox();
  WithPrintWindow([&](TfrmPrnPreview& Print) {
    EXPECT_TRUE(Print.btnChkLine->isHidden());
    for (const char* Typed : {"QUORVEL", "Quorvel", ""}) {
      Code->setText(Typed);
      QTest::mouseDClick(Print.Panel1, Qt::LeftButton);
      EXPECT_TRUE(Print.btnChkLine->isHidden()) << Typed;
    }
    Code->setText("quorvel");
    QTest::mouseDClick(Print.Panel1, Qt::LeftButton);
    ASSERT_FALSE(Print.btnChkLine->isHidden());
    EXPECT_EQ(Print.btnChkLine->text(), QStringLiteral("칼선규격"));
    TKXPPreview& Preview = Print.CurrentPreview();
    const QStringList Before = TextsOnPage(Preview, 1);
    QTest::mouseClick(Print.btnChkLine, Qt::LeftButton);
    const QStringList Written = TextsOnPage(Preview, 1).mid(Before.size());
    EXPECT_EQ(Written, QStringList({QStringLiteral("왼쪽마진"), "5", QStringLiteral("오른쪽마진"), "5",
                                    QStringLiteral("상단마진"), "10", QStringLiteral("하단마진"), "10",
                                    QStringLiteral("가로마진 : 2"), QStringLiteral("세로마진 : 1"),
                                    QStringLiteral("모서리폭 : 0"), QStringLiteral("모서리넓이 : 0"), "Address labels",
                                    QDate::currentDate().toString("yyyy.MM.dd")}));
    auto TextCalled = [&Preview](const QString& Caption) -> const TKXPTextObject& {
      for (const auto& Object : Preview.GetPage(1).Objects())
        if (const auto* Text = dynamic_cast<const TKXPTextObject*>(Object.get()); Text && Text->Caption == Caption)
          return *Text;
      throw std::runtime_error("no such text");
    };
    const TKXPTextObject& Left = TextCalled(QStringLiteral("왼쪽마진"));
    EXPECT_EQ(std::pair(Left.X(), Left.Y()), std::pair(200, 14800));
    EXPECT_NE(Left.Font.Size, 20);
    const TKXPTextObject& Description = TextCalled("Address labels");
    EXPECT_EQ(std::pair(Description.X(), Description.Y()), std::pair(9000, 11000));
    EXPECT_EQ(Description.Font.Size, 20);
    QTest::mouseDClick(Print.Panel1, Qt::LeftButton);
    EXPECT_TRUE(Print.btnChkLine->isHidden());
  });
}

TEST_F(PrintWindowTest, SeveralPagesPrintBySheetsAndNavigateBetweenPages)
{
  AddTextPage("Alpha");
  AddTextPage("Beta");
  AddTextPage("Gamma");
  WithPrintWindow([](TfrmPrnPreview& Print) {
    EXPECT_FALSE(Print.rbLabels->isEnabled());
    EXPECT_TRUE(Print.rbSheets->isChecked());
    EXPECT_TRUE(Print.radSheetPrint2->isEnabled());
    EXPECT_TRUE(Print.radSheetPrint3->isEnabled());
    Print.cbSinglePage->setChecked(false);
    QTest::mouseClick(Print.btnFirstPage, Qt::LeftButton);
    EXPECT_EQ(Print.CurrentPrv(), 0);
    EXPECT_EQ(Navigation(Print), (std::vector<bool>{false, false, true, true}));
    QTest::mouseClick(Print.btnNextPage, Qt::LeftButton);
    QTest::mouseClick(Print.btnNextPage, Qt::LeftButton);
    EXPECT_EQ(Print.CurrentPrv(), 2);
    EXPECT_FALSE(Print.btnNextPage->isEnabled());
    EXPECT_TRUE(Print.stBar->currentMessage().startsWith("page: 3 of 3"));
    // Only the chosen pages are shown; choosing none chooses the first.
    QTest::mouseClick(Print.radSheetPrint3, Qt::LeftButton);
    EXPECT_TRUE(Print.cbPrnPage.at(0)->isChecked());
    Print.cbPrnPage.at(2)->setChecked(true);
    Print.cbPrnPage.at(0)->setChecked(false);
    EXPECT_FALSE(Print.PrnPages().at(0)->Chosen);
    EXPECT_FALSE(Print.PrnPages().at(1)->Chosen);
    EXPECT_EQ(Print.CurrentPrv(), 2);
    EXPECT_EQ(Navigation(Print), (std::vector<bool>{false, false, false, false}));
  });
}

TEST_F(PrintWindowTest, CopiesPrintCollatedOrNotIntoOnePdfThatMatchesThePreview)
{
  REQUIRE_PROGRAM("pdftotext", "poppler-utils");
  AddTextPage("Alpha");
  AddTextPage("Beta");
  struct TCase {
    bool Collated;
    std::vector<QString> Order;
  };
  for (const TCase& Case :
       {TCase{true, {"Alpha", "Beta", "Alpha", "Beta"}}, TCase{false, {"Alpha", "Alpha", "Beta", "Beta"}}}) {
    const QString File = Folders.Path(Case.Collated ? "collated.pdf" : "uncollated.pdf");
    int PreviewLeft = 0;
    int PreviewTop = 0;
    WithPrintWindow([&](TfrmPrnPreview& Print) {
      Print.seMultiple->setValue(2);
      Print.cbMultiEach->setChecked(Case.Collated);
      const TKXPBaseObject& Text = *Print.PrnPages().at(0)->Preview->GetPage(1).Objects().front();
      PreviewLeft = Text.X();
      PreviewTop = Text.Y();
      PrintToPdf(Print, File);
    });
    const auto Pages = PdfWords(File);
    ASSERT_EQ(Pages.size(), Case.Order.size());
    for (std::size_t p = 0; p < Pages.size(); ++p) {
      ASSERT_EQ(Pages.at(p).size(), 16U) << p;
      EXPECT_EQ(Pages.at(p).front().Text, Case.Order.at(p)) << p;
    }
    // The first label's text sits on paper where the preview shows it: 7 mm
    // from the left (label at 5 mm) and 12 mm from the top, within a millimetre.
    const TPdfWord& First = Pages.front().front();
    EXPECT_NEAR(First.XMin * MMPerPoint, PreviewLeft / 100.0, 1.0);
    EXPECT_NEAR(First.YMin * MMPerPoint, PreviewTop / 100.0, 1.5);
    EXPECT_NEAR(PreviewLeft, 700, 30);
  }
}

TEST_F(PrintWindowTest, PaperLooksLikeTheScreensPreview)
{
  REQUIRE_PROGRAM("pdftoppm", "poppler-utils");
  AddTextPage("Alpha Beta");
  const QString File = Folders.Path("alike.pdf");
  QImage Shown;
  WithPrintWindow([&](TfrmPrnPreview& Print) {
    Print.cbPrnLine->setChecked(true);
    Print.seLabels->setValue(16);
    const TKXPPage& Page = Print.CurrentPreview().GetPage(1);
    Shown = QImage(Page.PageSizeInPixels(300), QImage::Format_RGB32);
    Shown.fill(Qt::white);
    QPainter Painter(&Shown);
    Page.Render(Painter, 300, QPoint(0, 0), true);
    PrintToPdf(Print, File);
  });
  const QImage Paper = PdfPageAt300(File);
  QDir().mkpath(VM_TEST_OUTPUT_DIR);
  Shown.save(VM_TEST_OUTPUT_DIR "/shell_PrintedPreview_screen.png");
  Paper.save(VM_TEST_OUTPUT_DIR "/shell_PrintedPreview_paper.png");
  ASSERT_NEAR(Paper.width(), Shown.width(), 1);
  ASSERT_NEAR(Paper.height(), Shown.height(), 1);
  // Glyphs may shade and round differently by a pixel or two; every inked
  // pixel of one must find ink close by on the other.
  auto Misses = [](const QImage& From, const QImage& In) {
    int Inked = 0;
    int Missed = 0;
    for (int Y = 2; Y < std::min(From.height(), In.height()) - 2; ++Y) {
      for (int X = 2; X < std::min(From.width(), In.width()) - 2; ++X) {
        if (qGray(From.pixel(X, Y)) >= 128)
          continue;
        ++Inked;
        bool Near = false;
        for (int dY = -2; dY <= 2 && !Near; ++dY)
          for (int dX = -2; dX <= 2 && !Near; ++dX)
            Near = qGray(In.pixel(X + dX, Y + dY)) < 160;
        Missed += Near ? 0 : 1;
      }
    }
    return std::pair{Inked, Missed};
  };
  const auto [ScreenInk, ScreenMissed] = Misses(Shown, Paper);
  const auto [PaperInk, PaperMissed] = Misses(Paper, Shown);
  ASSERT_GT(ScreenInk, 10000);
  EXPECT_LT(ScreenMissed, ScreenInk / 100);
  EXPECT_LT(PaperMissed, PaperInk / 100);
}

TEST_F(PrintWindowTest, APdfThatCannotBeWrittenIsReportedAndTheWindowStays)
{
  AddTextPage("Alpha");
  const QString NotAFolder = Folders.Path("plain-file");
  QFile Plain(NotAFolder);
  ASSERT_TRUE(Plain.open(QIODevice::WriteOnly));
  Plain.close();
  WithPrintWindow([&](TfrmPrnPreview& Print) {
    PrintToPdf(Print, NotAFolder + "/labels.pdf");
    ASSERT_EQ(TestPresenter().Shown().size(), 1);
    EXPECT_TRUE(TestPresenter().Shown().front().Text.contains("the PDF file"));
    ExpectItBack(Print);
  });
}

TEST_F(PrintWindowTest, CutLinesPrintOnlyWithPrintCuttingAndMoveWithThePrinterOffsets)
{
  REQUIRE_PROGRAM("pdftoppm", "poppler-utils");
  TKXDesigner* Page = AddTextPage("Alpha");
  struct TCase {
    const char* Name;
    bool Cutting;
    long double Left, Top;
  };
  for (const TCase& Case : {TCase{"plain", false, 0, 0}, TCase{"cutting", true, 0, 0}, TCase{"moved", true, 2, -1}}) {
    Page->Page().SetPrinterOffsets(Case.Left, Case.Top);
    const QString File = Folders.Path(QString("%1.pdf").arg(Case.Name));
    WithPrintWindow([&](TfrmPrnPreview& Print) {
      Print.cbPrnLine->setChecked(Case.Cutting);
      PrintToPdf(Print, File);
    });
    const QImage Paper = PdfPageAt300(File);
    ASSERT_NEAR(Paper.width(), MMAt300(210), 1) << Case.Name;
    // The first label's left edge runs down at 5 mm, its top edge across at 10 mm, both moved by the offsets.
    const int EdgeX = MMAt300(5 + static_cast<double>(Case.Left));
    const int EdgeY = MMAt300(10 + static_cast<double>(Case.Top));
    const int Left = DarkestInColumn(Paper, EdgeX, MMAt300(25), MMAt300(30));
    const int LeftNear = std::min({Left, DarkestInColumn(Paper, EdgeX - 1, MMAt300(25), MMAt300(30)),
                                   DarkestInColumn(Paper, EdgeX + 1, MMAt300(25), MMAt300(30))});
    const int Top = std::min({DarkestInRow(Paper, EdgeY - 1, MMAt300(80), MMAt300(90)),
                              DarkestInRow(Paper, EdgeY, MMAt300(80), MMAt300(90)),
                              DarkestInRow(Paper, EdgeY + 1, MMAt300(80), MMAt300(90))});
    if (Case.Cutting) {
      EXPECT_LT(LeftNear, 230) << Case.Name;
      EXPECT_LT(Top, 230) << Case.Name;
    } else {
      EXPECT_EQ(LeftNear, 255) << Case.Name;
      EXPECT_EQ(Top, 255) << Case.Name;
    }
    if (Case.Left != 0) {
      EXPECT_EQ(DarkestInColumn(Paper, MMAt300(5), MMAt300(25), MMAt300(30)), 255) << "the unmoved edge stays blank";
    }
  }
}

TEST_F(PrintWindowTest, PaperFollowsTheStockCodeWithoutCase)
{
  struct TCase {
    const char* Code;
    int WidthUnits, HeightUnits;
  };
  const TCase Cases[] = {{"A4", 21000, 29700},        {"a3", 29700, 42000},     {"legal", 21590, 35560},
                         {"US-Letter", 21590, 27940}, {"Letter", 21590, 27940}, {"XYZ-12", 10000, 15000}};
  TKXDesigner* Page = AddPage(TwoBySixteen());
  for (const TCase& Case : Cases) {
    ChangeStock(Page->Page(), [&](TKXPageStock& Stock) { Stock.SheetInfo.SheetCode = Case.Code; });
    ChangeStock(Page->Page(), [&](TKXPageStock& Stock) { Stock.SheetInfo.SheetWidth = 100; });
    ChangeStock(Page->Page(), [&](TKXPageStock& Stock) { Stock.SheetInfo.SheetHeight = 150; });
    TKXPPreview Preview;
    ApplyStockPaper(Preview, Page->Page());
    EXPECT_NEAR(Preview.PageWidth().AsUnits(), Case.WidthUnits, 1) << Case.Code;
    EXPECT_NEAR(Preview.PageHeight().AsUnits(), Case.HeightUnits, 1) << Case.Code;
  }
}

TEST_F(PrintWindowTest, AltDPrints)
{
  REQUIRE_PROGRAM("pdftotext", "poppler-utils");
  AddTextPage("Alpha");
  const QString File = Folders.Path("altd.pdf");
  WithPrintWindow([&](TfrmPrnPreview& Print) {
    Print.cbPrinterName->setCurrentText(PdfFileEntry);
    Print.AskPdfFileName = [File] { return File; };
    QTest::keyClick(&Print, Qt::Key_D, Qt::AltModifier);
    EXPECT_FALSE(Print.isVisible());
  });
  EXPECT_EQ(PdfWords(File).size(), 1U);
}

TEST_F(PrintWindowTest, AnUnknownPrinterIsNamedInTheMessageAndNothingPrints)
{
  AddTextPage("Alpha");
  WithPrintWindow([](TfrmPrnPreview& Print) {
    Print.cbPrinterName->addItem("Gone-Printer");
    Print.cbPrinterName->setCurrentText("Gone-Printer");
    QTest::mouseClick(Print.btnPrint, Qt::LeftButton);
    ASSERT_EQ(TestPresenter().Shown().size(), 1);
    EXPECT_TRUE(TestPresenter().Shown().front().Text.contains("\"Gone-Printer\""));
    EXPECT_TRUE(Print.isVisible());
  });
}

TEST_F(PrintWindowTest, WithoutAPrinterOnlyThePdfFileIsOffered)
{
  AddTextPage("Alpha");
  WithPrintWindow([](TfrmPrnPreview& Print) {
    const QStringList Printers = QPrinterInfo::availablePrinterNames();
    EXPECT_EQ(Print.cbPrinterName->count(), Printers.size() + 1);
    EXPECT_EQ(Print.cbPrinterName->itemText(Print.cbPrinterName->count() - 1), PdfFileEntry);
    if (Printers.isEmpty()) {
      EXPECT_EQ(Print.cbPrinterName->currentText(), PdfFileEntry);
    }
  });
}

} // namespace

// A page whose labels 1 and 5 hold texts of their own prints each on its own
// place of the sheet, the label being edited (5) as the page shows it.
TEST_F(PrintWindowTest, EachLabelOfAPerLabelPagePrintsItsOwnObjectsInItsPlace)
{
  REQUIRE_PROGRAM("pdftotext", "poppler-utils");
  TKXDesigner* Designer = AddPage(TwoBySixteen());
  TKXPvLabel& Strip = *Window->CurrentPrvLabel();
  auto AddOwnText = [Designer](const QString& Text) {
    auto* Label = static_cast<TKXLabel*>(Designer->AdoptObject(std::make_unique<TKXLabel>(Designer->Page())));
    Label->SetObjectBounds(2, 2, 60, 12);
    Label->SetCaption(Text);
    Label->SetLayer(10001);
  };
  Strip.SelectLabel(1);
  AddOwnText("One");
  Strip.SelectLabel(5);
  AddOwnText("Five");
  const QString File = Folders.Path("perlabel.pdf");
  WithPrintWindow([&](TfrmPrnPreview& Print) {
    EXPECT_FALSE(Print.rbLabels->isEnabled());
    EXPECT_TRUE(Print.rbSheets->isChecked());
    PrintToPdf(Print, File);
  });
  const auto Pages = PdfWords(File);
  ASSERT_EQ(Pages.size(), 1U);
  ASSERT_EQ(Pages.front().size(), 2U);
  // Label 1 lies at (5, 10) mm and label 5, the third row's first, 2 x (33.75 + 1) mm lower.
  const std::map<QString, std::pair<double, double>> Corner{{"One", {7, 12}}, {"Five", {7, 12 + 2 * 34.75}}};
  for (const TPdfWord& Word : Pages.front()) {
    ASSERT_TRUE(Corner.count(Word.Text)) << Word.Text.toStdString();
    EXPECT_NEAR(Word.XMin * MMPerPoint, Corner.at(Word.Text).first, 1.0) << Word.Text.toStdString();
    EXPECT_NEAR(Word.YMin * MMPerPoint, Corner.at(Word.Text).second, 1.5) << Word.Text.toStdString();
  }
  EXPECT_EQ(Designer->Page().CurrentLabel(), 5);
}

// The label cell (from 0, counted across) of the 2 x 8 stock a word lies in:
// its sheet and the corner of a text 2 mm inside the label.
struct TCellAt {
  std::size_t Page;
  double LeftMM, TopMM;
};
TCellAt CellAt(int Index)
{
  const int OnSheet = Index % 16;
  return {static_cast<std::size_t>(Index / 16), 7.0 + (OnSheet % 2) * 101, 12 + (OnSheet / 2) * 34.75};
}

// A page linked through the data manager to Rows (a Name column, and a
// NUM_OF_REPEAT column when Repeats is given) with a field text of the name.
class LinkedPrintWindowTest : public PrintWindowTest {
protected:
  // Stem1 … StemCount, the numbers padded with zeros to Width digits.
  static QStringList NumberedNames(const QString& Stem, int Count, int Width = 0)
  {
    QStringList Names;
    for (int i = 1; i <= Count; ++i)
      Names << Stem + QStringLiteral("%1").arg(i, Width, 10, QLatin1Char('0'));
    return Names;
  }

  TKXData* LinkNames(const QStringList& Names, const QStringList& Repeats = {})
  {
    const QString Data = Folders.Path("Clients.sqlite");
    QList<QStringList> Rows;
    for (int i = 0; i < Names.size(); ++i)
      Rows << (Repeats.isEmpty() ? QStringList{Names.at(i)} : QStringList{Names.at(i), Repeats.at(i)});
    WriteClientsFile(Data, Repeats.isEmpty() ? QStringList{"Name"} : QStringList{"Name", "NUM_OF_REPEAT"}, Rows);
    return LinkField(Data, "Name");
  }

  // A new page linked through the data manager to the data file Data, with a
  // field text of its field Field.
  TKXData* LinkField(const QString& Data, const QString& Field)
  {
    TKXDesigner* Designer = AddPage(TwoBySixteen());
    Window->ShowDataManager = [&](TfrmDataManager& Manager) {
      Manager.ChangePage(3, Data);
      Manager.biLabelDesignClick();
    };
    Window->Action("lbtnDataManager")->trigger();
    EXPECT_TRUE(Window->MergeSet().Active());
    auto* Name = static_cast<TKXData*>(Designer->AdoptObject(std::make_unique<TKXData>(Designer->Page())));
    Name->SetObjectBounds(2, 2, 60, 12);
    Name->SetDataField(Field);
    return Name;
  }

  // Each word of a PDF with its page (from 0) and corner (mm).
  struct TCell {
    std::size_t Page;
    QString Text;
    double LeftMM, TopMM;
  };
  static void ExpectCells(const QString& File, const std::vector<TCell>& Expected)
  {
    const auto Pages = PdfWords(File);
    std::vector<TCell> Found;
    for (std::size_t Page = 0; Page < Pages.size(); ++Page)
      for (const TPdfWord& Word : Pages.at(Page))
        Found.push_back({Page, Word.Text, Word.XMin * MMPerPoint, Word.YMin * MMPerPoint});
    // pdftotext may read a column before the next row: labels are compared row by row.
    std::stable_sort(Found.begin(), Found.end(), [](const TCell& a, const TCell& b) {
      return std::tuple(a.Page, std::lround(a.TopMM), a.LeftMM) < std::tuple(b.Page, std::lround(b.TopMM), b.LeftMM);
    });
    QStringList Words;
    for (const TCell& Cell : Found)
      Words << QStringLiteral("%1:%2").arg(Cell.Page).arg(Cell.Text);
    ASSERT_EQ(Found.size(), Expected.size()) << Words.join(' ').toStdString();
    for (std::size_t i = 0; i < Found.size(); ++i) {
      EXPECT_EQ(Found.at(i).Page, Expected.at(i).Page) << i;
      EXPECT_EQ(Found.at(i).Text, Expected.at(i).Text) << i;
      EXPECT_NEAR(Found.at(i).LeftMM, Expected.at(i).LeftMM, 1.0) << i;
      EXPECT_NEAR(Found.at(i).TopMM, Expected.at(i).TopMM, 1.5) << i;
    }
  }

  // A choice made in the print window and the words it prints, label by label from the first.
  struct TPrintCase {
    const char* Name;
    std::function<void(TfrmPrnPreview&)> Choose;
    QStringList Printed;
  };
  template <std::size_t N>
  void PrintCases(const TPrintCase (&Cases)[N], const std::function<void(TfrmPrnPreview&)>& OnOpen)
  {
    for (const TPrintCase& Case : Cases) {
      SCOPED_TRACE(Case.Name);
      const QString File = Folders.Path(QStringLiteral("%1.pdf").arg(Case.Name));
      WithPrintWindow([&](TfrmPrnPreview& Print) {
        OnOpen(Print);
        Case.Choose(Print);
        PrintToPdf(Print, File);
      });
      std::vector<TCell> Expected;
      for (int i = 0; i < Case.Printed.size(); ++i)
        Expected.push_back({CellAt(i).Page, Case.Printed.at(i), CellAt(i).LeftMM, CellAt(i).TopMM});
      ExpectCells(File, Expected);
    }
  }
};

// dBase, FoxPro and Paradox tables saved by other programs in Cyrillic and
// Western code pages merge onto paper with the characters those programs
// show, each table decoded in the code page it names.
TEST_F(LinkedPrintWindowTest, TablesInTheirOwnCodePagesPrintTheirCharacters)
{
  REQUIRE_PROGRAM("pdftotext", "poppler-utils");
  const struct {
    const char* Table;
    QStringList Companions;
    const char* Field;
    QStringList Printed;
  } Tables[] = {
      {"foxpro2-memo-cp866.dbf", {"foxpro2-memo-cp866.fpt"}, "NAME", {"Москва", "Киев"}},
      {"dbase3-memo-cp1251.dbf", {"dbase3-memo-cp1251.dbt"}, "NAME", {"Привет", "Ёжик"}},
      {"visualfoxpro-cp1252.dbf", {"visualfoxpro-cp1252.fpt"}, "NAME", {"Café", "Zoë"}},
      {"gnumeric-cp866.db", {}, "Name", {"Москва", "Киев"}},
      {"gnumeric-cp1252.db", {}, "Name", {"Café", "Zoë"}},
  };
  for (const auto& Table : Tables) {
    SCOPED_TRACE(Table.Table);
    Restart();
    for (const QString& Name : QStringList{Table.Table} + Table.Companions)
      ASSERT_TRUE(QFile::copy(TestDataPath("platform/tables/" + Name), Folders.Path(Name)));
    LinkField(Folders.Path(Table.Table), Table.Field);
    const QString File = Folders.Path(QStringLiteral("%1.pdf").arg(Table.Table));
    WithPrintWindow([&](TfrmPrnPreview& Print) { PrintToPdf(Print, File); });
    ExpectCells(File, {{0, Table.Printed.at(0), CellAt(0).LeftMM, CellAt(0).TopMM},
                       {0, Table.Printed.at(1), CellAt(1).LeftMM, CellAt(1).TopMM}});
  }
}

// Names in scripts no installed font has letters for (shown as boxes),
// alone and among Latin words, a lone mark, code points of no letter and
// names of a megabyte print through the print window's Print: the program
// goes on, each Latin word prints in its own label, and a long name prints
// no more lines than its box shows.
TEST_F(LinkedPrintWindowTest, NamesOfAnyScriptAndLengthPrint)
{
  REQUIRE_PROGRAM("pdftotext", "poppler-utils");
  QString Words;
  while (Words.size() < (1 << 20))
    Words += QStringLiteral("harbour road ");
  LinkNames({QStringLiteral("\u0915\u0916"), QStringLiteral("\u0995\u0996"), QStringLiteral("\u1780\u1781 \u1782"),
             QStringLiteral("\u0780\u0781\u0782"), QStringLiteral("\u0710\u0712\u0713\u0715"),
             QStringLiteral("Order \u0915\u0916 42"), QStringLiteral("\u0710\u0712 Harbour"), QStringLiteral("\u0301"),
             QStringLiteral("\uE000 Private"), QStringLiteral("\u0378 Unassigned"), QString(1 << 20, QLatin1Char('x')),
             Words});
  const QString File = Folders.Path("Scripts.pdf");
  WithPrintWindow([&](TfrmPrnPreview& Print) { PrintToPdf(Print, File); });
  EXPECT_TRUE(TestPresenter().Shown().empty());
  const auto Pages = PdfWords(File);
  ASSERT_EQ(Pages.size(), 1U);
  // The labels, from 0, each Latin word lies in.
  std::map<QString, int> LabelOf;
  QStringList Printed;
  for (const TPdfWord& Word : Pages.front()) {
    Printed << Word.Text;
    // Each label is 99 x 33.75 mm, its text 2 mm inside its corner.
    for (int Label = 0; Label < 16; ++Label)
      if (QRectF(CellAt(Label).LeftMM - 2, CellAt(Label).TopMM - 2, 99, 33.75)
              .contains(Word.XMin * MMPerPoint, Word.YMin * MMPerPoint))
        LabelOf.emplace(Word.Text, Label);
  }
  const std::map<QString, int> Expected{{"Order", 5}, {"Harbour", 6}, {"Private", 8}, {"Unassigned", 9}};
  for (const auto& [Text, Label] : Expected)
    EXPECT_EQ(LabelOf.count(Text) ? LabelOf.at(Text) : -1, Label) << Text.toStdString();
  // The field's box is 12 mm high: at most three lines of it.
  EXPECT_LE(Printed.filter(QRegularExpression(QStringLiteral("^x+$"))).size(), 3);
  EXPECT_GE(Printed.count(QStringLiteral("harbour")), 1);
  EXPECT_LE(Printed.count(QStringLiteral("harbour")), 3 * 4);
  EXPECT_TRUE(Window->isVisible());
}

// Stop, pressed in the progress of a long merge to a PDF file, ends the
// print with the file as it was before (none, or the old one byte for byte)
// and nothing of the new one beside it, and a message says the print was
// stopped.
TEST_F(LinkedPrintWindowTest, AStoppedMergeLeavesThePdfFileAsItWasAndSaysSo)
{
  LinkNames(NumberedNames("Client", 3000));
  const QByteArray Old = "%PDF-1.4 the user's own file";
  for (const bool OverOldFile : {false, true}) {
    SCOPED_TRACE(OverOldFile ? "over an old file" : "a new file");
    TestPresenter().Reset();
    const QString File = Folders.Path(OverOldFile ? "old.pdf" : "new.pdf");
    if (OverOldFile) {
      QFile Write(File);
      ASSERT_TRUE(Write.open(QIODevice::WriteOnly));
      Write.write(Old);
    }
    QString Shown;
    WithPrintWindow([&](TfrmPrnPreview& Print) {
      auto* Poll = new QTimer;
      QObject::connect(Poll, &QTimer::timeout, [&Shown, Poll] {
        for (QWidget* Top : QApplication::topLevelWidgets()) {
          if (Top->objectName() != "frmPrintProg" || !Top->isVisible())
            continue;
          Shown = Top->findChild<QLabel*>("lbProgress")->text();
          auto* Stop = Top->findChild<QPushButton*>("btAbort");
          EXPECT_EQ(Stop->text(), "Stop");
          QTest::mouseClick(Stop, Qt::LeftButton);
          EXPECT_FALSE(Stop->isEnabled());
          Top->close();
          EXPECT_TRUE(Top->isVisible()) << "closing is refused while the print runs";
          Poll->stop();
          Poll->deleteLater();
        }
      });
      Poll->start(0);
      PrintToPdf(Print, File);
    });
    EXPECT_TRUE(QRegularExpression(R"(^page: \d+,  label: \d+/3000 working\.\.\.$)").match(Shown).hasMatch())
        << Shown.toStdString();
    ASSERT_EQ(QFile::exists(File), OverOldFile);
    if (OverOldFile) {
      QFile Read(File);
      ASSERT_TRUE(Read.open(QIODevice::ReadOnly));
      EXPECT_EQ(Read.readAll(), Old);
    }
    EXPECT_EQ(QDir(QFileInfo(File).absolutePath()).entryList({"*.part"}, QDir::Files | QDir::Hidden), QStringList());
    ASSERT_EQ(TestPresenter().Shown().size(), 1);
    EXPECT_EQ(TestPresenter().Shown().front().Text,
              QStringLiteral("The print was stopped. \"%1\" was not written.").arg(File));
  }
}

// The window opens in the data mode: the records fill the labels in turn
// from the start label, each taking the copies asked for, and the records
// return to where they stood.
TEST_F(LinkedPrintWindowTest, RecordsFillTheLabelsInTurnFromTheStartLabel)
{
  REQUIRE_PROGRAM("pdftotext", "poppler-utils");
  TKXData* Name = LinkNames({"Ann", "Ben", "Cy"});
  Window->MergeSet().FocusRecord(1);
  const QString File = Folders.Path("records.pdf");
  WithPrintWindow([&](TfrmPrnPreview& Print) {
    EXPECT_TRUE(Print.rbData->isEnabled());
    EXPECT_TRUE(Print.rbData->isChecked());
    Print.seMultiple->setValue(2);
    Print.seRow->setValue(8);
    Print.seCol->setValue(1);
    EXPECT_EQ(Print.lbCnvLabels->text(), "[2 Sheet]");
    PrintToPdf(Print, File);
  });
  // The last row's two labels, then the second sheet from its first label.
  const double Row8 = 12 + 7 * 34.75;
  ExpectCells(File, {{0, "Ann", 7, Row8},
                     {0, "Ann", 108, Row8},
                     {1, "Ben", 7, 12},
                     {1, "Ben", 108, 12},
                     {1, "Cy", 7, 12 + 34.75},
                     {1, "Cy", 108, 12 + 34.75}});
  EXPECT_EQ(Window->MergeSet().FocusedRecord(), 1);
  EXPECT_EQ(Name->Caption(), "Ben");
}

// A merge print of 30 records reads each by its number: the merge grid's
// current row, the user's, never changes while the labels are recorded and
// printed, and the page shows that row's record afterwards.
TEST_F(LinkedPrintWindowTest, TheMergeGridKeepsItsRowWhileThirtyRecordsPrint)
{
  REQUIRE_PROGRAM("pdftotext", "poppler-utils");
  const QStringList Names = NumberedNames("Client", 30, 2);
  TKXData* Name = LinkNames(Names);
  TKXMergeSet& Merge = Window->MergeSet();
  Merge.FocusRecord(6);
  QItemSelectionModel* Rows = Merge.dgActiveMemberView->selectionModel();
  ASSERT_NE(Rows, nullptr);
  QList<int> RowsTaken;
  const QMetaObject::Connection Watch = QObject::connect(Rows, &QItemSelectionModel::currentChanged,
                                                         [&](const QModelIndex& Now) { RowsTaken << Now.row(); });
  const QString File = Folders.Path("thirty.pdf");
  WithPrintWindow([&](TfrmPrnPreview& Print) {
    ASSERT_TRUE(Print.rbData->isChecked());
    PrintToPdf(Print, File);
  });
  QObject::disconnect(Watch);
  EXPECT_TRUE(RowsTaken.isEmpty()) << "the grid moved " << RowsTaken.size() << " times";
  EXPECT_EQ(Merge.FocusedRecord(), 6);
  EXPECT_EQ(Name->Caption(), "Client07");
  std::vector<TCell> Expected;
  for (int i = 0; i < 30; ++i)
    Expected.push_back({CellAt(i).Page, Names.at(i), CellAt(i).LeftMM, CellAt(i).TopMM});
  ExpectCells(File, Expected);
}

// The print takes the records the merge grid shows, in its order: the
// ticked ones only while it shows those, read a hundred at a time, and in
// the order of the user's sort once the grid is sorted.
TEST_F(LinkedPrintWindowTest, ThePrintTakesTheTickedRecordsInTheGridsOrder)
{
  REQUIRE_PROGRAM("pdftotext", "poppler-utils");
  const QString Data = Folders.Path("Clients.sqlite");
  WriteClientsFile(Data, {"Name"}, {{"Cy"}, {"Ann"}, {"Eve"}, {"Ben"}, {"Dan"}});
  {
    TDbConnection Ticks;
    Ticks.Open(Data);
    Ticks.Execute("UPDATE Clients SET SelectRow = True WHERE Name <> 'Eve'");
  }
  LinkField(Data, "Name");
  TKXMergeSet& Merge = Window->MergeSet();
  Merge.FieldStatusSet(true, false);
  ASSERT_EQ(Merge.dsActiveMember->RecordCount(), 4);
  const auto PrintedCells = [&](const QString& Name, const QStringList& Names) {
    const QString File = Folders.Path(Name);
    WithPrintWindow([&](TfrmPrnPreview& Print) { PrintToPdf(Print, File); });
    std::vector<TCell> Expected;
    for (int i = 0; i < Names.size(); ++i)
      Expected.push_back({CellAt(i).Page, Names.at(i), CellAt(i).LeftMM, CellAt(i).TopMM});
    ExpectCells(File, Expected);
  };
  PrintedCells("ticked.pdf", {"Cy", "Ann", "Ben", "Dan"});
  Merge.SetSort("Name", "DESC");
  PrintedCells("sorted.pdf", {"Dan", "Cy", "Ben", "Ann"});
}

// A record's own count of repeats wins over the copies asked for; a record
// counting none is left out.
TEST_F(LinkedPrintWindowTest, TheRepeatFieldGivesEachRecordItsCopies)
{
  REQUIRE_PROGRAM("pdftotext", "poppler-utils");
  LinkNames({"Ann", "Ben", "Cy"}, {"2", "0", "3"});
  const QString File = Folders.Path("repeats.pdf");
  WithPrintWindow([&](TfrmPrnPreview& Print) {
    Print.seMultiple->setValue(4);
    PrintToPdf(Print, File);
  });
  ExpectCells(File, {{0, "Ann", 7, 12},
                     {0, "Ann", 108, 12},
                     {0, "Cy", 7, 12 + 34.75},
                     {0, "Cy", 108, 12 + 34.75},
                     {0, "Cy", 7, 12 + 2 * 34.75}});
}

// Copies counted per record spread over three sheets: each preview page,
// reached in any order, shows the records its sheet plan names, and paper
// shows the same.
TEST_F(LinkedPrintWindowTest, EachPreviewPageFollowsTheSheetPlanOfTheRepeatField)
{
  REQUIRE_PROGRAM("pdftotext", "poppler-utils");
  // Ben asks for no copies: the linked records leave him out, so Eve is record 4.
  LinkNames({"Ann", "Ben", "Cy", "Dee", "Eve"}, {"20", "0", "5", "1", "14"});
  const QString File = Folders.Path("plan.pdf");
  const QList<QStringList> Expected = {
      QStringList(16, "Ann"),
      QStringList(4, "Ann") + QStringList(5, "Cy") + QStringList{"Dee"} + QStringList(6, "Eve"),
      QStringList(8, "Eve"),
  };
  WithPrintWindow([&](TfrmPrnPreview& Print) {
    const std::optional<TKXMergeOrder>& Order = Print.PrnPages().front()->MergeOrder;
    ASSERT_TRUE(Order);
    EXPECT_EQ(Order->RepeatBySheet(), QStringList({"2=4|1", "3=8|4", "Last=8"}));
    EXPECT_EQ(Order->LabelCount(), 40);
    EXPECT_TRUE(Print.stBar->currentMessage().contains("It uses a total of 40 labels and requires 3 sheets"));
    TKXPPreview& Preview = Print.CurrentPreview();
    ASSERT_EQ(Preview.NumPages(), 3);
    QTest::mouseClick(Print.btnLastPage, Qt::LeftButton);
    QTest::mouseClick(Print.btnPrevPage, Qt::LeftButton);
    for (int Page = 1; Page <= 3; ++Page)
      EXPECT_EQ(TextsOnPage(Preview, Page), Expected.at(Page - 1)) << Page;
    PrintToPdf(Print, File);
  });
  std::vector<TCell> Cells;
  int Index = 0;
  for (const QStringList& Sheet : Expected)
    for (const QString& Name : Sheet) {
      Cells.push_back({CellAt(Index).Page, Name, CellAt(Index).LeftMM, CellAt(Index).TopMM});
      ++Index;
    }
  ExpectCells(File, Cells);
}

// Records chosen by their numbers or by the sheets they fill, with copies one
// after another or per set, land in turn from the first label.
TEST_F(LinkedPrintWindowTest, TheRecordRangeAndPageRangeChooseTheRecordsPrinted)
{
  REQUIRE_PROGRAM("pdftotext", "poppler-utils");
  LinkNames(NumberedNames("R", 20, 2));
  const TPrintCase Cases[] = {
      {"records 5 to 7",
       [](TfrmPrnPreview& Print) {
         QTest::mouseClick(Print.cbRangeData, Qt::LeftButton);
         Print.seStartRecNo->setValue(5);
         Print.seDataCount->setValue(7);
       },
       {"R05", "R06", "R07"}},
      {"records 19 to more than there are",
       [](TfrmPrnPreview& Print) {
         QTest::mouseClick(Print.cbRangeData, Qt::LeftButton);
         Print.seStartRecNo->setValue(19);
         Print.seDataCount->setValue(25);
         EXPECT_EQ(Print.seDataCount->value(), 20);
       },
       {"R19", "R20"}},
      {"records 2 to 3 twice, per set",
       [](TfrmPrnPreview& Print) {
         QTest::mouseClick(Print.cbRangeData, Qt::LeftButton);
         Print.seStartRecNo->setValue(2);
         Print.seDataCount->setValue(3);
         Print.seMultiple->setValue(2);
         Print.cbMultiEach->setChecked(true);
       },
       {"R02", "R03", "R02", "R03"}},
      {"the second sheet of records",
       [](TfrmPrnPreview& Print) {
         QTest::mouseClick(Print.rbPage, Qt::LeftButton);
         EXPECT_EQ(Print.lbMultiple->text(), "number of repeated data:");
         QTest::mouseClick(Print.cbRangePage, Qt::LeftButton);
         Print.sePageStartRecNo->setValue(2);
         Print.sePageCount->setValue(2);
       },
       {"R17", "R18", "R19", "R20"}},
  };
  PrintCases(Cases, [](TfrmPrnPreview& Print) {
    EXPECT_TRUE(Print.rbPage->isEnabled());
    EXPECT_FALSE(Print.rbRepeatTrue->isVisible());
  });
}

// "to data" and "number of repeated data" typed key by key keep every digit:
// the records and copies the window lays out and prints are the ones typed.
TEST_F(LinkedPrintWindowTest, RecordRangeAndRepeatsTypedKeyByKeyAreWhatPrints)
{
  REQUIRE_PROGRAM("pdftotext", "poppler-utils");
  LinkNames(NumberedNames("R", 60, 2));
  const QString File = Folders.Path("Typed.pdf");
  WithPrintWindow([&](TfrmPrnPreview& Print) {
    ASSERT_TRUE(Print.rbData->isChecked());
    Print.cbSinglePage->setChecked(false);
    QTest::mouseClick(Print.cbRangeData, Qt::LeftButton);
    for (const bool RecordBetweenKeys : {false, true}) {
      SCOPED_TRACE(RecordBetweenKeys ? "recorded between keys" : "recorded once typed");
      Print.seDataCount->setValue(1);
      Print.seMultiple->setValue(1);
      TypeNumber(Print, Print.seDataCount, "45", RecordBetweenKeys);
      EXPECT_EQ(Print.seDataCount->value(), 45);
      EXPECT_EQ(Print.CurrentPreview().NumPages(), 3);
      TypeNumber(Print, Print.seMultiple, "123", RecordBetweenKeys);
      EXPECT_EQ(Print.lbMultiple->text(), "number of repeated data:");
      EXPECT_EQ(Print.seMultiple->value(), 123);
      EXPECT_TRUE(Print.seMultiple->hasFocus());
      // 45 records of 123 copies each, 16 labels to a sheet.
      EXPECT_EQ(Print.CurrentPreview().NumPages(), (45 * 123 + 15) / 16);
    }
    Print.seMultiple->setValue(1);
    TypeNumber(Print, Print.seDataCount, "45", false);
    PrintToPdf(Print, File);
  });
  const auto Pages = PdfWords(File);
  ASSERT_EQ(Pages.size(), 3U);
  EXPECT_EQ(Pages.back().back().Text, "R45");
}

// With a NUM_OF_REPEAT field the copies come from it, also over a range of
// records; the other radio gives every record the copies asked for instead.
TEST_F(LinkedPrintWindowTest, TheRepeatFieldRadiosChooseWhereCopiesComeFrom)
{
  REQUIRE_PROGRAM("pdftotext", "poppler-utils");
  LinkNames({"Ann", "Ben", "Cy"}, {"2", "1", "3"});
  const TPrintCase Cases[] = {
      {"all records by the field",
       [](TfrmPrnPreview& Print) {
         EXPECT_TRUE(Print.rbRepeatTrue->isVisible());
         EXPECT_TRUE(Print.rbRepeatTrue->isChecked());
         EXPECT_FALSE(Print.seMultiple->isEnabled());
         EXPECT_FALSE(Print.rbLabels->isEnabled());
         EXPECT_FALSE(Print.rbPage->isEnabled());
         EXPECT_FALSE(Print.cbSinglePage->isChecked());
         EXPECT_TRUE(Print.stBar->currentMessage().contains("It uses a total of 6 labels and requires 1 sheets of"))
             << Print.stBar->currentMessage().toStdString();
       },
       {"Ann", "Ann", "Ben", "Cy", "Cy", "Cy"}},
      {"records 2 to 3 by the field",
       [](TfrmPrnPreview& Print) {
         QTest::mouseClick(Print.cbRangeData, Qt::LeftButton);
         Print.seStartRecNo->setValue(2);
         Print.seDataCount->setValue(3);
       },
       {"Ben", "Cy", "Cy", "Cy"}},
      {"copies asked for",
       [](TfrmPrnPreview& Print) {
         QTest::mouseClick(Print.rbRepeatFalse, Qt::LeftButton);
         EXPECT_TRUE(Print.seMultiple->isEnabled());
         EXPECT_TRUE(Print.rbLabels->isEnabled());
         Print.seMultiple->setValue(2);
       },
       {"Ann", "Ann", "Ben", "Ben", "Cy", "Cy"}},
  };
  PrintCases(Cases, [](TfrmPrnPreview&) {});
}

// Nothing to print, or records no longer open, is said before the printer is
// asked; the window stays and no file is written.
TEST_F(LinkedPrintWindowTest, NoRecordsToPrintIsSaidAndTheWindowStays)
{
  LinkNames({"Ann", "Ben", "Cy"});
  const QString File = Folders.Path("none.pdf");
  WithPrintWindow([&](TfrmPrnPreview& Print) {
    QTest::mouseClick(Print.cbRangeData, Qt::LeftButton);
    Print.seStartRecNo->setValue(5);
    Print.seDataCount->setValue(3);
    PrintToPdf(Print, File);
    ASSERT_EQ(TestPresenter().Shown().size(), 1);
    EXPECT_EQ(TestPresenter().Shown().front().Text, "There is no data to print.");
    EXPECT_TRUE(Print.isVisible());
    Window->MergeSet().DataSet()->Close();
    PrintToPdf(Print, File);
    ASSERT_EQ(TestPresenter().Shown().size(), 2);
    EXPECT_EQ(TestPresenter().Shown().back().Text, "Data File is not open");
    EXPECT_TRUE(Print.isVisible());
  });
  EXPECT_FALSE(QFile::exists(File));
}

// The cut-line width and colour, the picture mode and the clipping boxes go
// to every page, the main window and the settings key; Default puts the start
// label back.
TEST_F(PrintWindowTest, OtherOptionsReachThePagesAndTheSettingsKey)
{
  TKXDesigner* Designer = AddTextPage("Alpha");
  auto Stored = [](const char* Name) {
    TRegistry Registry;
    Registry.OpenKey(DesignerSettingsKey, false);
    return Registry.ReadFloat(Name);
  };
  WithPrintWindow([&](TfrmPrnPreview& Print) {
    EXPECT_DOUBLE_EQ(Print.seLineWidth->value(), 0.1);
    EXPECT_EQ(Print.LineColor->ColorValue(), 0xC0C0C0);
    EXPECT_TRUE(Print.rbImageMode2->isChecked());
    EXPECT_EQ(Print.CurrentPreview().GraphicPrintMode(), 1);
    // Set other than by the keys, the width applies at once, as every number box's does.
    Print.seLineWidth->setValue(0.5);
    EXPECT_DOUBLE_EQ(Stored("LabelOutline_Width"), 0.5);
    EXPECT_DOUBLE_EQ(static_cast<double>(Designer->Page().Stock().OutlineWidth), 0.5);
    Print.LineColor->ChooseColor(0x0000FF);
    EXPECT_EQ(Designer->Page().Stock().OutlineColor, 0x0000FF);
    QTest::mouseClick(Print.rbImageMode1, Qt::LeftButton);
    EXPECT_EQ(Print.CurrentPreview().GraphicPrintMode(), 0);
    QTest::mouseClick(Print.cbClipping, Qt::LeftButton);
    Print.seRow->setValue(3);
    QTest::mouseClick(Print.btnDefault, Qt::LeftButton);
    EXPECT_EQ(Print.seRow->value(), 1);
  });
  TRegistry Registry;
  Registry.OpenKey(DesignerSettingsKey, false);
  EXPECT_EQ(Registry.ReadInteger("LabelOutline_Color"), 0x0000FF);
  EXPECT_EQ(Registry.ReadInteger("ImagePrintMode"), 0);
  EXPECT_TRUE(Registry.ReadBool("ClippingEnabled"));
  EXPECT_EQ(Window->Settings.ImagePrintMode, 0);
  EXPECT_DOUBLE_EQ(static_cast<double>(Window->Settings.KXLabelOutlineWidth), 0.5);
}

// A PDF device that refuses one sheet (none for 0), and notes what the
// progress window said whenever a sheet after the first begins.
class TRefusingPrinter : public QPrinter {
public:
  TRefusingPrinter(int RefusedSheet, QStringList& Notes)
      : QPrinter(QPrinter::HighResolution), FRefused(RefusedSheet), FNotes(Notes)
  {
  }
  bool newPage() override
  {
    for (QWidget* Top : QApplication::topLevelWidgets())
      if (Top->objectName() == "frmPrintProg" && Top->isVisible())
        FNotes << Top->findChild<QLabel*>("lbProgress")->text();
    return ++FSheet + 1 != FRefused && QPrinter::newPage();
  }

private:
  int FRefused;
  QStringList& FNotes;
  int FSheet = 0;
};

TEST_F(PrintWindowTest, ADeviceFailingAtSheetTwoIsReportedAndTheWindowStays)
{
  AddTextPage("Alpha");
  QStringList Notes;
  WithPrintWindow([&](TfrmPrnPreview& Print) {
    Print.seLabels->setValue(40);
    Print.MakeDevice = [&Notes] { return std::make_unique<TRefusingPrinter>(2, Notes); };
    PrintToPdf(Print, Folders.Path("refused.pdf"));
    ASSERT_EQ(TestPresenter().Shown().size(), 1);
    const QString Text = TestPresenter().Shown().front().Text;
    EXPECT_TRUE(Text.contains("the PDF file")) << Text.toStdString();
    EXPECT_TRUE(Text.contains("sheet 2")) << Text.toStdString();
    ExpectItBack(Print);
  });
}

// A page whose labels differ counts only the labels with content in the
// progress window's total: labels 2 and 5 on two sheets are four.
TEST_F(PrintWindowTest, PerLabelProgressCountsTheLabelsWithContent)
{
  TKXDesigner* Designer = AddPage(TwoBySixteen());
  TKXPvLabel& Strip = *Window->CurrentPrvLabel();
  for (int LabelNo : {2, 5}) {
    Strip.SelectLabel(LabelNo);
    auto* Label = static_cast<TKXLabel*>(Designer->AdoptObject(std::make_unique<TKXLabel>(Designer->Page())));
    Label->SetObjectBounds(2, 2, 60, 12);
    Label->SetCaption(QString::number(LabelNo));
    Label->SetLayer(10001);
  }
  QStringList Notes;
  WithPrintWindow([&](TfrmPrnPreview& Print) {
    Print.seMultiple->setValue(2);
    Print.MakeDevice = [&Notes] { return std::make_unique<TRefusingPrinter>(0, Notes); };
    PrintToPdf(Print, Folders.Path("progress.pdf"));
  });
  EXPECT_EQ(Notes, QStringList{"page: 2,  label: 4/4 working..."});
}
