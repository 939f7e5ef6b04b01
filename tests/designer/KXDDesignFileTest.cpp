#include "document/StreamFixture.h"
#include "support/AnsweringMessagePresenter.h"

#include "designer/page/KXDObjectStream.h"
#include "designer/view/KXDesigner.h"
#include "document/KXDDesignFileHead.h"
#include "document/KXDOld6Records.h"
#include "document/KXDOldRecords.h"
#include "document/KXDRectangle.h"
#include "document/KXDShapes.h"
#include "platform/LittleEndianReader.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A header of a 2 x 3 stock of 60 x 40 mm labels on A4.
TSheetHeaderRecord StockHeader()
{
  TSheetHeaderRecord Header;
  Header.CompName = QStringLiteral("Quorvel Labs"); // 12 characters
  Header.TypeName = QStringLiteral("Address");
  Header.CodeName = QStringLiteral("L6");
  Header.SheetWidth = 210;
  Header.SheetHeight = 297;
  Header.LeftMargin = 10;
  Header.TopMargin = 20;
  Header.RightMargin = 80;
  Header.BottomMargin = 157;
  Header.LabelRows = 2;
  Header.LabelCols = 3;
  Header.CurrentMDBFile = QStringLiteral("Data.sqlite");
  return Header;
}

QByteArray SignatureArea(const char* Text)
{
  return QByteArray(Text).leftJustified(TDesignFileHead::SignatureBytes, ' ') + "\r\n";
}

QByteArray Written(const std::function<void(TLittleEndianWriter&)>& Write)
{
  return WriteAll(Write);
}

// The current ellipse fixture: a 20 x 12 mm ellipse at (5, 10) in the label.
QByteArray TwoEllipses()
{
  return QByteArray::fromHex("AE01") + EllipseFixture().Bytes() + EllipseFixture().Bytes();
}

// A version-6 gradient record after its type byte.
THexFixture Old6GradRect(uint16_t Version)
{
  THexFixture Record = Old6CommonPartFixture(Version);
  Record.Field("FF 00 00 00").Field("00 00 FF 00").Field("01").Field("40 00 00 00").Field("01");
  return Record;
}

// A version-6 list of version 222: a line, then a gradient under the type byte GradType.
QByteArray Old6List(const char* GradType)
{
  THexFixture List;
  List.Field("DE 00");
  List.Field("02").Append(Old6CommonPartFixture(222)).Field("01 02").Field(Ext::Four).Field("03").Field(Ext::Five);
  List.Field(GradType).Append(Old6GradRect(222));
  return List.Bytes();
}

// A version-6 label file of version 222 (kind 2) whose labels 1 and 2 each
// hold a line and a gradient, numbered as .kvo label files number them.
QByteArray Old6KvoFile()
{
  const QByteArray Label = Old6List("0F");
  TSheetHeaderRecord Unlinked = StockHeader();
  Unlinked.CurrentMDBFile.clear();
  return SignatureArea("Quorvel Vanta Mark 6 Design File") + QByteArray::fromHex("DE00 02") +
         Written([&](TLittleEndianWriter& W) {
           WriteOld6SheetHeader(W, Old6ContextAt(222), Unlinked);
           W.WriteUInt16(222);
           for (const uint32_t LabelNo : {1u, 2u}) {
             W.WriteUInt32(LabelNo);
             W.WriteUInt32(static_cast<uint32_t>(Label.size()));
             W.WriteBytes(Label);
           }
         });
}

std::vector<TObjectType> TypesOf(const std::vector<std::unique_ptr<TKXGraphic>>& Objects)
{
  std::vector<TObjectType> Types;
  for (const auto& Object : Objects)
    Types.push_back(Object->ObjectType());
  return Types;
}

std::vector<TObjectType> TypesOnPage(const TKXDesigner& Designer)
{
  return TypesOf(Designer.Objects());
}

const std::vector<TObjectType> LineAndGradient{TObjectType::otLine, TObjectType::otGradRect};

class KXDDesignFile : public testing::Test {
protected:
  KXDDesignFile()
  {
    Designer.Page().FollowStoredOrientation();
    Designer.Page().MarkVantaMark9(true);
    Designer.Page().LabelFiles().StoreIn(Folder.path() + '/');
    TestPresenter().Reset();
  }

