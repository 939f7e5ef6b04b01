#include "MainWindowPage.h"
#include "ShellTestFolders.h"

#include "document/KXDLabel.h"
#include "platform/FileReplacement.h"
#include "platform/ZipArchive.h"
#include "shell/KXMergeSet.h"
#include "support/AnsweringFileChooser.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/DataTableFiles.h"
#include "support/LinkedPictures.h"
#include "support/ModalDialogs.h"
#include "support/Oracles.h"
#include "support/PdfWords.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

struct TGuest {
  const char* Name;
  const char* Note;
  Qt::GlobalColor Portrait;
};

const TGuest Guests[] = {{"Kim", "Vegetarian lunch", Qt::red},
                         {"Lee", "Arrives Tuesday", Qt::darkGreen},
                         {"Park", "Speaker tonight", Qt::blue}};

// A badge design in the office folder: a dBase list of guests whose notes lie
// in its memo file and whose portraits it names by their full paths, every
// field placed and the portrait shown in a data picture.
class PackageWholeJob : public TMainWindowPage {
protected:
  void SetUp() override
  {
    TMainWindowPage::SetUp();
    AddPage(AddressStock());
    QDir().mkpath(Folders.Path("office/portraits"));
    QList<QStringList> Rows;
    for (const TGuest& Guest : Guests)
      Rows << QStringList{Guest.Name, Guest.Note,
                          WritePlainPicture(Folders.Path(QStringLiteral("office/portraits/%1.png").arg(Guest.Name)), 40,
                                            50, Guest.Portrait)};
    WriteDbaseTable(Folders.Path("office/guests.dbf"), {{"Name", 'C', 20}, {"Note", 'M', 10}, {"Image1", 'C', 200}},
                    Rows);
    ASSERT_TRUE(QFileInfo(Folders.Path("office/guests.dbt")).isFile());
    LinkThroughDataWizard(Folders.Path("office/guests.dbf"));
    WhenDialogShows([](QDialog& Dialog) {
      Dialog.findChild<QComboBox*>("cbxSetField")->setCurrentText("Image1");
      QTest::mouseClick(Dialog.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
    });
    Press("btnImageData");
    TestPresenter().Reset();
  }

  void SaveAs(const QString& FileName, int Filter)
  {
    TestFileChooser().Reset();
    TestFileChooser().QueueChoice(FileName, Filter);
    Window->Action("btnSaveAs")->trigger();
  }

  // The design printed by records into Name.pdf, and its first page as pixels.
  QImage Print(const QString& Name)
  {
    const QString Pdf = Folders.Path(Name + ".pdf");
    EXPECT_TRUE(PrintToPdf(Pdf));
    const QString Prefix = Folders.Path(Name);
    RunProgram("pdftoppm", {"-r", "100", "-png", "-singlefile", Pdf, Prefix});
    FLastWords.clear();
    for (const auto& Page : PdfWords(Pdf))
      for (const TPdfWord& Word : Page)
        FLastWords << Word.Text;
    QDir().mkpath(VM_TEST_OUTPUT_DIR);
    QFile::copy(Prefix + ".png", QStringLiteral(VM_TEST_OUTPUT_DIR "/shell_PackageWholeJob_%1.png").arg(Name));
    return QImage(Prefix + ".png");
  }

  // Every guest's name, note and portrait are on the page.
  void ExpectEveryGuest(const QImage& Page) const
  {
    ASSERT_FALSE(Page.isNull());
    const QString Words = FLastWords.join(' ');
    for (const TGuest& Guest : Guests) {
      EXPECT_TRUE(Words.contains(Guest.Name)) << Guest.Name;
      EXPECT_TRUE(Words.contains(Guest.Note)) << Guest.Note;
      EXPECT_TRUE(Shows(Page, Guest.Portrait)) << Guest.Name << "'s portrait";
    }
  }

  // Writes each guest's portrait anew at the place the list names, in the
  // colour Faces gives in the guests' order, at the size it had.
  void ReplacePortraits(const std::vector<Qt::GlobalColor>& Faces) const
  {
    QDir().mkpath(Folders.Path("office/portraits"));
    for (std::size_t Guest = 0; Guest < Faces.size(); ++Guest)
      WritePlainPicture(Folders.Path(QStringLiteral("office/portraits/%1.png").arg(Guests[Guest].Name)), 40, 50,
                        Faces[Guest]);
  }

  // Whether Pixel is Colour as the PDF's renderer gives it.
  static bool Near(QColor Pixel, QColor Colour)
  {
    constexpr int Off = 24;
    return std::abs(Pixel.red() - Colour.red()) < Off && std::abs(Pixel.green() - Colour.green()) < Off &&
           std::abs(Pixel.blue() - Colour.blue()) < Off;
  }

  // Whether a patch of Colour shows on Page.
  static bool Shows(const QImage& Page, QColor Colour)
  {
    int Found = 0;
    for (int Y = 0; Y < Page.height(); ++Y)
      for (int X = 0; X < Page.width(); ++X)
        Found += Near(Page.pixelColor(X, Y), Colour);
    return Found > 100;
  }

  // Page with only the guests' portraits on it, every other pixel white: the
  // pictures as they print, whatever names the labels' texts give them.
  static QImage PortraitsOf(const QImage& Page)
  {
    QImage Portraits = Page.convertToFormat(QImage::Format_RGB32);
    for (int Y = 0; Y < Portraits.height(); ++Y)
      for (int X = 0; X < Portraits.width(); ++X)
        if (std::none_of(std::begin(Guests), std::end(Guests),
                         [&](const TGuest& Guest) { return Near(Portraits.pixelColor(X, Y), Guest.Portrait); }))
          Portraits.setPixelColor(X, Y, Qt::white);
    return Portraits;
  }

  // Another user's settings, documents and temp folder, as on another computer.
  void MoveToAnotherComputer()
  {
    Close();
    OtherComputer.emplace();
    Restart();
  }

  QStringList FLastWords;
  std::optional<TShellTestFolders> OtherComputer;
};

} // namespace

