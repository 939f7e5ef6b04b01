#include "ClientsDataFile.h"
#include "MainWindowPage.h"

#include "designer/page/KXDPageModel.h"
#include "document/KXDObjectFactory.h"
#include "platform/FileReplacement.h"
#include "platform/ZipArchive.h"
#include "platform/db/DbDataset.h"
#include "shell/KXMergeSet.h"
#include "support/AnsweringFileChooser.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/LinkedPictures.h"
#include "support/TestFiles.h"

#include <QAbstractButton>
#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTabBar>
#include <QTemporaryDir>

#include <functional>

namespace {

const QString SaveQuestion = QStringLiteral("Would you like to save the design you were working on?");
const QString Corrupt = QStringLiteral("This file is corrupt.");
const QString TempRefused = QStringLiteral("The design cannot be opened: the temporary folder");

// An object list as the label files hold it: one object of Kind.
QByteArray OneObjectList(TObjectType Kind)
{
  TKXDesigner Scratch;
  std::unique_ptr<TKXGraphic> Object = NewDesignObject(Kind, Scratch.Page());
  if (!Object)
    return {};
  Object->SetObjectLeft(2);
  Object->SetObjectTop(3);
  Object->SetObjectWidth(12);
  Object->SetObjectHeight(6);
  Scratch.Page().AdoptObject(std::move(Object));
  QBuffer Bytes;
  Bytes.open(QIODevice::WriteOnly);
  Scratch.Page().LabelFiles().SaveAllObjectToStream(Bytes);
  return Bytes.data();
}

class OpenOverDesign : public TMainWindowPage {
protected:
  QString Temp() const { return Window->Settings.KXTempDir; }
  QString Other(const QString& Name) const { return Folders.Path("B/" + Name); }

  // The page's label 2, not the one shown, holds List; saved as File.
  void SaveWithLabelTwo(const QString& File, const QByteArray& List)
  {
    TKXPageModel& Shown = Page()->Page();
    WriteTestFile(Shown.LabelFiles().LabelTempFileName(2), List);
    Shown.MarkLabelContent(2, true);
    ASSERT_TRUE(Window->SaveToQuorvelFile(File));
  }

  // Records of one client with a picture, linked and saved as the package File.
  void SaveLinkedPackage(const QString& File, const QString& Client, QColor Colour)
  {
    const QString Folder = QFileInfo(File).path();
    const QString Picture = WritePlainPicture(Folder + "/" + Client + ".png", 6, 4, Colour);
    const QString Data = Folder + "/Clients.sqlite";
    WriteClientsFile(Data, {"Name", "Image1"}, {{Client, Picture}});
    LinkDataFile(Data);
    TestPresenter().Reset();
    TestFileChooser().QueueChoice(File, 1);
    Window->Action("btnSaveAs")->trigger();
    ASSERT_EQ(Window->Document().FileName(), File);
    ASSERT_TRUE(TestPresenter().Shown().isEmpty());
  }

  // Package Source unpacked, changed by Change and packed again as Target.
  static void Repack(const QString& Source, const QString& Target, const std::function<void(const QString&)>& Change)
  {
    const QTemporaryDir Work;
    UnzipArchive(Source, Work.path() + "/");
    Change(Work.path());
    QFile::remove(Target);
    ZipFolder(Work.path() + "/", Target);
  }

  // The other folder's files to open: per-label designs with a damaged
  // object of every kind and a sound one, and a linked package of the same
  // name as the design that stays open, whole, cut, without its data and
  // under names of the temp folder's own.
  QStringList MakeFilesToOpen()
  {
    QDir().mkpath(Other("Cut"));
    QDir().mkpath(Other("NoData"));
    AddPage(AddressStock());
    Page()->SetDesignType(TDesignType::dtKVF);
    QStringList Damaged;
    for (int Kind = 0; Kind < static_cast<int>(TObjectType::otGroupInfo); ++Kind) {
      const QByteArray List = OneObjectList(static_cast<TObjectType>(Kind));
      // A kind stored as its kind byte alone has nothing to cut.
      if (List.size() <= 4)
        continue;
      const QString File = Other(QStringLiteral("Damaged%1.kvf").arg(Kind));
      SaveWithLabelTwo(File, List.left(2 + (List.size() - 2) / 2));
      Damaged << File;
    }
    SaveWithLabelTwo(Other("Labels.kvf"), OneObjectList(TObjectType::otRect));
    Page()->Page().MarkLabelContent(2, false);
    SaveLinkedPackage(Other("Shop.kvz"), "Lee", Qt::blue);
    const QByteArray Package = ReadTestFile(Other("Shop.kvz"));
    WriteTestFile(Other("Cut/Shop.kvz"), Package.left(Package.size() / 2));
    for (const char* Name : {"Opening.kvz", ".kvz", "..kvz", "PageCopy.kvz"})
      WriteTestFile(Other(Name), Package);
    Repack(Other("Shop.kvz"), Other("NoData/Shop.kvz"),
           [](const QString& Folder) { QDir(Folder + "/Data").removeRecursively(); });
    return Damaged;
  }

