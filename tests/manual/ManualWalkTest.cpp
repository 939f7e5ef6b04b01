#include "shell/MainWindowPage.h"

#include "ManualJobs.h"
#include "ManualWalk.h"

#include "document/KXDAutoCD.h"
#include "document/KXDLabel.h"
#include "support/BarcodeReaders.h"
#include "support/Oracles.h"
#include "support/ProgramRun.h"
#include "support/SmallScreen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTest>

#include <gmock/gmock.h>

#include <memory>
#include <ostream>

// Texts in failure messages as a person reads them.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& Text, std::ostream* Out)
{
  *Out << '"' << Text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

// A walk whose disagreements fail the test with the chapter and its words;
// its pictures go to the test output for a person to look at.
class TTestWalk : public TManualWalk {
public:
  using TManualWalk::TManualWalk;

  void Picture(QWidget& Shown, const char* Name) override
  {
    QCoreApplication::processEvents();
    QDir().mkpath(QStringLiteral(VM_TEST_OUTPUT_DIR));
    Shown.grab().save(QStringLiteral(VM_TEST_OUTPUT_DIR "/manual_%1.png").arg(QLatin1String(Name)));
  }

  QStringList Disagreements;

protected:
  void Report(const QString& Disagreement) override { Disagreements << Disagreement; }
};

// The jobs of the manual done by its words on a 1280 x 800 screen, from the
// first start of the program, each checked on what the user gets: the labels
// showing the records, the printed PDF, the barcodes on it and the saved
// package opened again.
class ManualOnSmallScreen : public TMainWindowPage {
protected:
  void SetUp() override
  {
    if (!OnTheSmallScreen())
      GTEST_SKIP() << "runs on the 1280 x 800 screen ManualWalk.TheJobsByTheManualsWords gives it";
    TMainWindowPage::SetUp();
    if (HasFatalFailure())
      return;
    StartAsAtFirstStart();
    ASSERT_FALSE(HasFatalFailure());
    Window->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    Walk = std::make_unique<TTestWalk>(*Window);
    Files = std::make_unique<TManualFiles>(Folders.Documents());
  }

  void TearDown() override
  {
    if (Walk) {
      EXPECT_THAT(Walk->Disagreements, testing::IsEmpty()) << "steps where program and manual disagree";
    }
    Walk.reset();
    TMainWindowPage::TearDown();
  }

  // The texts the label shown now holds: its fields and texts.
  QStringList LabelTexts() const
  {
    QStringList Texts;
    for (const auto& Object : Page()->Objects())
      if (const auto* Text = dynamic_cast<const TKXCustomLabel*>(Object.get()))
        Texts << Text->Caption();
    return Texts;
  }

  static QString PdfText(const QString& Pdf)
  {
    return QString::fromUtf8(RunProgram(QStringLiteral("pdftotext"), {Pdf, QStringLiteral("-")}).Output);
  }

  // The first sheet of Pdf rendered as a printer would, kept in the test
  // output for a person to look at.
  static QString Sheet(const QString& Pdf)
  {
    QDir().mkpath(QStringLiteral(VM_TEST_OUTPUT_DIR));
    const QString Sheet = QStringLiteral(VM_TEST_OUTPUT_DIR "/manual_%1").arg(QFileInfo(Pdf).completeBaseName());
    RunProgram(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                                            QStringLiteral("-singlefile"), Pdf, Sheet});
    return Sheet + QStringLiteral(".png");
  }

  // Prints every record or one sheet of labels as the printing chapter says,
  // and gives the text of the PDF.
  QString Print(bool Records, const QString& Name)
  {
    const QString Pdf = Files->Output(Name);
    ::PrintToPdf(*Walk, Records, Pdf);
    EXPECT_TRUE(QFile::exists(Pdf)) << Name.toStdString();
    return PdfText(Pdf);
  }

  // Saves the design as a package and opens it again as the saving chapter
  // says: the label comes back with the same objects and texts.
  void ExpectOpensAgainAlike(const QString& Name)
  {
    const QStringList Texts = LabelTexts();
    const size_t Objects = Page()->Objects().size();
    const QString Package = Files->Output(Name);
    SaveAndOpenAgain(*Walk, Package);
    EXPECT_TRUE(QFile::exists(Package));
    EXPECT_EQ(Window->Document().FileName(), Package);
    EXPECT_EQ(Page()->Objects().size(), Objects);
    EXPECT_EQ(LabelTexts(), Texts);
  }

  QString RecordCounter() const { return Window->findChild<QLabel*>(QStringLiteral("stDataCounter"))->text(); }

  std::unique_ptr<TManualFiles> Files;
  std::unique_ptr<TTestWalk> Walk;
};

