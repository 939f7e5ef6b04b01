#include "PageSupport.h"

#include "designer/page/KXDLabelSerials.h"
#include "designer/print/KXDPerLabelContent.h"
#include "designer/print/KXDRecordContent.h"
#include "designer/view/KXDPvLabel.h"
#include "document/KXDData.h"
#include "document/KXDFxLabel.h"
#include "document/KXDImage.h"
#include "document/KXDLabel.h"
#include "printengine/KXPPage.h"
#include "printengine/KXPPreview.h"
#include "printengine/KXPTextObjects.h"
#include "support/LinkedPictures.h"
#include "support/LinkedRecords.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

constexpr int MasterLayer = 1;
constexpr int LabelLayer = 10001;

// A 2 x 8 page in a folder of its own, its texts told apart by their words.
class MergePrint : public testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(Temp.isValid());
    Designer.Page().LabelFiles().StoreIn(Temp.path() + "/");
    Designer.Page().LabelFiles().NumberPage(1);
    Designer.SetPixelsPerInch(96);
    Designer.Page().FollowStoredOrientation();
    ASSERT_EQ(TakeSheet(Designer.Page(), TwoByEightStock()), QString());
    Strip.SetDesigner(&Designer);
    Strip.SyncFromDesigner();
  }

  template <typename TKind> TKind* AddText(const QString& Caption, int Layer)
  {
    auto* Text = static_cast<TKind*>(Designer.AdoptObject(std::make_unique<TKind>(Designer.Page())));
    Text->SetObjectBounds(2, 2, 40, 8);
    Text->SetCaption(Caption);
    Text->SetLayer(Layer);
    return Text;
  }

  // The label (counted across from 1) a printable's corner lies on.
  int LabelAt(const TKXPBaseObject& Object) const
  {
    const TKXSheetInfo& I = Designer.Page().Stock().SheetInfo;
    const long double XMM = Object.X() / 100.0L - I.LeftMargin;
    const long double YMM = Object.Y() / 100.0L - I.TopMargin;
    const int Col = static_cast<int>(XMM / (Designer.Sheet().WidthMM() + I.DistRows));
    const int Row = static_cast<int>(YMM / (Designer.Sheet().HeightMM() + I.DistCols));
    return Row * I.LabelRows + Col + 1;
  }

  // Each sheet's texts by the label they lie on, in recorded order.
  std::vector<std::map<int, QStringList>> Printed(TKXLabelContentSource& Source, const TKXPrintPlan& Plan)
  {
    TKXPPreview Preview;
    TKXLabelWalk(Designer.Page(), Source).Record(Preview, Plan);
    std::vector<std::map<int, QStringList>> Sheets;
    for (int Page = 1; Page <= Preview.NumPages(); ++Page) {
      Sheets.emplace_back();
      for (const auto& Object : Preview.GetPage(Page).Objects())
        if (const auto* Box = dynamic_cast<const TKXPTextBoxObject*>(Object.get()))
          Sheets.back()[LabelAt(*Box)] << Box->Caption;
    }
    return Sheets;
  }

  static TKXPrintPlan Sheets(int Count, int Direction = 1)
  {
    TKXPrintPlan Plan;
    Plan.Unit = TKXPrintUnit::BySheets;
    Plan.SheetCount = Count;
    Plan.Direction = Direction;
    Plan.DrawSheet = false;
    return Plan;
  }

  QTemporaryDir Temp;
  TKXDesigner Designer;
  TKXPvLabel Strip;
};

} // namespace

// Labels 1 and 5 hold texts of their own and every label the master's; the
// label being edited (5) prints what the page shows though it was never
// switched away from, in either direction and on every sheet.
TEST_F(MergePrint, EveryLabelPrintsItsOwnObjectsOverTheMasterLayer)
{
  Strip.SelectLabel(1);
  AddText<TKXLabel>("Master", MasterLayer);
  AddText<TKXLabel>("One", LabelLayer);
  Strip.SelectLabel(5);
  AddText<TKXLabel>("Five", LabelLayer);
  for (const int Direction : {1, 2}) {
    SCOPED_TRACE(Direction);
    TKXPerLabelContentSource Source(Designer.Page());
    const auto Result = Printed(Source, Sheets(2, Direction));
    ASSERT_EQ(Result.size(), 2U);
    for (const auto& Sheet : Result) {
      ASSERT_EQ(Sheet.size(), 16U);
      for (const auto& [Label, Texts] : Sheet) {
        QStringList Expected{"Master"};
        if (Label == 1)
          Expected << "One";
        if (Label == 5)
          Expected << "Five";
        EXPECT_EQ(Texts, Expected) << Label;
      }
    }
  }
  // Printing leaves the page as it was: label 5 in front with its text.
  EXPECT_EQ(Designer.Page().CurrentLabel(), 5);
  EXPECT_EQ(Designer.ObjectCount(), 2);
  EXPECT_TRUE(Designer.Page().LabelHasContent(5));
}

