#include "MainWindowPage.h"

#include "LabelFileWriting.h"

#include "designer/PageSupport.h"
#include "designer/view/KXDObjectCreation.h"

#include "designer/page/KXDPageEdits.h"
#include "designer/page/KXDPageHeader.h"
#include "designer/page/KXDPageModel.h"
#include "designer/page/KXDPageUndo.h"
#include "designer/page/KXDesignContainer.h"
#include "designer/page/KXDesignReading.h"
#include "document/KXDDesignFileHead.h"
#include "document/KXDObjectFactory.h"
#include "platform/FileChooser.h"
#include "platform/InstanceChannel.h"
#include "platform/LittleEndianWriter.h"
#include "platform/ZipArchive.h"
#include "shell/KXSampleDesignBrowser.h"
#include "shell/uMainPositionBox.h"
#include "support/AnsweringFileChooser.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/PrivateUser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <functional>
#include <initializer_list>
#include <utility>

#include <signal.h>

namespace {

// A loaded machine may take a while to start a designer.
constexpr int DesignerStartMs = 60000;

QByteArray Bytes(const QString& FileName)
{
  QFile File(FileName);
  return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

void WriteBytes(const QString& FileName, const QByteArray& Content)
{
  QFile File(FileName);
  ASSERT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(File.write(Content), Content.size());
}

uint32_t U32At(const QByteArray& Content, qsizetype Offset)
{
  return qFromLittleEndian<uint32_t>(Content.constData() + Offset);
}

void Place(TKXGraphic& Object, long double LeftMM, long double TopMM, long double WidthMM, long double HeightMM)
{
  Object.SetObjectLeft(LeftMM);
  Object.SetObjectTop(TopMM);
  Object.SetObjectWidth(WidthMM);
  Object.SetObjectHeight(HeightMM);
}

// One object of every kind the factory makes and design files keep (a
// rich-text table is stored as its kind byte alone), spread over the page.
void AddEveryKind(TKXDesigner& Designer)
{
  int Placed = 0;
  for (int Kind = 0; Kind < static_cast<int>(TObjectType::otGroupInfo); ++Kind) {
    std::unique_ptr<TKXGraphic> Object = NewDesignObject(static_cast<TObjectType>(Kind), Designer.Page());
    if (!Object || Object->ObjectType() == TObjectType::otTableEx)
      continue;
    Place(*Object, 2 + (Placed % 4) * 12, 2 + (Placed / 4) * 6, 10, 5);
    Designer.Page().AdoptObject(std::move(Object));
    ++Placed;
  }
}

// Designer's page as an earlier program wrote it: a version-6 file of one
// page whose sheet header has no table name; Damage changes the header first.
void WriteOnePageFile(TKXPageModel& Page, const QString& FileName,
                      const std::function<void(TSheetHeaderRecord&)>& Damage = {})
{
  QFile File(FileName);
  ASSERT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Truncate));
  TLittleEndianWriter Writer(File);
  TDesignFileHead Head;
  Head.Signature = "Quorvel Vanta Mark 8 Design File";
  Head.Version = 430;
  Head.Kind = 1;
  Head.Write(Writer);
  TSheetHeaderLayout Earlier;
  Earlier.HasCurrentTableName = false;
  TSheetHeaderRecord Header = SheetHeaderOf(Page);
  if (Damage)
    Damage(Header);
  Header.WriteLayout(Writer, Earlier);
  Page.LabelFiles().SaveAllObjectToStream(File);
}

// The sample browser as a user who picks one design, or cancels.
class TStubSampleBrowser : public TKXSampleDesignBrowser {
public:
  explicit TStubSampleBrowser(std::optional<QString> Picked, QStringList& Asked)
      : FPicked(std::move(Picked)), FAsked(Asked)
  {
  }
  std::optional<QString> ChooseDesign(QWidget*, const QString&, const QString& TypeName,
                                      const QString& LabelName) override
  {
    FAsked << TypeName + "/" + LabelName;
    return FPicked;
  }

private:
  std::optional<QString> FPicked;
  QStringList& FAsked;
};

// Another designer process of the same user, as from another login: a home
// and runtime folder of its own, the same settings and so the same temp folder.
class TOtherDesigner {
public:
  TOtherDesigner(const QString& SettingsFolder, const QStringList& Arguments)
  {
    QProcessEnvironment Environment = PrivateUserEnvironment(FHome.path());
    QFile::link(SettingsFolder, FHome.filePath("config/Quorvel"));
    Environment.insert("QT_QPA_PLATFORM", "offscreen");
    FProcess.setProcessEnvironment(Environment);
    FProcess.start(VM_DESIGNER_PROGRAM, Arguments);
  }
  ~TOtherDesigner()
  {
    if (FProcess.state() != QProcess::NotRunning) {
      FProcess.kill();
      FProcess.waitForFinished();
    }
  }
  TOtherDesigner(const TOtherDesigner&) = delete;
  TOtherDesigner& operator=(const TOtherDesigner&) = delete;

  // Its own folder below Shared, once it made it.
  QString FolderIn(const QString& Shared) const
  {
    const QStringList Own = QDir(Shared).entryList({QString("Process-%1-*").arg(FProcess.processId())}, QDir::Dirs);
    return Own.size() == 1 ? QDir(Shared).filePath(Own.front()) + "/" : QString();
  }
  // Asks it to close as the launcher does; a request that comes before it
  // listens is not seen, so it is repeated until the designer ends.
  bool Close()
  {
    const QString Channel = FHome.filePath("runtime/Quorvel Vanta Mark 9");
    return QTest::qWaitFor(
               [&] {
                 SendToInstance(Channel, DesignerCloseRequest);
                 return FProcess.waitForFinished(1000);
               },
               DesignerStartMs) &&
           FProcess.exitStatus() == QProcess::NormalExit && FProcess.exitCode() == 0;
  }
  void Crash()
  {
    ::kill(static_cast<pid_t>(FProcess.processId()), SIGKILL);
    FProcess.waitForFinished();
  }
  std::string Errors() { return FProcess.readAllStandardError().toStdString(); }

private:
  QTemporaryDir FHome;
  QProcess FProcess;
};

class DesignFilesTest : public TMainWindowPage {
protected:
  QString Saved(const QString& Name) const { return Folders.Path(Name); }