// The address book the walk writes: name, street, town, postcode.
const QStringList Names{"Ada Brightwell", "Tomas Reyes", "Mina Okafor", "Jonas Lindqvist"};
const QStringList Postcodes{"OX1 2AB", "PL4 7QT", "KB9 1LS", "FW2 6DN"};

TEST_F(ManualOnSmallScreen, AddressLabels)
{
  MakeAddressLabels(*Walk, *Files);
  EXPECT_THAT(LabelTexts(), testing::IsSupersetOf({"Ada Brightwell", "12 Mill Lane", "Oxbridge", "OX1 2AB"}));
  EXPECT_TRUE(RecordCounter().endsWith("1 / 4")) << RecordCounter().toStdString();
  Walk->PressOnRibbon(QStringLiteral("Data"), QStringLiteral("Next data"));
  EXPECT_THAT(LabelTexts(), testing::Contains("Tomas Reyes"));
  Walk->PressOnRibbon(QStringLiteral("Data"), QStringLiteral("First data"));

  const QString Printed = Print(true, QStringLiteral("Addresses.pdf"));
  for (const QString& Name : Names)
    EXPECT_TRUE(Printed.contains(Name)) << Name.toStdString();
  // zbar 0.23 misses the code of "FW2 6DN" in any rendering, which ZXing and
  // a phone read: each postcode's code is read with ZXing.
  QStringList Expected;
  for (const QString& Postcode : Postcodes)
    Expected << QStringLiteral("Code128:") + Postcode;
  EXPECT_THAT(ZxingSymbols(Sheet(Files->Output(QStringLiteral("Addresses.pdf")))),
              testing::UnorderedElementsAreArray(Expected));
  ExpectOpensAgainAlike(QStringLiteral("Addresses.kvz"));
}

TEST_F(ManualOnSmallScreen, NameBadges)
{
  MakeNameBadges(*Walk, *Files);
  EXPECT_THAT(LabelTexts(), testing::IsSupersetOf({"Ada Brightwell", "Brightwell Joinery"}));
  // Name, company, the portrait and the logo.
  EXPECT_EQ(Page()->Objects().size(), 4u);
  const QString Printed = Print(true, QStringLiteral("Badges.pdf"));
  for (const char* Guest : {"Ada Brightwell", "Tomas Reyes", "Mina Okafor", "Harbour Freight", "Kettleby Library"})
    EXPECT_TRUE(Printed.contains(QLatin1String(Guest))) << Guest;
  ExpectOpensAgainAlike(QStringLiteral("Badges.kvz"));
}

TEST_F(ManualOnSmallScreen, BusinessCards)
{
  MakeBusinessCards(*Walk);
  Print(false, QStringLiteral("Cards.pdf"));
  const QStringList Codes = ZbarSymbols(Sheet(Files->Output(QStringLiteral("Cards.pdf"))));
  // The card pasted onto every card of the sheet: five rows of two.
  EXPECT_EQ(Codes.size(), 10);
  for (const QString& Code : Codes) {
    EXPECT_TRUE(Code.startsWith(QStringLiteral("QR-Code:MECARD:"))) << Code.toStdString();
    for (const QString& Detail : {BusinessCardDetails()[0], BusinessCardDetails()[1], BusinessCardDetails()[4]})
      EXPECT_TRUE(Code.contains(Detail)) << Code.toStdString();
  }
  ExpectOpensAgainAlike(QStringLiteral("Cards.kvz"));
}

