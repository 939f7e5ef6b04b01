/*
 * Runs the online content browser against a local server that plays the content service, with
 * settings and documents redirected into a temporary directory. A test sets up the service, opens
 * the window, waits until it has loaded and then works its tree, lists and buttons; chosen files
 * are read from mmoTmp. The service has to exist before the window opens, because loading starts
 * then, and answers are changed on the server before they are asked for. Besides ordinary use, the
 * tests cover broken, endless and hostile answers and a full disk, checking the message shown and
 * that no unwanted file stays behind.
 */
#include "editors/KXContentFiles.h"
#include "editors/uNewClipSample.h"
#include "platform/FileReplacement.h"
#include "platform/GifWriter.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/LocalContentService.h"
#include "support/PeakMemory.h"
#include "support/PictureFiles.h"
#include "support/Sanitizers.h"
#include "support/TestFiles.h"
#include "support/WmfFiles.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Encodes a test picture as GIF in memory; the buffer writes straight into Bytes.
QByteArray Gif(int Width, int Height)
{
  QByteArray Bytes;
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::WriteOnly);
  WriteGif(PictureFiles::Quadrants(Width, Height), Buffer);
  return Bytes;
}

class ContentBrowser : public testing::Test {
protected:
  ContentBrowser()
  {
    // Both redirections come before any service or window is made, so that settings and downloads
    // land below Temp.
    SetRegistryFolder(Temp.filePath("config"));
    SetDocumentsFolder(Temp.filePath("docs"));
  }
  ~ContentBrowser() override
  {
    // The window goes before the server it talks to, and both go before the folders are reset. The
    // members' own destructors run after this body, which would be too late for that order.
    Browser.reset();
    Service.reset();
    SetDocumentsFolder({});
    SetRegistryFolder({});
  }

  QString ClipArtFolder() const { return Temp.filePath("docs/Quorvel/VantaMark9_ENG/ClipArt/"); }

  // Two clip-art categories with subcategories and one the name table lacks;
  // "Family" holds seven items, one of them also best.
  void ServeClipArt()
  {
    Browser.reset();
    // The settings go with the old service before the new one writes them.
    Service.reset();
    // Without the reset above, the assignment would build the new service first and destroy the
    // old one afterwards.
    Service = std::make_unique<TLocalContentService>("clipart");
    Service->ServeCategories(
        {{"c1", QString::fromUtf8("가정"), {{"s1", QString::fromUtf8("집")}, {"s2", QString::fromUtf8("사무용품")}}},
         {"c2", QString::fromUtf8("크리스마스"), {{"t1", QString::fromUtf8("파티")}}},
         {"c3", "no such title", {}}});
    QList<QJsonObject> Family;
    // Odd numbers get a PNG thumbnail and even ones a GIF, while the addresses end in .png either
    // way; the picture's format has to be found from its bytes.
    for (int Number = 1; Number <= 7; ++Number)
      Family << Service->AddContent(
          QString("art%1").arg(Number), {{QString("art%1.wmf").arg(Number), WmfFiles::NarrowBlueBox(20 + Number)}},
          Number % 2 ? PictureFiles::Encoded(PictureFiles::Quadrants(40, 30), "PNG") : Gif(40, 30));
    Service->ServeItems("c1", "", {Family.front()}, Family);
    Service->ServeItems("c1", "s1", {}, {Family.at(1)});
    Service->ServeItems("c2", "t1", {Family.at(2)}, {});
    // The remaining categories get empty lists, so that choosing them is answered as having no
    // data and not as an error.
    for (const auto& [Code1, Code2] : {std::pair{"c1", "s2"}, {"c2", ""}, {"c3", ""}})
      Service->ServeItems(Code1, Code2, {}, {});
  }