  bool Open(const QByteArray& Bytes)
  {
    const QString Name = Folder.filePath(QStringLiteral("design.kvn"));
    QFile File(Name);
    File.open(QIODevice::WriteOnly);
    File.write(Bytes);
    File.close();
    return Designer.Page().Files().LoadFromFile(Name);
  }

  QTemporaryDir Folder;
  TKXDesigner Designer;
};

class KXDOld6KvoLabels : public testing::Test {
protected:
  KXDOld6KvoLabels()
  {
    TestPresenter().Reset();
    Prepare(Designer, Folder);
  }

  static void Prepare(TKXDesigner& Page, const QTemporaryDir& TempDir)
  {
    Page.Page().FollowStoredOrientation();
    Page.Page().MarkVantaMark9(true);
    Page.Page().LabelFiles().StoreIn(TempDir.path() + '/');
  }

  // Opens the file as the main window opens one: a .kvo file makes a .kvo page.
  bool Open(const QByteArray& Bytes, const QString& Name)
  {
    const QString Path = Folder.filePath(Name);
    QFile File(Path);
    File.open(QIODevice::WriteOnly);
    File.write(Bytes);
    File.close();
    if (Name.endsWith(QStringLiteral(".kvo")))
      Designer.Page().SetDesignFileType(TDesignFileType::dftKVO);
    return Designer.Page().Files().LoadFromFile(Path);
  }

  std::vector<TObjectType> StoredLabel(TKXDesigner& Page, int LabelNo, bool Old6)
  {
    std::vector<std::unique_ptr<TKXGraphic>> Objects;
    if (Old6)
      Page.Page().LabelFiles().ListFromTempClipFile6(Objects, LabelNo, false);
    else
      Page.Page().LabelFiles().ListFromTempClipFile(Objects, LabelNo, false);
    return TypesOf(Objects);
  }

  void SwitchTo(TKXDesigner& Page, int LabelNo)
  {
    ASSERT_TRUE(Page.Page().LabelFiles().CurrentLabelToTempClipFile());
    Page.Page().SetCurrentLabel(LabelNo);
    Page.Page().LabelFiles().CurrentLabelFromTempClipFile(true, Page.Page().IncludeMaster());
  }

  QTemporaryDir Folder;
  TKXDesigner Designer;
};

} // namespace

// A version-9 file of one page, kind 1: the stock, the data link and the objects.
TEST_F(KXDDesignFile, Version9WholePageOpens)
{
  TDesignStreamContext At430 = ContextAt(430);
  const QByteArray File = SignatureArea("Quorvel Vanta Mark 8 Design File") + QByteArray::fromHex("AE01 01") +
                          Written([&](TLittleEndianWriter& W) { StockHeader().Write(W, At430); }) + TwoEllipses();
  ASSERT_TRUE(Open(File));
  EXPECT_EQ(Designer.ObjectCount(), 2);
  EXPECT_EQ(Designer.Page().Stock().SheetInfo.LabelCols, 3);
  EXPECT_EQ(Designer.Page().Stock().CompName, QStringLiteral("Quorvel Labs"));
  EXPECT_TRUE(Designer.Page().DataLink().UsedDB);
  EXPECT_EQ(Designer.Objects()[0]->ObjectLeftMM(), 5);
  EXPECT_FALSE(Designer.Modified());
}

// Kind 2: a per-label page whose label entries go to the label files.
TEST_F(KXDDesignFile, Version9PerLabelPageOpens)
{
  const QByteArray Label = TwoEllipses();
  const QByteArray File = SignatureArea("Quorvel Vanta Mark 8 Design File") + QByteArray::fromHex("AE01 02") +
                          Written([&](TLittleEndianWriter& W) {
                            StockHeader().Write(W, ContextAt(430));
                            W.WriteUInt16(430);
                            W.WriteUInt32(1);
                            W.WriteUInt32(static_cast<uint32_t>(Label.size()));
                            W.WriteBytes(Label);
                          });
  ASSERT_TRUE(Open(File));
  EXPECT_TRUE(Designer.Page().LabelHasContent(1));
  EXPECT_EQ(Designer.ObjectCount(), 2);
  EXPECT_EQ(Designer.DesignType(), TDesignType::dtKVM);
}

