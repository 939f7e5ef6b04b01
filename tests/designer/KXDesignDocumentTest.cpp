/*
 * Drives a design document with no window through making, changing, saving, opening and closing
 * designs, and checks its state, its files and the notices it sends. The fixture gives each test a
 * temp folder with the design files at its top and the pages' working files in pages/ below. A log
 * added as observer gathers the notices as strings; taking them empties the log, so each expected
 * list covers just what happened since the last take. Where a design is opened over another, an
 * opener with set answers records what it was asked. The last test hands a saved file to the print
 * driver and reads the words back from the PDF.
 */
#include "designer/DocumentWithoutAWindow.h"

#include "designer/PageSupport.h"

#include "designer/page/KXDPageEdits.h"
#include "designer/page/KXDPageModel.h"
#include "designer/page/KXDPageUndo.h"
#include "designer/page/KXDesignDocument.h"
#include "designer/print/KXDPrintDriver.h"
#include "designer/print/KXDPrintPlanner.h"
#include "document/KXDLabel.h"
#include "document/KXDObjectFactory.h"
#include "support/Oracles.h"
#include "support/PdfWords.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>

namespace {

// A document with no window, its pages' files in a folder of its own.
class KXDesignDocumentTest : public testing::Test {
protected:
  void SetUp() override
  {
    // Fatal checks: when one fails in SetUp, gtest does not run the test body, so no test works on
    // a folder that is not there.
    ASSERT_TRUE(Temp.isValid());
    ASSERT_TRUE(QDir().mkpath(Folder));
    KeepPagesIn(Document, Folder);
  }

  // The sheet's LabelName is passed a second time as the choice's own name, and the tests read it
  // back as the page's CodeName: a sheet named 2x7 gives CodeName 2x7.
  static TKXStockChoice Stock(const TKXSheetInfo& Info, QPageLayout::Orientation Orientation)
  {
    return {Info, QStringLiteral("Test"), QStringLiteral("Sheets"), Info.LabelName, Orientation};
  }

  QString Path(const QString& Name) const { return Temp.path() + QLatin1Char('/') + Name; }

