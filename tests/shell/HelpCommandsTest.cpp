#include "MainWindowPage.h"

#include "platform/DocumentOpening.h"
#include "platform/Registry.h"
#include "platform/Ribbon.h"
#include "shell/KXHelpCommands.h"
#include "shell/uAbout.h"
#include "shell/uEnvironmentPage.h"
#include "shell/uLegal.h"
#include "shell/uMainSettings.h"
#include "shell/uSelectSheet.h"
#include "support/AnsweringFileChooser.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/ModalDialogs.h"
#include "support/Oracles.h"
#include "support/PdfWords.h"
#include "support/PrivateDesktop.h"
#include "support/RecordingDesktopServices.h"
#include "support/ScopedEnvironment.h"
#include "support/TestFiles.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTcpServer>
#include <QTest>
#include <QToolButton>

namespace {

class HelpCommands : public TMainWindowPage {
protected:
  void SetUp() override
  {
    TMainWindowPage::SetUp();
    DataModule.SetProgramFolder(Folders.Path("program"));
    Restart();
    TestPresenter().Reset();
  }
  void TearDown() override
  {
    ForgetPendingDialogActions();
    TMainWindowPage::TearDown();
  }

  QList<QToolButton*> VideoButtons() const
  {
    QList<QToolButton*> Buttons;
    for (TKXBar* Group : Window->findChildren<TKXBar*>())
      Buttons += Group->CaptionButtons();
    return Buttons;
  }

  // Sets a server address of the designer's settings.
  static void SetAddress(const QString& Name, const QString& Address)
  {
    TRegistry Registry;
    ASSERT_TRUE(Registry.OpenKey(DesignerSettingsKey, true));
    Registry.WriteString(Name, Address);
  }

  TDesktopRecording Desktop;
};

TEST_F(HelpCommands, TheHelpManualIsAskedOfTheDesktopAndAMissingOneIsReported)
{
  Window->Action("lbtnHelpList")->trigger();
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  EXPECT_TRUE(TestPresenter().Shown().front().Text.contains("VantaMark9Help.pdf"));
  EXPECT_TRUE(Desktop->Opened.isEmpty());

  WriteTestFile(Folders.Path("program/VantaMark9Help.pdf"), "%PDF-1.4\n");
  TestPresenter().Reset();
  Window->Action("lbtnHelpList")->trigger();
  EXPECT_TRUE(TestPresenter().Shown().isEmpty());
  ASSERT_EQ(Desktop->Opened.size(), 1);
  EXPECT_EQ(Desktop->Opened.front(), QUrl::fromLocalFile(Folders.Path("program/VantaMark9Help.pdf")));

  // Nothing opened it: the user is told, with the manual's file to open by other means.
  TestPresenter().Reset();
  Desktop->Opened.clear();
  Desktop->OpenAnswer = false;
  Window->Action("lbtnHelpList")->trigger();
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  EXPECT_TRUE(TestPresenter().Shown().front().Text.contains("PDF viewer"));
  EXPECT_TRUE(TestPresenter().Shown().front().Text.contains(Folders.Path("program/VantaMark9Help.pdf")));
  EXPECT_EQ(Desktop->Opened.size(), 1);
}

// The Help tab's button on a desktop whose entry for PDF files names a
// viewer: the desktop's opener says whether the manual opened, and only a
// viewer that failed brings the message naming the manual, with its words.
TEST_F(HelpCommands, ContentsOfHelpSaysSoWhenTheDesktopsViewerFails)
{
  REQUIRE_PROGRAM("xdg-open", "xdg-utils");
  const QString Manual = Folders.Path("program/VantaMark9Help.pdf");
  WriteTestFile(Manual, "%PDF-1.4\n");
  std::unique_ptr<TDesktopServices> Recorder = SetDesktopServices(std::make_unique<TSystemDesktopServices>());
  const struct {
    const char* Viewer;
    const char* Script;
    bool Told;
  } Cases[] = {{"failing", "echo \"no method available for opening $1\" >&2; exit 1", true},
               {"opening", "exit 0", false}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Viewer);
    TPrivateDesktop PrivateDesktop;
    PrivateDesktop.AddViewer(Case.Viewer,
                             "echo \"$1\" > '" + PrivateDesktop.Path("shown").toLocal8Bit() + "'; " + Case.Script);
    TestPresenter().Reset();
    QToolButton* Button = nullptr;
    for (auto* Each : Window->findChildren<QToolButton*>())
      if (Each->defaultAction() == Window->Action("lbtnHelpList"))
        Button = Each;
    ASSERT_NE(Button, nullptr);
    auto* Ribbon = Window->findChild<QTabWidget*>("rbMain");
    ASSERT_NE(Ribbon, nullptr);
    for (int Tab = 0; Tab < Ribbon->count(); ++Tab)
      if (Ribbon->widget(Tab)->isAncestorOf(Button))
        Ribbon->setCurrentIndex(Tab);
    ASSERT_TRUE(QTest::qWaitFor([Button] { return Button->isVisible(); }));
    QTest::mouseClick(Button, Qt::LeftButton);
    // The window goes on while the opener works; the opening goes once it ended.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          return Window->findChildren<TDocumentOpening*>().isEmpty() &&
                 (!Case.Told || !TestPresenter().Shown().isEmpty());
        },
        60000));
    EXPECT_EQ(ReadTestFile(PrivateDesktop.Path("shown")), Manual.toLocal8Bit() + "\n");
    if (!Case.Told) {
      EXPECT_TRUE(TestPresenter().Shown().isEmpty());
      continue;
    }
    ASSERT_EQ(TestPresenter().Shown().size(), 1);
    EXPECT_TRUE(TestPresenter().Shown().front().Text.contains(Manual));
    EXPECT_TRUE(TestPresenter().Shown().front().Text.contains("no method available for opening"));
  }
  SetDesktopServices(std::move(Recorder));
}