// A version-7 file without a word: the header is read at the small value
// its first bytes make, without the mixed-label block.
TEST_F(KXDDesignFile, Version7WithoutAWordOpens)
{
  TDesignStreamContext At12 = ContextAt(12);
  At12.isVantaMark9 = true;
  const QByteArray File = SignatureArea("Quorvel Vanta Mark 7 Design File") +
                          Written([&](TLittleEndianWriter& W) { StockHeader().Write(W, At12); }) + TwoEllipses();
  ASSERT_TRUE(Open(File));
  EXPECT_EQ(Designer.ObjectCount(), 2);
  EXPECT_EQ(Designer.Page().Stock().SheetInfo.LabelRows, 2);
}

// A version-6 file, kind 1: the version-6 header and object list.
TEST_F(KXDDesignFile, Version6FileOpens)
{
  const TDesignStreamContext At222 = Old6ContextAt(222);
  THexFixture Line;
  Line.Field("02").Append(Old6CommonPartFixture(222)).Field("01 02").Field(Ext::Four).Field("03").Field(Ext::Five);
  const QByteArray File = SignatureArea("Quorvel Vanta Mark 6 Design File") + QByteArray::fromHex("DE00 01") +
                          Written([&](TLittleEndianWriter& W) { WriteOld6SheetHeader(W, At222, StockHeader()); }) +
                          QByteArray::fromHex("DE00") + Line.Bytes() + EllipseFixture().Bytes();
  ASSERT_TRUE(Open(File));
  EXPECT_EQ(Designer.ObjectCount(), 2);
  EXPECT_EQ(Designer.Objects()[0]->ObjectType(), TObjectType::otLine);
  EXPECT_FALSE(Designer.Page().ReadFromOld5File());
}

// A version-5 file: the A4 stock from its grid, the shapes, and the page
// marked as read from a version-5 file.
TEST_F(KXDDesignFile, Version5FileOpens)
{
  TOldSheetHeaderRecord Old;
  Old.TypeName = QStringLiteral("Address");
  Old.CodeName = QStringLiteral("L16");
  Old.LabelRows = 2;
  Old.LabelCols = 8;
  Old.LabelWTenthMM = 991;
  Old.LabelHTenthMM = 339;
  Old.LeftTenthMM = 47;
  Old.TopTenthMM = 129;
  Old.GapAcrossTenthMM = 25;
  Old.Red = 255;
  const QByteArray File = QByteArray("QuorvelVantaMark 5.0 Design File").append(5, '\0') +
                          Written([&](TLittleEndianWriter& W) {
                            Old.Write(W);
                            W.WriteZeros(8);
                          }) +
                          OldShapeFixture(okRect).Bytes() + OldShapeFixture(okEllipse).Bytes();
  ASSERT_TRUE(Open(File));
  EXPECT_TRUE(Designer.Page().ReadFromOld5File());
  EXPECT_EQ(Designer.ObjectCount(), 2);
  EXPECT_NEAR(static_cast<double>(Designer.Page().Stock().SheetInfo.RightMargin), 4.6, 1e-9);
  EXPECT_EQ(Designer.Page().Stock().SheetInfo.LabelColor, 0xFF);
  EXPECT_EQ(Designer.Page().Stock().CompName, QStringLiteral("Quorvel"));
}

// A file of another maker and a design container are not read as a page of
// their own (the one who opens them says so, or reads the container); a newer
// version, of a one-page or a version-6 file, is asked about before the page
// is emptied, and declining keeps it.
TEST_F(KXDDesignFile, OtherFilesAndNewerVersions)
{
  Designer.AdoptObject(std::make_unique<TKXRect>(Designer.Page()));
  EXPECT_FALSE(Open("Acme Label Design File"));
  EXPECT_FALSE(Open(SignatureArea("Quorvel Vanta Mark 9 Design File")));
  EXPECT_TRUE(TestPresenter().Shown().empty());
  EXPECT_EQ(Designer.ObjectCount(), 1);

  const QByteArray Newer = SignatureArea("Quorvel Vanta Mark 8 Design File") + QByteArray::fromHex("AF01 01");
  EXPECT_FALSE(Open(Newer)); // the presenter answers No
  EXPECT_EQ(TestPresenter().Shown().size(), 1);
  EXPECT_EQ(Designer.ObjectCount(), 1);
  const QByteArray Newer6 = SignatureArea("Quorvel Vanta Mark 6 Design File") + QByteArray::fromHex("E700 01");
  EXPECT_FALSE(Open(Newer6));
  EXPECT_EQ(TestPresenter().Shown().size(), 2);
  EXPECT_EQ(Designer.ObjectCount(), 1);
}