// The package carries the list, its memo file and the portraits: opened on
// another computer where the office's files are gone, it prints every guest
// as the office did; saved from there as a design into a folder that holds
// another list of the same name, it copies all of that beside itself, the
// portraits flat in a folder named after it, and with that folder moved and
// reopened in a new designer it prints the same page again.
TEST_F(PackageWholeJob, ARoundTripToAnotherComputerPrintsEveryGuestAsTheOfficeDid)
{
  REQUIRE_PROGRAM("pdftoppm", "poppler-utils");
  REQUIRE_PROGRAM("pdftotext", "poppler-utils");
  const QImage Office = Print("office");
  ExpectEveryGuest(Office);
  const QString Package = Folders.Path("Badges.kvz");
  SaveAs(Package, 1);
  ASSERT_EQ(Window->Document().FileName(), Package);
  EXPECT_TRUE(TestPresenter().Shown().isEmpty()) << TestPresenter().Shown().front().Text.toStdString();
  UnzipArchive(Package, Folders.Path("unpacked/"));
  EXPECT_TRUE(QFileInfo(Folders.Path("unpacked/Data/guests.dbt")).isFile()) << "the memo file travels with its list";

  Window->FileCloseCmdExecute();
  ASSERT_TRUE(QDir().rename(Folders.Path("office"), Folders.Path("office-moved")));
  MoveToAnotherComputer();
  ASSERT_TRUE(Window->OpenDesignFile(Package));
  for (const TMessageRequest& Shown : TestPresenter().Shown())
    ADD_FAILURE() << Shown.Text.toStdString();
  const QImage FromPackage = Print("package");
  ExpectEveryGuest(FromPackage);
  EXPECT_EQ(FromPackage, Office);

  QDir().mkpath(Folders.Path("kept"));
  WriteTestFile(Folders.Path("kept/guests.dbf"), "another list of guests");
  TestPresenter().Reset();
  SaveAs(Folders.Path("kept/Badges.kvf"), 2);
  ASSERT_EQ(Window->Document().FileName(), Folders.Path("kept/Badges.kvf"));
  EXPECT_EQ(ReadTestFile(Folders.Path("kept/guests.dbf")), "another list of guests");
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  const QString Told = TestPresenter().Shown().front().Text;
  for (const QString& Copied : {Folders.Path("kept/guests (2).dbf"), Folders.Path("kept/guests (2).dbt")})
    EXPECT_TRUE(Told.contains(QDir::toNativeSeparators(Copied))) << Told.toStdString();
  EXPECT_EQ(Told.count(".png"), 3) << Told.toStdString();
  EXPECT_EQ(QDir(Folders.Path("kept")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            (QStringList{"Badges", "Badges.kvf", "guests (2).dbf", "guests (2).dbt", "guests.dbf"}))
      << "the portraits lie in one folder named after the design";
  EXPECT_EQ(QDir(Folders.Path("kept/Badges")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            (QStringList{"Kim.png", "Lee.png", "Park.png"}))
      << "each under its own name, as the user looks for it";

  // The kept folder moved elsewhere whole: the user points the design at
  // its list there, and every portrait is found beside it.
  Window->FileCloseCmdExecute();
  ASSERT_TRUE(QDir().rename(Folders.Path("kept"), Folders.Path("moved")));
  Restart();
  TestPresenter().Reset();
  TestFileChooser().Reset();
  TestFileChooser().QueueChoice(Folders.Path("moved/guests (2).dbf"));
  ASSERT_TRUE(Window->OpenDesignFile(Folders.Path("moved/Badges.kvf")));
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  EXPECT_TRUE(TestPresenter().Shown().front().Text.startsWith("Cannot open connected file 'guests (2).dbf'"));
  const QImage Reopened = Print("reopened");
  ExpectEveryGuest(Reopened);
  EXPECT_EQ(PortraitsOf(Reopened), PortraitsOf(Office)) << "the labels name the portraits where they lie now";
}

// Two offices keep their portraits at the same place and their badge
// packages under the same name. In one running designer a portrait replaced
// on disk prints as the new face at the next print, and each package, opened
// after the other with the portraits gone from their place, prints its own
// faces exactly as its office printed them, whichever was opened before.
TEST_F(PackageWholeJob, TwoOfficesWithPortraitsOfTheSameNamesEachPrintTheirOwnFaces)
{
  REQUIRE_PROGRAM("pdftoppm", "poppler-utils");
  REQUIRE_PROGRAM("pdftotext", "poppler-utils");
  const std::vector<Qt::GlobalColor> FacesOfB = {Qt::magenta, Qt::cyan, Qt::darkYellow};
  const QImage OfficeA = Print("office-a");
  ExpectEveryGuest(OfficeA);
  QDir().mkpath(Folders.Path("a"));
  QDir().mkpath(Folders.Path("b"));
  SaveAs(Folders.Path("a/Badges.kvz"), 1);
  ASSERT_EQ(Window->Document().FileName(), Folders.Path("a/Badges.kvz"));

  ReplacePortraits(FacesOfB);
  const QImage OfficeB = Print("office-b");
  for (std::size_t Guest = 0; Guest < FacesOfB.size(); ++Guest) {
    EXPECT_TRUE(Shows(OfficeB, FacesOfB[Guest])) << Guests[Guest].Name << "'s new portrait";
    EXPECT_FALSE(Shows(OfficeB, Guests[Guest].Portrait)) << Guests[Guest].Name << "'s old portrait";
  }
  SaveAs(Folders.Path("b/Badges.kvz"), 1);
  ASSERT_EQ(Window->Document().FileName(), Folders.Path("b/Badges.kvz"));
  ASSERT_TRUE(QDir(Folders.Path("office/portraits")).removeRecursively());

  const struct {
    const char* Package;
    const QImage& Printed;
  } Opened[] = {{"a", OfficeA}, {"b", OfficeB}, {"a", OfficeA}};
  for (const auto& Office : Opened) {
    SCOPED_TRACE(Office.Package);
    TestPresenter().Reset();
    ASSERT_TRUE(Window->OpenDesignFile(Folders.Path(QStringLiteral("%1/Badges.kvz").arg(Office.Package))));
    for (const TMessageRequest& Shown : TestPresenter().Shown())
      ADD_FAILURE() << Shown.Text.toStdString();
    EXPECT_EQ(Print(QStringLiteral("package-%1").arg(Office.Package)), Office.Printed);
  }
}

// A design saved from the package onto a disk with room for each file of the
// job but not for the design is refused whole: the list, its memo file and
// the portraits copied for it go again with every folder made for them, and
// the design goes on from the package as it was.
TEST_F(PackageWholeJob, ADesignRefusedForRoomLeavesNothingBesideIt)
{
  REQUIRE_PROGRAM("pdftoppm", "poppler-utils");
  REQUIRE_PROGRAM("pdftotext", "poppler-utils");
  const QString Package = Folders.Path("Badges.kvz");
  SaveAs(Package, 1);
  Window->FileCloseCmdExecute();
  ASSERT_TRUE(QDir().rename(Folders.Path("office"), Folders.Path("office-moved")));
  MoveToAnotherComputer();
  ASSERT_TRUE(Window->OpenDesignFile(Package));
  // A long text makes the design larger than any file of its job.
  auto* Text = static_cast<TKXLabel*>(Page()->AdoptObject(std::make_unique<TKXLabel>(Page()->Page())));
  Text->SetObjectBounds(2, 2, 30, 8);
  QString Long;
  for (int Word = 0; Word < 4000; ++Word)
    Long += QStringLiteral("word%1 ").arg(Word);
  Text->SetCaption(Long);
  qint64 Largest = 0;
  for (QDirIterator It(Window->Settings.KXTempDir + "Badges", QDir::Files, QDirIterator::Subdirectories); It.hasNext();)
    if (const QFileInfo File(It.next()); !File.filePath().contains("/Design/"))
      Largest = std::max(Largest, File.size());
  ASSERT_GT(Largest, 0);
  const TKXPageDataLink Link = Page()->Page().DataLink();
  QDir().mkpath(Folders.Path("kept"));
  TestPresenter().Reset();
  {
    const TScopedDiskRoom Full(Largest);
    SaveAs(Folders.Path("kept/Badges.kvf"), 2);
  }
  EXPECT_EQ(Window->Document().FileName(), Package);
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  EXPECT_TRUE(TestPresenter().Shown().front().Text.contains("No space left on device"))
      << TestPresenter().Shown().front().Text.toStdString();
  EXPECT_EQ(QDir(Folders.Path("kept")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
  EXPECT_EQ(Page()->Page().DataLink().CurrentMDBFile, Link.CurrentMDBFile);
  EXPECT_EQ(Page()->Page().DataLink().CurrentTableName, Link.CurrentTableName);
  EXPECT_EQ(Text->Caption(), Long);
  EXPECT_TRUE(Window->AnyPageModified());
  const QImage Printed = Print("refused");
  ExpectEveryGuest(Printed);
}

// A package whose list cannot be read, saved as a design, gives the design
// the table its page stores, beside the list's copy, and says the design
// cannot read its records there: the saved design never names no table.
TEST_F(PackageWholeJob, APackageWhoseListCannotBeReadKeepsItsTableWhenSavedAsADesign)
{
  const QString Package = Folders.Path("Badges.kvz");
  SaveAs(Package, 1);
  Window->FileCloseCmdExecute();
  UnzipArchive(Package, Folders.Path("damaged/"));
  const QString List = Folders.Path("damaged/Data/guests.dbf");
  QByteArray Cut = ReadTestFile(List);
  Cut.chop(100);
  WriteTestFile(List, Cut);
  ASSERT_TRUE(QFile::remove(Package));
  ZipFolder(Folders.Path("damaged/"), Package);
  Restart();
  ASSERT_TRUE(Window->OpenDesignFile(Package));
  ASSERT_FALSE(Window->MergeSet().Active());
  const QString Table = Page()->Page().DataLink().CurrentTableName;
  ASSERT_FALSE(Table.isEmpty());

  QDir().mkpath(Folders.Path("kept"));
  TestPresenter().Reset();
  SaveAs(Folders.Path("kept/Badges.kvf"), 2);
  ASSERT_EQ(Window->Document().FileName(), Folders.Path("kept/Badges.kvf"));
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  EXPECT_TRUE(TestPresenter().Shown().front().Text.contains("the design cannot read them from there"))
      << TestPresenter().Shown().front().Text.toStdString();
  Window->FileCloseCmdExecute();
  Restart();
  ASSERT_TRUE(Window->OpenDesignFile(Folders.Path("kept/Badges.kvf")));
  EXPECT_EQ(Page()->Page().DataLink().CurrentMDBFile, Folders.Path("kept/guests.dbf"));
  EXPECT_EQ(Page()->Page().DataLink().CurrentTableName, Table);
}
