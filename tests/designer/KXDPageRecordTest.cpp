/*
 * Puts page records together from a kind byte, a sheet header and object lists, reads them into
 * pages and compares what arrives with what was put in. The helpers turn a prepared page into the
 * pieces of a record, and LoadRecord reads the joined bytes up to a given end. Per-label,
 * database-linked and damaged records are covered, and a bare page model is held against a design
 * surface that read the same bytes. A designer page gets its sheet before a record is read into
 * it; the bare model gets the same settings but no sheet.
 */
#include "PageSupport.h"

#include "designer/page/KXDPageHeader.h"
#include "designer/print/KXDLabelWalk.h"
#include "designer/print/KXDPerLabelContent.h"
#include "document/KXDRectangle.h"
#include "document/KXDShapes.h"
#include "platform/LittleEndianWriter.h"
#include "printengine/KXPPage.h"
#include "printengine/KXPPreview.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <tuple>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A page on a stock of 2 x 3 labels of 60 x 40 mm, ready to be read into.
void PrepareSheet(TKXDesigner& Designer, const QString& TempDir = QString())
{
  Designer.Page().FollowStoredOrientation();
  Designer.Page().MarkVantaMark9(true);
  Designer.Page().LabelFiles().StoreIn(TempDir);
  TKXSheetInfo Info;
  Info.LabelName = QStringLiteral("L6");
  Info.SheetWidth = 210;
  Info.SheetHeight = 297;
  Info.LeftMargin = 10;
  Info.TopMargin = 20;
  // The margins leave 120 mm each way: 210 - 10 - 80 across and 297 - 20 - 157 down.
  Info.RightMargin = 200 - 120;
  Info.BottomMargin = 297 - 20 - 120;
  // LabelRows counts the labels across and LabelCols those down: 2 x 60 mm and 3 x 40 mm fill the
  // 120 mm each way.
  Info.LabelRows = 2;
  Info.LabelCols = 3;
  // A failed ASSERT leaves only this helper, not the test that called it, so the test goes on with
  // the failure noted.
  ASSERT_EQ(TakeSheet(Designer.Page(), Info), QString());
}

QByteArray ObjectList(TKXDesigner& Designer)
{
  QByteArray Bytes;
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::WriteOnly);
  Designer.Page().LabelFiles().SaveAllObjectToStream(Buffer);
  return Bytes;
}

// Gives the header alone. The tests put the kind byte before it themselves, so one header can
// serve several kinds.
QByteArray HeaderOf(const TKXDesigner& Designer)
{
  QByteArray Bytes;
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::WriteOnly);
  TLittleEndianWriter Writer(Buffer);
  WriteSheetHeader(Writer, Designer.Page());
  return Bytes;
}

// The label number and the length take 4 bytes each, so 8 bytes stand before the content. Label 0
// is the master; the labels of the sheet count from 1.
QByteArray LabelEntry(uint32_t LabelNo, const QByteArray& File)
{
  QByteArray Bytes;
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::WriteOnly);
  TLittleEndianWriter Writer(Buffer);
  Writer.WriteUInt32(LabelNo);
  Writer.WriteUInt32(static_cast<uint32_t>(File.size()));
  Writer.WriteBytes(File);
  return Bytes;
}

// Bytes is a copy because QBuffer wants an array it may change. End may lie before the last byte,
// which lets a test leave more in the stream than belongs to the record.
bool LoadRecord(TKXDesigner& Designer, QByteArray Bytes, qint64 End)
{
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::ReadOnly);
  return Designer.Page().Files().LoadFromKXStream(Buffer, 430, End);
}

// Where each printable of a print lies, page by page, with its kind.
std::vector<std::vector<std::tuple<int, int, int>>> PrintedPlaces(TKXPageModel& Page, int Labels)
{
  TKXPerLabelContentSource Content(Page);
  TKXPrintPlan Plan;
  Plan.LabelCount = Labels;
  TKXPPreview Preview;
  TKXLabelWalk(Page, Content).Record(Preview, Plan);
  std::vector<std::vector<std::tuple<int, int, int>>> Places;
  // Preview pages are numbered from 1, so NumPages itself is the last one to visit.
  for (int p = 1; p <= Preview.NumPages(); ++p) {
    Places.emplace_back();
    for (const auto& Object : Preview.GetPage(p).Objects())
      Places.back().emplace_back(Object->ShapeType(), Object->X(), Object->Y());
  }
  return Places;
}