// Cut anywhere after its head, a file is not read whole; the page still
// takes what was read and is announced.
TEST_F(KXDDesignFile, CutFilesAreNotReadWhole)
{
  const QByteArray File = SignatureArea("Quorvel Vanta Mark 8 Design File") + QByteArray::fromHex("AE01 01") +
                          Written([&](TLittleEndianWriter& W) { StockHeader().Write(W, ContextAt(430)); }) +
                          TwoEllipses();
  const qsizetype Objects = File.size() - TwoEllipses().size();
  for (qsizetype Cut = 51; Cut < File.size(); ++Cut) {
    const bool AtRecordEnd = Cut == Objects || Cut == Objects + 1 || Cut == Objects + 2 || Cut == Objects + 2 + 75;
    EXPECT_EQ(Open(File.left(Cut)), AtRecordEnd) << Cut;
  }
}

// A page of the main window keeps a whole-page file without a data link as
// its label 1: the strip shows it, and the page stored into a container,
// with another page's bytes behind it, reads back with both objects.
TEST_F(KXDDesignFile, AWholePageFileBecomesLabelOneOfTheMainWindowsPage)
{
  Designer.SetDesignType(TDesignType::dtKVF);
  Designer.Page().ReadPagesAs(TDesignType::dtKVF);
  Designer.LabelImages().CreateLabelImage = true;
  TSheetHeaderRecord Unlinked = StockHeader();
  Unlinked.CurrentMDBFile.clear();
  const QByteArray File = SignatureArea("Quorvel Vanta Mark 8 Design File") + QByteArray::fromHex("AE01 01") +
                          Written([&](TLittleEndianWriter& W) { Unlinked.Write(W, ContextAt(430)); }) + TwoEllipses();
  ASSERT_TRUE(Open(File));
  EXPECT_EQ(Designer.DesignType(), TDesignType::dtKVF);
  EXPECT_FALSE(Designer.LabelImages().LabelImage[1].isNull());

  QByteArray Record;
  QBuffer Out(&Record);
  Out.open(QIODevice::WriteOnly);
  ASSERT_TRUE(Designer.Page().Files().SaveToKXStream(Out));
  Out.close();
  const qint64 End = Record.size();
  Record += QByteArray::fromHex("05") + QByteArray(80, '\x01');

  QTemporaryDir ReopenedFolder;
  TKXDesigner Reopened;
  Reopened.Page().FollowStoredOrientation();
  Reopened.Page().MarkVantaMark9(true);
  Reopened.Page().LabelFiles().StoreIn(ReopenedFolder.path() + '/');
  Reopened.Page().ReadPagesAs(TDesignType::dtKVF);
  QBuffer In(&Record);
  In.open(QIODevice::ReadOnly);
  ASSERT_TRUE(Reopened.Page().Files().LoadFromKXStream(In, 430, End));
  EXPECT_EQ(TypesOnPage(Reopened), (std::vector<TObjectType>{TObjectType::otEllipse, TObjectType::otEllipse}));
  EXPECT_TRUE(Reopened.Page().LabelHasContent(1));
}