  // Must stay above Folder, whose initializer reads its path: members are built in the order they
  // are declared. It also outlives Document, which is destroyed before the folder is removed.
  QTemporaryDir Temp;
  // Ends in a slash because tests append file names to it directly.
  const QString Folder = Temp.path() + QStringLiteral("/pages/");
  TKXDesignDocument Document;
  TNoticeLog Log;
};

// Follows one design from New to a deleted page, so each step's expected notices and counts rest
// on the steps before it.
TEST_F(KXDesignDocumentTest, ADesignIsMadeChangedSavedAndOpenedWithoutAWindowAndTellsWhatChanged)
{
  Document.AddObserver(Log);
  // New, like TakeStock below, answers with an empty string when all went well and with the reason
  // when it did not.
  ASSERT_EQ(Document.New(Stock(TwoByEightStock(), QPageLayout::Portrait), Path("New Design.kvf")), QString());
  EXPECT_EQ(Log.Take(), QStringList({"cleared", "added 0", "named", "stock 0"}));
  EXPECT_EQ(Document.FileName(), Path("New Design.kvf"));
  EXPECT_FALSE(Document.Modified());
  EXPECT_EQ(Document.Page(0)->Undo().UndoSteps().Count(), 0);

  // Added pages are on the design's stock.
  Document.AddPage();
  Document.AddPage();
  // The first added page makes the design modified; the second finds it so already, which is why
  // nothing follows "added 2".
  EXPECT_EQ(Log.Take(), QStringList({"added 1", "modified", "added 2"}));
  ASSERT_EQ(Document.Count(), 3);
  for (const TKXPageModel* Page : Document.Pages())
    EXPECT_EQ(Page->Stock().CodeName, "2x8");

  // Another stock, turned, on every page: one step each.
  TKXSheetInfo Wider = TwoByEightStock();
  Wider.LabelName = QStringLiteral("2x7");
  Wider.LabelCols = 7;
  ASSERT_EQ(Document.TakeStock(Stock(Wider, QPageLayout::Landscape), true), QString());
  // No "modified" here, since the added pages had already made the design so. The same kind of
  // change on an unmodified design does send it, as Turn shows in the next test.
  EXPECT_EQ(Log.Take(), QStringList({"stock 0", "stock 1", "stock 2"}));
  for (const TKXPageModel* Page : Document.Pages()) {
    EXPECT_EQ(Page->Stock().CodeName, "2x7");
    EXPECT_EQ(Page->Stock().Orientation, QPageLayout::Landscape);
    EXPECT_EQ(Page->Undo().UndoSteps().Count(), 1);
    EXPECT_TRUE(Page->Modified());
  }

  TKXPageModel& Second = *Document.Page(1);
  // Puts a rectangle on page 1, the page whose label file is looked for and which is deleted at
  // the end.
  Second.Edits().SetObjectBox(*Second.Edits().AddObject(NewDesignObject(TObjectType::otRect, Second)), 5, 4, 20, 10);
  QString Why;
  ASSERT_TRUE(Document.Save(Path("Three.kvf"), Why)) << Why.toStdString();
  EXPECT_FALSE(Document.Modified());
  // The notice tells of a change in either direction. This one comes from the save; the edits on
  // page 1 sent none, as the design was modified before them.
  EXPECT_EQ(Log.Take(), QStringList({"modified"}));

  // Opened by another document, the design saves the same bytes.
  TKXDesignDocument Opened;
  KeepPagesIn(Opened, Folder);
  ASSERT_TRUE(Opened.Open(Path("Three.kvf")).Read());
  EXPECT_EQ(Opened.FileName(), Path("Three.kvf"));
  ASSERT_EQ(Opened.Count(), 3);
  EXPECT_EQ(Opened.Page(2)->Stock().Orientation, QPageLayout::Landscape);
  ASSERT_TRUE(Opened.Save(Path("Again.kvf"), Why));
  EXPECT_EQ(SavedBytes(Path("Again.kvf")), SavedBytes(Path("Three.kvf")));

  // A deleted page takes its label files with it; the numbers after it stay.
  const QString LabelFile = Document.Page(1)->LabelFiles().LabelTempFileName(Document.Page(1)->CurrentLabel());
  // Checked before the deletion, or the file's absence afterwards would prove nothing.
  ASSERT_TRUE(QFile::exists(LabelFile));
  Document.DeletePage(1);
  EXPECT_EQ(Log.Take(), QStringList({"removed 1", "modified"}));
  EXPECT_FALSE(QFile::exists(LabelFile));
  EXPECT_EQ(Document.Count(), 2);
  // Numbers counts the page numbers given out, Count the pages still there. With page 1 gone from
  // 0, 1 and 2, Count is 2 and Numbers is 3, so a loop over page numbers that stops at Count would
  // miss page 2.
  EXPECT_EQ(Document.Numbers(), 3);
  EXPECT_NE(Document.Page(2), nullptr);
}

// Whichever page changes, shown or not, the design tells once that it is
// modified, and once that it is not when saved; turning, saving under
// another name and closing are the document's own work.
TEST_F(KXDesignDocumentTest, TheDesignTellsItsModifiedStateTurnsSavesAsAndCloses)
{
  ASSERT_EQ(Document.New(Stock(TwoByEightStock(), QPageLayout::Portrait), Path("New Design.kvf")), QString());
  Document.AddPage();
  // Gives Close a data link to empty at the end of the test.
  Document.LinkDataFile(Path("Records.sqlite"), QStringLiteral("DM_DATA"));
  // The setup left the design modified. Clearing that, and adding the log only afterwards, lets
  // the first edit below be the first notice logged.
  Document.SetModified(false);
  Document.AddObserver(Log);

  TKXPageModel& Second = *Document.Page(1);
  Second.Edits().SetObjectBox(*Second.Edits().AddObject(NewDesignObject(TObjectType::otRect, Second)), 5, 4, 20, 10);
  Second.Edits().SetObjectBox(*Second.Objects().front(), 6, 4, 20, 10);
  EXPECT_EQ(Log.Take(), QStringList({"modified"}));

  // The folder "missing" is never made, so a file cannot be written there.
  const QString Unwritable = Path("missing/Turned.kvf");
  QString Why;
  // Save writes under the given name without taking it: the design counts as saved, yet FileName
  // is still "New Design.kvf" further down.
  ASSERT_TRUE(Document.Save(Path("Plain.kvf"), Why));
  EXPECT_EQ(Log.Take(), QStringList({"modified"}));

  Document.Turn(QPageLayout::Landscape, [](bool Landscape) { return std::pair(Landscape ? 3.0L : 1.0L, 2.0L); });
  // Both pages have their new stock before the design tells that it is modified, so an observer of
  // that notice finds every page turned.
  EXPECT_EQ(Log.Take(), QStringList({"stock 0", "stock 1", "modified"}));
  for (const TKXPageModel* Page : Document.Pages()) {
    EXPECT_EQ(Page->Stock().Orientation, QPageLayout::Landscape);
    EXPECT_EQ(Page->Stock().Outline.Width, Document.Page(0)->Stock().Outline.Width);
    EXPECT_TRUE(Page->Modified());
  }

  // A save that fails keeps the name; one written whole names the document.
  EXPECT_FALSE(Document.SaveAs(Unwritable, Why));
  EXPECT_EQ(Document.FileName(), Path("New Design.kvf"));
  EXPECT_TRUE(Document.Modified());
  ASSERT_TRUE(Document.SaveAs(Path("Turned.kvf"), Why)) << Why.toStdString();
  // One take covers both saves: the failed one sent nothing, and the good one clears the modified
  // state before it tells the new name.
  EXPECT_EQ(Log.Take(), QStringList({"modified", "named"}));
  EXPECT_EQ(Document.FileName(), Path("Turned.kvf"));
  EXPECT_EQ(Document.ShownFileName(), Path("Turned.kvf"));

  TKXDesignDocument Opened;
  KeepPagesIn(Opened, Folder);
  ASSERT_TRUE(Opened.Open(Path("Turned.kvf")).Read());
  EXPECT_EQ(Opened.Page(1)->Stock().Orientation, QPageLayout::Landscape);

  // Set to something other than 0 so that the check after Close shows the choices were reset.
  Document.PrintChoices().Labels = 4;
  Document.Close();
  EXPECT_EQ(Log.Take(), QStringList({"cleared", "data link", "named"}));
  EXPECT_FALSE(Document.IsOpen());
  EXPECT_EQ(Document.Count(), 0);
  EXPECT_EQ(Document.DataLink().mstrCurrentMDBFile, QString());
  EXPECT_EQ(Document.PrintChoices().Labels, 0);
}

// What a document opening a design asked its opener, in order, and the
// answers it gives.
class TAnsweringOpener : public TKXDocumentOpener {
public:
  // The two answers work together. False with an empty Why means the user's design is kept and
  // nothing went wrong; false with a reason makes Open report TempFolderFailed and pass the reason
  // on.
  bool LetGo(QString& Why) override
  {
    Asked << QStringLiteral("let go");
    Why = Failure;
    return LetsGo;
  }
  void PagesTaken(bool WholeRecords) override { Asked << (WholeRecords ? "taken whole" : "taken"); }
  // An empty answer means the catalogue lacks the stock, and the page then keeps the one it was
  // read with.
  std::optional<TKXStockChoice> CatalogueStock(const TKXPageModel& Page) override
  {
    Asked << QStringLiteral("stock of ") + Page.Stock().CodeName;
    return Catalogue;
  }