  // Page 1 linked to a data file with one object of every kind and a group,
  // pages 2 and 3 per label with the master layer and labels 1 and 5.
  void BuildThreePageDesign()
  {
    TKXDesigner* Linked = AddPage(AddressStock());
    AddEveryKind(*Linked);
    ASSERT_GE(Linked->ObjectCount(), 2);
    Linked->UnselectAll();
    for (const auto& Object : {Linked->Page().Objects()[0].get(), Linked->Page().Objects()[1].get()})
      Linked->AddSelectedObject(Object);
    Linked->BindGroup();
    Linked->Page().NameLinkedData(Folders.Path("Members.sqlite"), "Members");
    for (int Page = 0; Page < 2; ++Page) {
      TKXDesigner* PerLabel = AddPage(AddressStock());
      PerLabel->SetDesignType(TDesignType::dtKVF);
      WriteLabelFile(*PerLabel, 0, 2);
      WriteLabelFile(*PerLabel, 1, 3);
      WriteLabelFile(*PerLabel, 5, 1 + Page);
      PerLabel->SetModified(true);
    }
    Window->Document().SetFileName(Saved("Three.kvf"));
    Window->SetFileMenuEnabled();
  }

  // The pages of a saved design read into page models with no view, as
  // the window's pages are: numbered, in a temp folder, taken as design pages.
  std::vector<std::unique_ptr<TKXPageModel>> ReadWithoutAView(const QString& File)
  {
    std::vector<std::unique_ptr<TKXPageModel>> Models;
    QFile In(File);
    if (!In.open(QIODevice::ReadOnly))
      return Models;
    FHead = DesignContainer::ReadHead(In);
    const QString Folder = Folders.Path("models/");
    QDir().mkpath(Folder);
    TKXDesignReading Reading;
    Reading.TempDir = Folder;
    Reading.MakePage = [&](int PageNo) -> TKXPageModel& {
      return *Models.emplace_back(MakeDesignPage(PageNo, Folder));
    };
    EXPECT_TRUE(ReadDesignFile(File, Reading).Read());
    return Models;
  }

  void WriteModels(const std::vector<std::unique_ptr<TKXPageModel>>& Models, const QString& File)
  {
    QFile Out(File);
    ASSERT_TRUE(Out.open(QIODevice::WriteOnly));
    ASSERT_TRUE(DesignContainer::Write(
        Out, static_cast<int>(Models.size()), FHead.Linked(), FHead.VersionText, [&](int PageNo, QIODevice& Device) {
          return Models.at(static_cast<size_t>(PageNo))->Files().WriteContainerRecord(Device);
        }));
  }

  TKXContainerHead FHead;

  // What a user who opens a file sees change: the document and its pages.
  struct TDocumentState {
    QString File;
    int Pages = 0;
    bool Modified = false;
    QStringList TempFiles;
    bool operator==(const TDocumentState&) const = default;
  };
  TDocumentState State() const
  {
    return {Window->Document().FileName(), Window->PageTabs()->count(), Window->AnyPageModified(),
            QDir(Window->Settings.KXTempDir).entryList(QDir::Files, QDir::Name)};
  }
};

TEST_F(DesignFilesTest, OnePageContainerIsLaidOutFieldByField)
{
  TKXDesigner* Designer = AddPage(AddressStock());
  Designer->SetDesignType(TDesignType::dtKVF);
  WriteLabelFile(*Designer, 1, 2);
  ASSERT_TRUE(Window->SaveToQuorvelFile(Saved("One.kvf")));

  const QByteArray Content = Bytes(Saved("One.kvf"));
  ASSERT_GT(Content.size(), 58 + 260);
  EXPECT_EQ(Content.left(48), QByteArray("Quorvel Vanta Mark 9 Design File") + QByteArray(14, ' ') + "\r\n");
  EXPECT_EQ(Content.mid(48, 2), QByteArray("\xAE\x01", 2));
  const uint32_t n = U32At(Content, 50);
  ASSERT_LT(n, 256u);
  EXPECT_FALSE(Content.mid(54, static_cast<qsizetype>(n)).isEmpty());
  EXPECT_EQ(U32At(Content, 54 + n), 1u);
  const qsizetype Start = 58 + static_cast<qsizetype>(n);
  const qsizetype Size = Content.size() - Start - 260;
  EXPECT_EQ(U32At(Content, Content.size() - 260), 256u);
  EXPECT_EQ(Content.right(256),
            QByteArray::number(Start) + ',' + QByteArray::number(Size) + "/" +
                QByteArray(256 - QByteArray::number(Start).size() - QByteArray::number(Size).size() - 2, ' '));
  EXPECT_EQ(static_cast<uint8_t>(Content[Start]), static_cast<uint8_t>(TDesignType::dtKVF));
  EXPECT_FALSE(Window->AnyPageModified());
}

TEST_F(DesignFilesTest, SavedDesignReopensAndSavesByteIdentical)
{
  BuildThreePageDesign();
  ASSERT_TRUE(Window->SaveToQuorvelFile(Saved("Three.kvf")));
  Window->FileCloseCmdExecute();
  ASSERT_EQ(Window->PageTabs()->count(), 0);

  ASSERT_TRUE(Window->OpenDesignFile(Saved("Three.kvf")));
  EXPECT_EQ(Window->PageTabs()->count(), 3);
  EXPECT_EQ(Window->Document().Page(0)->DataLink().CurrentMDBFile, Folders.Path("Members.sqlite"));
  EXPECT_FALSE(Window->AnyPageModified());
  for (const TKXPageModel* Opened : Window->Document().Pages())
    EXPECT_EQ(Opened->Undo().UndoSteps().Count(), 0) << "reading a page is no step to undo";
  EXPECT_FALSE(Enabled("btnUndo"));
  EXPECT_EQ(Window->findChild<QLabel*>("lbTitle")->text(), "[Three.kvf]");
  ASSERT_TRUE(Window->SaveToQuorvelFile(Saved("Again.kvf")));
  EXPECT_EQ(Bytes(Saved("Again.kvf")), Bytes(Saved("Three.kvf")));
}

