/*
 * Exercises the clip-art browser window against a small local library built on disk for the test.
 * A test first adds pictures, which writes their files and remembers a row for each, then turns
 * the rows into an SQLite catalogue, and then opens the window; rows added after the catalogue is
 * written would not be in it. The tests work the window through its buttons and tree and read the
 * outcome from edt3, the dialog's result, the files on disk and the messages gathered by the
 * shared test presenter. The last test goes from a click on the design surface to a placed
 * picture.
 */
#include "designer/page/KXDPageModel.h"
#include "designer/page/KXDPageServices.h"
#include "designer/view/KXDesigner.h"
#include "document/KXDClipArt.h"
#include "editors/KXClipArtLibrary.h"
#include "editors/KXPictureDialogWindows.h"
#include "editors/UClipart.h"
#include "platform/Paths.h"
#include "platform/PictureLoader.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/ModalDialogs.h"
#include "support/ScopedState.h"
#include "support/TestFiles.h"
#include "support/WmfFiles.h"
#include "support/ZipFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Kept in memory until WriteCatalogue runs. The field order is that of the braced lists pushed
// into Rows; the table's columns start with idx instead.
struct TCatalogueRow {
  QString Product;
  QString Depth1;
  QString Thumbnail;
  QString Contents;
  QString Fuse;
  int Count;
  int idx;
};

// A local clip-art library below a documents folder whose name holds "zip":
// thumbnails, packages of one metafile each and the catalogue listing them.
struct TClipArtLibrary : testing::Test {
  // The initialisers build on one another, so the members must stay declared in this order: Temp
  // gives Documents its path, and Documents gives Folders its own.
  TClipArtLibrary()
      : Documents(Temp.filePath(QStringLiteral("my zip documents"))),
        Folders(ClipArtFoldersFor(QStringLiteral("VantaMark9"), Documents)), FDocuments(Documents),
        FProgramName(QStringLiteral("VantaMark9"))
  {
    // mkpath creates missing parents as well, so this makes LocalDir itself along with its thumb
    // folder.
    QDir().mkpath(Folders.LocalDir + QStringLiteral("thumb"));
    // The presenter is shared between tests, and messages left by an earlier one would upset the
    // exact counts checked here.
    TestPresenter().Reset();
  }

  // A clip art whose thumbnail and metafile are WidthPx wide.
  void AddClipArt(const QString& Name, int idx, const QString& Fuse, int Count, int WidthPx,
                  const QString& Depth1 = QStringLiteral("family"), const QString& Product = QStringLiteral("clipart"))
  {
    // The width marks the picture: a test that loads a metafile back can tell from its width which
    // one arrived.
    WriteTestFile(Folders.LocalDir + QStringLiteral("thumb/") + Name + QStringLiteral(".wmf"),
                  WmfFiles::NarrowBlueBox(WidthPx));
    WriteCraftedArchive(Folders.LocalDir + Name + QStringLiteral(".zip"),
                        {{(Name + QStringLiteral(".wmf")).toUtf8(), WmfFiles::NarrowBlueBox(WidthPx)}});
    // The names are stored relative to LocalDir, as the hostile test relies on when it climbs out
    // with "../".
    Rows.push_back({Product, Depth1, QStringLiteral("thumb/") + Name + QStringLiteral(".wmf"),
                    Name + QStringLiteral(".zip"), Fuse, Count, idx});
  }

  // Twenty bath pictures, "Y" and "y" taking turns, numbered 102 to 140 and
  // used in a shuffled order; around them rows no list may show.
  void AddBathPictures()
  {
    // 7 and 20 share no factor, so the counts 1 to 20 come up once each and the order by use has
    // no ties. n = 17 gives 119 % 20 + 1 = 20, the highest, under number 134; n = 14 gives 19
    // under number 128.
    for (int n = 1; n <= 20; ++n)
      AddClipArt(QStringLiteral("family_bath_%1").arg(n, 2, 10, QLatin1Char('0')), 100 + 2 * n,
                 n % 2 ? QStringLiteral("Y") : QStringLiteral("y"), (n * 7) % 20 + 1, 40 + n);
    // These four rows have the highest counts and the lowest numbers, so one that slipped through
    // would head both the best row and the first page. Each fails a different condition: the flag,
    // the category code, the product and the subcategory in the name.
    AddClipArt(QStringLiteral("family_bath_off"), 1, QStringLiteral("N"), 999, 10);
    AddClipArt(QStringLiteral("office_bath_x"), 2, QStringLiteral("Y"), 998, 10, QStringLiteral("office"));
    AddClipArt(QStringLiteral("family_bath_font"), 3, QStringLiteral("Y"), 997, 10, QStringLiteral("family"),
               QStringLiteral("font"));
    AddClipArt(QStringLiteral("family_househ_01"), 4, QStringLiteral("Y"), 996, 10);
  }