  // The design that stays open: the package Shop of another folder with its
  // records and their picture, changed since it was saved.
  void OpenModifiedPackage()
  {
    Restart();
    QDir().mkpath(Folders.Path("A"));
    AddPage(AddressStock());
    SaveLinkedPackage(Folders.Path("A/Shop.kvz"), "Kim", Qt::red);
    Page()->SetModified(true);
    Window->SetFileMenuEnabled();
  }

  // The command as the user gives it: its menu item or its button.
  void Click(const char* Command)
  {
    if (QAction* Item = Window->Action(Command))
      Item->trigger();
    else if (auto* Button = Window->findChild<QAbstractButton*>(Command))
      Button->click();
    else
      ADD_FAILURE() << "no command " << Command;
  }

  void OpenThroughTheMenu(const QString& File)
  {
    TestFileChooser().QueueChoice(File, 1);
    Window->Action("btnFileOpen")->trigger();
  }

  // Opens File while the temp folder is a plain file, which no user, not
  // even the system's own, can make a folder in.
  void OpenWithUnwritableTemp(const QString& File)
  {
    const QString Was = Window->Settings.KXTempDir;
    WriteTestFile(Folders.Path("Plain"), "not a folder");
    Window->Settings.KXTempDir = Folders.Path("Plain") + "/";
    OpenThroughTheMenu(File);
    Window->Settings.KXTempDir = Was;
  }
};

} // namespace

// No file opened over a changed design touches its label files, its data
// file or its pictures before the user has let it go, whatever the file is
// called or holds; each says why it was not opened, or asks the question.
TEST_F(OpenOverDesign, TheOpenDesignsFilesStayUntilTheUserLetsItGo)
{
  const QStringList Damaged = MakeFilesToOpen();
  ASSERT_GT(Damaged.size(), 10);
  OpenModifiedPackage();
  const QString Kept = Folders.Path("A/Shop.kvz");
  const QMap<QString, QByteArray> Before = TreeOf(Temp());
  ASSERT_TRUE(Before.contains("Shop/Data/Clients.sqlite"));

  struct TCase {
    QString Name;
    QString File;
    QString Message;
    std::function<void()> Open;
  };
  QList<TCase> Cases = {
      {"the same package again", Kept, SaveQuestion, {}},
      {"a package of the same name from another folder", Other("Shop.kvz"), SaveQuestion, {}},
      {"the same name cut in half", Other("Cut/Shop.kvz"), Corrupt, {}},
      {"a package named Opening", Other("Opening.kvz"), SaveQuestion, {}},
      {"a package named .kvz", Other(".kvz"), SaveQuestion, {}},
      {"a package named ..kvz", Other("..kvz"), SaveQuestion, {}},
      {"a package named as the copied page's folder", Other("PageCopy.kvz"), SaveQuestion, {}},
      {"a package without its data", Other("NoData/Shop.kvz"), SaveQuestion, {}},
      {"a per-label design with the temp folder full", Other("Labels.kvf"), TempRefused,
       [&] {
         const TScopedDiskRoom Full(0);
         OpenThroughTheMenu(Other("Labels.kvf"));
       }},
      {"a package with the temp folder full", Other("Shop.kvz"), TempRefused,
       [&] {
         const TScopedDiskRoom Full(0);
         OpenThroughTheMenu(Other("Shop.kvz"));
       }},
      {"a package with a temp folder that cannot be written", Other("Shop.kvz"), TempRefused,
       [&] { OpenWithUnwritableTemp(Other("Shop.kvz")); }},
      {"a design with a temp folder that cannot be written", Other("Labels.kvf"), TempRefused,
       [&] { OpenWithUnwritableTemp(Other("Labels.kvf")); }},
  };
  for (const QString& File : Damaged)
    Cases.append({"a damaged object in label 2 of " + QFileInfo(File).fileName(), File, Corrupt, {}});

  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name.toStdString());
    TestPresenter().Reset();
    // The save question, when it comes, is cancelled.
    TestPresenter().QueueAnswer(TMessageAnswer::Cancel);
    if (Case.Open)
      Case.Open();
    else
      OpenThroughTheMenu(Case.File);
    ASSERT_EQ(TestPresenter().Shown().size(), 1);
    EXPECT_TRUE(TestPresenter().Shown().front().Text.startsWith(Case.Message))
        << TestPresenter().Shown().front().Text.toStdString();
    EXPECT_EQ(TreeOf(Temp()), Before);
    EXPECT_EQ(Window->Document().FileName(), Kept);
    EXPECT_TRUE(Window->AnyPageModified());
  }
}