// File > Save stores the records the document links the page to, as the
// link stands at the save, and the document's modified flag follows opening,
// an edit, the save and an undo as the Save command and the close question
// show it.
TEST_F(DesignFilesTest, SaveFromTheFileMenuStoresTheDocumentsDataLink)
{
  AddPage(AddressStock());
  ASSERT_TRUE(Window->SaveToQuorvelFile(Saved("Linked.kvf")));
  ASSERT_TRUE(Window->OpenDesignFile(Saved("Linked.kvf")));
  EXPECT_FALSE(Window->Document().Modified());
  EXPECT_FALSE(Enabled("btnFileSave"));

  // The page takes the link as a hand-over from the data manager gives it;
  // the file it names changes after, as converting an Access file changes it.
  Window->Document().LinkDataFile(Saved("Members.mdb"), "DM_DATA");
  Window->Document().SetDataTableName("Members");
  Window->Document().CopyDataLinkTo(Page()->Page(), true);
  Window->Document().LinkDataFile(Saved("Members.sqlite"), "DM_DATA");
  Press("btnRect");
  EXPECT_TRUE(Window->Document().Modified());
  EXPECT_TRUE(Enabled("btnFileSave"));
  // Saving goes by the document's pages, whichever page number the window is at.
  Window->mnCurrDesigner = 7;
  Window->Action("btnFileSave")->trigger();
  Window->mnCurrDesigner = 0;

  EXPECT_TRUE(TestPresenter().Shown().isEmpty());
  EXPECT_FALSE(Window->Document().Modified());
  EXPECT_FALSE(Enabled("btnFileSave"));
  const auto Models = ReadWithoutAView(Saved("Linked.kvf"));
  ASSERT_EQ(Models.size(), 1U);
  EXPECT_EQ(Models[0]->DataLink().CurrentMDBFile, Saved("Members.sqlite"));
  EXPECT_EQ(Models[0]->DataLink().CurrentTableName, "Members");
  EXPECT_EQ(Models[0]->Objects().size(), 1U);

  // Taking the edit back after the save changes the design again.
  Press("btnUndo");
  EXPECT_TRUE(Window->Document().Modified());
  EXPECT_TRUE(Enabled("btnFileSave"));
  TestPresenter().QueueAnswer(TMessageAnswer::Cancel);
  Window->FileCloseCmdExecute();
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  EXPECT_EQ(TestPresenter().Shown().first().Text, "Would you like to save the design you were working on?");
  EXPECT_EQ(Window->Document().FileName(), Saved("Linked.kvf"));
}

// A design whose object lies between the view's pixels, as one placed at whole
// millimetres does: clicking it once selects it and changes nothing.
TEST_F(DesignFilesTest, AClickOnAnObjectOfAnOpenedDesignChangesNothing)
{
  AddPage(AddressStock());
  TKXGraphic* Box = Page()->Creation().AddObject(TObjectType::otRect, {20, 20, 130, 70});
  const QRectF Placed = Box->BoxMM();
  Box->SetHandleBox({Placed.left() + 0.37L, Placed.top() + 0.21L, Placed.right() + 0.37L, Placed.bottom() + 0.21L},
                    nullptr);
  ASSERT_TRUE(Window->SaveToQuorvelFile(Saved("Between.kvf")));
  ASSERT_TRUE(Window->OpenDesignFile(Saved("Between.kvf")));
  ASSERT_EQ(Page()->ObjectCount(), 1);

  const QRect Shown = Page()->Objects().front()->BoundsRect().ToQRect();
  QTest::mouseClick(Page()->viewport(), Qt::LeftButton, {}, QPoint(Shown.left() + 1, Shown.center().y()));
  EXPECT_EQ(Page()->SelectedObjects().size(), 1u);
  EXPECT_FALSE(Window->AnyPageModified());
  EXPECT_FALSE(Enabled("btnUndo"));
  ASSERT_TRUE(Window->SaveToQuorvelFile(Saved("Again.kvf")));
  EXPECT_EQ(Bytes(Saved("Again.kvf")), Bytes(Saved("Between.kvf")));
}

// Page models with no view read the window's saved design and write it
// again: the file is the one the window saves from the same design.
TEST_F(DesignFilesTest, PageModelsWithoutAViewSaveTheBytesTheWindowSaves)
{
  BuildThreePageDesign();
  ASSERT_TRUE(Window->SaveToQuorvelFile(Saved("Three.kvf")));
  ASSERT_TRUE(Window->OpenDesignFile(Saved("Three.kvf")));
  ASSERT_TRUE(Window->SaveToQuorvelFile(Saved("Window.kvf")));

  const auto Models = ReadWithoutAView(Saved("Three.kvf"));
  ASSERT_EQ(Models.size(), 3U);
  WriteModels(Models, Saved("Models.kvf"));
  EXPECT_EQ(Bytes(Saved("Models.kvf")), Bytes(Saved("Window.kvf")));
  for (const auto& Model : Models)
    EXPECT_FALSE(Model->Modified());
}