  void WriteCatalogue()
  {
    {
      QSqlDatabase Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("clipart-catalogue"));
      Db.setDatabaseName(Folders.Catalogue);
      // A failed ASSERT leaves just this helper; the calling test carries on with an incomplete
      // catalogue.
      ASSERT_TRUE(Db.open());
      QSqlQuery Query(Db);
      ASSERT_TRUE(Query.exec(QStringLiteral("CREATE TABLE ta500 (idx INTEGER, product_code TEXT, depth1_code TEXT, "
                                            "thumbnail_name TEXT, contents_name TEXT, fuse TEXT, count INTEGER)")));
      for (const TCatalogueRow& Row : Rows) {
        Query.prepare(QStringLiteral("INSERT INTO ta500 VALUES (?, ?, ?, ?, ?, ?, ?)"));
        // The values are bound by position, so they must follow the columns of the CREATE TABLE
        // statement and not the fields of TCatalogueRow.
        for (const QVariant& Value :
             QVariantList{Row.idx, Row.Product, Row.Depth1, Row.Thumbnail, Row.Contents, Row.Fuse, Row.Count})
          Query.addBindValue(Value);
        ASSERT_TRUE(Query.exec());
      }
    }
    // Qt wants no database or query object left on a connection when it is removed. The inner
    // block has ended the lives of Db and Query by now.
    QSqlDatabase::removeDatabase(QStringLiteral("clipart-catalogue"));
  }

  // The browser over the library, shown as its caller shows it.
  void Open(TfrmClipArt& Browser)
  {
    // Set before FormShow, which does the loading and reports through its result whether the
    // window may be shown.
    Browser.mbLocalClipArt = true;
    ASSERT_TRUE(Browser.FormShow());
    Browser.show();
  }

  // The browser puts its copies of chosen packages here, while the originals stay in LocalDir.
  QString CategoryFolder() const { return Folders.BaseDir + QStringLiteral("가정/목욕용품및청소도구/"); }

  QTemporaryDir Temp;
  QString Documents;
  TClipArtFolders Folders;
  std::vector<TCatalogueRow> Rows;

private:
  // Declared after Temp and so destroyed before it, while the temporary directory still exists.
  TScopedDocumentsFolder FDocuments;
  TScopedApplicationName FProgramName;
};

// Returns the catalogue numbers of the buttons in use, in button order. isHidden looks at the
// button's own state, whereas isVisible would also be false for a button whose window or page is
// not showing. The template takes the best row and the page, whose arrays differ in length.
template <size_t N> QList<int> ShownTags(const std::array<QPushButton*, N>& Buttons)
{
  QList<int> Tags;
  for (QPushButton* Button : Buttons) {
    if (!Button->isHidden())
      Tags.append(Button->property("Tag").toInt());
  }
  return Tags;
}

// Both ends are included: 16 to 20 gives 132, 134, 136, 138 and 140.
QList<int> BathNumbers(int From, int To)
{
  QList<int> Numbers;
  for (int n = From; n <= To; ++n)
    Numbers.append(100 + 2 * n);
  return Numbers;
}

// The iterator promises no order, so the list is sorted to make two snapshots comparable. A
// missing folder gives an empty list, and hidden files are left out.
QStringList FilesBelow(const QString& Folder)
{
  QStringList Found;
  for (QDirIterator It(Folder, QDir::Files, QDirIterator::Subdirectories); It.hasNext();)
    Found.append(QDir(Folder).relativeFilePath(It.next()));
  Found.sort();
  return Found;
}

void Click(QWidget* Button)
{
  QTest::mouseClick(Button, Qt::LeftButton);
}