QByteArray SavedRecord(TKXPageModel& Page)
{
  QByteArray Bytes;
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::WriteOnly);
  // ASSERT cannot stand in a function that returns a value, so a failed write is noted and the
  // bytes still go back to the caller.
  EXPECT_TRUE(Page.Files().WriteContainerRecord(Buffer));
  return Bytes;
}

} // namespace

// A page record needs no design surface: read into a bare page model it
// gives the stock, the label files and the objects the surface gets, and
// prints and saves the same labels in the same places, wherever the surface
// shows its label.
TEST(KXDPageRecord, APageModelWithoutAViewReadsAndPrintsWhatTheSurfaceDoes)
{
  QTemporaryDir Temp;
  TKXDesigner Source;
  PrepareSheet(Source);
  Source.SetPrinterOrientation(QPageLayout::Landscape);
  auto* Rect = Source.AdoptObject(std::make_unique<TKXRect>(Source.Page()));
  Rect->SetObjectBounds(2, 3, 20, 10);
  // Saved before the ellipse is added, so this list holds the rectangle alone, while the one saved
  // for label 2 below holds both objects.
  const QByteArray OneObject = ObjectList(Source);
  Source.AdoptObject(std::make_unique<TKXEllipse>(Source.Page()))->SetObjectBounds(5, 1, 8, 8);
  const QByteArray Record = QByteArray(1, '\x02') + HeaderOf(Source) + LabelEntry(0, OneObject) +
                            LabelEntry(2, ObjectList(Source)) + LabelEntry(6, OneObject);

  TKXDesigner Surface;
  // The two pages share one folder, so each gets its own start for its file names to keep their
  // label files apart.
  PrepareSheet(Surface, Temp.path() + QStringLiteral("/surface_"));
  ASSERT_TRUE(LoadRecord(Surface, Record, Record.size()));

  TKXPageModel Bare;
  Bare.FollowStoredOrientation();
  Bare.LabelFiles().StoreIn(Temp.path() + QStringLiteral("/bare_"));
  Bare.MarkVantaMark9(true);
  QByteArray Bytes = Record;
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::ReadOnly);
  const TKXPageRecordRead Read = Bare.Files().ReadPageRecord(Buffer, 430, Bytes.size());
  ASSERT_TRUE(Read.Read);
  EXPECT_TRUE(Read.PerLabel);

  EXPECT_EQ(Bare.Stock().Orientation, QPageLayout::Landscape);
  EXPECT_EQ(Bare.Stock().Outline.Width, Surface.Sheet().WidthMM());
  EXPECT_EQ(Bare.Stock().Outline.Height, Surface.Sheet().HeightMM());
  EXPECT_EQ(Bare.Stock().CodeName, Surface.Page().Stock().CodeName);
  const auto ContentOf = [](const TKXPageModel& Page) {
    std::vector<bool> Content;
    // Slot 0 is the master, so its content is compared along with that of the labels.
    for (int LabelNo = 0; LabelNo < Page.LabelSlots(); ++LabelNo)
      Content.push_back(Page.LabelHasContent(LabelNo));
    return Content;
  };
  EXPECT_EQ(ContentOf(Bare), ContentOf(Surface.Page()));
  EXPECT_EQ(Bare.ObjectCount(), Surface.ObjectCount());
  EXPECT_EQ(Bare.DesignType(), TDesignType::dtKVM);
  // Six labels fill the 2 x 3 sheet exactly once, hence the single page.
  const auto Printed = PrintedPlaces(Bare, 6);
  ASSERT_EQ(Printed.size(), 1U);
  // The master's rectangle on six labels, label 2's two objects, label 6's one,
  // and the stock's six outlines.
  EXPECT_EQ(Printed.front().size(), 6U + 2 + 1 + 6);
  // The nested lists are compared item by item, so the order of printing has to agree as well as
  // kind and place.
  EXPECT_EQ(Printed, PrintedPlaces(Surface.Page(), 6));
  EXPECT_EQ(SavedRecord(Bare), SavedRecord(Surface.Page()));
}