// Serial texts count the labels of the run, the page's repeat keeping one
// number on that many labels, however many serial texts a label holds;
// serial numbers start and step as the text says, a zero or negative start
// or step as well.
TEST_F(MergePrint, SerialTextsAdvanceOncePerLabel)
{
  struct TCase {
    int Start, Step, Repeat;
    QStringList FirstFour;
  };
  for (const TCase& Case : {TCase{100, 5, 0, {"100", "105", "110", "115"}}, TCase{1, 1, 0, {"1", "2", "3", "4"}},
                            TCase{0, 1, 0, {"0", "1", "2", "3"}}, TCase{0, 0, 0, {"0", "0", "0", "0"}},
                            TCase{10, -3, 0, {"10", "7", "4", "1"}}, TCase{1, 1, 3, {"1", "1", "1", "2"}},
                            TCase{7, 2, 2, {"7", "7", "9", "9"}}}) {
    SCOPED_TRACE(Case.FirstFour.join(",").toStdString());
    Designer.DeleteAll();
    for (int Copy = 0; Copy < 2; ++Copy) {
      auto* Serial = AddText<TKXFxLabel>(QString(), LabelLayer);
      Serial->SetTokenStr("{SERIALNO}");
      Serial->SetStartNo(Case.Start);
      Serial->SetStepNo(Case.Step);
    }
    TKXFxLabelRepeat Repeat;
    Repeat.IsFXLabelRepeat = Case.Repeat > 0;
    Repeat.mnFxLabelRepeatNo = Case.Repeat;
    Designer.Page().SetFxLabelRepeat(Repeat);
    TKXPageContentSource Source(Designer.Page());
    TKXPrintPlan Plan = Sheets(1);
    Plan.Unit = TKXPrintUnit::ByLabels;
    Plan.LabelCount = 4;
    const auto Result = Printed(Source, Plan);
    ASSERT_EQ(Result.size(), 1U);
    for (int Label = 1; Label <= 4; ++Label) {
      const QString Number = Case.FirstFour.at(Label - 1);
      EXPECT_EQ(Result.front().at(Label), QStringList({Number, Number})) << Label;
    }
  }
}

// The records of a merge in label order, as the merge hands them out.
std::vector<int> OrderOf(const TKXMergeOrder& Order)
{
  std::vector<int> Records;
  for (int Sequence = 0; Sequence < Order.LabelCount(); ++Sequence)
    Records.push_back(Order.RecordOf(Sequence));
  return Records;
}

// Copies of each record one after another, or the whole range again, or
// each record's own count (none skips it), on sheets of four labels with or
// without a start label; asked out of order, each label keeps its record.
TEST(MergeOrder, RecordsTakeTheirCopiesInTurn)
{
  struct TCase {
    TKXMergePlan Plan;
    int StartOffset;
    std::vector<int> Order;
  };
  const TCase Cases[] = {
      {{2, 3, 1, false, {}}, 0, {2, 3, 4}},
      {{1, 2, 3, false, {}}, 0, {1, 1, 1, 2, 2, 2}},
      {{1, 2, 3, false, {}}, 3, {1, 1, 1, 2, 2, 2}},
      {{1, 2, 3, true, {}}, 0, {1, 2, 1, 2, 1, 2}},
      {{1, 2, 0, false, {}}, 0, {}},
      {{3, 0, 1, false, {2, 0, 1}}, 0, {3, 3, 5}},
      {{1, 0, 1, false, {6, 0, 0, 3, 1}}, 1, {1, 1, 1, 1, 1, 1, 4, 4, 4, 5}},
      {{1, 0, 1, false, {0, 9}}, 2, {2, 2, 2, 2, 2, 2, 2, 2, 2}},
  };
  for (const TCase& Case : Cases) {
    const TKXMergeOrder Order(Case.Plan, 4, Case.StartOffset);
    EXPECT_EQ(OrderOf(Order), Case.Order);
    for (int Sequence = Order.LabelCount() - 1; Sequence >= 0; --Sequence)
      EXPECT_EQ(Order.RecordOf(Sequence), Case.Order.at(static_cast<std::size_t>(Sequence))) << Sequence;
    EXPECT_EQ(Order.RecordOf(Order.LabelCount()), 0);
  }
}

// Five records of four copies each on a sheet of sixteen: the second sheet
// begins with record 5 and holds its four copies.
TEST(MergeOrder, ConsecutiveCopiesKeepTheirSheetPlan)
{
  const TKXMergeOrder Order({1, 5, 4, false, {}}, 16, 0);
  EXPECT_EQ(Order.RepeatBySheet(), QStringList({"2=0|5", "Last=4"}));
  EXPECT_EQ(Order.LabelCount(), 20);
  for (int Sequence = 16; Sequence < 20; ++Sequence)
    EXPECT_EQ(Order.RecordOf(Sequence), 5);
  EXPECT_TRUE(TKXMergeOrder({1, 5, 4, true, {}}, 16, 0).RepeatBySheet().isEmpty());
}