TEST_F(TClipArtLibrary, TheCategoryShowsItsBestRowAndPagesOfFifteen)
{
  AddBathPictures();
  WriteCatalogue();
  TfrmClipArt Browser(nullptr);
  Open(Browser);

  EXPECT_EQ(Browser.cxLabel3->text(), QStringLiteral("가정 < 목욕용품및청소도구"));
  // The most used first, whichever way their flag is written.
  EXPECT_EQ(ShownTags(Browser.btnPrevDown), (QList<int>{134, 128, 122, 116, 110}));
  for (QLabel* Image : Browser.imgBest)
    EXPECT_FALSE(Image->pixmap().isNull()) << Image->objectName().toStdString();
  EXPECT_EQ(ShownTags(Browser.btnDown), BathNumbers(1, 15));
  // 132 is 100 + 2 * 16, the number of the first picture on the second page.
  EXPECT_EQ(Browser.lbCount, QList<int>{132});
  EXPECT_FALSE(Browser.btnPrevPage->isEnabled());

  Click(Browser.btnNextPage);
  EXPECT_EQ(ShownTags(Browser.btnDown), BathNumbers(16, 20));
  // The second page fills slots 0 to 4, so slot 5 is the first that has to be cleared of the
  // previous page.
  EXPECT_TRUE(Browser.img[5]->isHidden());
  EXPECT_FALSE(Browser.btnNextPage->isEnabled());
  EXPECT_TRUE(Browser.btnPrevPage->isEnabled());

  Click(Browser.btnPrevPage);
  EXPECT_EQ(ShownTags(Browser.btnDown), BathNumbers(1, 15));
  EXPECT_FALSE(Browser.btnPrevPage->isEnabled());
  EXPECT_TRUE(Browser.btnNextPage->isEnabled());
  EXPECT_TRUE(TestPresenter().Shown().isEmpty());
}

TEST_F(TClipArtLibrary, TheTreeChoosesTheListedSubcategory)
{
  AddBathPictures();
  WriteCatalogue();
  TfrmClipArt Browser(nullptr);
  Open(Browser);
  // The search includes child nodes. A text that is not in the tree yields a null pointer, because
  // value(0) on an empty list gives the default.
  const auto Node = [&Browser](const char* Text) {
    return Browser.tv1->findItems(QString::fromUtf8(Text), Qt::MatchExactly | Qt::MatchRecursive).value(0);
  };

  Browser.tv1Click(Node("생활용품"));
  EXPECT_EQ(Browser.cxLabel3->text(), QStringLiteral("가정 < 생활용품"));
  // Number 4 is family_househ_01, which the bath lists had to leave out. As the one match here it
  // fills both the best row and the page.
  EXPECT_EQ(ShownTags(Browser.btnDown), QList<int>{4});
  EXPECT_EQ(ShownTags(Browser.btnPrevDown), QList<int>{4});
  EXPECT_FALSE(Browser.btnNextPage->isEnabled());

  // A category itself names its search page, which no catalogue row matches.
  Browser.tv1Click(Node("가정"));
  EXPECT_EQ(Browser.GetCode_1, QStringLiteral("&s_dep1=family&mode=search"));
  EXPECT_TRUE(ShownTags(Browser.btnDown).isEmpty());
  EXPECT_TRUE(ShownTags(Browser.btnPrevDown).isEmpty());
}

TEST_F(TClipArtLibrary, OkUnpacksTheChosenPackageIntoItsMetafileAndDeletesOnlyThePackage)
{
  AddBathPictures();
  WriteCatalogue();
  TfrmClipArt Browser(nullptr);
  Open(Browser);

  // Choosing already copies the package into the category folder. The first best button is number
  // 134, picture 17; the second choice leaves that copy behind, which the file list below
  // confirms.
  Click(Browser.btnPrevDown[0]);
  EXPECT_EQ(Browser.edt3->text(), CategoryFolder() + QStringLiteral("family_bath_17.zip"));
  Click(Browser.btnDown[2]);
  EXPECT_EQ(Browser.edt3->text(), CategoryFolder() + QStringLiteral("family_bath_03.zip"));
  EXPECT_TRUE(QFileInfo::exists(Browser.edt3->text()));
  EXPECT_TRUE(Browser.pnl9->isHidden());

  Click(Browser.btn3);
  EXPECT_EQ(Browser.result(), QDialog::Accepted);
  // Just the ending may change. The documents folder is called "my zip documents", so replacing
  // every "zip" in the path would point to another folder.
  EXPECT_EQ(Browser.edt3->text(), CategoryFolder() + QStringLiteral("family_bath_03.wmf"));
  // Picture 3 was written 40 + 3 = 43 wide.
  EXPECT_EQ(LoadPictureFile(Browser.edt3->text()).Width(), 43);
  EXPECT_EQ(FilesBelow(CategoryFolder()), (QStringList{"family_bath_03.wmf", "family_bath_17.zip"}));
  EXPECT_TRUE(QFileInfo::exists(Folders.LocalDir + QStringLiteral("family_bath_03.zip"))) << "the library keeps it";
  EXPECT_TRUE(TestPresenter().Shown().isEmpty());
}