// The same edits, made in the window with its ribbon and keys and made on
// page models with no view, save the same bytes: an object moved and sized
// by the position boxes, another moved and the move undone, the two grouped
// by the ribbon and the sizing undone after it (the group stays), the
// design's group taken apart, the topmost object dragged by the mouse,
// and a third object deleted.
TEST_F(DesignFilesTest, EditsOnPageModelsWithoutAViewSaveWhatTheSameEditsInTheWindowSave)
{
  BuildThreePageDesign();
  ASSERT_TRUE(Window->SaveToQuorvelFile(Saved("Three.kvf")));
  ASSERT_TRUE(Window->OpenDesignFile(Saved("Three.kvf")));
  Window->PageTabs()->setCurrentIndex(0);
  TKXDesigner* Shown = Window->CurrentDesigner();
  ASSERT_NE(Shown, nullptr);
  ASSERT_EQ(&Shown->Page(), Window->Document().Page(0));
  const int Count = Shown->ObjectCount();
  // The first two objects are grouped; the next ones stand alone.
  ASSERT_GE(Count, 5);
  const auto Select = [&](std::initializer_list<int> Indexes) {
    Shown->UnselectAll();
    for (const int Index : Indexes)
      Shown->AddSelectedObject(Shown->Page().Objects().at(static_cast<size_t>(Index)).get());
  };
  const auto Type = [&](const char* Name, const QString& Text) {
    auto* Box = Window->findChild<TPositionBox*>(Name);
    ASSERT_NE(Box, nullptr) << Name;
    Box->selectAll();
    QTest::keyClicks(Box, Text);
    QTest::keyClick(Box, Qt::Key_Return);
  };
  using TBox = std::array<long double, 4>;
  const auto BoxOf = [](const TKXGraphic& Object) {
    return TBox{Object.ObjectLeftMM(), Object.ObjectTopMM(), Object.ObjectWidthMM(), Object.ObjectHeightMM()};
  };
  Select({2});
  const TKXGraphic& Placed = *Shown->Page().Objects().at(2);
  Type("seLeft", "5");
  const TBox Moved = BoxOf(Placed);
  Type("seWidth", "30");
  ASSERT_EQ(Placed.ObjectWidthMM(), 30);
  const TBox Sized = BoxOf(Placed);
  Select({3});
  const TKXGraphic* Undone = Shown->Page().Objects().at(3).get();
  const long double StoodTop = Undone->ObjectTopMM();
  Type("seTop", "11.25");
  const long double MovedTop = Undone->ObjectTopMM();
  ASSERT_NE(MovedTop, StoodTop);
  Press("btnUndo");
  ASSERT_EQ(Undone->ObjectTopMM(), StoodTop);
  Select({2, 3});
  Press("btnObjBind");
  ASSERT_EQ(Shown->Groups().Count(), 2);
  Press("btnUndo");
  ASSERT_EQ(BoxOf(Placed), Moved);
  ASSERT_EQ(Shown->Groups().Count(), 2) << "grouping is no step of its own";
  Select({0});
  Press("btnObjRelease");
  ASSERT_EQ(Shown->Groups().Count(), 1);
  // A mouse drag of the topmost object lands on the view's whole pixels;
  // the model is given the same pixels.
  const TKXPixelGrid Grid = Shown->Page().PixelGrid();
  const TKXGraphic& Dragged = *Shown->Page().Objects().back();
  // The first pixel of its box that catches it (only its ink may).
  const TRect Box = Dragged.BoundsRect();
  QPoint Grip(-1, -1);
  for (int Y = Box.Top; Y <= Box.Bottom && Grip.x() < 0; ++Y)
    for (int X = Box.Left; X <= Box.Right && Grip.x() < 0; ++X)
      if (TKXGraphic* Hit = nullptr; Shown->PtInObject(Hit, X, Y) && Hit == &Dragged)
        Grip = {X, Y};
  ASSERT_GE(Grip.x(), 0);
  const QPoint DraggedAt(Grid.X(Dragged.ObjectLeftMM()), Grid.Y(Dragged.ObjectTopMM()));
  const QPoint Drag(13, 7);
  Shown->UnselectAll();
  DragWidget(Shown->viewport(), Grip, Grip + Drag);
  ASSERT_EQ(QPoint(Grid.X(Dragged.ObjectLeftMM()), Grid.Y(Dragged.ObjectTopMM())), DraggedAt + Drag);
  Select({4});
  QTest::keyClick(Shown, Qt::Key_Delete);
  ASSERT_EQ(Shown->ObjectCount(), Count - 1);
  ASSERT_TRUE(Window->SaveToQuorvelFile(Saved("Window.kvf")));

  const auto Models = ReadWithoutAView(Saved("Three.kvf"));
  ASSERT_EQ(Models.size(), 3U);
  TKXPageModel& Page = *Models[0];
  // Steps are kept as the window's host keeps them.
  Page.Undo().SetMaxUndoLevel(Shown->Page().Undo().MaxUndoLevel());
  const auto ObjectAt = [&](int Index) { return Page.Objects().at(static_cast<size_t>(Index)).get(); };
  // The same places on the label: both count from the label's corner.
  for (const TBox& Box : {Moved, Sized})
    Page.Edits().SetObjectBox(*ObjectAt(2), Box[0], Box[1], Box[2], Box[3]);
  TKXGraphic& Lowered = *ObjectAt(3);
  Page.Edits().SetObjectBox(Lowered, Lowered.ObjectLeftMM(), MovedTop, Lowered.ObjectWidthMM(),
                            Lowered.ObjectHeightMM());
  Page.Undo().Undo();
  ASSERT_NE(Page.Edits().GroupObjects({ObjectAt(2), ObjectAt(3)}), nullptr);
  Page.Undo().Undo();
  ASSERT_EQ(Page.Edits().UngroupObjects(Page.Groups().GetTopMostGroup(ObjectAt(0))).size(), 2U);
  Page.Edits().MoveObjects({Page.Objects().back().get()}, Grid.LengthMM(Drag.x()), Grid.LengthMM(Drag.y()), &Grid);
  Page.Edits().DeleteEntries({TObjectOrGroup(ObjectAt(4))});
  WriteModels(Models, Saved("Models.kvf"));
  EXPECT_EQ(Bytes(Saved("Models.kvf")), Bytes(Saved("Window.kvf")));
}

TEST_F(DesignFilesTest, OneLinkedPageIsMarkedAndReadWithinItsDirectoryItem)
{
  TKXDesigner* Designer = AddPage(AddressStock());
  AddEveryKind(*Designer);
  Designer->Page().MoveLinkedFile(Folders.Path("Members.sqlite"));
  const int Objects = Designer->ObjectCount();
  ASSERT_TRUE(Window->SaveToQuorvelFile(Saved("Linked.kvf")));
  const QByteArray Content = Bytes(Saved("Linked.kvf"));
  EXPECT_EQ(U32At(Content, 54 + U32At(Content, 50)), DesignContainer::LinkedPageCount);

  Window->FileCloseCmdExecute();
  ASSERT_TRUE(Window->OpenDesignFile(Saved("Linked.kvf")));
  EXPECT_EQ(Window->PageTabs()->count(), 1);
  EXPECT_EQ(Page()->ObjectCount(), Objects);

  // Only the first directory item counts, and the page is read within it.
  const QByteArray Start = QByteArray::number(58 + U32At(Content, 50));
  const QByteArray Size = QByteArray::number(Content.size() - Start.toLongLong() - 260);
  const QByteArray Shorter = QByteArray::number(Size.toLongLong() - 10);
  for (const auto& [Directory, Opens] :
       {std::pair{Start + ',' + Size + "/1,1/", true}, std::pair{Start + ',' + Shorter + '/', false}}) {
    SCOPED_TRACE(Directory.toStdString());
    QByteArray Changed = Content;
    Changed.replace(Content.size() - 256, 256, Directory.leftJustified(256, ' '));
    WriteBytes(Saved("Changed.kvf"), Changed);
    TestPresenter().Reset();
    EXPECT_EQ(Window->OpenDesignFile(Saved("Changed.kvf")), Opens);
    const bool Corrupt = std::any_of(TestPresenter().Shown().cbegin(), TestPresenter().Shown().cend(),
                                     [](const auto& Shown) { return Shown.Text == "This file is corrupt."; });
    EXPECT_EQ(Corrupt, !Opens);
    EXPECT_EQ(Page()->ObjectCount(), Objects);
  }

  // With a second page the file counts both, so neither is lost on reopening.
  AddPage(AddressStock())->Page().MoveLinkedFile(Folders.Path("Members.sqlite"));
  ASSERT_TRUE(Window->SaveToQuorvelFile(Saved("Two.kvf")));
  const QByteArray Two = Bytes(Saved("Two.kvf"));
  EXPECT_EQ(U32At(Two, 54 + U32At(Two, 50)), 2u);
  Window->FileCloseCmdExecute();
  ASSERT_TRUE(Window->OpenDesignFile(Saved("Two.kvf")));
  EXPECT_EQ(Window->PageTabs()->count(), 2);
}