// Records fill the labels in turn from the start label, each field text
// showing its label's record, read by number: the data's cursor never moves
// and the text shows the record it stood on again afterwards.
TEST_F(MergePrint, LinkedRecordsFillTheLabelsInTurn)
{
  TLinkedRecords Records;
  Designer.Page().SetDataSource(&Records);
  Records.Link();
  Records.GoTo(4);
  auto* Name = AddText<TKXData>(QString(), LabelLayer);
  Name->SetDataField("Name");
  {
    TKXRecordContentSource Source(Designer.Page(), std::make_unique<TKXPageContentSource>(Designer.Page()),
                                  TKXMergeOrder({2, 3, 2, false, {}}, 16, 15));
    TKXPrintPlan Plan = Sheets(1);
    Plan.Unit = TKXPrintUnit::ByLabels;
    Plan.LabelCount = Source.LabelCount();
    Plan.FirstLabelRow = 7;
    Plan.FirstLabelCol = 1;
    const auto Result = Printed(Source, Plan);
    ASSERT_EQ(Result.size(), 2U);
    auto NameOf = [](int RecordNo) { return QString::fromUtf8(TLinkedRecords::Names[RecordNo - 1]); };
    EXPECT_EQ(Result.at(0), (std::map<int, QStringList>{{16, {NameOf(2)}}}));
    EXPECT_EQ(Result.at(1),
              (std::map<int, QStringList>{
                  {1, {NameOf(2)}}, {2, {NameOf(3)}}, {3, {NameOf(3)}}, {4, {NameOf(4)}}, {5, {NameOf(4)}}}));
  }
  EXPECT_EQ(Records.DataSet()->RecNo(), 4);
  EXPECT_EQ(Name->Caption(), QString::fromUtf8(TLinkedRecords::Names[3]));
}

// A merge of two records whose field names a red and a blue picture prints
// each label's own picture: the walk hands each picture its label's record
// before the label is drawn.
TEST_F(MergePrint, EachMergedLabelPrintsItsRecordsPicture)
{
  TLinkedPictures Records({WritePlainPicture(Temp.filePath("red.png"), 300, 200, Qt::red),
                           WritePlainPicture(Temp.filePath("blue.png"), 200, 300, Qt::blue)});
  Designer.Page().SetDataSource(&Records);
  Records.Link();
  auto* Picture = static_cast<TKXImage*>(Designer.AdoptObject(std::make_unique<TKXImage>(Designer.Page())));
  Picture->SetImageDataStatus(true);
  Picture->SetObjectBounds(5, 5, 30, 30);
  Picture->SetLayer(LabelLayer);
  Picture->SetDataGubun(TKXDataGubun::dgField);
  Picture->SetDataField("Photo");
  ASSERT_EQ(Picture->Picture().Width(), 297) << "the page's copy, at 0.99 of the photo";

  TKXPPreview Preview;
  {
    TKXRecordContentSource Source(Designer.Page(), std::make_unique<TKXPageContentSource>(Designer.Page()),
                                  TKXMergeOrder({1, 2, 1, false, {}}, 16, 0));
    TKXPrintPlan Plan = Sheets(1);
    Plan.Unit = TKXPrintUnit::ByLabels;
    Plan.LabelCount = Source.LabelCount();
    TKXLabelWalk(Designer.Page(), Source).Record(Preview, Plan);
  }
  ASSERT_EQ(Preview.NumPages(), 1);
  const QImage Page = Preview.GetPage(1).Draw(96);
  QDir().mkpath(VM_TEST_OUTPUT_DIR);
  Page.save(VM_TEST_OUTPUT_DIR "/designer_DataPicturesMerged.png");

  // Labels are 100 mm wide from a 5 mm margin, 10 mm from the top; each
  // picture fills the width (red) or the height (blue) of its 30 mm box.
  auto ColourAt = [&Page](long double XMM, long double YMM) {
    return Page.pixelColor(static_cast<int>(XMM * 96 / 25.4L), static_cast<int>(YMM * 96 / 25.4L));
  };
  EXPECT_EQ(ColourAt(5 + 5 + 15, 10 + 5 + 10), QColor(Qt::red));
  EXPECT_EQ(ColourAt(5 + 5 + 15, 10 + 5 + 25), QColor(Qt::white)) << "the wide picture keeps its ratio";
  EXPECT_EQ(ColourAt(105 + 5 + 10, 10 + 5 + 25), QColor(Qt::blue));
  EXPECT_EQ(ColourAt(105 + 5 + 25, 10 + 5 + 15), QColor(Qt::white)) << "the tall picture keeps its ratio";
  EXPECT_EQ(ColourAt(5 + 5 + 15, 10 + 34.625L + 15), QColor(Qt::white)) << "two records fill two labels";
}