TEST_F(TClipArtLibrary, HostilePackagesAndNamesWriteNothingOutsideTheirFolders)
{
  AddClipArt(QStringLiteral("family_bath_evil"), 10, QStringLiteral("Y"), 2, 40);
  // Replaces the package AddClipArt has just written with one that holds the expected metafile and
  // a second entry climbing three folders up.
  WriteCraftedArchive(
      Folders.LocalDir + QStringLiteral("family_bath_evil.zip"),
      {{"family_bath_evil.wmf", WmfFiles::NarrowBlueBox(40)}, {"../../../escaped.wmf", WmfFiles::NarrowBlueBox(40)}});
  // The file really exists where "../outside.zip" leads from the library, so an empty edt3 cannot
  // be put down to a missing file.
  WriteTestFile(Documents + QStringLiteral("/Quorvel/VantaMark9/outside.zip"), "not a package of the library");
  Rows.push_back({QStringLiteral("clipart"), QStringLiteral("family"), QStringLiteral("thumb/../../../bath.wmf"),
                  QStringLiteral("../outside.zip"), QStringLiteral("Y"), 1, 11});
  WriteCatalogue();
  // Taken once the library and catalogue are complete, so a later difference comes from the
  // browser.
  const QStringList Before = FilesBelow(Temp.path());

  {
    TfrmClipArt Browser(nullptr);
    Open(Browser);
    Click(Browser.btnDown[1]);
    EXPECT_TRUE(Browser.edt3->text().isEmpty()) << "a name climbing out of the library is not copied";
    Click(Browser.btnDown[0]);
    Click(Browser.btn3);
    ASSERT_EQ(TestPresenter().Shown().size(), 1);
    EXPECT_EQ(TestPresenter().Shown()[0].Icon, TMessageIcon::Error);
    EXPECT_TRUE(TestPresenter().Shown()[0].Text.contains(QStringLiteral("family_bath_evil.zip")));
    EXPECT_TRUE(Browser.edt3->text().isEmpty()) << "no picture is handed back";
  }
  QStringList After = FilesBelow(Temp.path());
  // The copy made by choosing the package is the one new file allowed; removeOne changes nothing
  // if it is absent.
  After.removeOne(QDir(Temp.path()).relativeFilePath(CategoryFolder() + QStringLiteral("family_bath_evil.zip")));
  EXPECT_EQ(After, Before);
}

TEST_F(TClipArtLibrary, WithoutItsCatalogueTheWindowSaysWhatIsMissing)
{
  TfrmClipArt Browser(nullptr);
  Open(Browser);
  const QString Missing = QStringLiteral("'") + Folders.Catalogue + QStringLiteral("' 파일이 없습니다.");
  ASSERT_EQ(TestPresenter().Shown().size(), 2);
  EXPECT_EQ(TestPresenter().Shown()[0].Text, Missing);
  EXPECT_EQ(TestPresenter().Shown()[1].Text,
            QStringLiteral("클립아트 불러오는데 실패 하였습니다. 온라인으로 실행합니다."));
  EXPECT_EQ(Browser.pgcPages->currentWidget(), Browser.tsWeb);
  EXPECT_EQ(Browser.lblWeb->text(), Missing);

  TestPresenter().Reset();
  Click(Browser.btn3);
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  EXPECT_EQ(TestPresenter().Shown()[0].Text, QStringLiteral("클립아트 다운로드 후 사용해 주세요"));
  // An accepted dialog does not imply a picture: here it closes with edt3 empty, so a caller has
  // to look at the path too.
  EXPECT_EQ(Browser.result(), QDialog::Accepted);
  EXPECT_TRUE(Browser.edt3->text().isEmpty());
}