// Once the user lets the open design go, a package of the same name from
// another folder brings its own records; one without its data file says so
// instead of reading another design's.
TEST_F(OpenOverDesign, APackageOfTheSameNameBringsItsOwnDataOrSaysItIsMissing)
{
  MakeFilesToOpen();
  OpenModifiedPackage();

  TestPresenter().Reset();
  TestPresenter().QueueAnswer(TMessageAnswer::No);
  OpenThroughTheMenu(Other("Shop.kvz"));
  EXPECT_EQ(Window->Document().FileName(), Other("Shop.kvz"));
  ASSERT_TRUE(Window->MergeSet().Active());
  EXPECT_EQ(Window->MergeSet().tbActiveMember()->FieldByName("Name").AsString(), "Lee");

  Page()->SetModified(true);
  TestPresenter().Reset();
  TestPresenter().QueueAnswer(TMessageAnswer::No);
  OpenThroughTheMenu(Other("NoData/Shop.kvz"));
  ASSERT_GE(TestPresenter().Shown().size(), 2);
  EXPECT_TRUE(TestPresenter().Shown().at(1).Text.startsWith("Cannot open connected file 'Clients.sqlite'"))
      << TestPresenter().Shown().at(1).Text.toStdString();
  EXPECT_FALSE(Window->MergeSet().Active()) << "no other design's records";
}

// A design whose pages show labels other than the first, opened again over
// itself, then with a page deleted and one copied: every label picture is
// drawn from the page that shows it.
TEST_F(OpenOverDesign, TheSameMultiLabelDesignOpenedTwiceDrawsItsOwnLabels)
{
  for (int PageNo = 0; PageNo < 3; ++PageNo) {
    AddPage(AddressStock());
    Page()->SetDesignType(TDesignType::dtKVF);
    for (const int Label : {2, 4 + PageNo}) {
      WriteTestFile(Page()->Page().LabelFiles().LabelTempFileName(Label), OneObjectList(TObjectType::otRect));
      Page()->Page().MarkLabelContent(Label, true);
    }
  }
  const QString File = Folders.Path("Three.kvf");
  ASSERT_TRUE(Window->SaveToQuorvelFile(File));
  Window->Document().SetFileName(File);
  TestPresenter().Reset();
  OpenThroughTheMenu(File);
  ASSERT_EQ(Window->PageTabs()->count(), 3);
  const QImage First = Page()->LabelImages().LabelImage[2];
  ASSERT_FALSE(First.isNull());
  for (int Again = 0; Again < 2; ++Again) {
    Page()->SetModified(true);
    TestPresenter().QueueAnswer(TMessageAnswer::No);
    OpenThroughTheMenu(File);
    ASSERT_EQ(Window->PageTabs()->count(), 3);
    EXPECT_EQ(Page()->LabelImages().LabelImage[2], First);
  }
  Click("btnCopyPage");
  Window->PageTabs()->setCurrentIndex(2);
  TestPresenter().QueueAnswer(TMessageAnswer::Yes);
  Click("btnPastePage");
  EXPECT_TRUE(Page()->Page().LabelHasContent(4)) << "the copied page's label";
  EXPECT_EQ(Page()->LabelImages().LabelImage[2], First);
  Window->PageTabs()->setCurrentIndex(1);
  TestPresenter().QueueAnswer(TMessageAnswer::Yes);
  Window->btnPageDelClick();
  EXPECT_EQ(Window->PageTabs()->count(), 2);
  EXPECT_EQ(Page()->LabelImages().LabelImage[2], First);
}