// The labels of a version-6 .kvo file number their kinds the old way (a
// gradient is 15 at version 222): the label on the page, the labels read for
// printing and a label switched to all show the gradient, and every label
// starts as not written again. The same bytes in a .kvm file mean a table.
TEST_F(KXDOld6KvoLabels, LabelsOfAVersion6KvoFileKeepTheirOldNumbering)
{
  ASSERT_TRUE(Open(Old6KvoFile(), QStringLiteral("design.kvo")));
  EXPECT_EQ(TypesOnPage(Designer), LineAndGradient);
  EXPECT_EQ(Designer.Page().NewSavedLabels(), std::vector<bool>(6, false));
  EXPECT_EQ(StoredLabel(Designer, 2, false), LineAndGradient);
  EXPECT_EQ(StoredLabel(Designer, 2, true), LineAndGradient);
  // The strip stores labels at today's version; a label not stored since is
  // still read by its old numbering.
  Designer.Page().UseStreamVersion(430);
  EXPECT_EQ(StoredLabel(Designer, 2, false), LineAndGradient);
  SwitchTo(Designer, 2);
  EXPECT_EQ(TypesOnPage(Designer), LineAndGradient);
  SwitchTo(Designer, 1);
  EXPECT_EQ(TypesOnPage(Designer), LineAndGradient);

  TKXDesigner Kvm;
  QTemporaryDir KvmFolder;
  Prepare(Kvm, KvmFolder);
  const QString Path = KvmFolder.filePath(QStringLiteral("design.kvm"));
  QFile File(Path);
  File.open(QIODevice::WriteOnly);
  File.write(Old6KvoFile());
  File.close();
  Kvm.Page().Files().LoadFromFile(Path);
  EXPECT_NE(TypesOnPage(Kvm), LineAndGradient);
}

// Writing objects of a label while the page's lists are still of version 6
// notes that label as written again, and only on a .kvo page; a noted label's
// version-6 lists are read with today's numbering, the others' with the old.
TEST_F(KXDOld6KvoLabels, WritingALabelSwitchesItToTodaysNumbering)
{
  ASSERT_TRUE(Open(Old6KvoFile(), QStringLiteral("design.kvo")));
  QBuffer Clip;
  Clip.open(QIODevice::WriteOnly);
  Designer.Page().LabelFiles().SaveAllObjectToStream(Clip);
  std::vector<bool> Expected(6, false);
  Expected[0] = true;
  EXPECT_EQ(Designer.Page().NewSavedLabels(), Expected);

  struct TCase {
    int LabelNo;
    const char* GradType;
  };
  for (const TCase& Case : {TCase{1, "0E"}, TCase{2, "0F"}}) {
    QByteArray Bytes = Old6List(Case.GradType);
    QBuffer List(&Bytes);
    List.open(QIODevice::ReadOnly);
    TLittleEndianReader Reader(List);
    const auto Read = TKXObjectStream(Designer.Page())
                          .LoadObject6List(Reader, Designer.Page().LabelFiles().LabelStreamSettings(Case.LabelNo));
    EXPECT_EQ(TypesOf(Read), LineAndGradient) << Case.LabelNo;
  }

  TKXDesigner Plain;
  QTemporaryDir PlainFolder;
  Prepare(Plain, PlainFolder);
  Plain.Page().StartOld6LabelNumbering(6);
  Plain.Page().UseStreamVersion(222);
  Plain.AdoptObject(std::make_unique<TKXEllipse>(Plain.Page()));
  Plain.Page().LabelFiles().SaveAllObjectToStream(Clip);
  EXPECT_EQ(Plain.Page().NewSavedLabels(), std::vector<bool>(6, false));
}

// Saved into a container, a converted .kvo page writes every label again in
// today's layout, so that the page read back has each label's objects; that
// page saves the same bytes again.
TEST_F(KXDOld6KvoLabels, AConvertedKvoPageSavesLabelsThatReadBack)
{
  ASSERT_TRUE(Open(Old6KvoFile(), QStringLiteral("design.kvo")));
  const auto Save = [](TKXDesigner& Page) {
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(Page.Page().Files().SaveToKXStream(Buffer));
    return Bytes;
  };
  const QByteArray Saved = Save(Designer);
  EXPECT_EQ(TypesOnPage(Designer), LineAndGradient);
  EXPECT_EQ(Designer.Page().CurrentLabel(), 1);

  QTemporaryDir ReopenedFolder;
  TKXDesigner Reopened;
  Prepare(Reopened, ReopenedFolder);
  QByteArray Bytes = Saved;
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::ReadOnly);
  ASSERT_TRUE(Reopened.Page().Files().LoadFromKXStream(Buffer, 430, Bytes.size()));
  EXPECT_EQ(TypesOnPage(Reopened), LineAndGradient);
  EXPECT_EQ(StoredLabel(Reopened, 2, false), LineAndGradient);
  EXPECT_EQ(Save(Reopened).toHex(' '), Saved.toHex(' '));
}