// The manual the build set beside the program, opened by the real command:
// every chapter begins a page of its own under its heading.
TEST_F(HelpCommands, ContentsOfHelpOpensTheBuiltManualAtItsChapters)
{
  REQUIRE_PROGRAM("pdftotext", "poppler-utils");
  const QString ProgramFolder = QFileInfo(VM_DESIGNER_PROGRAM).absolutePath();
  DataModule.SetProgramFolder(ProgramFolder);
  Restart();
  Window->Action("lbtnHelpList")->trigger();
  EXPECT_TRUE(TestPresenter().Shown().isEmpty());
  ASSERT_EQ(Desktop->Opened.size(), 1);
  const QString Manual = Desktop->Opened.front().toLocalFile();
  EXPECT_EQ(Manual, QDir(ProgramFolder).filePath("VantaMark9Help.pdf"));

  QStringList PageHeads;
  for (const std::vector<TPdfWord>& Page : PdfWords(Manual)) {
    QStringList FirstLine;
    for (const TPdfWord& Word : Page) {
      if (Word.YMin > Page.front().YMin + 1)
        break;
      FirstLine << Word.Text;
    }
    PageHeads << FirstLine.join(' ');
  }
  for (const char* Chapter :
       {"Quorvel Vanta Mark 9 Help", "Choosing a label stock", "Placing and editing objects", "Address labels",
        "Printing", "Saving designs and packages", "Settings, updates and help"})
    EXPECT_TRUE(PageHeads.contains(Chapter)) << Chapter << " in " << PageHeads.join(" | ").toStdString();
}

