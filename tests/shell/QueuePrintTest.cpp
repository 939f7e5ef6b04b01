#include "ClientsDataFile.h"
#include "MainWindowPage.h"

#include "datamerge/KXReportPage.h"
#include "datamerge/UDataManager.h"
#include "datamerge/uDataPreview.h"
#include "designer/print/KXDLabelWalk.h"
#include "document/KXDBarcode.h"
#include "document/KXDLabel.h"
#include "editors/UBarCode.h"
#include "platform/Exceptions.h"
#include "platform/NavBar.h"
#include "printengine/KXPJobFollow.h"
#include "printengine/KXPPage.h"
#include "printengine/KXPPreview.h"
#include "printengine/KXPPrinter.h"
#include "shell/KXMergeSet.h"
#include "shell/uPrnPreview.h"
#include "support/AnsweringFileChooser.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/BarcodeReaders.h"
#include "support/ModalDialogs.h"
#include "support/MountedFolder.h"
#include "support/Oracles.h"
#include "support/PaintsWhileWaiting.h"
#include "support/PrivatePrintServer.h"
#include "support/ScopedEnvironment.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cups/cups.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace {

constexpr int Code128 = 7;

// Each page of a PDF in grey at 150 pixels per inch. The queue's pages draw
// their glyphs as Type 3 outlines, which poppler warns about; the warnings are dropped.
std::vector<QImage> PagesAt150(const QString& File)
{
  const QString Prefix = File + QStringLiteral("-page");
  QProcess Render;
  Render.setStandardErrorFile(QProcess::nullDevice());
  Render.start(QStringLiteral("pdftoppm"),
               {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-gray"), File, Prefix});
  Render.waitForFinished(60000);
  std::vector<QImage> Pages;
  for (int Page = 1;; ++Page) {
    const QImage Image(QStringLiteral("%1-%2.pgm").arg(Prefix).arg(Page));
    if (Image.isNull())
      return Pages;
    Pages.push_back(Image.convertToFormat(QImage::Format_Grayscale8));
  }
}

// A preview page as the screen draws it, in grey at 150 pixels per inch.
QImage ScreenAt150(const TKXPPage& Page)
{
  QImage Shown(Page.PageSizeInPixels(150), QImage::Format_RGB32);
  Shown.fill(Qt::white);
  QPainter Painter(&Shown);
  Page.Render(Painter, 150, QPoint(0, 0), true);
  Painter.end();
  return Shown.convertToFormat(QImage::Format_Grayscale8);
}

// The size in points of each page of a PDF, as pdfinfo reads it.
std::vector<QSize> PageSizesInPoints(const QString& File)
{
  QProcess Info;
  Info.start(QStringLiteral("pdfinfo"),
             {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("9999"), File});
  Info.waitForFinished(60000);
  std::vector<QSize> Sizes;
  static const QRegularExpression Line(QStringLiteral("^Page +\\d+ size: +([\\d.]+) x ([\\d.]+) pts"),
                                       QRegularExpression::MultilineOption);
  for (auto Match = Line.globalMatch(QString::fromLocal8Bit(Info.readAllStandardOutput())); Match.hasNext();) {
    const QRegularExpressionMatch Page = Match.next();
    Sizes.emplace_back(qRound(Page.captured(1).toDouble()), qRound(Page.captured(2).toDouble()));
  }
  return Sizes;
}

bool DarkNear(const QImage& Page, int X, int Y)
{
  for (int Dy = -1; Dy <= 1; ++Dy)
    for (int Dx = -1; Dx <= 1; ++Dx)
      if (Page.valid(X + Dx, Y + Dy) && qGray(Page.pixel(X + Dx, Y + Dy)) < 128)
        return true;
  return false;
}

// The share of ink that one page has and the other lacks within a pixel
// (0.17 mm): a word missing, moved or added shows, while the two renderers'
// edges of the same glyph do not. The pages may differ by a pixel row where
// the paper's size in points was rounded.
double InkMismatch(const QImage& Direct, const QImage& Queued)
{
  int Dark = 0;
  int Lacking = 0;
  for (int Y = 0; Y < Direct.height(); ++Y)
    for (int X = 0; X < Direct.width(); ++X) {
      if (qGray(Direct.pixel(X, Y)) < 128) {
        ++Dark;
        Lacking += DarkNear(Queued, X, Y) ? 0 : 1;
      }
      if (Queued.valid(X, Y) && qGray(Queued.pixel(X, Y)) < 128 && !DarkNear(Direct, X, Y))
        ++Lacking;
    }
  return Dark > 0 ? static_cast<double>(Lacking) / Dark : 1.0;
}

// The number of the newest job of Queue on the server, 0 when it holds none.
int NewestJob(const TPrivatePrintServer& Server, const QString& Queue)
{
  int Newest = 0;
  static const QRegularExpression Line(QStringLiteral("^(\\S+)-(\\d+) "));
  for (const QString& Job : Server.Jobs())
    if (const QRegularExpressionMatch Match = Line.match(Job); Match.hasMatch() && Match.captured(1) == Queue)
      Newest = std::max(Newest, Match.captured(2).toInt());
  return Newest;
}

// The values of attribute Name of job Id as the print system holds them, as
// text joined by commas: numbers as numbers, ranges as closed ranges
// ("1-1,3-3"); empty when the job has none.
QString JobAttribute(int Id, const char* Name)
{
  ipp_t* Request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  const QByteArray Uri = "ipp://localhost/jobs/" + QByteArray::number(Id);
  ippAddString(Request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, Uri.constData());
  ippAddString(Request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, Name);
  ipp_t* Answer = cupsDoRequest(CUPS_HTTP_DEFAULT, Request, "/");
  ipp_attribute_t* Attribute = ippFindAttribute(Answer, Name, IPP_TAG_ZERO);
  QStringList Texts;
  for (int n = 0; n < ippGetCount(Attribute); ++n) {
    if (ippGetValueTag(Attribute) == IPP_TAG_RANGE) {
      int Last = 0;
      const int First = ippGetRange(Attribute, n, &Last);
      Texts << QStringLiteral("%1-%2").arg(First).arg(Last);
    } else {
      Texts << QString::number(ippGetInteger(Attribute, n));
    }
  }
  ippDelete(Answer);
  return Texts.join(QLatin1Char(','));
}

// Makes the server's queue Queue refuse new jobs, or take them again.
bool SetQueueAccepting(const QString& Queue, bool Accepting)
{
  const QString Program = QStandardPaths::findExecutable(Accepting ? "cupsaccept" : "cupsreject",
                                                         {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
  return !Program.isEmpty() && QProcess::execute(Program, {Queue}) == 0;
}

// Writes File until the disk that holds it is full.
void FillDisk(const QString& File)
{
  QFile Filler(File);
  ASSERT_TRUE(Filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
  const QByteArray Block(1024, 'x');
  while (Filler.write(Block) == Block.size()) {
  }
}

// Acts on the system's dialog of the kind TDialog once it shows. A printer
// setting asks the print system first while its window stays in front and
// is polled: the act waits for the dialog that comes after it.
template <typename TDialog> void WhenSystemDialogShows(const std::function<void(QDialog&)>& Act)
{
  WhenDialogShows([Act](QDialog& Dialog) {
    if (qobject_cast<TDialog*>(&Dialog) == nullptr)
      WhenSystemDialogShows<TDialog>(Act);
    else
      Act(Dialog);
  });
}

void WhenPrintDialogShows(const std::function<void(QDialog&)>& Act)
{
  WhenSystemDialogShows<QPrintDialog>(Act);
}

void WhenPageSetupShows(const std::function<void(QDialog&)>& Act)
{
  WhenSystemDialogShows<QPageSetupDialog>(Act);
}

// Unfolds the options of the system's print dialog with its Options button.
void UnfoldOptions(QDialog& Setup)
{
  for (auto* Button : Setup.findChildren<QPushButton*>())
    if (Button->text().contains("Options"))
      QTest::mouseClick(Button, Qt::LeftButton);
}

// A main window whose prints go to the tests' own print server.
class PrintServerPage : public TMainWindowPage {
protected:
  void SetUp() override
  {
    TMainWindowPage::SetUp();
    Server = TPrivatePrintServer::Started();
    REQUIRE_ORACLE(Server != nullptr, TPrivatePrintServer::Problem().toStdString());
    REQUIRE_PROGRAM("pdftoppm", "poppler-utils");
  }

  // Opens the print window with Ctrl+P, acts on it once the print system
  // named its printers, and closes it when it stayed.
  void WithPrintWindow(const std::function<void(TfrmPrnPreview&)>& Act)
  {
    WithPrintWindowAsItOpens([&Act](TfrmPrnPreview& Print) {
      EXPECT_TRUE(QTest::qWaitFor([&Print] { return Print.PrintersKnown(); }));
      Act(Print);
    });
  }

  // The same, acting on the window at once.
  void WithPrintWindowAsItOpens(const std::function<void(TfrmPrnPreview&)>& Act)
  {
    bool Acted = false;
    WhenDialogShows([&](QDialog& Dialog) {
      auto& Print = dynamic_cast<TfrmPrnPreview&>(Dialog);
      Acted = true;
      Act(Print);
      if (Print.isVisible())
        Print.reject();
    });
    QApplication::setActiveWindow(Window.get());
    QTest::keyClick(Window.get(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(Acted);
  }

  // A print that did not go out hides the print window, which comes back
  // for another try: Act acts on it there, and it is closed afterwards.
  static void WhenItComesBack(TfrmPrnPreview& Print, const std::function<void(TfrmPrnPreview&)>& Act)
  {
    EXPECT_FALSE(Print.isVisible());
    WhenDialogShows([&Print, Act](QDialog& Dialog) {
      EXPECT_EQ(&Dialog, &Print);
      Act(Print);
      if (Print.isVisible())
        Print.reject();
    });
  }

  TPrivatePrintServer* Server = nullptr;
};

// A merged design on the Letter address stock: a Code 128 of each record's
// code, linked to three records, printed by records through the real print window.
class QueuePrint : public PrintServerPage {
protected:
  void SetUp() override
  {
    PrintServerPage::SetUp();
    if (IsSkipped() || HasFatalFailure())
      return;
    REQUIRE_PROGRAM("zbarimg", "zbar-tools");
    Designer = AddPage(AddressStock());
    const QString Data = Folders.Path("Parcels.sqlite");
    QList<QStringList> Codes;
    for (int Record = 1; Record <= Records(); ++Record)
      Codes << QStringList{QStringLiteral("VM9-%1").arg(Record, 4, 10, QLatin1Char('0'))};
    WriteClientsFile(Data, {"Code"}, Codes);
    Window->ShowDataManager = [Data](TfrmDataManager& Manager) {
      Manager.ChangePage(3, Data);
      Manager.biLabelDesignClick();
    };
    Window->Action("lbtnDataManager")->trigger();
    ASSERT_TRUE(Window->MergeSet().Active());
    WhenDialogShows([](QDialog& Dialog) {
      auto& Barcode = dynamic_cast<TfrmBarCode&>(Dialog);
      auto* Types = Barcode.findChild<QComboBox*>("cbBarCodeType");
      Types->setCurrentIndex(Code128);
      emit Types->activated(Code128);
      Barcode.findChild<QRadioButton*>("rbField")->click();
      auto* Fields = Barcode.findChild<QComboBox*>("cbFields");
      Fields->setCurrentIndex(Fields->findText("Code"));
      Barcode.findChild<QPushButton*>("btnOk")->click();
    });
    Press("lbtnBarCode");
    auto* Linear = dynamic_cast<TKXBarcode*>(Designer->Objects().back().get());
    ASSERT_NE(Linear, nullptr);
    Linear->SetObjectBounds(2, 5, 40, 15);
  }

  // The records the design is linked to.
  virtual int Records() const { return 3; }

  // Prints with the window's options set by Options to a PDF file and then
  // to Printer; the file printed directly.
  QString PrintBoth(const QString& Name, const QString& Printer, const std::function<void(TfrmPrnPreview&)>& Options)
  {
    const QString Direct = Folders.Path(Name + ".pdf");
    for (const QString& Target : {PdfFileEntry, Printer})
      WithPrintWindow([&](TfrmPrnPreview& Print) {
        Options(Print);
        Print.cbPrinterName->setCurrentText(Target);
        Print.AskPdfFileName = [Direct] { return Direct; };
        QTest::mouseClick(Print.btnPrint, Qt::LeftButton);
      });
    return Direct;
  }

  // What zbarimg reads in the label at Row and Column (from 0) of a page at 150 dpi.
  static QStringList ReadLabel(const QImage& Page, int Column, const QString& Name, int Row = 0)
  {
    const auto Px = [](double MM) { return static_cast<int>(MM / 25.4 * 150); };
    const double Width = 66.675;
    const QString Shot = QStringLiteral(VM_TEST_OUTPUT_DIR "/shell_QueuePrint_") + Name + QStringLiteral(".png");
    EXPECT_TRUE(QDir().mkpath(QStringLiteral(VM_TEST_OUTPUT_DIR)));
    EXPECT_TRUE(
        Page.copy(Px(4.7625 + Column * (Width + 3.175)), Px(12.7 + Row * 25.4), Px(Width), Px(25.4)).save(Shot));
    return ZbarSymbols(Shot);
  }

  TKXDesigner* Designer = nullptr;
};

// The data manager's list report of 70 clients' names, previewed.
class ReportToQueue : public PrintServerPage {
protected:
  void SetUp() override
  {
    PrintServerPage::SetUp();
    if (IsSkipped() || HasFatalFailure())
      return;
    AddPage(AddressStock());
    QList<QStringList> Rows;
    for (int n = 1; n <= 70; ++n)
      Rows << QStringList{QStringLiteral("Client %1").arg(n)};
    WriteClientsFile(Folders.Path("Clients.sqlite"), {"Name"}, Rows);
  }

  // Opens the report's preview from the real data manager and acts on it
  // once the print system named its printers.
  void WithReportPreview(const std::function<void(TfrmDataPreview&)>& Act)
  {
    WithReportPreviewAsItOpens([&Act](TfrmDataPreview& Preview) {
      EXPECT_TRUE(QTest::qWaitFor([&Preview] { return Preview.PrintersKnown(); }));
      Act(Preview);
    });
  }

  // The same, acting on the preview at once.
  void WithReportPreviewAsItOpens(const std::function<void(TfrmDataPreview&)>& Act)
  {
    const QString File = Folders.Path("Clients.sqlite");
    bool Acted = false;
    Window->ShowDataManager = [&](TfrmDataManager& Manager) {
      Manager.ChangePage(3, File);
      Manager.biPrintList->setVisible(true);
      for (QToolButton* Link : Manager.findChildren<QToolButton*>())
        if (Link->defaultAction() == Manager.biPrintList)
          QTest::mouseClick(Link, Qt::LeftButton);
      TKXReportPage& Page = *Manager.tbData1_5;
      Page.lstAllField3_4->setCurrentRow(static_cast<int>(Page.AllFields().indexOf("Name")));
      QTest::mouseClick(Page.btnAddField3_4, Qt::LeftButton);
      Manager.ShowDataPreview = [&](TfrmDataPreview& Preview) {
        Preview.show();
        Acted = true;
        Act(Preview);
      };
      QTest::mouseClick(Page.btnPreview3_4, Qt::LeftButton);
    };
    Window->Action("lbtnDataManager")->trigger();
    EXPECT_TRUE(Acted);
  }
};

} // namespace

// The print window lists the server's queues with its default chosen; a
// merged print arrives once on Letter paper, each page as the PDF file shows
// it and each record's barcode readable in its label. Copies come round the
// records collated or each record's labels together, as the window says.
TEST_F(QueuePrint, AMergedDesignArrivesOnceOnTheStocksPaperWithEveryRecordInItsLabel)
{
  WithPrintWindow([](TfrmPrnPreview& Print) {
    EXPECT_EQ(Print.cbPrinterName->currentText(), TPrivatePrintServer::PdfQueue);
    EXPECT_GE(Print.cbPrinterName->findText(TPrivatePrintServer::StoppedQueue), 0);
    EXPECT_EQ(Print.cbPrinterName->findText(TPrivatePrintServer::GoneQueue), -1);
  });
  struct TCase {
    const char* Name;
    int Copies;
    bool Collated;
    QStringList FirstRow;
  };
  const TCase Cases[] = {
      {"once", 1, false, {"CODE-128:VM9-0001", "CODE-128:VM9-0002", "CODE-128:VM9-0003"}},
      {"collated", 2, true, {"CODE-128:VM9-0001", "CODE-128:VM9-0002", "CODE-128:VM9-0003"}},
      {"each", 2, false, {"CODE-128:VM9-0001", "CODE-128:VM9-0001", "CODE-128:VM9-0002"}},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const int Before = static_cast<int>(Server->OutputFiles().size());
    const QString Direct = PrintBoth(Case.Name, TPrivatePrintServer::PdfQueue, [&](TfrmPrnPreview& Print) {
      Print.seMultiple->setValue(Case.Copies);
      Print.cbMultiEach->setChecked(Case.Collated);
    });
    ASSERT_TRUE(Server->WaitForOutputs(Before + 1));
    const QStringList Outputs = Server->OutputFiles();
    ASSERT_EQ(Outputs.size(), Before + 1) << "the job arrives once";
    const std::vector<QImage> Expected = PagesAt150(Direct);
    const std::vector<QImage> Queued = PagesAt150(Outputs.last());
    ASSERT_EQ(Queued.size(), Expected.size());
    ASSERT_FALSE(Queued.empty());
    for (size_t Page = 0; Page < Queued.size(); ++Page) {
      // Letter at 150 pixels per inch.
      EXPECT_EQ(Queued[Page].size(), QSize(1275, 1650)) << Page;
      EXPECT_LT(InkMismatch(Expected[Page], Queued[Page]), 0.02) << Page;
    }
    for (int Column = 0; Column < 3; ++Column)
      EXPECT_EQ(ReadLabel(Queued.front(), Column, QStringLiteral("%1_%2").arg(Case.Name).arg(Column)),
                QStringList{Case.FirstRow.at(Column)});
  }
}

// A printer that is no longer there, a stopped queue and a queue set to
// refuse jobs each give a message naming the printer; no queue gets a job and
// the window stays.
TEST_F(QueuePrint, ADeletedStoppedOrRefusingPrinterIsNamedAndNoQueueGetsAJob)
{
  const QStringList JobsBefore = Server->Jobs();
  const int FilesBefore = static_cast<int>(Server->OutputFiles().size());
  for (const auto& [Printer, Reason] :
       {std::pair{TPrivatePrintServer::GoneQueue, QStringLiteral("not installed")},
        std::pair{TPrivatePrintServer::StoppedQueue, QStringLiteral("stopped")},
        std::pair{TPrivatePrintServer::RefusingQueue, QStringLiteral("does not accept")}}) {
    SCOPED_TRACE(Printer.toStdString());
    TestPresenter().Reset();
    WithPrintWindow([&](TfrmPrnPreview& Print) {
      if (Print.cbPrinterName->findText(Printer) < 0)
        Print.cbPrinterName->addItem(Printer);
      Print.cbPrinterName->setCurrentText(Printer);
      QTest::mouseClick(Print.btnPrint, Qt::LeftButton);
      ASSERT_EQ(TestPresenter().Shown().size(), 1);
      const QString Text = TestPresenter().Shown().front().Text;
      EXPECT_TRUE(Text.contains("\"" + Printer + "\"")) << Text.toStdString();
      EXPECT_TRUE(Text.contains(Reason)) << Text.toStdString();
      EXPECT_TRUE(Print.isVisible());
    });
  }
  EXPECT_EQ(Server->Jobs(), JobsBefore);
  EXPECT_EQ(Server->OutputFiles().size(), FilesBefore);
}

// The print window's printer setting opens the system's print dialog whose
// Properties show the stock's Letter paper upright, though the queue's own
// paper is A4, and keep it; the copies chosen there are made by the next print.
TEST_F(QueuePrint, PropertiesShowTheStocksPaperAndTheNextPrintKeepsTheirChoices)
{
  const int Before = static_cast<int>(Server->OutputFiles().size());
  WithPrintWindow([&](TfrmPrnPreview& Print) {
    Print.cbPrinterName->setCurrentText(TPrivatePrintServer::PdfQueue);
    bool Shown = false;
    WhenPrintDialogShows([&](QDialog& Dialog) {
      auto* Setup = qobject_cast<QPrintDialog*>(&Dialog);
      ASSERT_NE(Setup, nullptr);
      Shown = true;
      bool PropertiesShown = false;
      WhenDialogShows([&](QDialog& Properties) {
        PropertiesShown = true;
        auto* Paper = Properties.findChild<QComboBox*>("pageSizeCombo");
        ASSERT_NE(Paper, nullptr);
        EXPECT_EQ(Paper->currentData().value<QPageSize>().id(), QPageSize::Letter)
            << Paper->currentText().toStdString();
        EXPECT_FALSE(Paper->isEnabled());
        EXPECT_TRUE(Properties.findChild<QRadioButton*>("portrait")->isChecked());
        Properties.accept();
      });
      QTest::mouseClick(Setup->findChild<QPushButton*>("properties"), Qt::LeftButton);
      EXPECT_TRUE(PropertiesShown);
      auto* Copies = Setup->findChild<QSpinBox*>("copies");
      ASSERT_NE(Copies, nullptr);
      Copies->setValue(2);
      Setup->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    QTest::mouseClick(Print.btnPrintSet, Qt::LeftButton);
    EXPECT_TRUE(Shown);
    QTest::mouseClick(Print.btnPrint, Qt::LeftButton);
  });
  ASSERT_TRUE(Server->WaitForOutputs(Before + 1));
  const std::vector<QImage> Queued = PagesAt150(Server->OutputFiles().last());
  ASSERT_EQ(Queued.size(), 2U) << "one sheet, two copies";
  EXPECT_EQ(ReadLabel(Queued.back(), 0, "copy"), QStringList{"CODE-128:VM9-0001"});
}

// The report preview's printer set-up opens on the preview's own printer and
// the report's A4 paper; its print goes to that printer and arrives once,
// every page as the PDF file shows it. A stopped queue is named and gets nothing.
TEST_F(ReportToQueue, ThePrinterSetUpIsThePreviewsOwnAndTheReportArrivesWhole)
{
  const QString Direct = Folders.Path("report.pdf");
  WithReportPreview([&](TfrmDataPreview& Preview) {
    Preview.cbPrinterName->setCurrentText(PdfFileEntry);
    Preview.AskPdfFileName = [Direct] { return Direct; };
    QTest::mouseClick(Preview.btnPrint, Qt::LeftButton);
  });
  const int Before = static_cast<int>(Server->OutputFiles().size());
  WithReportPreview([&](TfrmDataPreview& Preview) {
    EXPECT_EQ(Preview.cbPrinterName->currentText(), TPrivatePrintServer::PdfQueue);
    bool Shown = false;
    WhenPageSetupShows([&](QDialog& Dialog) {
      auto* Setup = qobject_cast<QPageSetupDialog*>(&Dialog);
      ASSERT_NE(Setup, nullptr);
      Shown = true;
      EXPECT_EQ(Setup->printer(), &Preview.Preview().PrinterDevice().Device());
      EXPECT_EQ(Setup->printer()->pageLayout().pageSize().id(), QPageSize::A4);
      Setup->accept();
    });
    QTest::mouseClick(Preview.btnPrintSetup, Qt::LeftButton);
    EXPECT_TRUE(Shown);
    QTest::mouseClick(Preview.btnPrint, Qt::LeftButton);
  });
  ASSERT_TRUE(Server->WaitForOutputs(Before + 1));
  ASSERT_EQ(Server->OutputFiles().size(), Before + 1);
  const std::vector<QImage> Expected = PagesAt150(Direct);
  const std::vector<QImage> Queued = PagesAt150(Server->OutputFiles().last());
  ASSERT_EQ(Queued.size(), 2U);
  ASSERT_EQ(Expected.size(), Queued.size());
  for (size_t Page = 0; Page < Queued.size(); ++Page) {
    // A4 at 150 pixels per inch.
    EXPECT_EQ(Queued[Page].width(), 1240) << Page;
    EXPECT_NEAR(Queued[Page].height(), 1754, 1) << Page;
    EXPECT_LT(InkMismatch(Expected[Page], Queued[Page]), 0.02) << Page;
  }

  const QStringList Jobs = Server->Jobs();
  WithReportPreview([&](TfrmDataPreview& Preview) {
    Preview.cbPrinterName->setCurrentText(TPrivatePrintServer::StoppedQueue);
    QTest::mouseClick(Preview.btnPrint, Qt::LeftButton);
  });
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  EXPECT_TRUE(TestPresenter().Shown().front().Text.contains("\"VmStopped\" is stopped"));
  EXPECT_EQ(Server->Jobs(), Jobs);
}

// The report's preview holds no window while the print system hangs: it
// opens with the PDF file and says that the print system is not answering,
// and its printers come in once the daemon goes on. Its printer set-up, whose
// dialog asks the print system itself, and a print to a printer then give up
// after a few seconds with a message, while the window paints, and send nothing.
TEST_F(ReportToQueue, AHungPrintSystemHoldsNoWindow)
{
  const auto GoOn = qScopeGuard([this] { Server->Resume(); });
  const QStringList Jobs = Server->Jobs();
  ASSERT_TRUE(Server->Hang());
  WithReportPreviewAsItOpens([this](TfrmDataPreview& Preview) {
    EXPECT_FALSE(Preview.PrintersKnown());
    EXPECT_EQ(Preview.cbPrinterName->count(), 1);
    EXPECT_EQ(Preview.cbPrinterName->currentText(), PdfFileEntry);
    EXPECT_TRUE(Preview.lbNoPrinter->text().contains("not answering")) << Preview.lbNoPrinter->text().toStdString();
    ASSERT_TRUE(Server->Resume());
    EXPECT_TRUE(QTest::qWaitFor([&Preview] { return Preview.PrintersKnown(); }, 20000));
    EXPECT_EQ(Preview.cbPrinterName->currentText(), TPrivatePrintServer::PdfQueue);

    ASSERT_TRUE(Server->Hang());
    TestPresenter().Reset();
    const TPaintsWhileWaiting SettingUp(*Preview.cbPrinterName);
    QTest::mouseClick(Preview.btnPrintSetup, Qt::LeftButton);
    EXPECT_GT(SettingUp.Paints(), 0);
    EXPECT_TRUE(Preview.isVisible());
    QTest::mouseClick(Preview.btnPrint, Qt::LeftButton);
    ASSERT_EQ(TestPresenter().Shown().size(), 2);
    for (const TMessageRequest& Said : TestPresenter().Shown())
      EXPECT_TRUE(Said.Text.contains("not answering")) << Said.Text.toStdString();
  });
  ASSERT_TRUE(Server->Resume());
  EXPECT_EQ(Server->Jobs(), Jobs);
}

// A start label chosen in the window moves the preview's first sheet as it
// moves the paper: the first record sits in the second row's second label,
// the labels before it stay empty, and the screen shows the same sheet.
TEST_F(QueuePrint, ThePreviewStartsAtTheChosenStartLabelAsThePaperDoes)
{
  const QString Direct = Folders.Path("start.pdf");
  QImage Shown;
  WithPrintWindow([&](TfrmPrnPreview& Print) {
    ASSERT_TRUE(Print.seRow->isEnabled());
    Print.seRow->setValue(2);
    Print.seCol->setValue(2);
    Shown = ScreenAt150(Print.CurrentPreview().GetPage(1));
    Print.cbPrinterName->setCurrentText(PdfFileEntry);
    Print.AskPdfFileName = [Direct] { return Direct; };
    QTest::mouseClick(Print.btnPrint, Qt::LeftButton);
  });
  const std::vector<QImage> Paper = PagesAt150(Direct);
  ASSERT_FALSE(Paper.empty());
  EXPECT_TRUE(ReadLabel(Paper.front(), 0, QStringLiteral("start_first"), 0).isEmpty());
  EXPECT_TRUE(ReadLabel(Paper.front(), 0, QStringLiteral("start_before"), 1).isEmpty());
  EXPECT_EQ(ReadLabel(Paper.front(), 1, QStringLiteral("start_start"), 1), QStringList{"CODE-128:VM9-0001"});
  EXPECT_EQ(ReadLabel(Paper.front(), 2, QStringLiteral("start_next"), 1), QStringList{"CODE-128:VM9-0002"});
  EXPECT_LT(InkMismatch(Paper.front(), Shown), 0.02);
}

// The report's printer set-up opens on the report's paper. US Legal
// landscape chosen there is what the preview shows and what the queue prints
// on: its sheets are Legal, carrying the preview's pages turned as a printer
// turns a landscape page; with two pages per sheet they are half as many.
TEST_F(ReportToQueue, ThePrinterSetUpsPaperOrientationAndPagesPerSheetReachTheQueue)
{
  REQUIRE_PROGRAM("pdfinfo", "poppler-utils");
  struct TCase {
    const char* Name;
    int PagesPerSheet;
  };
  for (const TCase& Case : {TCase{"one", 0}, TCase{"two", 1}}) {
    SCOPED_TRACE(Case.Name);
    const int Before = static_cast<int>(Server->OutputFiles().size());
    int Pages = 0;
    QImage Shown;
    WithReportPreview([&](TfrmDataPreview& Preview) {
      Preview.cbPrinterName->setCurrentText(TPrivatePrintServer::PdfQueue);
      WhenPageSetupShows([&](QDialog& Setup) {
        auto* Paper = Setup.findChild<QComboBox*>("pageSizeCombo");
        ASSERT_NE(Paper, nullptr);
        EXPECT_EQ(Paper->currentData().value<QPageSize>().id(), QPageSize::A4);
        for (int Index = 0; Index < Paper->count(); ++Index)
          if (Paper->itemData(Index).value<QPageSize>().id() == QPageSize::Legal)
            Paper->setCurrentIndex(Index);
        Setup.findChild<QRadioButton*>("landscape")->click();
        Setup.findChild<QComboBox*>("pagesPerSheetCombo")->setCurrentIndex(Case.PagesPerSheet);
        Setup.accept();
      });
      QTest::mouseClick(Preview.btnPrintSetup, Qt::LeftButton);
      EXPECT_NEAR(static_cast<double>(Preview.Preview().PageWidth().AsMillimeters()), 355.6, 0.5);
      EXPECT_NEAR(static_cast<double>(Preview.Preview().PageHeight().AsMillimeters()), 215.9, 0.5);
      Pages = Preview.Preview().NumPages();
      Shown = ScreenAt150(Preview.Preview().GetPage(1));
      QTest::mouseClick(Preview.btnPrint, Qt::LeftButton);
    });
    ASSERT_TRUE(Server->WaitForOutputs(Before + 1));
    const QString Output = Server->OutputFiles().last();
    const std::vector<QSize> Sheets = PageSizesInPoints(Output);
    ASSERT_GE(Pages, 2);
    ASSERT_EQ(static_cast<int>(Sheets.size()), Case.PagesPerSheet == 0 ? Pages : (Pages + 1) / 2);
    for (const QSize& Sheet : Sheets)
      EXPECT_EQ(Sheet, QSize(612, 1008));
    if (Case.PagesPerSheet != 0)
      continue;
    const QImage Queued = PagesAt150(Output).front();
    const double Turned = std::min(InkMismatch(Shown.transformed(QTransform().rotate(90)), Queued),
                                   InkMismatch(Shown.transformed(QTransform().rotate(-90)), Queued));
    EXPECT_LT(Turned, 0.05);
  }
}

// A print system that hangs (its daemon stopped) holds no window: while a
// question to it waits, the window goes on painting. Printer setting, for a
// printer and for the one set up before (whose dialog would ask the print
// system again), and Print on a printer give up after a few seconds with a
// message. A print window opened meanwhile says that the print system is not
// answering and offers the PDF file, its printers come in once the daemon
// goes on, and a merged print to a PDF file goes out meanwhile.
TEST_F(QueuePrint, AHungPrintSystemHoldsNoWindow)
{
  const auto GoOn = qScopeGuard([this] { Server->Resume(); });
  WithPrintWindow([this](TfrmPrnPreview& Print) {
    Print.cbPrinterName->setCurrentText(TPrivatePrintServer::HoldingQueue);
    bool SetUp = false;
    WhenPrintDialogShows([&SetUp](QDialog& Setup) {
      SetUp = true;
      Setup.reject();
    });
    QTest::mouseClick(Print.btnPrintSet, Qt::LeftButton);
    ASSERT_TRUE(SetUp);
    ASSERT_TRUE(Server->Hang());
    const std::vector<std::pair<QString, QPushButton*>> Cases = {{TPrivatePrintServer::HoldingQueue, Print.btnPrintSet},
                                                                 {TPrivatePrintServer::PdfQueue, Print.btnPrintSet},
                                                                 {TPrivatePrintServer::PdfQueue, Print.btnPrint}};
    for (const auto& [Printer, Button] : Cases) {
      const std::string Case = (Printer + " " + Button->objectName()).toStdString();
      Print.cbPrinterName->setCurrentText(Printer);
      TestPresenter().Reset();
      const TPaintsWhileWaiting Waiting(*Print.stBar);
      QTest::mouseClick(Button, Qt::LeftButton);
      EXPECT_GT(Waiting.Paints(), 0) << Case;
      ASSERT_EQ(TestPresenter().Shown().size(), 1) << Case;
      const QString Text = TestPresenter().Shown().front().Text;
      EXPECT_TRUE(Text.contains("not answering") || Text.contains("did not say in time")) << Text.toStdString();
      EXPECT_TRUE(Print.isVisible()) << Case;
    }
    ASSERT_TRUE(Server->Resume());
  });
  ASSERT_TRUE(Server->Hang());
  WithPrintWindowAsItOpens([this](TfrmPrnPreview& Print) {
    EXPECT_FALSE(Print.PrintersKnown());
    EXPECT_EQ(Print.cbPrinterName->count(), 1);
    EXPECT_EQ(Print.cbPrinterName->currentText(), PdfFileEntry);
    EXPECT_FALSE(Print.btnPrintSet->isEnabled());
    EXPECT_TRUE(Print.lbNoPrinter->isVisible());
    EXPECT_TRUE(Print.lbNoPrinter->text().contains("not answering")) << Print.lbNoPrinter->text().toStdString();
    ASSERT_TRUE(Server->Resume());
    EXPECT_TRUE(QTest::qWaitFor([&Print] { return Print.PrintersKnown(); }, 20000));
    EXPECT_EQ(Print.cbPrinterName->currentText(), TPrivatePrintServer::PdfQueue);
    EXPECT_GE(Print.cbPrinterName->findText(TPrivatePrintServer::HoldingQueue), 0);
    EXPECT_FALSE(Print.lbNoPrinter->isVisible());
  });
  const QString File = Folders.Path("Hung.pdf");
  ASSERT_TRUE(Server->Hang());
  WithPrintWindowAsItOpens([&File](TfrmPrnPreview& Print) {
    Print.AskPdfFileName = [&File] { return File; };
    QTest::mouseClick(Print.btnPrint, Qt::LeftButton);
  });
  ASSERT_TRUE(Server->Resume());
  const std::vector<QImage> Pages = PagesAt150(File);
  ASSERT_EQ(Pages.size(), 1U);
  EXPECT_EQ(ReadLabel(Pages.front(), 0, "hung"), QStringList{"CODE-128:VM9-0001"});
}

// What comes while Print waits on a hung print system, as a posted command
// or a close from the window manager does, runs nothing inside the waiting
// print: a second print is refused, the window closes once the wait ends,
// and the first print then goes no further: no message, and no job when the
// print system answers again.
TEST_F(QueuePrint, ACloseOrSecondPrintWhileThePrintSystemHangsWaitForTheFirst)
{
  const auto GoOn = qScopeGuard([this] { Server->Resume(); });
  const QStringList Jobs = Server->Jobs();
  WithPrintWindow([this](TfrmPrnPreview& Print) {
    Print.cbPrinterName->setCurrentText(TPrivatePrintServer::PdfQueue);
    ASSERT_TRUE(Server->Hang());
    TestPresenter().Reset();
    bool Came = false;
    // Runs in the event loop of the print's wait.
    QTimer::singleShot(0, &Print, [&Print, &Came] {
      Came = true;
      Print.btnPrint->click();
      Print.close();
      EXPECT_TRUE(Print.isVisible()) << "the window closed under the waiting print";
    });
    Print.btnPrint->click();
    EXPECT_TRUE(Came);
    EXPECT_FALSE(Print.isVisible());
    EXPECT_TRUE(TestPresenter().Shown().isEmpty()) << TestPresenter().Shown().front().Text.toStdString();
  });
  ASSERT_TRUE(Server->Resume());
  EXPECT_EQ(Server->Jobs(), Jobs);
}

// Without any printer the window offers only the PDF file and says, beside
// it, that no printer was found; with the server's queues it says nothing.
TEST_F(QueuePrint, ThePrintWindowSaysWhenNoPrinterWasFound)
{
  WithPrintWindow([](TfrmPrnPreview& Print) { EXPECT_FALSE(Print.lbNoPrinter->isVisible()); });
  TPrivatePrintServer::Stop();
  WithPrintWindow([](TfrmPrnPreview& Print) {
    EXPECT_EQ(Print.cbPrinterName->count(), 1);
    EXPECT_EQ(Print.cbPrinterName->currentText(), PdfFileEntry);
    EXPECT_TRUE(Print.lbNoPrinter->isVisible());
    EXPECT_TRUE(Print.lbNoPrinter->text().contains("No printer")) << Print.lbNoPrinter->text().toStdString();
  });
}

namespace {

// The merged design linked to 70 records: they fill three sheets of 30 labels.
class ThreeSheetsOfRecords : public QueuePrint {
protected:
  int Records() const override { return 70; }

  // Opens the printer setting, checks that its page range runs over the
  // print's three sheets and offers no PDF file, and types Pages into its
  // "Pages" box as a user does before pressing Print; Next acts on the
  // dialog should it come back.
  static void TypePages(TfrmPrnPreview& Print, const QString& Pages, const std::function<void(QDialog&)>& Next = {})
  {
    bool Shown = false;
    WhenPrintDialogShows([&](QDialog& Setup) {
      Shown = true;
      UnfoldOptions(Setup);
      auto* From = Setup.findChild<QSpinBox*>("from");
      auto* To = Setup.findChild<QSpinBox*>("to");
      ASSERT_NE(From, nullptr);
      ASSERT_NE(To, nullptr);
      EXPECT_EQ(From->maximum(), 3);
      EXPECT_EQ(To->value(), 3);
      auto* Printers = Setup.findChild<QComboBox*>("printers");
      ASSERT_NE(Printers, nullptr);
      for (int Item = 0; Item < Printers->count(); ++Item)
        EXPECT_FALSE(Printers->itemText(Item).contains("PDF")) << Printers->itemText(Item).toStdString();
      auto* PagesButton = Setup.findChild<QRadioButton*>("pagesRadioButton");
      auto* PagesBox = Setup.findChild<QLineEdit*>("pagesLineEdit");
      ASSERT_NE(PagesButton, nullptr);
      ASSERT_NE(PagesBox, nullptr);
      ASSERT_TRUE(PagesButton->isEnabled());
      QTest::mouseClick(PagesButton, Qt::LeftButton);
      QTest::keyClicks(PagesBox, Pages);
      if (Next)
        WhenDialogShows(Next);
      QTest::mouseClick(Setup.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    QTest::mouseClick(Print.btnPrintSet, Qt::LeftButton);
    EXPECT_TRUE(Shown);
  }
};

} // namespace

// The printer setting of a merged print knows its three sheets: the pages
// typed into its "Pages" box as a user types them, ranges open at either end
// included, reach the print system as the ranges it takes, and it prints
// those sheets, each as the PDF file shows it with its first record in its
// first label. Pages the print cannot have are refused there in the
// program's words, naming what was typed and what may be; the dialog comes
// back with the text as typed. A PDF file, which would print every page, is
// offered neither in the dialog nor through the button.
TEST_F(ThreeSheetsOfRecords, ThePagesTypedInThePrinterSettingPrintThoseSheetsOfTheMergedPrint)
{
  const QString Direct = Folders.Path("all.pdf");
  WithPrintWindow([&](TfrmPrnPreview& Print) {
    Print.cbPrinterName->setCurrentText(PdfFileEntry);
    EXPECT_FALSE(Print.btnPrintSet->isEnabled());
    Print.AskPdfFileName = [Direct] { return Direct; };
    QTest::mouseClick(Print.btnPrint, Qt::LeftButton);
  });
  const std::vector<QImage> Sheets = PagesAt150(Direct);
  ASSERT_EQ(Sheets.size(), 3U);

  struct TRefusal {
    const char* Typed;
    const char* Cause;
  };
  const TRefusal Refusals[] = {
      {"4", "The pages \"4\" chosen in the printer setting go up to page 4."},
      {"2-4", "The pages \"2-4\" chosen in the printer setting go up to page 4."},
      {"5-", "The pages \"5-\" chosen in the printer setting go up to page 5."},
      {"0", "The pages \"0\" chosen in the printer setting name page 0, but pages count from 1."},
      {"2-1", "The pages \"2-1\" chosen in the printer setting run backwards from 2 to 1."},
      {"abc", "The pages \"abc\" chosen in the printer setting cannot be read as pages."},
      {"", "No pages were typed in the printer setting's \"Pages\" box."},
  };
  const QStringList Jobs = Server->Jobs();
  for (const TRefusal& Refusal : Refusals) {
    SCOPED_TRACE(Refusal.Typed);
    WithPrintWindow([&](TfrmPrnPreview& Print) {
      Print.cbPrinterName->setCurrentText(TPrivatePrintServer::PdfQueue);
      ASSERT_TRUE(Print.btnPrintSet->isEnabled());
      TestPresenter().Reset();
      bool CameBack = false;
      TypePages(Print, Refusal.Typed, [&](QDialog& Setup) {
        CameBack = true;
        EXPECT_TRUE(Setup.findChild<QRadioButton*>("pagesRadioButton")->isChecked());
        EXPECT_EQ(Setup.findChild<QLineEdit*>("pagesLineEdit")->text(), QLatin1String(Refusal.Typed));
        EXPECT_FALSE(Setup.findChild<QRadioButton*>("printRange")->isChecked());
        Setup.reject();
      });
      EXPECT_TRUE(CameBack);
      ASSERT_EQ(TestPresenter().Shown().size(), 1);
      EXPECT_EQ(TestPresenter().Shown().front().Text,
                QString::fromLatin1(Refusal.Cause) +
                    " This print has 3 sheets: choose pages from 1 to 3 in the printer setting, for example 2, "
                    "2-3, 1,3 or 3-.");
    });
  }
  EXPECT_EQ(Server->Jobs(), Jobs);

  struct TCase {
    const char* Typed;
    const char* Ranges;
    std::vector<int> Printed;
  };
  const TCase Cases[] = {
      {"2", "2-2", {2}}, {"2-3", "2-3", {2, 3}}, {"1,3", "1-1,3-3", {1, 3}}, {"3-", "3-3", {3}}, {"-2", "1-2", {1, 2}}};
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Typed);
    const int Before = static_cast<int>(Server->OutputFiles().size());
    WithPrintWindow([&](TfrmPrnPreview& Print) {
      Print.cbPrinterName->setCurrentText(TPrivatePrintServer::PdfQueue);
      TypePages(Print, Case.Typed);
      QTest::mouseClick(Print.btnPrint, Qt::LeftButton);
    });
    ASSERT_TRUE(Server->WaitForOutputs(Before + 1));
    EXPECT_EQ(JobAttribute(NewestJob(*Server, TPrivatePrintServer::PdfQueue), "page-ranges"),
              QLatin1String(Case.Ranges));
    const std::vector<QImage> Queued = PagesAt150(Server->OutputFiles().last());
    ASSERT_EQ(Queued.size(), Case.Printed.size());
    for (size_t n = 0; n < Queued.size(); ++n) {
      const int Sheet = Case.Printed[n];
      EXPECT_LT(InkMismatch(Sheets.at(static_cast<size_t>(Sheet - 1)), Queued[n]), 0.02) << Sheet;
      const QString First = QStringLiteral("CODE-128:VM9-%1").arg((Sheet - 1) * 30 + 1, 4, 10, QLatin1Char('0'));
      EXPECT_EQ(ReadLabel(Queued[n], 0, QStringLiteral("pages_%1_%2").arg(n).arg(Sheet)), QStringList{First});
    }
  }
}

namespace {

// Fills the labels as the page does, and at the first label of sheet Sheet
// does what the test asks: fail, fill a disk, or press Stop as a user would.
// Its copies, which lay sheets out on workers, do it there as well.
class TAtSheetSource : public TKXLabelContentSource {
public:
  TAtSheetSource(TKXPageModel& Page, int Sheet, std::function<void()> AtSheet, bool OnWorkers)
      : FPage(Page), FSheet(Sheet), FAtSheet(std::move(AtSheet)), FOnWorkers(OnWorkers)
  {
  }
  void PrintLabel(TKXPPreview& Preview, const TKXLabelPlace& Place, const TDbRecord& Record) override
  {
    if (Place.Sheet == FSheet && !FReached) {
      FReached = true;
      FAtSheet();
    }
    FPage.PrintLabel(Preview, Place, Record);
  }
  std::unique_ptr<TKXLabelContentSource> ForCopy(TKXPageModel& Copy) const override
  {
    return FOnWorkers ? std::make_unique<TAtSheetSource>(Copy, FSheet, FAtSheet, true) : nullptr;
  }

private:
  TKXPageContentSource FPage;
  int FSheet;
  std::function<void()> FAtSheet;
  bool FOnWorkers;
  bool FReached = false;
};

void PressStop()
{
  for (QWidget* Top : QApplication::topLevelWidgets())
    if (Top->objectName() == "frmPrintProg" && Top->isVisible())
      QTest::mouseClick(Top->findChild<QPushButton*>("btAbort"), Qt::LeftButton);
}

// A page of the Letter address stock with a word in every label, printed by
// labels from the real print window to the server's queues.
class QueueOutcome : public PrintServerPage {
protected:
  void SetUp() override
  {
    PrintServerPage::SetUp();
    if (IsSkipped() || HasFatalFailure())
      return;
    TestPresenter().Reset();
    TKXDesigner* Designer = AddPage(AddressStock());
    auto* Label = static_cast<TKXLabel*>(Designer->AdoptObject(std::make_unique<TKXLabel>(Designer->Page())));
    Label->SetObjectBounds(2, 2, 40, 10);
    Label->SetCaption("Queued");
  }

  // Prints Labels labels to Queue with the window's Print button.
  static void PrintLabels(TfrmPrnPreview& Print, const QString& Queue, int Labels)
  {
    Print.cbPrinterName->setCurrentText(Queue);
    EXPECT_EQ(Print.cbPrinterName->currentText(), Queue);
    Print.rbLabels->click();
    Print.seLabels->setValue(Labels);
    QTest::mouseClick(Print.btnPrint, Qt::LeftButton);
  }

  QString OnlyMessage() const
  {
    EXPECT_EQ(TestPresenter().Shown().size(), 1);
    return TestPresenter().Shown().isEmpty() ? QString() : TestPresenter().Shown().front().Text;
  }

  void TearDown() override
  {
    for (const int Id : HeldJobs)
      Server->Cancel(Id);
    PrintServerPage::TearDown();
  }

  // Prints a label to the holding queue; the job sent, or 0 when Print was stopped.
  int PrintHeld()
  {
    const QString Holding = TPrivatePrintServer::HoldingQueue;
    const int Before = NewestJob(*Server, Holding);
    TestPresenter().Reset();
    WithPrintWindow([&](TfrmPrnPreview& Print) {
      PrintLabels(Print, Holding, 1);
      if (!Print.isVisible())
        WhenItComesBack(Print, [](TfrmPrnPreview&) {});
    });
    const int Sent = NewestJob(*Server, Holding);
    if (Sent <= Before)
      return 0;
    HeldJobs.push_back(Sent);
    return Sent;
  }

  // The jobs PrintHeld sent, cancelled when the test ends.
  std::vector<int> HeldJobs;
};

} // namespace

// A print of five sheets that fails at sheet 3, on the window's own thread or
// on a worker, or that the user stops there, gives the queue nothing: the
// print system holds no new job, and the message says nothing went out. A
// failed print brings the window back for another try.
TEST_F(QueueOutcome, APrintThatFailsOrIsStoppedAtSheetThreeSendsTheQueueNothing)
{
  struct TCase {
    const char* Name;
    std::function<void()> AtSheetThree;
    bool OnWorkers;
    QString Message;
  };
  const QString Failed = QStringLiteral("Printing on \"%1\" failed: The labels of sheet 3 could not be drawn.\n"
                                        "Nothing was printed.")
                             .arg(TPrivatePrintServer::PdfQueue);
  const auto Fail = [] { throw EKXError(QStringLiteral("The labels of sheet 3 could not be drawn.")); };
  const TCase Cases[] = {
      {"failed", Fail, false, Failed},
      {"failed on a worker", Fail, true, Failed},
      {"stopped", PressStop, false,
       QStringLiteral("The print was stopped. Nothing was sent to \"%1\".").arg(TPrivatePrintServer::PdfQueue)},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TestPresenter().Reset();
    const QStringList Jobs = Server->Jobs();
    const qsizetype Files = Server->OutputFiles().size();
    bool CameBack = false;
    WithPrintWindow([&](TfrmPrnPreview& Print) {
      Print.MakeLabelSource = [&Case](TKXPageModel& Page) {
        return std::make_unique<TAtSheetSource>(Page, 3, Case.AtSheetThree, Case.OnWorkers);
      };
      PrintLabels(Print, TPrivatePrintServer::PdfQueue, 150);
      EXPECT_EQ(OnlyMessage(), Case.Message);
      if (Case.Message == Failed)
        WhenItComesBack(Print, [&](TfrmPrnPreview& Back) {
          CameBack = true;
          EXPECT_TRUE(Back.btnPrint->isEnabled());
        });
    });
    EXPECT_EQ(CameBack, Case.Message == Failed);
    EXPECT_EQ(Server->Jobs(), Jobs);
    EXPECT_EQ(Server->OutputFiles().size(), Files);
  }
}

// A queue that takes jobs, but not this user's, refuses the job when it is
// handed over: the message names the queue and the print system's reason,
// the print window comes back and closes with its Close button, and then a
// click on the main window's Print button opens the print window again.
TEST_F(QueueOutcome, AJobTheUserMayNotPrintIsRefusedAndEveryWindowStaysUsable)
{
  const QStringList Jobs = Server->Jobs();
  bool CameBack = false;
  WithPrintWindow([&](TfrmPrnPreview& Print) {
    PrintLabels(Print, TPrivatePrintServer::NotAllowedQueue, 1);
    const QString Text = OnlyMessage();
    EXPECT_TRUE(Text.contains(QStringLiteral("The print system refused the job for \"%1\": Not allowed to print.")
                                  .arg(TPrivatePrintServer::NotAllowedQueue)))
        << Text.toStdString();
    EXPECT_TRUE(Text.endsWith("Nothing was printed.")) << Text.toStdString();
    WhenItComesBack(Print, [&](TfrmPrnPreview& Back) {
      CameBack = true;
      QTest::mouseClick(Back.btnClose, Qt::LeftButton);
      EXPECT_FALSE(Back.isVisible());
    });
  });
  EXPECT_TRUE(CameBack);
  EXPECT_EQ(Server->Jobs(), Jobs);

  QToolButton* PrintButton = nullptr;
  for (auto* Button : Window->findChildren<QToolButton*>())
    if (Button->defaultAction() == Window->Action("lbtnPrint") && Button->isVisible())
      PrintButton = Button;
  ASSERT_NE(PrintButton, nullptr);
  bool Opened = false;
  WhenDialogShows([&](QDialog& Dialog) {
    Opened = qobject_cast<TfrmPrnPreview*>(&Dialog) != nullptr;
    Dialog.reject();
  });
  // Through the main window's own window, as the system delivers a click,
  // so that a window still counted modal would swallow it.
  QTest::mouseClick(Window->windowHandle(), Qt::LeftButton, {},
                    PrintButton->mapTo(Window.get(), PrintButton->rect().center()));
  EXPECT_TRUE(QTest::qWaitFor([&] { return Opened; }, 5000));
}

// After the hand-over the job is followed until the print system settles it:
// one that prints is named by its queue and number; one whose printer fails
// is named aborted with the printer's words, and one the queue holds is named
// held, each with a warning, and the print window comes back.
TEST_F(QueueOutcome, AJobIsFollowedToWhatThePrintSystemMadeOfIt)
{
  struct TCase {
    QString Queue;
    QString Message;
    TMessageIcon Icon;
  };
  const TCase Cases[] = {
      {TPrivatePrintServer::PdfQueue, QStringLiteral("The print was sent to \"%1\" as job %2."),
       TMessageIcon::Information},
      {TPrivatePrintServer::FailingQueue,
       QStringLiteral("The print system aborted job %2 on \"%1\": The printer failed."), TMessageIcon::Warning},
      {TPrivatePrintServer::HoldingQueue,
       QStringLiteral("The print system is holding job %2 on \"%1\": it waits until someone releases it."),
       TMessageIcon::Warning},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Queue.toStdString());
    TestPresenter().Reset();
    const int Before = NewestJob(*Server, Case.Queue);
    bool CameBack = false;
    WithPrintWindow([&](TfrmPrnPreview& Print) {
      PrintLabels(Print, Case.Queue, 1);
      const int Job = NewestJob(*Server, Case.Queue);
      EXPECT_GT(Job, Before);
      ASSERT_EQ(TestPresenter().Shown().size(), 1);
      const TMessageRequest& Shown = TestPresenter().Shown().front();
      EXPECT_TRUE(Shown.Text.startsWith(Case.Message.arg(Case.Queue).arg(Job))) << Shown.Text.toStdString();
      EXPECT_EQ(Shown.Icon, Case.Icon);
      // A held job left behind would stop the next print of this design there.
      if (Case.Queue == TPrivatePrintServer::HoldingQueue) {
        EXPECT_TRUE(Server->Cancel(Job));
      }
      if (Case.Icon == TMessageIcon::Warning)
        WhenItComesBack(Print, [&](TfrmPrnPreview&) { CameBack = true; });
      else
        EXPECT_FALSE(Print.isVisible());
    });
    EXPECT_EQ(CameBack, Case.Icon == TMessageIcon::Warning);
  }
}

// Pages 2 to 3 chosen in the printer setting's options print those sheets of
// the five the window lays out: the queue's document has two pages.
TEST_F(QueueOutcome, ThePagesChosenInThePrinterSettingAreTheSheetsThatPrint)
{
  REQUIRE_PROGRAM("pdfinfo", "poppler-utils");
  const int Before = static_cast<int>(Server->OutputFiles().size());
  WithPrintWindow([&](TfrmPrnPreview& Print) {
    Print.cbPrinterName->setCurrentText(TPrivatePrintServer::PdfQueue);
    Print.rbLabels->click();
    Print.seLabels->setValue(150);
    bool Shown = false;
    WhenPrintDialogShows([&](QDialog& Setup) {
      Shown = true;
      UnfoldOptions(Setup);
      auto* Range = Setup.findChild<QRadioButton*>("printRange");
      ASSERT_NE(Range, nullptr);
      ASSERT_TRUE(Range->isVisible());
      ASSERT_TRUE(Range->isEnabled());
      Range->click();
      Setup.findChild<QSpinBox*>("from")->setValue(2);
      Setup.findChild<QSpinBox*>("to")->setValue(3);
      Setup.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    QTest::mouseClick(Print.btnPrintSet, Qt::LeftButton);
    EXPECT_TRUE(Shown);
    QTest::mouseClick(Print.btnPrint, Qt::LeftButton);
  });
  ASSERT_TRUE(Server->WaitForOutputs(Before + 1));
  EXPECT_EQ(PageSizesInPoints(Server->OutputFiles().last()).size(), 2U);
}

// A job the queue holds is named with what the user can do, never by the
// print system's keyword. While the print system's job list shows a job of
// this design held there, Print to that queue, in the window that sent it or
// in any print window opened later, says so and sends nothing more, for both
// jobs would print once released; another printer and a PDF file print at
// once; once the job is cancelled in the queue, Print sends the print again.
TEST_F(QueueOutcome, WhileAJobOfThisDesignIsHeldPrintToThatQueueSaysSoFromAnyPrintWindow)
{
  const QString Holding = TPrivatePrintServer::HoldingQueue;
  const int Before = NewestJob(*Server, Holding);
  int Held = 0;
  WithPrintWindow([&](TfrmPrnPreview& Print) {
    PrintLabels(Print, Holding, 1);
    Held = NewestJob(*Server, Holding);
    ASSERT_GT(Held, Before);
    EXPECT_EQ(OnlyMessage(), QStringLiteral("The print system is holding job %1 on \"%2\": it waits until someone "
                                            "releases it. Release the job in the printer's queue to print it, or "
                                            "cancel it there to print anew.")
                                 .arg(Held)
                                 .arg(Holding));
    WhenItComesBack(Print, [&](TfrmPrnPreview& Back) {
      const QStringList Jobs = Server->Jobs();
      TestPresenter().Reset();
      QTest::mouseClick(Back.btnPrint, Qt::LeftButton);
      EXPECT_EQ(OnlyMessage(), StillHeldMessage({Holding, Held}));
      EXPECT_TRUE(OnlyMessage().startsWith(QStringLiteral("Job %1 of this print still waits").arg(Held)));
      EXPECT_TRUE(Back.isVisible());
      EXPECT_EQ(Server->Jobs(), Jobs);
    });
  });
  ASSERT_GT(Held, 0);

  const QStringList Jobs = Server->Jobs();
  WithPrintWindow([&](TfrmPrnPreview& Print) {
    TestPresenter().Reset();
    PrintLabels(Print, Holding, 1);
    EXPECT_EQ(OnlyMessage(), StillHeldMessage({Holding, Held}));
    EXPECT_TRUE(Print.isVisible());
  });
  EXPECT_EQ(Server->Jobs(), Jobs);

  const int Elsewhere = NewestJob(*Server, TPrivatePrintServer::PdfQueue);
  WithPrintWindow([&](TfrmPrnPreview& Print) { PrintLabels(Print, TPrivatePrintServer::PdfQueue, 1); });
  EXPECT_GT(NewestJob(*Server, TPrivatePrintServer::PdfQueue), Elsewhere);
  const QString File = Folders.Path("Held.pdf");
  WithPrintWindow([&](TfrmPrnPreview& Print) {
    Print.AskPdfFileName = [File] { return File; };
    PrintLabels(Print, PdfFileEntry, 1);
  });
  EXPECT_TRUE(QFile::exists(File));

  ASSERT_TRUE(Server->Cancel(Held));
  int Again = 0;
  WithPrintWindow([&](TfrmPrnPreview& Print) {
    TestPresenter().Reset();
    PrintLabels(Print, Holding, 1);
    Again = NewestJob(*Server, Holding);
    // Held as well, the new job brings the window back once more.
    WhenItComesBack(Print, [](TfrmPrnPreview&) {});
  });
  EXPECT_GT(Again, Held);
  if (Again > 0) {
    EXPECT_TRUE(Server->Cancel(Again));
  }
}

// A PDF file printed into a read-only folder, or into one whose disk is full,
// names the folder as such; the file of that name from before stays as it
// was, no piece of the new one is left beside it, and the window comes back.
TEST_F(QueueOutcome, APdfFileInAReadOnlyOrFullFolderNamesTheFolderAndKeepsTheOldFile)
{
  struct TCase {
    const char* Name;
    bool ReadOnly;
    QString Cause;
  };
  const TCase Cases[] = {
      {"ReadOnly", true, QStringLiteral("The folder \"%1\" is read-only.")},
      {"Full", false, QStringLiteral("The disk that holds the folder \"%1\" is full.")},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const QString Path = Folders.Path(QLatin1String(Case.Name));
    TMountedFolder Folder(Path, 16 * 1024);
    REQUIRE_ORACLE(Folder.Mounted(), Folder.Problem().toStdString());
    const QString File = Folder.FilePath("Labels.pdf");
    const QByteArray Old = "%PDF-1.4 the labels printed before\n";
    WriteTestFile(File, Old);
    // Another file takes what room the old one left, so that the print's
    // first sheets already find the disk full.
    const QString OtherFile = Folder.FilePath("Other files");
    if (Case.ReadOnly) {
      ASSERT_TRUE(Folder.MakeReadOnly());
    } else {
      QFile Other(OtherFile);
      ASSERT_TRUE(Other.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
      const QByteArray Block(1024, 'x');
      while (Other.write(Block) == Block.size()) {
      }
    }
    TestPresenter().Reset();
    bool CameBack = false;
    WithPrintWindow([&](TfrmPrnPreview& Print) {
      Print.AskPdfFileName = [File] { return File; };
      PrintLabels(Print, PdfFileEntry, 150);
      EXPECT_EQ(OnlyMessage(), QStringLiteral("Printing to the PDF file \"%1\" failed: %2\nThe file of that name "
                                              "from before was kept as it was.")
                                   .arg(File, Case.Cause.arg(Path)));
      WhenItComesBack(Print, [&](TfrmPrnPreview&) { CameBack = true; });
    });
    EXPECT_TRUE(CameBack);
    EXPECT_EQ(ReadTestFile(File), Old);
    QStringList Left = QDir(Path).entryList(QDir::Files | QDir::Hidden);
    Left.removeOne(QFileInfo(OtherFile).fileName());
    EXPECT_EQ(Left, QStringList{"Labels.pdf"});
  }
}

// A print to a queue or to a PDF file while the disk of the temporary folder,
// where the print's document is put together, is full names that folder as
// full: nothing reaches the queue, no PDF file is written, nothing of the
// print is left in the temporary folder, and the window comes back.
TEST_F(QueueOutcome, AFullTemporaryFolderIsNamedAndNothingIsSentOrLeft)
{
  const QString Temp = Folders.Path("Temp");
  TMountedFolder Folder(Temp, 64 * 1024);
  REQUIRE_ORACLE(Folder.Mounted(), Folder.Problem().toStdString());
  const QString OtherFile = Folder.FilePath("Other files");
  {
    QFile Other(OtherFile);
    ASSERT_TRUE(Other.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray Block(1024, 'x');
    while (Other.write(Block) == Block.size()) {
    }
  }
  const TScopedEnvironment TempHere("TMPDIR", QFile::encodeName(Temp));
  const QString Cause =
      QStringLiteral("The temporary folder could not take the print's files. The disk that holds the folder \"%1\" "
                     "is full.")
          .arg(Temp);
  const QString File = Folders.Path("Labels.pdf");
  const std::pair<QString, QString> Cases[] = {
      {TPrivatePrintServer::PdfQueue,
       QStringLiteral("Printing on \"%1\" failed: %2\nNothing was printed.").arg(TPrivatePrintServer::PdfQueue, Cause)},
      {PdfFileEntry,
       QStringLiteral("Printing to the PDF file \"%1\" failed: %2\nNo PDF file was written.").arg(File, Cause)},
  };
  for (const auto& [Target, Message] : Cases) {
    SCOPED_TRACE(Target.toStdString());
    TestPresenter().Reset();
    const QStringList Jobs = Server->Jobs();
    bool CameBack = false;
    WithPrintWindow([&](TfrmPrnPreview& Print) {
      Print.AskPdfFileName = [File] { return File; };
      PrintLabels(Print, Target, 150);
      EXPECT_EQ(OnlyMessage(), Message);
      WhenItComesBack(Print, [&](TfrmPrnPreview&) { CameBack = true; });
    });
    EXPECT_TRUE(CameBack);
    EXPECT_EQ(Server->Jobs(), Jobs);
    EXPECT_FALSE(QFile::exists(File));
    EXPECT_EQ(QDir(Temp).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QFileInfo(OtherFile).fileName()});
  }
}

// The print system's spool folder filling while the document is sent (it
// takes the job and then answers the document with HTTP 413) is named as the
// cause: nothing is printed, the job it took is cancelled rather than left
// waiting, and the window comes back.
TEST_F(QueueOutcome, ASpoolFolderThatFillsIsNamedAsTheCause)
{
  const QString Queue = TPrivatePrintServer::PdfQueue;
  const int Before = static_cast<int>(Server->OutputFiles().size());
  REQUIRE_ORACLE(Server->LimitSpool(8 * 1024), "the print server's spool could not be made small");
  // The daemon's own spool comes back however the test ends.
  const std::unique_ptr<TPrivatePrintServer, void (*)(TPrivatePrintServer*)> SpoolBack(
      Server, [](TPrivatePrintServer* Limited) { Limited->LimitSpool(0); });
  TestPresenter().Reset();
  bool CameBack = false;
  WithPrintWindow([&](TfrmPrnPreview& Print) {
    PrintLabels(Print, Queue, 40 * 30);
    EXPECT_EQ(OnlyMessage(),
              QStringLiteral("Printing on \"%1\" failed: The print system refused the job for \"%1\": its spool "
                             "folder has no room for the document, or the document is larger than it takes.\n"
                             "Nothing was printed.")
                  .arg(Queue));
    WhenItComesBack(Print, [&](TfrmPrnPreview&) { CameBack = true; });
  });
  EXPECT_TRUE(CameBack);
  EXPECT_EQ(Server->OutputFiles().size(), Before);
  EXPECT_EQ(JobAttribute(NewestJob(*Server, Queue), "job-state"), QString::number(IPP_JSTATE_CANCELED));
}

// Pages 2 to 3 and two copies chosen in the printer setting stay with the
// window through a print the queue refused and one that failed at sheet 3:
// the next Print sends them. Sent to a PDF file instead, which prints every
// sheet, the pages are said and the user decides.
TEST_F(QueueOutcome, APrintRefusedOrFailedKeepsThePrinterSettingsPagesAndCopies)
{
  const QString Queue = TPrivatePrintServer::PdfQueue;
  const int Before = static_cast<int>(Server->OutputFiles().size());
  const QString File = Folders.Path("Every sheet.pdf");
  const auto AcceptAgain = qScopeGuard([&Queue] { SetQueueAccepting(Queue, true); });
  WithPrintWindow([&](TfrmPrnPreview& Print) {
    Print.cbPrinterName->setCurrentText(Queue);
    Print.rbLabels->click();
    Print.seLabels->setValue(150);
    WhenPrintDialogShows([](QDialog& Setup) {
      UnfoldOptions(Setup);
      Setup.findChild<QRadioButton*>("printRange")->click();
      Setup.findChild<QSpinBox*>("from")->setValue(2);
      Setup.findChild<QSpinBox*>("to")->setValue(3);
      Setup.findChild<QSpinBox*>("copies")->setValue(2);
      Setup.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    QTest::mouseClick(Print.btnPrintSet, Qt::LeftButton);

    Print.cbPrinterName->setCurrentText(PdfFileEntry);
    Print.AskPdfFileName = [File] { return File; };
    QTest::mouseClick(Print.btnPrint, Qt::LeftButton);
    ASSERT_EQ(TestPresenter().Shown().size(), 1);
    EXPECT_EQ(TestPresenter().Shown().front().Icon, TMessageIcon::Question);
    EXPECT_EQ(OnlyMessage(), QStringLiteral("The pages \"2-3\" chosen in the printer setting are for \"%1\": a PDF "
                                            "file takes every sheet of this print. Print every sheet to the PDF file?")
                                 .arg(Queue));
    EXPECT_TRUE(Print.isVisible());
    EXPECT_FALSE(QFile::exists(File));

    Print.cbPrinterName->setCurrentText(Queue);
    ASSERT_TRUE(SetQueueAccepting(Queue, false));
    TestPresenter().Reset();
    QTest::mouseClick(Print.btnPrint, Qt::LeftButton);
    EXPECT_TRUE(OnlyMessage().contains("does not accept jobs")) << OnlyMessage().toStdString();
    EXPECT_TRUE(Print.isVisible());
    ASSERT_TRUE(SetQueueAccepting(Queue, true));

    const TKXLabelSourceMaker Labels = Print.MakeLabelSource;
    Print.MakeLabelSource = [](TKXPageModel& Page) {
      return std::make_unique<TAtSheetSource>(
          Page, 3, [] { throw EKXError(QStringLiteral("The labels of sheet 3 could not be drawn.")); }, false);
    };
    TestPresenter().Reset();
    QTest::mouseClick(Print.btnPrint, Qt::LeftButton);
    EXPECT_TRUE(OnlyMessage().contains("sheet 3 could not be drawn")) << OnlyMessage().toStdString();
    // It comes back once this act has ended: what it needs goes with it.
    WhenItComesBack(Print, [Labels](TfrmPrnPreview& Back) {
      Back.MakeLabelSource = Labels;
      TestPresenter().Reset();
      QTest::mouseClick(Back.btnPrint, Qt::LeftButton);
      EXPECT_FALSE(Back.isVisible());
    });
  });
  ASSERT_TRUE(Server->WaitForOutputs(Before + 1));
  const int Job = NewestJob(*Server, Queue);
  EXPECT_EQ(JobAttribute(Job, "page-ranges"), "2-3");
  EXPECT_EQ(JobAttribute(Job, "copies"), "2");
}

// The temporary folder filling up after the print's first part was joined
// into the queue's spool is named in the words a temporary folder full from
// the start gets; nothing reaches the queue and the window comes back.
TEST_F(QueueOutcome, ATemporaryFolderThatFillsDuringThePrintIsNamedAsWhenFullAtTheStart)
{
  const QString Queue = TPrivatePrintServer::PdfQueue;
  const QString Temp = Folders.Path("Temp");
  TMountedFolder Folder(Temp, 1024 * 1024);
  REQUIRE_ORACLE(Folder.Mounted(), Folder.Problem().toStdString());
  const TScopedEnvironment TempHere("TMPDIR", QFile::encodeName(Temp));
  const QString OtherFile = Folder.FilePath("Other files");
  const QStringList Jobs = Server->Jobs();
  TestPresenter().Reset();
  bool CameBack = false;
  WithPrintWindow([&](TfrmPrnPreview& Print) {
    Print.MakeLabelSource = [OtherFile](TKXPageModel& Page) {
      return std::make_unique<TAtSheetSource>(
          Page, 36, [OtherFile] { FillDisk(OtherFile); }, false);
    };
    // Filled after the first part of the document was joined into the queue's spool.
    PrintLabels(Print, Queue, 40 * 30);
    EXPECT_EQ(OnlyMessage(), QStringLiteral("Printing on \"%1\" failed: The temporary folder could not take the "
                                            "print's files. The disk that holds the folder \"%2\" is full.\n"
                                            "Nothing was printed.")
                                 .arg(Queue, Temp))
        << OnlyMessage().toStdString();
    WhenItComesBack(Print, [&](TfrmPrnPreview&) { CameBack = true; });
  });
  EXPECT_TRUE(CameBack);
  EXPECT_EQ(Server->Jobs(), Jobs);
  EXPECT_EQ(QDir(Temp).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList{QFileInfo(OtherFile).fileName()});
}

// A held job stops Print only for the design that sent it: after one an
// unsaved design sent, a saved design prints to the same queue, and so does
// another design saved under the same file name in another folder; the
// design that sent it, opened again, is stopped.
TEST_F(QueueOutcome, AHeldJobStopsOnlyTheDesignThatSentIt)
{
  const QString Holding = TPrivatePrintServer::HoldingQueue;
  ASSERT_TRUE(QDir().mkpath(Folders.Path("A")));
  ASSERT_TRUE(QDir().mkpath(Folders.Path("B")));
  const QString First = Folders.Path("A/Labels.kvf");
  const QString Second = Folders.Path("B/Labels.kvf");
  ASSERT_TRUE(Window->SaveToQuorvelFile(First));
  ASSERT_TRUE(Window->SaveToQuorvelFile(Second));
  // The design as yet unsaved holds a job of its own.
  const int UnsavedJob = PrintHeld();
  ASSERT_GT(UnsavedJob, 0);

  ASSERT_TRUE(Window->OpenDesignFile(First));
  const int FirstJob = PrintHeld();
  EXPECT_GT(FirstJob, UnsavedJob);

  ASSERT_TRUE(Window->OpenDesignFile(Second));
  EXPECT_GT(PrintHeld(), FirstJob);

  ASSERT_TRUE(Window->OpenDesignFile(First));
  EXPECT_EQ(PrintHeld(), 0);
  EXPECT_EQ(OnlyMessage(), StillHeldMessage({Holding, FirstJob})) << OnlyMessage().toStdString();
}

// A held job follows the design that sent it, whatever it is saved as: saved
// under a name and then another after its print, the design is still stopped
// by it, and so it is once opened again in a new window; another unsaved
// design, in a new window, prints.
TEST_F(QueueOutcome, AHeldJobFollowsItsDesignThroughSaveAs)
{
  const QString Holding = TPrivatePrintServer::HoldingQueue;
  const int Sent = PrintHeld();
  ASSERT_GT(Sent, 0);
  for (const char* Name : {"Sent", "Renamed"}) {
    SCOPED_TRACE(Name);
    TestFileChooser().Reset();
    TestFileChooser().QueueChoice(Folders.Path(Name), 2);
    ASSERT_TRUE(Window->FileSaveAsCmdExecute());
    EXPECT_EQ(PrintHeld(), 0);
    EXPECT_EQ(OnlyMessage(), StillHeldMessage({Holding, Sent})) << OnlyMessage().toStdString();
  }
  const QString Renamed = Window->Document().FileName();
  ASSERT_TRUE(Renamed.contains("Renamed")) << Renamed.toStdString();

  Restart();
  TKXDesigner* Designer = AddPage(AddressStock());
  auto* Label = static_cast<TKXLabel*>(Designer->AdoptObject(std::make_unique<TKXLabel>(Designer->Page())));
  Label->SetObjectBounds(2, 2, 40, 10);
  Label->SetCaption("Another");
  EXPECT_GT(PrintHeld(), Sent);

  // The other design is not kept.
  TestPresenter().Reset();
  TestPresenter().QueueAnswer(TMessageAnswer::No);
  ASSERT_TRUE(Window->OpenDesignFile(Renamed));
  EXPECT_EQ(PrintHeld(), 0);
  EXPECT_EQ(OnlyMessage(), StillHeldMessage({Holding, Sent})) << OnlyMessage().toStdString();
}