  void Open(const QString& Mode, const QString& TypeName = {}, const QString& LabelName = {})
  {
    Browser = std::make_unique<TfrmNewClipSample>(nullptr);
    Browser->mstrFormType = Mode;
    Browser->mstrTypeName = TypeName;
    Browser->mstrLabelName = LabelName;
    // The mode, stock names and limits must be in place before show, which starts the loading.
    // Changing Limits later has no effect on an open window until SetLimits is called again.
    Browser->Service().SetLimits(Limits);
    Browser->show();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Browser->Loaded(); }, 20000));
  }

  QListWidgetItem* Item(QListWidget* Group, int Row) { return Group->item(Row); }

  void Click(QListWidgetItem* Item, bool Double)
  {
    // visualItemRect is given in the viewport's coordinates, so the clicks go to the viewport and
    // not to the list itself.
    QListWidget* Group = Item->listWidget();
    const QPoint Center = Group->visualItemRect(Item).center();
    // A double click starts with a click, as the user's does.
    QTest::mouseClick(Group->viewport(), Qt::LeftButton, {}, Center);
    if (Double)
      QTest::mouseDClick(Group->viewport(), Qt::LeftButton, {}, Center);
  }

  // Without a parent it lists the top level, otherwise the direct children of that node.
  QStringList Titles(QTreeWidgetItem* Parent = nullptr) const
  {
    QStringList Names;
    const int Count = Parent ? Parent->childCount() : Browser->tvNav->topLevelItemCount();
    for (int Index = 0; Index < Count; ++Index)
      Names << (Parent ? Parent->child(Index) : Browser->tvNav->topLevelItem(Index))->text(0);
    return Names;
  }

  // Gives -1 for a value that does not exist, so that a missing setting can be told from a stored
  // 0.
  static int StoredSetting(const QString& Name)
  {
    TRegistry Registry;
    Registry.OpenKeyReadOnly("\\Software\\Quorvel\\Vanta Mark9_ENG");
    return Registry.ValueExists(Name) ? Registry.ReadInteger(Name) : -1;
  }

  // Joins the messages shown so far, to explain a failed check.
  static std::string Told()
  {
    std::string Texts;
    for (const TMessageRequest& Shown : TestPresenter().Shown())
      Texts += Shown.Text.toStdString() + " | ";
    return Texts;
  }

  // The program's own bounds, but a server that stays silent fails soon.
  static TKXContentLimits QuickLimits()
  {
    // Works on a copy of the defaults. The loop goes over pointers so that it changes the three
    // limits in the copy; size and deadline bounds stay as the program has them.
    TKXContentLimits Quick = TKXContentService::DefaultLimits;
    for (THttpLimits* Kind : {&Quick.Listing, &Quick.Picture, &Quick.Package})
      Kind->SilenceMs = LooseBoundMs(2000);
    return Quick;
  }

  // Declared first and so destroyed last, after the window and server that use files below it.
  QTemporaryDir Temp;
  TKXContentLimits Limits = QuickLimits();
  std::unique_ptr<TLocalContentService> Service;
  std::unique_ptr<TfrmNewClipSample> Browser;
};

TEST_F(ContentBrowser, ClipArtShowsTheTranslatedTreeAndTheFirstCategoryWithCachedThumbnails)
{
  ServeClipArt();
  Open("clipart");
  // The third category has no entry in the name table and appears with an empty title instead of
  // being dropped.
  EXPECT_EQ(Titles(), QStringList({"Family", "Christmas", ""}));
  EXPECT_EQ(Titles(Browser->tvNav->topLevelItem(0)), QStringList({"Home", "Office supplies"}));
  EXPECT_TRUE(Browser->lcrTop->isVisible());
  EXPECT_EQ(Browser->cbxTwo->currentText(), "All");
  ASSERT_EQ(Browser->gclBest->count(), 1) << Told();
  ASSERT_EQ(Browser->gclItems->count(), 7);
  EXPECT_EQ(Browser->lblItemsGroup->text(), "Family");
  for (QListWidgetItem* Shown : Browser->GalleryItems())
    EXPECT_FALSE(Shown->icon().isNull()) << "GIF and PNG thumbnails alike";
  // The cache folder is named after the category code. This file holds GIF data in spite of its
  // ending.
  EXPECT_TRUE(QFile::exists(ClipArtFolder() + "_pre_clipart/c1/art2.png"));
  EXPECT_EQ(StoredSetting("ImmediateClipArt"), 1) << "written when missing";
  EXPECT_EQ(StoredSetting("CategorySearchClipart"), 0);

  Browser->tvNavChange(Browser->tvNav->topLevelItem(0)->child(0));
  EXPECT_EQ(Browser->lblItemsGroup->text(), "Family: Home");
  EXPECT_EQ(Browser->cbxTwo->currentText(), "Home");
  // Counted after Home has been shown, so going back to Family should cost a single request for
  // the list and none for its seven thumbnails.
  const int Before = Service->Server.RequestCount();
  Browser->tvNavChange(Browser->tvNav->topLevelItem(0));
  EXPECT_EQ(Service->Server.RequestCount(), Before + 1) << "the item list again, thumbnails from the cache";

  // A category with a single best item and an empty list shows that item.
  Browser->tvNavChange(Browser->tvNav->topLevelItem(1)->child(0));
  EXPECT_EQ(Browser->gclBest->count(), 1);
  EXPECT_EQ(Browser->FRightSide->currentWidget(), static_cast<QWidget*>(Browser->sbxView));
  // Office supplies has neither best nor ordinary items, so the notice takes the place of the
  // lists.
  Browser->tvNavChange(Browser->tvNav->topLevelItem(0)->child(1));
  EXPECT_EQ(Browser->pnEmpty->text(), "No registered data");
  EXPECT_EQ(Browser->FRightSide->currentWidget(), Browser->litEmpty);
  EXPECT_TRUE(TestPresenter().Shown().isEmpty());
}