// The web site opens once its address is set; before, the command says so.
TEST_F(HelpCommands, TheWebSiteOpensInTheBrowserOnceItsAddressIsSet)
{
  Window->Action("lbtnQuorvelHomePage")->trigger();
  EXPECT_TRUE(Desktop->Opened.isEmpty());
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  EXPECT_EQ(TestPresenter().Shown().front().Text, "No address is set for the Quorvel website.");

  SetAddress("WebServer", "https://labels.example");
  Window->Action("lbtnQuorvelHomePage")->trigger();
  ASSERT_EQ(Desktop->Opened.size(), 1);
  EXPECT_EQ(Desktop->Opened.front(), QUrl("https://labels.example"));
}

TEST_F(HelpCommands, TheAboutBoxShowsTheBuildTheCatalogueAndTheYears)
{
  Window->SelectSheet()->mbOldMDB = true;
  QString Build, Catalogue, Rights, Legal;
  WhenDialogShows([&](QDialog& About) {
    EXPECT_EQ(About.windowTitle(), "Quorvel Vanta Mark 9");
    Build = About.findChild<QLabel*>("lblPGVer")->text();
    Catalogue = About.findChild<QLabel*>("lblDBVer")->text();
    Rights = About.findChild<QLabel*>("cxLabel1")->text();
    Legal = About.findChild<QLabel*>("lblLegal")->text();
    QTest::mouseClick(About.findChild<QLabel*>("lblHomeLink"), Qt::LeftButton);
    QTest::mouseClick(About.findChild<QLabel*>("lblMailTo"), Qt::LeftButton);
    About.reject();
  });
  Window->Action("lbtnVantaMarkInfo")->trigger();
  EXPECT_TRUE(Build.startsWith("Build: ")) << Build.toStdString();
  EXPECT_EQ(Catalogue, " - " + DataModule.GetAboutItem("Version") + "(The old version)");
  EXPECT_TRUE(Rights.contains("1998-" + QString::number(QDate::currentDate().year())));
  EXPECT_EQ(Legal, "View the End User License Agreement");
  // No address is set for either link: each says so and opens nothing.
  EXPECT_TRUE(Desktop->Opened.isEmpty());
  QStringList Said;
  for (const TMessageRequest& Request : TestPresenter().Shown())
    Said << Request.Text;
  EXPECT_EQ(Said,
            QStringList({"No address is set for the Quorvel website.", "No address is set for the support mail."}));

  SetAddress("WebServer", "https://labels.example");
  WhenDialogShows([](QDialog& About) {
    QTest::mouseClick(About.findChild<QLabel*>("lblHomeLink"), Qt::LeftButton);
    About.reject();
  });
  Window->Action("lbtnVantaMarkInfo")->trigger();
  ASSERT_EQ(Desktop->Opened.size(), 1);
  EXPECT_EQ(Desktop->Opened.front(), QUrl("https://labels.example"));
}

TEST_F(HelpCommands, TheLicencePrintsUnderItsTitle)
{
  REQUIRE_PROGRAM("pdftotext", "poppler-utils");
  const QString Pdf = Folders.Path("licence.pdf");
  WhenDialogShows([Pdf](QDialog& About) {
    WhenDialogShows([Pdf, &About](QDialog& Legal) {
      static_cast<TfrmLegal&>(Legal).ChosenPrinter = [Pdf] {
        auto Printer = std::make_unique<QPrinter>();
        Printer->setOutputFormat(QPrinter::PdfFormat);
        Printer->setOutputFileName(Pdf);
        return Printer;
      };
      QTest::mouseClick(Legal.findChild<QPushButton*>("btnPrint"), Qt::LeftButton);
      QTest::mouseClick(Legal.findChild<QPushButton*>("btnOk"), Qt::LeftButton);
      About.reject();
    });
    QTest::mouseClick(About.findChild<QLabel*>("lblLegal"), Qt::LeftButton);
  });
  Window->Action("lbtnVantaMarkInfo")->trigger();
  QProcess Reader;
  Reader.start("pdftotext", {"-l", "1", Pdf, "-"});
  ASSERT_TRUE(Reader.waitForFinished());
  const QString Text = QString::fromUtf8(Reader.readAllStandardOutput()).trimmed();
  EXPECT_EQ(Text.section('\n', 0, 0).trimmed(), LicenceTitle);
}