TEST_F(TClipArtLibrary, AnUnreadableCatalogueKeepsTheWindowClosed)
{
  WriteTestFile(Folders.Catalogue, "no database at all");
  TfrmClipArt Browser(nullptr);
  Browser.mbLocalClipArt = true;
  // Open cannot be used, as it expects the window to show. Nothing here closes the dialog, so exec
  // has to return by itself.
  EXPECT_EQ(Browser.exec(), QDialog::Rejected);
  ASSERT_EQ(TestPresenter().Shown().size(), 2);
  EXPECT_EQ(TestPresenter().Shown()[0].Text, QStringLiteral("원본파일에 암호가 걸려있거나 변환할 수 없는 형식입니다."));
  EXPECT_EQ(TestPresenter().Shown()[1].Icon, TMessageIcon::Error);
}

TEST(ClipArtFolders, FollowTheProgramsName)
{
  // The folder takes the program's own spelling, "VantaSwift", whatever the case of the name
  // passed in. A name that is not known, such as that of the test program, gives three empty
  // paths.
  const TClipArtFolders Swift = ClipArtFoldersFor(QStringLiteral("vantaswift"), QStringLiteral("/home/u/Documents"));
  EXPECT_EQ(Swift.BaseDir, QStringLiteral("/home/u/Documents/Quorvel/VantaSwift/ClipArt/"));
  EXPECT_EQ(Swift.LocalDir, QStringLiteral("/home/u/Documents/Quorvel/VantaSwift/LocalClipArt/"));
  const TClipArtFolders Other = ClipArtFoldersFor(QStringLiteral("test_editors"), QStringLiteral("/home/u/Documents"));
  EXPECT_TRUE(Other.BaseDir.isEmpty() && Other.LocalDir.isEmpty() && Other.Catalogue.isEmpty());
}

// A single click with the clip-art tool opens the browser over the local
// library and places the chosen metafile; cancelling places nothing.
TEST_F(TClipArtLibrary, TheSurfacesClipArtToolPlacesTheChosenPicture)
{
  AddBathPictures();
  WriteCatalogue();
  TKXDesigner Designer;
  Designer.SetPixelsPerInch(96);
  Designer.resize(500, 400);
  Designer.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Designer));
  TKXPictureDialogWindows Dialogs(&Designer);
  TKXPageServices Services;
  // Services holds a bare pointer, so Dialogs has to outlive both clicks on the surface.
  Services.PictureDialogs = &Dialogs;
  Designer.SetServices(Services);
  Designer.Page().SetLocalClipArt(true);

  QString Caption;
  Designer.SetDrawObjectType(TObjectType::otClipArtN);
  // Arranged before the click, because the click does not return until the modal dialog it opens
  // has been closed.
  WhenDialogShows([](QDialog& Dialog) { Click(static_cast<TfrmClipArt&>(Dialog).btn2); });
  QTest::mouseClick(Designer.viewport(), Qt::LeftButton, {}, QPoint(40, 40));
  EXPECT_EQ(Designer.ObjectCount(), 0);

  Designer.SetDrawObjectType(TObjectType::otClipArtN);
  WhenDialogShows([&Caption](QDialog& Dialog) {
    auto& Browser = static_cast<TfrmClipArt&>(Dialog);
    Caption = Browser.windowTitle();
    // The tenth button stands for picture 10, whose metafile is 40 + 10 = 50 wide; the width of
    // the placed object is checked against that.
    Click(Browser.btnDown[9]);
    Click(Browser.btn3);
  });
  QTest::mouseClick(Designer.viewport(), Qt::LeftButton, {}, QPoint(40, 40));
  ASSERT_EQ(Designer.ObjectCount(), 1);
  auto* ClipArt = dynamic_cast<TKXClipArtN*>(Designer.Objects()[0].get());
  ASSERT_NE(ClipArt, nullptr);
  EXPECT_EQ(ClipArt->Picture().Format(), TPictureFormat::pfMetafile);
  EXPECT_EQ(ClipArt->Picture().Width(), 50);
  EXPECT_TRUE(Caption.endsWith(QStringLiteral(" Registration information"))) << Caption.toStdString();
}

} // namespace