TEST_F(ContentBrowser, AClickPreviewsTheItemWithinItsZoomLimits)
{
  ServeClipArt();
  // Replaces the 40 by 30 thumbnail before the window opens, as the window would otherwise have
  // cached the old one.
  Service->Server.Serve("/thumb/art1.png", Gif(80, 40));
  Open("clipart");
  Click(Item(Browser->gclItems, 0), false);
  ASSERT_TRUE(QTest::qWaitFor([this] { return Browser->pnlPreview->isVisible(); }, 5000));
  EXPECT_EQ(Browser->edtImgZipURL->text(), Service->Server.Url("/pkg/art1.zip").toString());
  EXPECT_EQ(Browser->imgPreview->size(), QSize(80, 40));
  // Thirty steps are more than either limit allows. From 80 by 40 the preview stops at three times
  // its size, 240 by 120, and on the way down at half, 40 by 20.
  for (int Step = 0; Step < 30; ++Step)
    Browser->btnImgZoomIn->click();
  EXPECT_EQ(Browser->imgPreview->size(), QSize(240, 120));
  for (int Step = 0; Step < 30; ++Step)
    Browser->btnImgZoomOut->click();
  EXPECT_EQ(Browser->imgPreview->size(), QSize(40, 20));
  // 120 is one notch of a common mouse wheel. From the lower limit it enlarges 40 by 20 to 50 by
  // 25, keeping the proportions.
  QWheelEvent Forward(QPointF(5, 5), QPointF(5, 5), {}, {0, 120}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
  QApplication::sendEvent(Browser->imgPreview, &Forward);
  EXPECT_EQ(Browser->imgPreview->size(), QSize(50, 25));
  Browser->btnImgClose->click();
  EXPECT_FALSE(Browser->pnlPreview->isVisible());
  EXPECT_TRUE(Browser->mmoTmp.isEmpty()) << "a preview fetches nothing";
}

TEST_F(ContentBrowser, ADoubleClickFetchesAndUnpacksThePackageAndAsksBeforeFetchingAgain)
{
  ServeClipArt();
  Open("clipart");
  // With immediate use switched off, a fetched file leaves the window open for further clicks, and
  // the OK button appears.
  Browser->chkDirectOK->setChecked(false);
  EXPECT_EQ(StoredSetting("ImmediateClipArt"), 0);
  EXPECT_TRUE(Browser->btnOK->isVisible());
  Click(Item(Browser->gclItems, 2), true);
  // Row 2 is art3. The folder is built from the category title and "All", which stands for no
  // subcategory.
  const QString Unpacked = ClipArtFolder() + "Family/All/art3.wmf";
  ASSERT_EQ(Browser->mmoTmp, QStringList({Unpacked}));
  EXPECT_EQ(QFile(Unpacked).size(), WmfFiles::NarrowBlueBox(23).size());
  EXPECT_FALSE(QFile::exists(ClipArtFolder() + "Family/All/art3.zip")) << "the archive is removed";
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  EXPECT_TRUE(TestPresenter().Shown().front().Text.startsWith("Download completed successfully."));

  TestPresenter().Reset();
  Click(Item(Browser->gclItems, 2), true); // "re-download?" answered No
  // The question comes first and the report second. Declining still hands back the file already on
  // disk, and the list names it once.
  ASSERT_EQ(TestPresenter().Shown().size(), 2);
  EXPECT_TRUE(TestPresenter().Shown().at(1).Text.startsWith("Load complete."));
  EXPECT_EQ(Browser->mmoTmp, QStringList({Unpacked}));

  // Applied immediately: the window closes with the file.
  Browser->chkDirectOK->setChecked(true);
  EXPECT_FALSE(Browser->btnOK->isVisible());
  Click(Item(Browser->gclItems, 4), true);
  EXPECT_EQ(Browser->result(), QDialog::Accepted);
  // The new choice replaces art3 in the list and is not added to it.
  EXPECT_EQ(Browser->mmoTmp, QStringList({ClipArtFolder() + "Family/All/art5.wmf"}));
}

TEST_F(ContentBrowser, MultiSelectTakesFiveAndFetchesOnlyOnOk)
{
  // Cancel has to come first: both passes share the directory, and files fetched by OK would still
  // be there when the Cancel pass checks that art1.wmf is absent.
  for (const bool Ok : {false, true}) {
    SCOPED_TRACE(Ok ? "OK" : "Cancel");
    ServeClipArt();
    Open("clipart");
    Browser->chkMultiClip->setChecked(true);
    EXPECT_FALSE(Browser->chkDirectOK->isEnabled());
    for (int Row = 0; Row < 6; ++Row)
      Click(Item(Browser->gclItems, Row), false);
    // Six rows are clicked, but the sixth click leaves the count at five and its own box
    // unchecked.
    EXPECT_EQ(Browser->edtMultiClipCnt->text(), "[ 5 / 5 ]");
    EXPECT_EQ(Item(Browser->gclItems, 5)->checkState(), Qt::Unchecked) << "a sixth is taken back";
    // Taken after the ticking, so the five requests counted below are the packages fetched by OK.
    const int Before = Service->Server.RequestCount();
    (Ok ? Browser->btnOK : Browser->btnCancel)->click();
    EXPECT_EQ(Service->Server.RequestCount(), Before + (Ok ? 5 : 0));
    EXPECT_EQ(Browser->mmoTmp.size(), Ok ? 5 : 0);
    EXPECT_EQ(QFile::exists(ClipArtFolder() + "Family/All/art1.wmf"), Ok);
  }
}

TEST_F(ContentBrowser, TheCategorySearchShowsTheBestScoringCategory)
{
  ServeClipArt();
  Open("clipart");
  Browser->chkCategory->setChecked(true);
  EXPECT_EQ(StoredSetting("CategorySearchClipart"), 1);
  EXPECT_TRUE(Browser->edtSearch->isVisible());
  EXPECT_FALSE(Browser->cbxOne->isEnabled());
  // The letter "a" occurs in Family, Christmas and Party; the shortest title wins although it
  // comes last in the tree. A space inside the search text does no harm. A search that finds
  // nothing, or an empty one, leaves the selection where it was.
  const struct {
    const char* Search;
    const char* Shown;
    const char* Told;
  } Cases[] = {{"Office", "Office supplies", ""},
               {"a", "Party", ""},
               {"Chr istmas", "Christmas", ""},
               {"zzz", "Family", "The category name you searched for could not be found."},
               {"", "Family", "Please enter the category name you want to search for!"}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Search);
    // Starts each search from Family, so that the last two cases can show that the selection did
    // not move.
    Browser->tvNavChange(Browser->tvNav->topLevelItem(0));
    TestPresenter().Reset();
    Browser->edtSearch->setText(Case.Search);
    QTest::keyClick(Browser->edtSearch, Qt::Key_Return);
    EXPECT_EQ(Browser->tvNav->currentItem()->text(0), Case.Shown);
    // Just the first line of a message is compared. No message counts as an empty text, which
    // equals the empty strings in the table.
    EXPECT_EQ(TestPresenter().Shown().isEmpty() ? QString() : TestPresenter().Shown().front().Text.section('\n', 0, 0),
              Case.Told);
  }
}