  // One list for all three questions, so that it also shows their order.
  QStringList Asked;
  bool LetsGo = true;
  QString Failure;
  std::optional<TKXStockChoice> Catalogue;
};

// Sets the version word of the design file FileName.
void SetVersionWord(const QString& FileName, uint16_t Version)
{
  QFile File(FileName);
  // ReadWrite keeps the rest of the design; WriteOnly alone would empty the file first.
  ASSERT_TRUE(File.open(QIODevice::ReadWrite));
  ASSERT_TRUE(File.seek(48));
  // Low byte first: 425 is 0x01A9 and is written as A9 01. The opening test compares the same two
  // bytes, at offset 48, after saving again.
  const char Word[2] = {static_cast<char>(Version & 0xFF), static_cast<char>(Version >> 8)};
  ASSERT_EQ(File.write(Word, 2), 2);
}

// A mixed sheet of an address label and a picture shape.
TKXSheetInfo MixedPictureStock()
{
  TKXSheetInfo Info = TwoByEightStock();
  Info.LabelName = QStringLiteral("mixed");
  // Each list below holds one entry for each label, ended by a slash, in the same order. The first
  // label starts at left 10 and is 80 wide, so it ends at 90; the second starts at 110.
  Info.MixLBLCnt = 2;
  Info.MixLBLInfo.Style = QStringLiteral("1/4/");
  Info.MixLBLInfo.Left = QStringLiteral("10/110/");
  Info.MixLBLInfo.Top = QStringLiteral("20/20/");
  Info.MixLBLInfo.Width = QStringLiteral("80/80/");
  Info.MixLBLInfo.Height = QStringLiteral("40/40/");
  Info.MixLBLInfo.HRound = QStringLiteral("1/0/");
  Info.MixLBLInfo.WRound = QStringLiteral("1/0/");
  return Info;
}

// Opening is the document's own work: the open design goes only when the
// opener lets it go, a design of an older version is saved again as this
// version's in the temp folder and read back, and a mixed stock of picture
// shapes is taken again from the catalogue the opener answers for.
TEST_F(KXDesignDocumentTest, OpeningAsksItsOpenerConvertsOlderDesignsAndTakesAMixedStockAgain)
{
  ASSERT_EQ(Document.New(Stock(TwoByEightStock(), QPageLayout::Portrait), Path("Open.kvf")), QString());
  QString Why;
  ASSERT_TRUE(Document.Save(Path("Open.kvf"), Why));
  // The same design is saved under three names and two of the copies get an older version word.
  // Open.kvf is left alone and serves as the measure of this version.
  ASSERT_TRUE(Document.Save(Path("Older.kvf"), Why));
  SetVersionWord(Path("Older.kvf"), 425);
  ASSERT_TRUE(Document.Save(Path("Unread.kvf"), Why));
  SetVersionWord(Path("Unread.kvf"), 420);

  TAnsweringOpener Keeping;
  Keeping.LetsGo = false;
  const TKXDocumentOpened Kept =
      Document.Open({.FileName = Path("Older.kvf"), .DocumentPath = Path("Older.kvf")}, Keeping);
  EXPECT_TRUE(Kept.Kept);
  EXPECT_FALSE(Kept.Opened());
  Keeping.Failure = QStringLiteral("no room");
  const TKXDocumentOpened Failed =
      Document.Open({.FileName = Path("Older.kvf"), .DocumentPath = Path("Older.kvf")}, Keeping);
  EXPECT_FALSE(Failed.Kept);
  EXPECT_EQ(Failed.Outcome, TKXDesignReadOutcome::TempFolderFailed);
  EXPECT_EQ(Failed.Why, "no room");
  EXPECT_EQ(Document.FileName(), Path("Open.kvf")) << "the open design stays";
  EXPECT_EQ(Document.Count(), 1);

  // Version 425 has its pages taken twice, from the older file and again from the converted copy.
  // Version 420 leaves a converted copy too but has its pages taken once. A file of this version
  // is read once and leaves no copy.
  const struct {
    const char* File;
    QStringList Asked;
    bool Converted;
  } Versions[] = {{"Older.kvf", {"let go", "taken whole", "taken whole"}, true},
                  {"Unread.kvf", {"let go", "taken whole"}, true},
                  {"Open.kvf", {"let go", "taken whole"}, false}};
  for (const auto& Case : Versions) {
    SCOPED_TRACE(Case.File);
    // Removes any earlier copy, for example pages/Older.KVF, so that finding one afterwards shows
    // that this Open made it.
    QFile::remove(Folder + QFileInfo(Case.File).completeBaseName() + ".KVF");
    TAnsweringOpener Opener;
    const TKXDocumentOpened Opened =
        Document.Open({.FileName = Path(Case.File), .DocumentPath = Path(Case.File)}, Opener);
    ASSERT_TRUE(Opened.Opened());
    EXPECT_EQ(Opener.Asked, Case.Asked);
    // The document goes by the file that was asked for, not by the converted copy in the temp
    // folder, and converting does not count as a change.
    EXPECT_EQ(Document.FileName(), Path(Case.File));
    EXPECT_FALSE(Document.Modified());
    EXPECT_EQ(QFile::exists(Folder + QFileInfo(Case.File).completeBaseName() + ".KVF"), Case.Converted);
    ASSERT_TRUE(Document.Save(Path("Saved.kvf"), Why));
    EXPECT_EQ(SavedBytes(Path("Saved.kvf")).mid(48, 2), SavedBytes(Path("Open.kvf")).mid(48, 2))
        << "saved as this version";
  }

  ASSERT_EQ(Document.New(Stock(MixedPictureStock(), QPageLayout::Portrait), Path("Mixed.kvf")), QString());
  ASSERT_TRUE(Document.Save(Path("Mixed.kvf"), Why));
  TKXSheetInfo Catalogued = MixedPictureStock();
  // Moves both labels by 2, from 10 and 110 to 12 and 112, so that the page's Left tells which of
  // the two stocks it holds.
  Catalogued.MixLBLInfo.Left = QStringLiteral("12/112/");
  TAnsweringOpener WithoutCatalogue;
  ASSERT_TRUE(Document.Open(Path("Mixed.kvf")).Opened());
  EXPECT_FALSE(Document.Open({.FileName = Path("Mixed.kvf"), .DocumentPath = Path("Mixed.kvf")}, WithoutCatalogue)
                   .StockTakenAgain);
  EXPECT_EQ(WithoutCatalogue.Asked.last(), "stock of mixed");
  EXPECT_FALSE(Document.Modified()) << "a stock the catalogue lacks stays as it read";
  TAnsweringOpener FromCatalogue;
  FromCatalogue.Catalogue = Stock(Catalogued, QPageLayout::Portrait);
  Document.AddObserver(Log);
  EXPECT_TRUE(
      Document.Open({.FileName = Path("Mixed.kvf"), .DocumentPath = Path("Mixed.kvf")}, FromCatalogue).StockTakenAgain);
  // The first three notices are those Close sends, for the design that was open. Reading the file
  // sends the next three, and the last two come from taking the catalogue's stock, which leaves
  // the newly opened design modified.
  EXPECT_EQ(Log.Take(),
            QStringList({"cleared", "data link", "named", "named", "cleared", "added 0", "modified", "stock 0"}));
  EXPECT_EQ(Document.Page(0)->Stock().SheetInfo.MixLBLInfo.Left, "12/112/");
  EXPECT_EQ(Document.Page(0)->Undo().UndoSteps().Count(), 1) << "one step to take back";
}

// A new design leaves none of the files the pages before it had in the temp
// folder, and a deleted page none of its own.
TEST_F(KXDesignDocumentTest, PagesThatGoLeaveNoFilesBehind)
{
  ASSERT_EQ(Document.New(Stock(TwoByEightStock(), QPageLayout::Portrait), Path("First.kvf")), QString());
  TKXPageModel& Added = Document.AddPage();
  Added.Edits().SetObjectBox(*Added.Edits().AddObject(NewDesignObject(TObjectType::otRect, Added)), 5, 4, 20, 10);
  QString Why;
  ASSERT_TRUE(Document.Save(Path("First.kvf"), Why));
  // The 1 is the page's number. The file is made by hand, empty, so that deleting page 1 has
  // something of this name to remove.
  const QString PageCopy = Folder + QStringLiteral("veztemp_1.$$$");
  QFile Copy(PageCopy);
  ASSERT_TRUE(Copy.open(QIODevice::WriteOnly));
  Copy.close();
  // Worked out while the page is still there; Added must not be used once page 1 is deleted.
  const QString LabelFile = Added.LabelFiles().LabelTempFileName(Added.CurrentLabel());
  ASSERT_TRUE(QFile::exists(LabelFile));

  Document.DeletePage(1);
  EXPECT_FALSE(QFile::exists(LabelFile));
  EXPECT_FALSE(QFile::exists(PageCopy));

  TKXPageModel& Kept = *Document.Page(0);
  Kept.Edits().SetObjectBox(*Kept.Edits().AddObject(NewDesignObject(TObjectType::otRect, Kept)), 5, 4, 20, 10);
  ASSERT_TRUE(Document.Save(Path("First.kvf"), Why));
  // Page 0 was changed and saved again so that the folder holds files; without this check the
  // empty list below could pass with nothing ever removed.
  ASSERT_FALSE(QDir(Folder).entryList(QDir::Files).isEmpty());
  ASSERT_EQ(Document.New(Stock(TwoByEightStock(), QPageLayout::Portrait), Path("Second.kvf")), QString());
  EXPECT_EQ(QDir(Folder).entryList(QDir::Files), QStringList());
}

// Without a stock, or on one the page cannot take, a new design is one page
// showing no stock, named and unmodified; a refused stock says why.
TEST_F(KXDesignDocumentTest, ANewDesignWithoutAUsableStockIsOnePageShowingNone)
{
  TKXSheetInfo NoRows = TwoByEightStock();
  NoRows.LabelRows = 0;
  const struct {
    const char* Name;
    std::optional<TKXStockChoice> Chosen;
    bool Refused;
  } Cases[] = {{"none", std::nullopt, false}, {"no rows", Stock(NoRows, QPageLayout::Portrait), true}};
  for (const auto& Case : Cases) {
    // Each case starts from a design with a usable stock, so a page showing none is the work of
    // the New that follows and not left from the case before.
    ASSERT_EQ(Document.New(Stock(TwoByEightStock(), QPageLayout::Portrait), Path("Before.kvf")), QString());
    // Choosing no stock is no failure and gives an empty answer; a stock with 0 rows gives a
    // reason. The page that results is the same in both cases.
    EXPECT_EQ(Document.New(Case.Chosen, Path("New Design.kvz")).isEmpty(), !Case.Refused) << Case.Name;
    ASSERT_EQ(Document.Count(), 1) << Case.Name;
    EXPECT_FALSE(Document.Page(0)->Stock().Look.Shown) << Case.Name;
    EXPECT_EQ(Document.FileName(), Path("New Design.kvz")) << Case.Name;
    EXPECT_FALSE(Document.Modified()) << Case.Name;
    EXPECT_EQ(Document.Page(0)->Undo().UndoSteps().Count(), 0) << Case.Name;
  }
}

// Files that do not open as designs say why and leave the document as it was.
TEST_F(KXDesignDocumentTest, AFileThatIsNoDesignLeavesTheDocumentAsItWas)
{
  ASSERT_EQ(Document.New(Stock(TwoByEightStock(), QPageLayout::Portrait), Path("Kept.kvf")), QString());
  QFile Text(Path("Notes.kvf"));
  ASSERT_TRUE(Text.open(QIODevice::WriteOnly));
  // 300 bytes reach past the version word at offset 48, so the file is not just too short to hold
  // one.
  Text.write(QByteArray(300, 'x'));
  Text.close();
  QString Why;
  ASSERT_TRUE(Document.Save(Path("Kept.kvf"), Why));
  QFile Cut(Path("Cut.kvf"));
  ASSERT_TRUE(Cut.open(QIODevice::WriteOnly));
  // Only the end is cut off. The start still marks the file as a design, which is why Damaged is
  // expected here and NotDesign for the plain text. The saved file must be at least 300 bytes
  // long, as chopped requires.
  Cut.write(SavedBytes(Path("Kept.kvf")).chopped(300));
  Cut.close();

  const struct {
    const char* File;
    TKXDesignReadOutcome Outcome;
  } Cases[] = {{"Missing.kvf", TKXDesignReadOutcome::NotOpened},
               {"Notes.kvf", TKXDesignReadOutcome::NotDesign},
               {"Cut.kvf", TKXDesignReadOutcome::Damaged}};
  for (const auto& Case : Cases) {
    // All cases run on the same document, so each also shows that the failed opening before it did
    // no harm.
    EXPECT_EQ(Document.Open(Path(Case.File)).Outcome, Case.Outcome) << Case.File;
    EXPECT_EQ(Document.FileName(), Path("Kept.kvf")) << Case.File;
    EXPECT_EQ(Document.Count(), 1) << Case.File;
  }
}

// The print driver reads the design the document saved by the same routine
// and prints each page's own label.
TEST_F(KXDesignDocumentTest, ThePrintDriverPrintsTheDesignTheDocumentSaved)
{
  REQUIRE_PROGRAM("pdftotext", "poppler-utils");
  ASSERT_EQ(Document.New(Stock(TwoByEightStock(), QPageLayout::Portrait), Path("Printed.kvf")), QString());
  Document.AddPage();
  Document.AddPage();
  const QStringList Captions = {"First", "Second", "Third"};
  for (int PageNo = 0; PageNo < 3; ++PageNo) {
    TKXPageModel& Page = *Document.Page(PageNo);
    // The page takes ownership of the label and Text only borrows it. The cast is sound because
    // the object handed over is a TKXLabel.
    auto* Text = static_cast<TKXLabel*>(Page.AdoptObject(std::make_unique<TKXLabel>(Page)));
    Text->SetObjectBounds(2, 2, 40, 8);
    Text->SetCaption(Captions[PageNo]);
  }
  QString Why;
  ASSERT_TRUE(Document.Save(Path("Printed.kvf"), Why));

  ASSERT_TRUE(QDir().mkpath(Path("driver")));
  // The driver gets a folder of its own, so its working files do not mix with those of the
  // document, which is still open.
  TKXPrintDriver Driver(Path("driver/"));
  ASSERT_EQ(Driver.Open(Path("Printed.kvf")), QString());
  ASSERT_EQ(Driver.PageCount(), 3);
  TKXPrintOptions Options;
  Options.Mode = TKXPrintMode::Sheets;
  ASSERT_EQ(Driver.PrintToPdf(Path("Printed.pdf"), Options), 3);
  const auto Words = PdfWords(Path("Printed.pdf"));
  ASSERT_EQ(Words.size(), 3U);
  for (int Sheet = 0; Sheet < 3; ++Sheet) {
    // Without this a blank sheet would pass, since the loop below would have no word to compare.
    ASSERT_FALSE(Words[Sheet].empty()) << Sheet;
    // Every word on a sheet must be that page's caption, so a label printed from another page's
    // design fails here.
    for (const TPdfWord& Word : Words[Sheet])
      EXPECT_EQ(Word.Text, Captions[Sheet]) << Sheet;
  }
}

} // namespace