// A print system that takes the question and never answers holds no window
// in the system's print dialog: the licence's Print says that it is not
// answering and prints, as the user agrees, to the PDF file the user names.
TEST_F(HelpCommands, TheLicencePrintsToAPdfFileWhileThePrintSystemDoesNotAnswer)
{
  REQUIRE_PROGRAM("pdftotext", "poppler-utils");
  QTcpServer Hung;
  ASSERT_TRUE(Hung.listen(QHostAddress::LocalHost));
  const TScopedEnvironment There("CUPS_SERVER", QByteArray("127.0.0.1:") + QByteArray::number(Hung.serverPort()));
  const QString Pdf = Folders.Path("licence.pdf");
  TestPresenter().Reset();
  TestPresenter().QueueAnswer(TMessageAnswer::Yes);
  TestFileChooser().QueueChoice(Pdf);
  WhenDialogShows([](QDialog& About) {
    WhenDialogShows([&About](QDialog& Legal) {
      QTest::mouseClick(Legal.findChild<QPushButton*>("btnPrint"), Qt::LeftButton);
      QTest::mouseClick(Legal.findChild<QPushButton*>("btnOk"), Qt::LeftButton);
      About.reject();
    });
    QTest::mouseClick(About.findChild<QLabel*>("lblLegal"), Qt::LeftButton);
  });
  Window->Action("lbtnVantaMarkInfo")->trigger();
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  EXPECT_TRUE(TestPresenter().Shown().front().Text.contains("not answering"))
      << TestPresenter().Shown().front().Text.toStdString();
  QProcess Reader;
  Reader.start("pdftotext", {"-l", "1", Pdf, "-"});
  ASSERT_TRUE(Reader.waitForFinished());
  EXPECT_EQ(QString::fromUtf8(Reader.readAllStandardOutput()).trimmed().section('\n', 0, 0).trimmed(), LicenceTitle);
}

TEST_F(HelpCommands, VideoButtonsShowOnceAndTheSettingHidesThemAll)
{
  // Whether the tool panel's and the label-paper page's video buttons are hidden.
  const auto PanelButtonsHidden = [this] {
    return QList<bool>{Window->findChild<QWidget*>("pnInsertVdoHelp")->isHidden(),
                       Window->findChild<QWidget*>("btnLabelEditVdoHelp")->isHidden()};
  };
  EXPECT_EQ(VideoButtons().size(), 6);
  EXPECT_EQ(PanelButtonsHidden(), QList<bool>({false, false}));
  Window->HelpCommands().ShowVideoHelpButtons(true);
  EXPECT_EQ(VideoButtons().size(), 6);

  // The settings page of the backstage, as File opens it.
  const auto OpenSettings = [this]() -> TEnvironmentPage& {
    QTest::mouseClick(Window->findChild<QToolButton*>("rbApplicationButton"), Qt::LeftButton);
    Window->findChild<QTabWidget*>("rbBackView")->setCurrentWidget(Window->findChild<QWidget*>("bvsEnvironment"));
    return Window->EnvironmentPage();
  };
  TEnvironmentPage& Settings = OpenSettings();
  Settings.cbSetVideoBtns->setChecked(false);
  QTest::mouseClick(Settings.btnEnvOk, Qt::LeftButton);
  EXPECT_TRUE(VideoButtons().isEmpty());
  EXPECT_EQ(PanelButtonsHidden(), QList<bool>({true, true}));

  OpenSettings().cbSetVideoBtns->setChecked(true);
  QTest::mouseClick(Settings.btnEnvOk, Qt::LeftButton);
  EXPECT_EQ(VideoButtons().size(), 6);
  EXPECT_EQ(PanelButtonsHidden(), QList<bool>({false, false}));
}