TEST_F(DesignFilesTest, BadFilesLeaveTheOpenDesignAsItWas)
{
  BuildThreePageDesign();
  ASSERT_TRUE(Window->SaveToQuorvelFile(Saved("Good.kvf")));
  const QByteArray Good = Bytes(Saved("Good.kvf"));
  const uint32_t n = U32At(Good, 50);
  const qsizetype CountAt = 54 + static_cast<qsizetype>(n);
  const auto WithCount = [&](uint32_t Count) {
    QByteArray Changed = Good;
    qToLittleEndian(Count, Changed.data() + CountAt);
    return Changed;
  };
  QByteArray BadDirectory = Good;
  BadDirectory.replace(Good.size() - 256, 256, QByteArray("12a,34/").leftJustified(256, ' '));
  QByteArray Newer = Good;
  qToLittleEndian<uint16_t>(431, Newer.data() + 48);
  WriteOnePageFile(*Window->Document().Page(0), Saved("Whole.kvn"));
  const QByteArray OnePage = Bytes(Saved("Whole.kvn"));
  QByteArray NewerOnePage = OnePage;
  qToLittleEndian<uint16_t>(431, NewerOnePage.data() + 48);
  // Labels without gaps, each still wider than nothing: only the count says
  // no sheet holds them, and drawing them all would take minutes.
  WriteOnePageFile(*Window->Document().Page(0), Saved("Huge.kvn"), [](TSheetHeaderRecord& Header) {
    Header.LabelRows = 1048586;
    Header.DistRows = 0;
  });
  const QByteArray HugeAcross = Bytes(Saved("Huge.kvn"));
  const QByteArray Foreign = QByteArray("PK\x03\x04 not a design at all").leftJustified(400, 'x');

  struct TCase {
    const char* Name;
    QByteArray Content;
    int Message;
    const char* FileName = "Bad.kvf";
  };
  const TCase Cases[] = {
      {"foreign file", Foreign, 71},
      {"foreign file named .kvo", Foreign, 71, "Bad.kvo"},
      {"cut container", Good.left(Good.size() / 2), 14},
      {"bad directory number", BadDirectory, 14},
      {"fifty pages", WithCount(50), 14},
      {"page count all ones", WithCount(0xFFFFFFFF), 14},
      {"newer version declined", Newer, 72},
      {"cut one-page file", OnePage.left(OnePage.size() * 2 / 3), 14, "Bad.kvn"},
      {"newer one-page file declined", NewerOnePage, 72, "Bad.kvn"},
      {"1,048,586 labels across", HugeAcross, 14, "Bad.kvn"},
  };
  // The design on screen is modified, as a user's would be.
  Page()->SetModified(true);
  Window->SetFileMenuEnabled();
  const TDocumentState Before = State();
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TestPresenter().Reset();
    WriteBytes(Saved(Case.FileName), Case.Content);
    EXPECT_FALSE(Window->OpenDesignFile(Saved(Case.FileName)));
    ASSERT_FALSE(TestPresenter().Shown().isEmpty());
    const QString Expected = Case.Message == 71 ? QStringLiteral("This is not a Quorvel design file.")
                             : Case.Message == 72
                                 ? QStringLiteral("This design file was produced with the latest program.")
                                 : QStringLiteral("This file is corrupt.");
    EXPECT_TRUE(TestPresenter().Shown().constLast().Text.startsWith(Expected));
    EXPECT_EQ(TestPresenter().Shown().size(), 1) << "no save question for a file that does not read";
    EXPECT_EQ(State(), Before);
  }
}