TEST_F(ManualOnSmallScreen, CdLabels)
{
  MakeCdLabel(*Walk, *Files);
  QString TrackList;
  for (const auto& Object : Page()->Objects())
    if (const auto* Tracks = dynamic_cast<const TKXAutoCD*>(Object.get()))
      TrackList = Tracks->Caption();
  for (const QString& Track : {QStringLiteral("Harbour Lights"), QStringLiteral("Orchard Road"),
                               QStringLiteral("Café Olé"), QStringLiteral("Jürgen Müller")})
    EXPECT_TRUE(TrackList.contains(Track)) << Track.toStdString() << " in " << TrackList.toStdString();
  const QString Printed = Print(false, QStringLiteral("Disc.pdf"));
  // The label pasted onto the sheet's other disc.
  EXPECT_EQ(Printed.count(QStringLiteral("Orchard Road")), 2) << Printed.toStdString();
  ExpectOpensAgainAlike(QStringLiteral("Disc.kvz"));
}

TEST_F(ManualOnSmallScreen, DataManager)
{
  const QString Book = Files->Output(QStringLiteral("myaddr.xlsx"));
  MakeAddressBook(*Walk, Book,
                  {{"Kim Minsoo", "Quorvel Labels", "PL4 7QT", "2 Lake Road"},
                   {"Lee Jiyoung", "Harbour Freight", "KB9 1LS", "3 Chapel Row"}});
  // The workbook is kept as saved; the data manager works on its copy, and says so.
  EXPECT_TRUE(QFile::exists(Book));
  EXPECT_TRUE(QFile::exists(Files->Output(QStringLiteral("myaddr_FD01.XLSX"))));
  EXPECT_THAT(Walk->Messages(), testing::Contains(testing::ResultOf(
                                    [](const QString& Text) { return Text.contains("myaddr_FD01.XLSX"); }, true)));
  EXPECT_THAT(LabelTexts(), testing::IsSupersetOf({"Kim Minsoo", "Quorvel Labels", "PL4 7QT", "2 Lake Road"}));
  EXPECT_TRUE(RecordCounter().endsWith("1 / 2")) << RecordCounter().toStdString();
  const QString Printed = Print(true, QStringLiteral("MyAddresses.pdf"));
  for (const char* Name : {"Kim Minsoo", "Lee Jiyoung", "Harbour Freight"})
    EXPECT_TRUE(Printed.contains(QLatin1String(Name))) << Name;
  ExpectOpensAgainAlike(QStringLiteral("MyAddresses.kvz"));
}

// A caption the window does not show is reported with the chapter and the
// manual's words, and the walk goes on.
class ManualWalkCaptions : public TMainWindowPage {};

TEST_F(ManualWalkCaptions, ACaptionTheWindowLacksNamesTheChapterAndTheWords)
{
  AddPage(AddressStock());
  TTestWalk Walk(*Window);
  Walk.Chapter(QStringLiteral("Address labels"));
  Walk.PressOnRibbon(QStringLiteral("Data"), QStringLiteral("Data manager"));
  Walk.PressOnRibbon(QStringLiteral("Records"), QStringLiteral("Next data"));
  Walk.Choose(*Window, QStringLiteral("Classify sheets"), QStringLiteral("Avery"));
  EXPECT_THAT(
      Walk.Disagreements,
      testing::ElementsAre("Address labels: the window \"Quorvel Vanta Mark 9\" shows no button \"Data manager\"",
                           "Address labels: the ribbon has no tab \"Records\"",
                           "Address labels: the window \"Quorvel Vanta Mark 9\" shows no list \"Classify sheets\""));
}

} // namespace

// Starts this program again on a 1280 x 800 screen of its own, where the
// cases above do the manual's jobs by its words.
TEST(ManualWalk, TheJobsByTheManualsWords)
{
  for (const char* Reader : {"pdftotext", "pdftoppm", "zbarimg", "ZXingReader"})
    REQUIRE_ORACLE(ProgramInstalled(QLatin1String(Reader)), "poppler's, zbar's and ZXing's tools to read the print");
  const TSmallScreenRun Run = RunOnTheSmallScreen(QStringLiteral("ManualOnSmallScreen.*"), 280000);
  ASSERT_TRUE(Run.Finished);
  EXPECT_EQ(Run.ExitCode, 0) << Run.Output.toStdString();
  EXPECT_TRUE(Run.Output.contains(QStringLiteral("[  PASSED  ] 5 tests"))) << Run.Output.toStdString();
}