// A database-linked page comes back with its stock, data link and objects;
// the record behind it in the stream is not read.
TEST(KXDPageRecord, DatabaseLinkedPageRoundTripsWithARecordBehindIt)
{
  TKXDesigner Source;
  PrepareSheet(Source);
  // The maker word is put before the name here so that the read can show it gone: the target must
  // end up with L6.
  ChangeStock(Source.Page(), [&](TKXPageStock& Stock) { Stock.CodeName = QStringLiteral("QUORVEL L6"); });
  Source.Page().NameLinkedData(QStringLiteral("C:\\Data\\Addresses.mdb"), QStringLiteral("People"));
  Source.Page().UseLinkedRecords(true);
  auto* Rect = Source.AdoptObject(std::make_unique<TKXRect>(Source.Page()));
  Rect->SetObjectBounds(2, 3, 20, 10);
  Source.AdoptObject(std::make_unique<TKXEllipse>(Source.Page()));
  QByteArray Bytes;
  QBuffer Out(&Bytes);
  Out.open(QIODevice::WriteOnly);
  // The save gives its byte count back as text, and that count must match what reached the buffer.
  const QString Size = Source.Page().Files().SaveToKXStream_KVN(Out);
  EXPECT_EQ(Size.toLongLong(), Bytes.size());
  // Taken before the extra bytes are added, so the record ends here although the stream goes on.
  const qint64 End = Bytes.size();
  Bytes += QByteArray::fromHex("05") + QByteArray(80, '\x01'); // the next page's bytes

  TKXDesigner Target;
  PrepareSheet(Target);
  ASSERT_TRUE(LoadRecord(Target, Bytes, End));
  EXPECT_EQ(Target.ObjectCount(), 2);
  EXPECT_EQ(Target.Page().Stock().SheetInfo.LabelRows, 2);
  EXPECT_EQ(Target.Page().Stock().SheetInfo.LabelCols, 3);
  EXPECT_EQ(Target.Page().Stock().CodeName, QStringLiteral("L6"));
  EXPECT_EQ(Target.Page().DataLink().CurrentMDBFile, Source.Page().DataLink().CurrentMDBFile);
  EXPECT_EQ(Target.Page().DataLink().CurrentTableName, QStringLiteral("People"));
  EXPECT_TRUE(Target.Page().DataLink().UsedDB);
  EXPECT_EQ(Target.DesignType(), TDesignType::dtKVN);
  // Reading a record does not count as an edit.
  EXPECT_FALSE(Target.Modified());
  EXPECT_EQ(Target.Objects()[0]->ObjectLeftMM(), 2);
}

// A per-label page: the master's and label 1's objects come onto the page
// on their layers, every entry goes to its label's file unchanged, and the
// strip has a picture of every label with content at once.
TEST(KXDPageRecord, PerLabelPageFillsTheLabelFiles)
{
  QTemporaryDir Temp;
  TKXDesigner Source;
  PrepareSheet(Source);
  Source.AdoptObject(std::make_unique<TKXRect>(Source.Page()));
  const QByteArray OneObject = ObjectList(Source);
  Source.AdoptObject(std::make_unique<TKXEllipse>(Source.Page()));
  const QByteArray TwoObjects = ObjectList(Source);
  const QByteArray Record = QByteArray(1, '\x02') + HeaderOf(Source) + LabelEntry(0, OneObject) +
                            LabelEntry(1, TwoObjects) + LabelEntry(5, OneObject);

  TKXDesigner Target;
  PrepareSheet(Target, Temp.path() + '/');
  // Pictures are switched on and given their sheet size before the read, because they are expected
  // as soon as LoadRecord returns.
  Target.LabelImages().CreateLabelImage = true;
  Target.LabelImages().SetPreviewLabelSheetSize(210, 297);
  ASSERT_TRUE(LoadRecord(Target, Record, Record.size()));
  EXPECT_EQ(Target.DesignType(), TDesignType::dtKVM);
  EXPECT_FALSE(Target.LabelImages().LabelImage[1].isNull());
  EXPECT_FALSE(Target.LabelImages().LabelImage[5].isNull());
  EXPECT_TRUE(Target.LabelImages().LabelImage[2].isNull());
  EXPECT_TRUE(Target.Page().LabelHasContent(0));
  EXPECT_TRUE(Target.Page().LabelHasContent(1));
  EXPECT_FALSE(Target.Page().LabelHasContent(2));
  EXPECT_TRUE(Target.Page().LabelHasContent(5));
  QFile Label5(Target.Page().LabelFiles().LabelTempFileName(5));
  ASSERT_TRUE(Label5.open(QIODevice::ReadOnly));
  EXPECT_EQ(Label5.readAll(), OneObject);
  // One object from the master and two from label 1 make three. The rectangle of label 5 stays in
  // its file and does not come onto the page.
  ASSERT_EQ(Target.ObjectCount(), 3);
  EXPECT_EQ(Target.Objects()[0]->Layer(), 1);
  EXPECT_EQ(Target.Objects()[1]->Layer(), 10001);
  EXPECT_EQ(Target.Objects()[2]->Layer(), 10001);
  EXPECT_EQ(Target.CurrentLayer(), 10001);
}