TEST_F(DesignFilesTest, FailedSaveKeepsTheOldFileAndTheModifiedDesign)
{
  BuildThreePageDesign();
  ASSERT_TRUE(Window->btnFileSaveClick());
  const QByteArray Old = Bytes(Saved("Three.kvf"));
  Page()->SetModified(true);

  // A label file that cannot be read makes the page writer fail.
  TKXPageModel* PerLabel = Window->Document().Page(1);
  ASSERT_TRUE(QFile::remove(PerLabel->LabelFiles().LabelTempFileName(5)));
  ASSERT_TRUE(QDir().mkpath(PerLabel->LabelFiles().LabelTempFileName(5)));
  TestPresenter().Reset();
  EXPECT_FALSE(Window->btnFileSaveClick());
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  // The catalogue's words come first, the cause after them.
  EXPECT_TRUE(TestPresenter().Shown().front().Text.startsWith("An error has occurred when saving the design file."))
      << TestPresenter().Shown().front().Text.toStdString();
  EXPECT_EQ(Bytes(Saved("Three.kvf")), Old);
  EXPECT_TRUE(Window->AnyPageModified());
  EXPECT_TRUE(Enabled("btnFileSave"));
  QDir(PerLabel->LabelFiles().LabelTempFileName(5)).removeRecursively();

  // A folder that is a plain file.
  WriteBytes(Folders.Path("Plain"), "x");
  Window->Document().SetFileName(Folders.Path("Plain/Three.kvf"));
  TestPresenter().Reset();
  EXPECT_FALSE(Window->btnFileSaveClick());
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  EXPECT_TRUE(TestPresenter().Shown().front().Text.startsWith(
      "An error has occurred when saving the design file.\n\nCannot write \"" + Folders.Path("Plain/Three.kvf")));
  EXPECT_TRUE(TestPresenter().Shown().front().Text.endsWith("Not a directory"));
  EXPECT_TRUE(Window->AnyPageModified());

  // A package there: the design keeps its data link and nothing half-built stays.
  WriteBytes(Folders.Path("members.csv"), "NAME\r\nAda\r\n");
  Window->Document().LinkDataFile(Folders.Path("members.csv"), Window->MergeData().mstrDataMode);
  // The page takes the link as a hand-over from the data manager gives it.
  Window->Document().CopyDataLinkTo(Page()->Page(), true);
  Window->Document().SetFileName(Folders.Path("Plain/Three.kvz"));
  TestPresenter().Reset();
  EXPECT_FALSE(Window->btnFileSaveClick());
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  EXPECT_TRUE(TestPresenter().Shown().front().Text.endsWith("Not a directory"));
  EXPECT_TRUE(Window->AnyPageModified());
  EXPECT_EQ(Page()->Page().DataLink().CurrentMDBFile, Folders.Path("members.csv"));
  EXPECT_EQ(QDir(Window->Settings.KXTempDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
}

TEST_F(DesignFilesTest, SaveAsTakesTheExtensionOfTheFilterAndAsksBeforeOverwriting)
{
  TKXDesigner* Designer = AddPage(AddressStock());
  Designer->SetDesignType(TDesignType::dtKVF);
  WriteLabelFile(*Designer, 1, 2);
  Designer->SetModified(true);
  Window->SetFileMenuEnabled();

  // A new design is saved through the dialog; a name typed without an
  // extension takes the filter's, filter 3 a template's.
  TestFileChooser().QueueChoice(Saved("Label"), 3);
  ASSERT_TRUE(Window->btnFileSaveClick());
  ASSERT_EQ(TestFileChooser().Shown().size(), 1);
  EXPECT_EQ(TestFileChooser().Shown().front().Title, "Save Design File");
  EXPECT_EQ(NameFilters(TestFileChooser().Shown().front().Filter),
            QStringList({"Vanta Mark Integrated version (*.kvz)", "Vanta Mark9 Previous version (*.kvf)",
                         "Vanta Mark9 Template version (*.kvt)"}));
  EXPECT_TRUE(QFileInfo::exists(Saved("Label.kvt")));
  EXPECT_EQ(Window->Document().FileName(), Saved("Label.kvt"));

  // Overwriting asks; No shows the dialog again, Yes writes.
  Designer->SetModified(true);
  TestFileChooser().Reset();
  TestFileChooser().QueueChoice(Saved("Label"), 3);
  TestFileChooser().QueueChoice(Saved("Label"), 3);
  TestPresenter().QueueAnswer(TMessageAnswer::No);
  TestPresenter().QueueAnswer(TMessageAnswer::Yes);
  ASSERT_TRUE(Window->FileSaveAsCmdExecute());
  EXPECT_EQ(TestFileChooser().Shown().size(), 2);
  ASSERT_EQ(TestPresenter().Shown().size(), 2);
  EXPECT_EQ(TestPresenter().Shown().front().Text,
            "'Label.kvt' This file already exists. Would you like to overwrite the existing file?");

  // The template reopens as a container.
  Window->FileCloseCmdExecute();
  ASSERT_TRUE(Window->OpenDesignFile(Saved("Label.kvt")));
  EXPECT_EQ(Window->Document().FileName(), Saved("Label.kvt"));
  EXPECT_TRUE(Page()->Page().LabelHasContent(1));
}

// The window's pages are the models of its document, each shown by its view:
// pages added and drawn on in the window, saved and opened again, come back
// as as many models holding the same objects.
TEST_F(DesignFilesTest, TheDocumentKeepsThePageModelsTheWindowSavesAndOpens)
{
  using TObjectsOfPage = std::vector<std::pair<TObjectType, QRectF>>;
  const auto ObjectsOfPages = [this] {
    std::vector<TObjectsOfPage> Pages;
    for (const TKXPageModel* Model : Window->Document().Pages()) {
      TObjectsOfPage& Objects = Pages.emplace_back();
      for (const auto& Object : Model->Objects())
        Objects.emplace_back(Object->ObjectType(), Object->BoxMM());
    }
    return Pages;
  };
  // One surface shows the model of the page in front; every tab names a live page.
  const auto ViewsShowTheDocumentsModels = [this] {
    ASSERT_NE(Window->CurrentDesigner(), nullptr);
    EXPECT_EQ(&Window->CurrentDesigner()->Page(), Window->Document().Page(Window->mnCurrDesigner));
    ASSERT_EQ(Window->PageTabs()->count(), Window->Document().Count());
    for (int Tab = 0; Tab < Window->PageTabs()->count(); ++Tab)
      EXPECT_NE(Window->Document().Page(Window->PageTabs()->tabData(Tab).toInt()), nullptr) << Tab;
  };

  AddPage(AddressStock())->SetDesignType(TDesignType::dtKVF);
  Press("btnRect");
  Press("btnNewPage");
  Press("btnNewPage");
  ASSERT_EQ(Window->Document().Count(), 3);
  Press("btnCircle");
  Press("btnRect");
  ViewsShowTheDocumentsModels();

  // A deleted page leaves its number empty in the document too.
  Window->PageTabs()->setCurrentIndex(1);
  TestPresenter().QueueAnswer(TMessageAnswer::Yes);
  Press("btnPageDel");
  EXPECT_EQ(Window->Document().Count(), 2);
  EXPECT_EQ(Window->Document().Page(1), nullptr);
  ViewsShowTheDocumentsModels();
  const std::vector<TObjectsOfPage> Drawn = ObjectsOfPages();
  ASSERT_EQ(Drawn.size(), 2u);
  EXPECT_EQ(Drawn[0].size(), 1u);
  EXPECT_EQ(Drawn[1].size(), 2u);

  Window->Document().SetFileName(Saved("Pages.kvf"));
  Window->SetFileMenuEnabled();
  ASSERT_TRUE(Enabled("btnFileSave"));
  Press("btnFileSave");
  EXPECT_FALSE(Window->AnyPageModified());
  Window->FileCloseCmdExecute();
  EXPECT_EQ(Window->Document().Count(), 0);

  TestFileChooser().QueueChoice(Saved("Pages.kvf"), 0);
  Window->btnFileOpenClick();
  EXPECT_EQ(Window->PageTabs()->count(), 2);
  ASSERT_EQ(Window->Document().Count(), 2);
  ViewsShowTheDocumentsModels();
  EXPECT_EQ(ObjectsOfPages(), Drawn);

  // A page deleted from the design as it was opened changes it: closing asks.
  EXPECT_FALSE(Window->AnyPageModified());
  Window->PageTabs()->setCurrentIndex(1);
  TestPresenter().Reset();
  TestPresenter().QueueAnswer(TMessageAnswer::Yes);
  Press("btnPageDel");
  EXPECT_TRUE(Window->AnyPageModified());
  TestPresenter().QueueAnswer(TMessageAnswer::No);
  Window->FileCloseCmdExecute();
  ASSERT_EQ(TestPresenter().Shown().size(), 2);
  EXPECT_TRUE(TestPresenter().Shown().back().Text.contains("save"))
      << TestPresenter().Shown().back().Text.toStdString();
}

TEST_F(DesignFilesTest, OpenDialogOffersTheDesignKinds)
{
  Window->btnFileOpenClick();
  ASSERT_EQ(TestFileChooser().Shown().size(), 1);
  EXPECT_EQ(TestFileChooser().Shown().front().Title, "Open Design File");
  EXPECT_EQ(NameFilters(TestFileChooser().Shown().front().Filter),
            QStringList({"All Supported Files (*.kvz *.kvf *.kvn *.kvm *.kvo *.kvt)", "Quorvel Design File (*.kvz)",
                         "Quorvel Design File (*.kvf)", "Quorvel Design File (*.kvn)", "Quorvel Design File (*.kvm)",
                         "Quorvel Design File (*.kvo)", "Quorvel Design Template File (*.kvt)"}));
}

TEST_F(DesignFilesTest, CloseQuestionSavesDropsOrKeeps)
{
  BuildThreePageDesign();
  ASSERT_TRUE(Window->btnFileSaveClick());
  WriteBytes(QDir(Window->Settings.KXBaseDir).filePath("$.$$$"), "shared");
  const QByteArray Saved3 = Bytes(Saved("Three.kvf"));

  // Cancel keeps everything.
  Window->Document().Page(2)->SetModified(true);
  const TDocumentState Before = State();
  TestPresenter().QueueAnswer(TMessageAnswer::Cancel);
  Window->FileCloseCmdExecute();
  EXPECT_TRUE(Window->mbClosedCancel);
  EXPECT_EQ(State(), Before);

  // Yes saves, then closes.
  TestPresenter().QueueAnswer(TMessageAnswer::Yes);
  Window->FileCloseCmdExecute();
  EXPECT_EQ(Window->PageTabs()->count(), 0);
  EXPECT_EQ(Bytes(Saved("Three.kvf")), Saved3) << "the same design saved again";

  // No drops the changes and empties the temp folder but for the shared file.
  ASSERT_TRUE(Window->OpenDesignFile(Saved("Three.kvf")));
  Window->Document().Page(1)->SetModified(true);
  TestPresenter().QueueAnswer(TMessageAnswer::No);
  Window->FileCloseCmdExecute();
  EXPECT_EQ(Window->PageTabs()->count(), 0);
  EXPECT_TRUE(Window->Document().FileName().isEmpty());
  EXPECT_EQ(Window->findChild<QLabel*>("lbTitle")->text(), "");
  QStringList Left = QDir(Window->Settings.KXTempDir).entryList(QDir::Files);
  EXPECT_EQ(Left, QStringList{"$.$$$"});
}

TEST_F(DesignFilesTest, CancelledSaveQuestionStopsEveryWayOfOpening)
{
  BuildThreePageDesign();
  ASSERT_TRUE(Window->btnFileSaveClick());
  ASSERT_TRUE(Window->SaveToQuorvelFile(Saved("Other.kvf")));
  // Only a page that is not shown is modified.
  Window->Document().Page(2)->SetModified(true);
  Window->SetFileMenuEnabled();
  const TDocumentState Before = State();
  QStringList Asked;
  Window->SampleDesignBrowser = [&](QWidget*) {
    return std::make_unique<TStubSampleBrowser>(Saved("Other.kvf"), Asked);
  };

  const std::pair<const char*, std::function<void()>> Ways[] = {
      {"open dialog",
       [&] {
         TestFileChooser().QueueChoice(Saved("Other.kvf"), 1);
         Window->btnFileOpenClick();
       }},
      {"recent file", [&] { Window->RecentOpenQuorvelFile(Saved("Other.kvf")); }},
      {"sample design", [&] { Window->Action("btnSampleDesign")->trigger(); }},
  };
  for (const auto& [Way, Open] : Ways) {
    SCOPED_TRACE(Way);
    TestPresenter().Reset();
    TestPresenter().QueueAnswer(TMessageAnswer::Cancel);
    Open();
    ASSERT_EQ(TestPresenter().Shown().size(), 1) << "asked once";
    EXPECT_EQ(TestPresenter().Shown().front().Text, "Would you like to save the design you were working on?");
    EXPECT_EQ(State(), Before);
    EXPECT_TRUE(Window->Document().Page(2)->Modified());
  }
  EXPECT_EQ(Asked.size(), 1);
}

TEST_F(DesignFilesTest, OnePageFileBecomesAModifiedKvfBesideIt)
{
  TKXDesigner* Designer = AddPage(AddressStock());
  AddEveryKind(*Designer);
  const int Objects = Designer->ObjectCount();
  WriteOnePageFile(Designer->Page(), Saved("Old.kvn"));
  ASSERT_TRUE(Window->OpenDesignFile(Saved("Old.kvn")));
  EXPECT_EQ(Window->Document().FileName(), Saved("Old.kvf"));
  EXPECT_TRUE(Window->AnyPageModified());
  EXPECT_EQ(Page()->ObjectCount(), Objects);
  EXPECT_FALSE(Page()->LabelImages().LabelImage[1].isNull()) << "the strip shows the objects as label 1";

  // Saved as the design it became and opened again, it keeps its objects.
  ASSERT_TRUE(Window->SaveToQuorvelFile(Saved("Old.kvf")));
  Window->FileCloseCmdExecute();
  ASSERT_TRUE(Window->OpenDesignFile(Saved("Old.kvf")));
  EXPECT_EQ(Page()->ObjectCount(), Objects);
}

TEST_F(DesignFilesTest, PickedSampleBecomesANewUnmodifiedDesign)
{
  TKXDesigner* Designer = AddPage(AddressStock());
  WriteLabelFile(*Designer, 1, 3);
  ASSERT_TRUE(Window->SaveToQuorvelFile(Saved("Sample.KVF")));
  ASSERT_TRUE(Window->SaveToQuorvelFile(Saved("Sample.kvz")));
  ChangeStock(Designer->Page(), [](TKXPageStock& Stock) { Stock.TypeName.clear(); });
  Window->mstrTypeNameBak = "Address Labels";
  Window->Document().SetFileName(Saved("Mine.kvf"));
  QStringList Asked;
  std::optional<QString> Picked;
  Window->SampleDesignBrowser = [&](QWidget*) { return std::make_unique<TStubSampleBrowser>(Picked, Asked); };

  // A package path and a cancelled browser change nothing.
  for (const std::optional<QString>& Answer : {std::optional<QString>(Saved("Sample.kvz")), std::optional<QString>()}) {
    Picked = Answer;
    Window->Action("btnSampleDesign")->trigger();
    EXPECT_EQ(Window->Document().FileName(), Saved("Mine.kvf"));
  }
  EXPECT_EQ(Asked.value(0), "Address Labels/5160");
  EXPECT_EQ(Designer->Page().Stock().TypeName, "Address Labels");

  Picked = Saved("Sample.KVF");
  Window->Action("btnSampleDesign")->trigger();
  EXPECT_EQ(Window->findChild<QLabel*>("lbTitle")->text(), "[New Design.kvz]");
  EXPECT_FALSE(Window->AnyPageModified());
  EXPECT_FALSE(Enabled("btnFileSave"));
  EXPECT_TRUE(Page()->Page().LabelHasContent(1));
}

TEST_F(DesignFilesTest, ASecondStartHandsOverItsFile)
{
  BuildThreePageDesign();
  ASSERT_TRUE(Window->SaveToQuorvelFile(Saved("Three.kvf")));
  Window->FileCloseCmdExecute();
  Window->RaiseWithFile(Saved("Three.kvf"));
  EXPECT_EQ(Window->PageTabs()->count(), 3);
  EXPECT_EQ(Window->Document().FileName(), Saved("Three.kvf"));
}

TEST_F(DesignFilesTest, PackageCarriesDesignAndDataToAnotherFolder)
{
  const QByteArray Csv = "NAME,CITY\r\nAda,London\r\n";
  WriteBytes(Folders.Path("members.csv"), Csv);
  TKXDesigner* Designer = AddPage(AddressStock());
  AddEveryKind(*Designer);
  const int Objects = Designer->ObjectCount();
  Window->Document().LinkDataFile(Folders.Path("members.csv"), Window->MergeData().mstrDataMode);
  // The page takes the link as a hand-over from the data manager gives it.
  Window->Document().CopyDataLinkTo(Page()->Page(), true);
  Designer->SetModified(true);

  QDir().mkpath(Folders.Path("Out"));
  TestFileChooser().QueueChoice(Folders.Path("Out/Label"), 1);
  ASSERT_TRUE(Window->btnFileSaveClick());
  EXPECT_EQ(Window->Document().FileName(), Folders.Path("Out/Label.kvz"));
  EXPECT_FALSE(Window->AnyPageModified());

  // Saved again in place, the package is still whole.
  Designer->SetModified(true);
  ASSERT_TRUE(Window->btnFileSaveClick());

  Window->FileCloseCmdExecute();
  QDir().mkpath(Folders.Path("Moved"));
  // Renamed with a dot in its name, it unpacks into a folder of its whole name.
  ASSERT_TRUE(QFile::rename(Folders.Path("Out/Label.kvz"), Folders.Path("Moved/Label.v2.kvz")));
  QDir(Window->Settings.KXTempDir + "Label").removeRecursively();
  ASSERT_TRUE(QFile::remove(Folders.Path("members.csv")));

  ASSERT_TRUE(Window->OpenDesignFile(Folders.Path("Moved/Label.v2.kvz")));
  EXPECT_EQ(Window->findChild<QLabel*>("lbTitle")->text(), "[Label.v2.kvz]");
  EXPECT_EQ(Page()->ObjectCount(), Objects);
  const QString Unpacked = Window->Settings.KXTempDir + "Label.v2/Data/members.csv";
  EXPECT_EQ(QFileInfo(Page()->Page().DataLink().CurrentMDBFile).canonicalFilePath(),
            QFileInfo(Unpacked).canonicalFilePath());
  EXPECT_EQ(Bytes(Unpacked), Csv);
}

TEST_F(DesignFilesTest, PackageWithoutADesignIsCorruptAndTheDesignStays)
{
  BuildThreePageDesign();
  Page()->SetModified(true);
  const TDocumentState Before = State();
  const QString Content = Folders.Path("NoDesign");
  QDir().mkpath(Content + "/Data");
  WriteBytes(Content + "/Data/members.csv", "NAME\r\n");
  ZipFolder(Content, Folders.Path("NoDesign.kvz"));

  EXPECT_FALSE(Window->OpenDesignFile(Folders.Path("NoDesign.kvz")));
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  EXPECT_EQ(TestPresenter().Shown().front().Text, "This file is corrupt.");
  EXPECT_EQ(State(), Before);
}

} // namespace

// Two designers of one user share the temp folder the settings name. The
// other one opening a design of its own, closing or dying never takes this
// one's label files, and this one's design is saved whole after it.
TEST_F(DesignFilesTest, AnotherDesignerOfTheSameUserLeavesThisOnesLabelFiles)
{
  TKXDesigner* First = AddPage(AddressStock());
  First->SetDesignType(TDesignType::dtKVF);
  WriteLabelFile(*First, 0, 2);
  WriteLabelFile(*First, 4, 1);
  ASSERT_TRUE(Window->SaveToQuorvelFile(Saved("Other.kvf")));
  BuildThreePageDesign();
  // An edit not saved to the design: the last page's label 5 gets more objects.
  TKXDesigner* Last = Window->CurrentDesigner();
  WriteLabelFile(*Last, 5, 4);
  Last->SetModified(true);
  ASSERT_TRUE(Window->SaveToQuorvelFile(Saved("Expected.kvf")));
  const QString Mine = Window->Settings.KXTempDir;
  const QString Shared = QFileInfo(QDir::cleanPath(Mine)).path();
  const QStringList MyFiles = QDir(Mine).entryList(QDir::Files, QDir::Name);
  ASSERT_TRUE(MyFiles.contains("04_005.$$$"));
  ASSERT_TRUE(MyFiles.contains("01_004.$$$"));

  {
    TOtherDesigner Other(Folders.Path("config"), {Saved("Other.kvf")});
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return QFileInfo::exists(Other.FolderIn(Shared) + "01_004.$$$"); }, DesignerStartMs))
        << Other.Errors();
    EXPECT_EQ(QDir(Mine).entryList(QDir::Files, QDir::Name), MyFiles);
    ASSERT_TRUE(Other.Close()) << Other.Errors();
  }
  EXPECT_EQ(QDir(Mine).entryList(QDir::Files, QDir::Name), MyFiles);

  // One that dies leaves its folder, which the next designer to start removes.
  QString Crashed;
  {
    TOtherDesigner Other(Folders.Path("config"), {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Other.FolderIn(Shared).isEmpty(); }, DesignerStartMs)) << Other.Errors();
    Crashed = Other.FolderIn(Shared);
    Other.Crash();
  }
  EXPECT_TRUE(QFileInfo::exists(Crashed));
  {
    TOtherDesigner Other(Folders.Path("config"), {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Other.FolderIn(Shared).isEmpty(); }, DesignerStartMs)) << Other.Errors();
    EXPECT_FALSE(QFileInfo::exists(Crashed));
    ASSERT_TRUE(Other.Close()) << Other.Errors();
  }
  EXPECT_EQ(QDir(Mine).entryList(QDir::Files, QDir::Name), MyFiles);

  ASSERT_TRUE(Window->SaveToQuorvelFile(Saved("After.kvf")));
  EXPECT_EQ(Bytes(Saved("After.kvf")), Bytes(Saved("Expected.kvf")));
  Window->Document().SetModified(false);
  EXPECT_TRUE(Window->close());
  EXPECT_FALSE(QFileInfo::exists(Mine));
  EXPECT_TRUE(QFileInfo(Shared).isDir());
}