TEST_F(HelpCommands, EveryVideoButtonOpensTheVideosOfItsSection)
{
  const struct {
    const char* Button;
    const char* Title;
    const char* FirstVideo;
  } Cases[] = {
      {"tbBasicToolVdoHelp", "───파일 : 동영상 도움말───", "샘플디자인"},
      {"tbImageToolVdoHelp", "───이미지 : 동영상 도움말───", "이미지 편집 1"},
      {"tbDataManagerToolVdoHelp", "───자료 : 동영상 도움말───", "쉬운 자료 만들기"},
      {"tbDataManagerVdoHelp", "───자료 검색 : 동영상 도움말───", "쉬운 자료 만들기"},
      {"tbInsertVdoHelp", "───도구모음 : 동영상 도움말───", "필드 불러오기"},
      {"tbImageToolLVdoHelp", "───이미지 편집 : 동영상 도움말───", "이미지 편집 1"},
      {"btnInsertVdoHelp", "───도구모음 : 동영상 도움말───", "필드 불러오기"},
      {"btnLabelEditVdoHelp", "───라벨용지 : 동영상 도움말───", "페이지 편집"},
  };
  SetAddress("VideoHelpAddress", "https://video.example/%1");
  QMenu* Menu = Window->HelpCommands().pmVideoList();
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Button);
    auto* Button = Window->findChild<QAbstractButton*>(Case.Button);
    ASSERT_NE(Button, nullptr);
    Desktop->Opened.clear();
    Button->click();
    ASSERT_TRUE(QTest::qWaitFor([Menu] { return Menu->isVisible(); }));
    const QList<QAction*> Items = Menu->actions();
    ASSERT_GE(Items.size(), 2);
    EXPECT_EQ(Items[0]->text(), QString::fromUtf8(Case.Title));
    EXPECT_FALSE(Items[0]->isEnabled());
    EXPECT_EQ(Items[1]->text(), QString::fromUtf8(Case.FirstVideo));
    Items[1]->trigger();
    Menu->close();
    ASSERT_EQ(Desktop->Opened.size(), 1);
    EXPECT_EQ(Desktop->Opened.front().toString(), Items[1]->toolTip());
  }
}

TEST(VideoMenu, EachSectionListsItsVideosUnderItsTitle)
{
  const QString Address = "https://video.test/%1";
  const struct {
    const char* Hint;
    int Videos;
    int SeparatorAfter;
    const char* Title;
  } Cases[] = {
      {"파일 : 동영상 도움말", 4, 1, "───파일 : 동영상 도움말───"},
      {"이미지 편집 : 동영상 도움말", 2, 0, "───이미지 편집 : 동영상 도움말───"},
      {"자료관리 : 동영상 도움말", 13, 12, "───자료 : 동영상 도움말───"},
      {"도구모음 : 동영상 도움말", 13, 0, "───도구모음 : 동영상 도움말───"},
      {"라벨용지 : 동영상 도움말", 1, 0, "───라벨용지 : 동영상 도움말───"},
      {"Skin : 동영상 도움말", 0, 0, ""},
  };
  for (const auto& Case : Cases) {
    const QList<TVideoMenuEntry> Entries = VideoMenuEntries(QString::fromUtf8(Case.Hint), Address);
    SCOPED_TRACE(Case.Hint);
    if (Case.Videos == 0) {
      EXPECT_TRUE(Entries.isEmpty());
      continue;
    }
    ASSERT_EQ(Entries.size(), 1 + Case.Videos + (Case.SeparatorAfter > 0 ? 1 : 0));
    EXPECT_TRUE(Entries[0].Title);
    EXPECT_EQ(Entries[0].Caption, QString::fromUtf8(Case.Title));
    if (Case.SeparatorAfter > 0) {
      EXPECT_TRUE(Entries[1 + Case.SeparatorAfter].Separator);
    }
    EXPECT_TRUE(Entries[1].Address.startsWith("https://video.test/"));
  }
}

} // namespace