TEST_F(ContentBrowser, AddressesNeverPlaceAFileOutsideItsFolder)
{
  ServeClipArt();
  QJsonObject Climbing = Service->AddContent("x", {{"x.wmf", WmfFiles::NarrowBlueBox(30)}}, Gif(10, 10), "/x.zip");
  // Resolving this against the server's address drops the steps above its root and gives /x.zip,
  // the path the package is served at. The climb must not reappear in the local path.
  Climbing["file_url"] = "../../x.zip";
  // The backslash sits in the last part of both addresses, where it could act as a folder
  // separator in a file name.
  const QJsonObject Separated = TLocalContentService::Item("/thumb/a/b\\c.gif", "/pkg/a/b\\c.zip");
  Service->ServeItems("c1", "", {}, {Climbing, Separated});
  Open("clipart");
  ASSERT_EQ(Browser->gclItems->count(), 2);
  EXPECT_TRUE(Item(Browser->gclItems, 1)->icon().isNull());
  // The refused item is tried first, because a successful fetch closes the window while immediate
  // use is on.
  Click(Item(Browser->gclItems, 1), true);
  EXPECT_TRUE(Browser->mmoTmp.isEmpty()) << "an address without a safe name is skipped";
  Click(Item(Browser->gclItems, 0), true);
  EXPECT_EQ(Browser->mmoTmp, QStringList({ClipArtFolder() + "Family/All/x.wmf"}));
  // Walks the whole temporary directory, so a file that climbed out of the clip-art folder but
  // stayed below Temp is found as well.
  QDirIterator Files(Temp.path(), QDir::Files, QDirIterator::Subdirectories);
  while (Files.hasNext()) {
    const QString File = Files.next();
    EXPECT_TRUE(File.startsWith(Temp.filePath("config")) || File.startsWith(ClipArtFolder())) << File.toStdString();
  }
  // An encoded slash counts as a separator, leaving the last part. A lone ".." gives no name at
  // all, and a query is cut off before the name is taken. Folder names are treated differently:
  // separators become underscores and spaces go.
  EXPECT_EQ(SafeNameFromAddress("http://h/a/b%2F..%2F..%2Fe.zip"), "e.zip");
  EXPECT_EQ(SafeNameFromAddress("http://h/a/.."), "");
  EXPECT_EQ(SafeNameFromAddress("http://h/a/c.zip?x=/y"), "c.zip");
  EXPECT_EQ(SafeFolderName("a/b\\c .."), "a_b_c..");
}