// Kinds without a form, labels beyond the sheet, entries running past the
// record and stocks without labels give false, never a crash.
TEST(KXDPageRecord, DamagedRecordsAreNotRead)
{
  QTemporaryDir Temp;
  TKXDesigner Source;
  PrepareSheet(Source);
  const QByteArray Header = HeaderOf(Source);
  TKXDesigner NoLabels;
  PrepareSheet(NoLabels);
  ChangeStock(NoLabels.Page(), [&](TKXPageStock& Stock) { Stock.SheetInfo.LabelRows = 0; });
  TKXDesigner Huge;
  PrepareSheet(Huge);
  ChangeStock(Huge.Page(), [&](TKXPageStock& Stock) { Stock.SheetInfo.SheetWidth = 1e30L; });
  // Each row has one thing wrong with it. The sheet has 2 x 3 = 6 labels, so 7 is the first number
  // beyond it. The cut entry announces 8 bytes of content, but only 12 of its 16 bytes are kept,
  // which leaves 4 behind the two numbers.
  const std::vector<std::pair<const char*, QByteArray>> Rows = {
      {"kind 0", QByteArray(1, '\x00') + Header},
      {"kind 7", QByteArray(1, '\x07') + Header},
      {"label 5000", QByteArray(1, '\x02') + Header + LabelEntry(5000, {})},
      {"label 7 of 6", QByteArray(1, '\x02') + Header + LabelEntry(7, {})},
      {"entry past the end", QByteArray(1, '\x02') + Header + LabelEntry(1, QByteArray(8, '\0')).left(12)},
      {"no labels across", QByteArray(1, '\x01') + HeaderOf(NoLabels)},
      {"a sheet beyond any stock", QByteArray(1, '\x01') + HeaderOf(Huge)},
  };
  for (const auto& [Name, Bytes] : Rows) {
    TKXDesigner Target;
    PrepareSheet(Target, Temp.path() + '/');
    EXPECT_FALSE(LoadRecord(Target, Bytes, Bytes.size())) << Name;
  }
  const QByteArray Whole = QByteArray(1, '\x01') + Header + ObjectList(Source);
  for (qsizetype Cut = 0; Cut < Whole.size(); ++Cut) {
    TKXDesigner Target;
    PrepareSheet(Target, Temp.path() + '/');
    // The buffer keeps all its bytes and only End moves, so the reader has to go by End. A record
    // that stops right behind the kind byte and the header is read, and so is one that lacks only
    // the last one or two bytes of its object list. Every other cut must give false.
    EXPECT_EQ(LoadRecord(Target, Whole, Cut), Cut >= Whole.size() - 2 || Cut == Header.size() + 1) << Cut;
  }
}

// The maker word is taken off a CodeName only where it starts it.
TEST(KXDPageRecord, CodeNameLosesTheMakerWordOnlyAtItsStart)
{
  TKXDesigner Designer;
  // The space behind the maker word goes with it, and a name that is nothing but the word becomes
  // empty. In the third name the word stands after other letters and stays.
  for (const auto& [Stored, Written] : std::vector<std::pair<const char*, const char*>>{
           {"QUORVEL A4-21", "A4-21"}, {"QUORVEL", ""}, {"MYQUORVEL-A4", "MYQUORVEL-A4"}, {"A4-21", "A4-21"}}) {
    ChangeStock(Designer.Page(), [&](TKXPageStock& Stock) { Stock.CodeName = QString::fromLatin1(Stored); });
    EXPECT_EQ(SheetHeaderOf(Designer.Page()).CodeName, QString::fromLatin1(Written)) << Stored;
  }
}