TEST_F(ContentBrowser, EveryFailureOfTheServiceGivesAMessageAndLeavesTheWindowUsable)
{
  // Writes the server's address into the settings the window reads, creating the key if it is
  // missing.
  const auto SetServer = [](const QString& Address) {
    TRegistry Registry;
    Registry.OpenKey("\\Software\\Quorvel\\Vanta Mark9_ENG", true);
    Registry.WriteString("ContentServer", Address);
  };
  // Only the cases about the deadline get a tight one, so that on a loaded or
  // sanitized run no other listing runs into it before its own bound.
  const struct {
    const char* Name;
    std::function<void(TLocalContentService&)> Break;
    // Must occur in the message. An empty reason matches any text, so the case of the server that
    // is down checks the opening sentence alone.
    QString Reason;
    int DeadlineMs = TKXContentService::DefaultLimits.Listing.DeadlineMs;
  } Cases[] = {
      {"server down", [&](TLocalContentService&) { SetServer("https://127.0.0.1:1"); }, ""},
      {"status 500",
       [](TLocalContentService& S) { S.Server.ServeStatus(S.RequestPath(), "500 Internal Server Error", "{}"); },
       "Internal Server Error"},
      {"invalid JSON", [](TLocalContentService& S) { S.Server.Serve(S.RequestPath(), "{\"category_list\": [ {"); },
       "The content service answered no JSON document"},
      {"no answer", [](TLocalContentService& S) { S.Server.StaySilentOn(S.RequestPath()); }, "did not finish within",
       1500},
      {"endless listing", [](TLocalContentService& S) { S.Server.ServeGenerated(S.RequestPath(), qint64{1} << 30); },
       "sent more than 2097152 bytes."},
      {"trickling listing",
       [](TLocalContentService& S) {
         // Bytes keep arriving, so the bound on silence does not end this case; the deadline of
         // 1500 ms for the whole answer has to.
         S.Server.Serve(S.RequestPath(), QByteArray(100000, ' '));
         S.Server.TrickleOn(S.RequestPath(), 20);
       },
       "did not finish within 1.5 s.", 1500},
      {"local file as server", [&](TLocalContentService&) { SetServer(QUrl::fromLocalFile(Temp.path()).toString()); },
       "is not an HTTP or HTTPS address."},
      {"plain HTTP",
       [&](TLocalContentService& S) { SetServer(S.Server.Url("").toString().replace("https:", "http:")); },
       "'ContentServer'"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TestPresenter().Reset();
    // Set for every case, so the tight deadline of one does not carry over into the next.
    Limits.Listing.DeadlineMs = Case.DeadlineMs;
    ServeClipArt();
    // Comes after ServeClipArt, which makes a new service with its settings, and before Open,
    // which already asks for the categories.
    Case.Break(*Service);
    Open("clipart");
    ASSERT_EQ(TestPresenter().Shown().size(), 1);
    const QString Told = TestPresenter().Shown().front().Text;
    EXPECT_TRUE(Told.startsWith("No Internet connection, or the server has an error.")) << Told.toStdString();
    EXPECT_TRUE(Told.contains(Case.Reason)) << Told.toStdString();
    EXPECT_TRUE(Browser->btnCancel->isEnabled());
    // Even after a failure the window is open with an empty tree, and Cancel still works.
    EXPECT_EQ(Browser->tvNav->topLevelItemCount(), 0);
  }
}

// A package cut short, one that is no archive and one that holds no clip art
// are refused, and nothing of them stays in the clip-art folder.
TEST_F(ContentBrowser, ADamagedCutOrHollowPackageGivesAMessageAndNoFile)
{
  ServeClipArt();
  // Rows 0 to 2 are art1 to art3, one kind of damage each.
  Service->Server.CutShortOn("/pkg/art1.zip");
  // Begins with the signature of a zip archive, so looking at the first bytes is not enough to
  // refuse it.
  Service->Server.Serve("/pkg/art2.zip", "PK\x03\x04 this is no archive");
  // One entry has ".wmf" in the middle of its name but ends in .txt, so the ending has to decide
  // what counts as clip art.
  Service->AddContent("hollow", {{"readme.txt", "no picture here"}, {"art3.wmf.txt", "nor here"}}, {}, "/pkg/art3.zip");
  Open("clipart");
  Browser->chkDirectOK->setChecked(false);
  for (int Row : {0, 1, 2}) {
    SCOPED_TRACE(Row);
    TestPresenter().Reset();
    Click(Item(Browser->gclItems, Row), true);
    EXPECT_EQ(TestPresenter().Shown().size(), 1) << Told();
    EXPECT_TRUE(Browser->mmoTmp.isEmpty());
  }
  // Refers to the hollow package, because row 2 ran last and the presenter was reset before it.
  EXPECT_TRUE(TestPresenter().Shown().front().Text.contains("holds no clip-art file")) << Told();
  // Hidden files and folders are included, so that a leftover partial download or unpacking folder
  // would be noticed too.
  EXPECT_EQ(QDir(ClipArtFolder() + "Family/All").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList());
}

// A hostile server names local files and other protocols, redirects to
// another host, and sends packages past their bound or never ends them: each
// is refused with its reason, nothing is read from the disk and nothing is
// left in the clip-art folders.
TEST_F(ContentBrowser, HostileAddressesAndPackagesAreRefusedWithTheirReason)
{
  ServeClipArt();
  const QString Secret = Temp.filePath("secret");
  // The files named by the local addresses really exist and are valid, so their refusal cannot
  // come from a failed read.
  QDir().mkpath(Secret);
  WriteTestFile(Secret + "/secret.wmf", WmfFiles::NarrowBlueBox(40));
  ZipAddFolder(Secret, Temp.filePath("secret.zip"));
  const QByteArray SecretPicture = PictureFiles::Encoded(PictureFiles::Quadrants(40, 30), "PNG");
  WriteTestFile(Temp.filePath("secret.png"), SecretPicture);
  const QString Thumbnail = Service->Server.Url("/thumb/art1.png").toString();
  QUrl OtherHost = Service->Server.Url("/pkg/art1.zip");
  // Names the same machine under another host name; the redirect has to be judged by the address
  // and not by where it leads.
  OtherHost.setHost("localhost");
  Service->Server.RedirectOn("/pkg/moved.zip", OtherHost);
  // Offers 1 GiB, far above the bound of 67108864 bytes, which is 64 MiB.
  Service->Server.ServeGenerated("/pkg/huge.zip", qint64{1} << 30);
  Service->Server.Serve("/pkg/slow.zip", QByteArray(100000, 'x'));
  Service->Server.TrickleOn("/pkg/slow.zip", 20);
  // Only the case about the deadline gets a tight one, so that on a loaded
  // machine no other package runs into it before its own bound.
  const struct {
    QString Package;
    QString Reason;
    int DeadlineMs = TKXContentService::DefaultLimits.Package.DeadlineMs;
  } Cases[] = {
      {QUrl::fromLocalFile(Temp.filePath("secret.zip")).toString(), "is not an HTTP or HTTPS address."},
      {"qrc:/pkg/secret.zip", "is not an HTTP or HTTPS address."},
      {"ftp://127.0.0.1/pkg/secret.zip", "is not an HTTP or HTTPS address."},
      {Service->Server.Url("/pkg/moved.zip").toString(), "which is not the same scheme, host and port."},
      {Service->Server.Url("/pkg/huge.zip").toString(), "sent more than 67108864 bytes."},
      {Service->Server.Url("/pkg/slow.zip").toString(), "did not finish within 1 s.", 1000},
  };
  // Row 0 has a thumbnail on the local disk and a proper package. The cases follow from row 1 on,
  // which is why the loop below reads Cases[Row - 1].
  QList<QJsonObject> Items{TLocalContentService::Item(QUrl::fromLocalFile(Temp.filePath("secret.png")).toString(),
                                                      Service->Server.Url("/pkg/art1.zip").toString())};
  for (const auto& Case : Cases)
    Items << TLocalContentService::Item(Thumbnail, Case.Package);
  Service->ServeItems("c1", "", {}, Items);
  Open("clipart");
  ASSERT_EQ(Browser->gclItems->count(), 1 + std::size(Cases));
  EXPECT_TRUE(Item(Browser->gclItems, 0)->icon().isNull()) << "a thumbnail on the disk is never read";
  EXPECT_FALSE(Item(Browser->gclItems, 1)->icon().isNull());
  EXPECT_TRUE(TestPresenter().Shown().isEmpty()) << Told();

  Browser->chkDirectOK->setChecked(false);
  // Peak memory does not go down again, so it is read after loading. The allowance is based on 32
  // MiB, half the package bound: holding the huge package in memory up to its 64 MiB limit would
  // show.
  const long MemoryBefore = PeakMemoryKB();
  for (int Row = 1; Row <= static_cast<int>(std::size(Cases)); ++Row) {
    const auto& Case = Cases[Row - 1];
    SCOPED_TRACE(Case.Package.toStdString());
    TestPresenter().Reset();
    Limits.Package.DeadlineMs = Case.DeadlineMs;
    // The window is already open, so the changed deadline has to be handed to its service
    // directly.
    Browser->Service().SetLimits(Limits);
    Click(Item(Browser->gclItems, Row), true);
    ASSERT_EQ(TestPresenter().Shown().size(), 1);
    // A refusal by address, size or time is a warning; a disk that cannot be written gives an
    // error, as the next test checks.
    EXPECT_EQ(TestPresenter().Shown().front().Icon, TMessageIcon::Warning);
    EXPECT_TRUE(TestPresenter().Shown().front().Text.endsWith(Case.Reason)) << Told();
    EXPECT_TRUE(Browser->mmoTmp.isEmpty());
  }
  EXPECT_LT(PeakMemoryKB() - MemoryBefore, MemoryAllowanceKB(32 * 1024)) << "a package goes to the disk as it arrives";
  EXPECT_EQ(QDir(ClipArtFolder() + "Family/All").entryList(QDir::Files | QDir::Hidden), QStringList());
  EXPECT_FALSE(QFile::exists(ClipArtFolder() + "_pre_clipart/c1/secret.png"));
}

// With no room on the disk the package fails as the disk's fault and leaves
// nothing; thumbnails still show and are fetched again later.
TEST_F(ContentBrowser, AFullDiskGivesAMessageAndKeepsNoPartOfAPackage)
{
  ServeClipArt();
  Open("clipart");
  Browser->chkDirectOK->setChecked(false);
  {
    // Limits the disk for this block alone; the retry after it needs the room back.
    const TScopedDiskRoom Room(10);
    Click(Item(Browser->gclItems, 0), true);
    ASSERT_EQ(TestPresenter().Shown().size(), 1);
    EXPECT_EQ(TestPresenter().Shown().front().Icon, TMessageIcon::Error);
    EXPECT_TRUE(TestPresenter().Shown().front().Text.startsWith("Cannot write \"" + ClipArtFolder() +
                                                                "Family/All/art1.zip\".\n\n"))
        << Told();
    EXPECT_TRUE(Browser->mmoTmp.isEmpty());
    EXPECT_EQ(QDir(ClipArtFolder() + "Family/All").entryList(QDir::Files | QDir::Hidden), QStringList());

    // Party's thumbnail was not loaded before, so it has to be fetched now. It shows although it
    // cannot be stored, and the cache folder of c2 must not keep a broken part of it.
    Browser->tvNavChange(Browser->tvNav->topLevelItem(1)->child(0));
    ASSERT_EQ(Browser->gclBest->count(), 1);
    EXPECT_FALSE(Item(Browser->gclBest, 0)->icon().isNull());
    EXPECT_EQ(QDir(ClipArtFolder() + "_pre_clipart/c2").entryList(QDir::Files | QDir::Hidden), QStringList());
  }
  TestPresenter().Reset();
  // Going back to Family fills the list again, so row 0 is art1, the package that failed before.
  Browser->tvNavChange(Browser->tvNav->topLevelItem(0));
  Click(Item(Browser->gclItems, 0), true);
  EXPECT_EQ(Browser->mmoTmp, QStringList({ClipArtFolder() + "Family/All/art1.wmf"})) << Told();
}

TEST_F(ContentBrowser, SampleDesignsOpenOnTheStocksTypeAndLabel)
{
  Service = std::make_unique<TLocalContentService>("sdesign");
  // The codes differ in case from the label asked for, and the type is asked for under another
  // name than the category's title. Both still have to lead to the right node, which shows its
  // code in capitals.
  Service->ServeCategories({{"a1", QString::fromUtf8("주소표기용 라벨"), {{"b1", "qv-hole8"}, {"b2", "5160"}}},
                            {"a2", "Name badges", {{"b3", "QV-LAND2"}}}});
  const QJsonObject Design = Service->AddContent("tag", {{"tag.kvt", "design bytes"}}, Gif(30, 30));
  Service->ServeItems("a1", "b1", {Design}, {Design});
  // Name badges does have items at its top level, so the notice checked at the end cannot come
  // from an empty answer.
  Service->ServeItems("a2", "", {Design}, {Design});
  Open("sdesign", QString::fromUtf8("주소용 라벨"), "QV-HOLE8");
  EXPECT_FALSE(Browser->lcrTop->isVisible());
  EXPECT_FALSE(Browser->chkMultiClip->isVisible());
  EXPECT_EQ(Titles(), QStringList({QString::fromUtf8("주소표기용 라벨"), "Name badges"}));
  ASSERT_EQ(Browser->tvNav->currentItem()->text(0), "QV-HOLE8");
  EXPECT_EQ(StoredSetting("ImmediateSampleDesign"), 1);
  Click(Item(Browser->gclItems, 0), true);
  EXPECT_EQ(Browser->result(), QDialog::Accepted);
  // The folder is the category title without its space, followed by the label in capitals.
  EXPECT_EQ(Browser->mmoTmp, QStringList({Temp.filePath(QString::fromUtf8(
                                 "docs/Quorvel/VantaMark9_ENG/Template/주소표기용라벨/QV-HOLE8/tag.kvt"))}));

  // For designs a main category shows no items itself but asks for a subcategory, unlike clip art,
  // where Family lists its own.
  Browser->tvNavChange(Browser->tvNav->topLevelItem(1));
  EXPECT_EQ(Browser->pnEmpty->text(), "Please select a detailed classification.");
}

} // namespace
