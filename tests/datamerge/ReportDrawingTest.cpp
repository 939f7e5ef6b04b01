/*
 * Draws reports from made-up records into a preview and checks the recorded objects: which texts
 * and lines a page holds, where they lie and how rows and pages break. The fixture holds the page
 * settings, the columns and the preview; a test changes the columns first, calls Draw, and then
 * reads the pages back through TextsOf, LinesOf or ValuesByPage. The last test prints the preview
 * to a PDF and reads the words from that file instead. Positions are in hundredths of a
 * millimetre, so an A4 page is 21000 wide.
 */
#include "datamerge/KXReportDrawing.h"
#include "printengine/KXPPreview.h"
#include "printengine/KXPPrintJob.h"
#include "printengine/KXPPrinter.h"
#include "support/Oracles.h"
#include "support/PdfWords.h"
#include "support/PrintableBox.h"

#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <map>

namespace {

struct TDrawnText {
  QString Text;
  TBox Box;
};

// The text boxes of a page in recording order.
std::vector<TDrawnText> TextsOf(const TKXPPage& Page)
{
  std::vector<TDrawnText> texts;
  for (const auto& object : Page.Objects())
    if (const auto* box = dynamic_cast<const TKXPTextBoxObject*>(object.get()))
      texts.push_back({box->Caption, BoxOf(*box)});
  return texts;
}

// The pointers still belong to the page, so they may be used only while the page keeps its
// objects.
std::vector<const TKXPLineObject*> LinesOf(const TKXPPage& Page)
{
  std::vector<const TKXPLineObject*> lines;
  for (const auto& object : Page.Objects())
    if (const auto* line = dynamic_cast<const TKXPLineObject*>(object.get()))
      lines.push_back(line);
  return lines;
}

// Pads the number to three digits, so record 7 gives "Name007". Every name up to 999 is then
// unique and equally long.
QString NameOf(int RecordNo)
{
  return QStringLiteral("Name%1").arg(RecordNo, 3, 10, QLatin1Char('0'));
}

// Records with a name and a city; Value may replace any value.
TKXReportRecords People(int Count, std::function<QString(int RecordNo, const QString& Field)> Value = {})
{
  TKXReportRecords records;
  records.Count = Count;
  records.FieldNames = {"Name", "City"};
  // Value and the field names are captured by copy, because the function is called after People
  // has returned.
  records.RecordAt = [Value, Names = records.FieldNames](int RecordNo) {
    QVector<QVariant> values;
    for (const QString& field : Names) {
      const QString text = field == "Name" ? NameOf(RecordNo) : QStringLiteral("City%1").arg(RecordNo);
      values << (Value ? Value(RecordNo, field) : text);
    }
    return TDbRecord(Names, values);
  };
  return records;
}

// Notes every progress call and asks for a stop once the given record is reported. The flag is
// worked out afresh on each call, so a report of any later record would withdraw the request.
class TStoppingProgress : public TKXReportProgress {
public:
  explicit TStoppingProgress(int StopAt) : FStopAt(StopAt) {}
  void SetProgress(int Pages, int RecNo, int TotalRecNo) override
  {
    Shown.push_back({Pages, RecNo, TotalRecNo});
    FAborted = RecNo == FStopAt;
  }
  bool isAborted() const override { return FAborted; }
  std::vector<std::array<int, 3>> Shown;

private:
  int FStopAt;
  bool FAborted = false;
};

class ReportDrawingTest : public testing::Test {
protected:
  void SetUp() override
  {
    SetReportDefaults(FInfo);
    FColumns = {SetColumnDefaults("Name"), SetColumnDefaults("City")};
  }

  // A new drawer is built for each call, so changes a test makes to FColumns take effect at the
  // next Draw. The result is the number of records drawn.
  int Draw(const TKXReportRecords& Records, bool FirstPageOnly = false, TKXReportProgress* Progress = nullptr)
  {
    return TKXReportDrawer(FInfo, FColumns).Draw(FPreview, Records, FirstPageOnly, Progress);
  }

  // The value texts of every page, page by page, without the header row.
  std::vector<QStringList> ValuesByPage()
  {
    // Header cells are recognised by their text alone. A test whose values are themselves "Name"
    // or "City", or whose columns have other headings, has to use TextsOf instead.
    std::vector<QStringList> pages;
    for (int page = 1; page <= FPreview.NumPages(); ++page) {
      QStringList values;
      for (const TDrawnText& text : TextsOf(FPreview.GetPage(page)))
        if (text.Text != "Name" && text.Text != "City")
          values << text.Text;
      pages.push_back(values);
    }
    return pages;
  }

  TKXPreviewInfo FInfo;
  TKXColumnList FColumns;
  TKXPPreview FPreview;
};

TEST_F(ReportDrawingTest, RecordsFillPagesThatEachStartWithTheColumnHeaderRow)
{
  EXPECT_EQ(Draw(People(100)), 100);
  // Each record gives two values, so half the values on page 1 is the number of records a full
  // page holds.
  const int perPage = static_cast<int>(ValuesByPage().front().size()) / 2;
  ASSERT_GT(perPage, 20);
  // This division rounds up: with 40 records to a page, (100 + 39) / 40 gives 3 pages, the last
  // one partly filled.
  EXPECT_EQ(FPreview.NumPages(), (100 + perPage - 1) / perPage);
  EXPECT_EQ(FPreview.CurrentPage(), 1);
  EXPECT_EQ(FPreview.PageWidth().AsUnits(), 21000);
  EXPECT_EQ(FPreview.Footer().Caption(), DefaultFooterCaption);

  QStringList all;
  const int bottomLimit = 29700 - 2000 - 900;
  for (int page = 1; page <= FPreview.NumPages(); ++page) {
    const std::vector<TDrawnText> texts = TextsOf(FPreview.GetPage(page));
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0].Text, "Name");
    EXPECT_EQ(texts[1].Text, "City");
    EXPECT_EQ(texts[0].Box.X, 1500);
    // Left margin, width of the first column and the gap after it: 15 mm, 32 mm and 3 mm put the
    // second column at 5000.
    EXPECT_EQ(texts[1].Box.X, 1500 + 3200 + 300);
    const TKXPLineObject* rule = LinesOf(FPreview.GetPage(page)).front();
    EXPECT_EQ(rule->Pen.Style, psSolid);
    EXPECT_EQ(BoxOf(*rule).X2, 21000 - 1500);
    EXPECT_GT(rule->Y(), texts[0].Box.Y2);
    // Texts 0 and 1 are the header row; everything after them must lie below the rule and above
    // the bottom limit.
    for (size_t i = 2; i < texts.size(); ++i) {
      EXPECT_GT(texts[i].Box.Y, rule->Y());
      EXPECT_LE(texts[i].Box.Y2, bottomLimit) << texts[i].Text.toStdString();
      if (texts[i].Text.startsWith("Name"))
        all << texts[i].Text;
    }
  }
  QStringList expected;
  for (int n = 1; n <= 100; ++n)
    expected << NameOf(n);
  EXPECT_EQ(all, expected);
}

TEST_F(ReportDrawingTest, FirstPageOnlyStopsAtTheFirstRecordThatNeedsANewPage)
{
  const int drawn = Draw(People(100), true);
  EXPECT_EQ(FPreview.NumPages(), 1);
  // The returned count must match the page: the record that did not fit is neither drawn nor
  // counted.
  EXPECT_EQ(drawn * 2, ValuesByPage().front().size());
  EXPECT_LT(drawn, 100);
}

TEST_F(ReportDrawingTest, StopEndsTheDrawingAfterTheRecordInHand)
{
  TStoppingProgress progress(7);
  // The stop is noticed after record 7 has been drawn, so its two values are still on the page, 14
  // in all, and the last report reads page 1, record 7 of 100.
  EXPECT_EQ(Draw(People(100), false, &progress), 7);
  EXPECT_EQ(ValuesByPage().front().size(), 14);
  ASSERT_EQ(progress.Shown.size(), 7u);
  EXPECT_EQ(progress.Shown.back(), (std::array<int, 3>{1, 7, 100}));
}

TEST_F(ReportDrawingTest, AColumnReachingPastTheRightEdgeIsCutThereAndEndsTheRow)
{
  FColumns = {SetColumnDefaults("Name"), SetColumnDefaults("City"), SetColumnDefaults("Name")};
  // At 100 mm each, the first column runs from 1500 to 11500 and the second starts at 11800. It
  // would end at 21800, so it is cut at the right margin, 19500, and the third column is not
  // drawn: two texts for the header and two for each of three records.
  for (TKXColumnInfo& column : FColumns)
    column.ColumnWidth = 100;
  Draw(People(3));
  const std::vector<TDrawnText> texts = TextsOf(FPreview.GetPage(1));
  ASSERT_EQ(texts.size(), 2u + 3 * 2);
  EXPECT_EQ(texts[0].Box, (TBox{1500, texts[0].Box.Y, 11500, texts[0].Box.Y2}));
  EXPECT_EQ(texts[1].Box.X, 11800);
  EXPECT_EQ(texts[1].Box.X2, 19500);
  EXPECT_EQ(texts[3].Text, "City1");
  EXPECT_EQ(texts[3].Box.X2, 19500);
}

TEST_F(ReportDrawingTest, ATallValueMakesItsOwnRowTallerAndNoOther)
{
  // A column of 20 mm is too narrow for the long text, which has to wrap.
  FColumns[0].ColumnWidth = 20;
  const QString tall = "alpha beta gamma delta epsilon zeta";
  Draw(People(5, [tall](int RecordNo, const QString& Field) {
    return RecordNo == 3 && Field == "Name" ? tall : Field + QString::number(RecordNo);
  }));
  // Texts can serve as keys because each value carries its field and record number, such as
  // "City2"; only the long name differs, and it occurs once.
  std::map<QString, TBox> boxes;
  for (const TDrawnText& text : TextsOf(FPreview.GetPage(1)))
    boxes[text.Text] = text.Box;
  const int normal = boxes["City2"].Y2 - boxes["City2"].Y;
  const int third = boxes[tall].Y2 - boxes[tall].Y;
  EXPECT_NEAR(normal, 400, 1);
  // Normal rows are 4 mm high, so the bound is about 700, which a row of one line cannot reach.
  // City3 must share that height, and the row after it starts exactly where it ends.
  EXPECT_GT(third, 2 * normal - 100);
  EXPECT_EQ(boxes["City3"].Y2 - boxes["City3"].Y, third);
  EXPECT_EQ(boxes["City4"].Y, boxes["City3"].Y2);
  EXPECT_NEAR(boxes["City4"].Y2 - boxes["City4"].Y, normal, 1);
  EXPECT_EQ(boxes["City2"].Y2, boxes["City3"].Y);
}

TEST_F(ReportDrawingTest, AColumnWhoseFieldIsMissingStaysEmptyWhileRowsKeepTheirHeight)
{
  FColumns = {SetColumnDefaults("Phone"), SetColumnDefaults("City")};
  Draw(People(3));
  const std::vector<TDrawnText> texts = TextsOf(FPreview.GetPage(1));
  // Two headers and three cities: the missing field records no text at all. The city still stands
  // at 5000, so the empty column keeps its place.
  ASSERT_EQ(texts.size(), 2u + 3);
  EXPECT_EQ(texts[2].Text, "City1");
  EXPECT_EQ(texts[2].Box.X, 1500 + 3200 + 300);
  EXPECT_EQ(texts[3].Box.Y, texts[2].Box.Y2);

  // With the missing field as the sole column there are no value texts to measure, so the dotted
  // lines between rows show the row height.
  FColumns = {SetColumnDefaults("Phone")};
  Draw(People(3));
  std::vector<int> separators;
  for (const TKXPLineObject* line : LinesOf(FPreview.GetPage(1)))
    if (line->Pen.Style == psDot)
      separators.push_back(line->Y());
  ASSERT_EQ(separators.size(), 3u);
  EXPECT_NEAR(separators[1] - separators[0], 400, 1);
  EXPECT_NEAR(separators[2] - separators[1], 400, 1);
}

TEST_F(ReportDrawingTest, ThePdfOfALongReportHasEveryValueInRowOrderAboveTheFooter)
{
  REQUIRE_PROGRAM("pdftotext", "poppler-utils");
  Draw(People(300));
  QTemporaryDir folder;
  const QString file = folder.filePath("report.pdf");
  auto device = std::make_unique<QPrinter>(QPrinter::HighResolution);
  device->setOutputFormat(QPrinter::PdfFormat);
  device->setOutputFileName(file);
  TKXPPrinter printer(std::move(device));
  {
    // The block destroys the job before the PDF is read back.
    TKXPPrintJob job(printer, FPreview.Title);
    job.AddPages(FPreview);
    job.Finish();
  }
  const auto pages = PdfWords(file);
  ASSERT_EQ(static_cast<int>(pages.size()), FPreview.NumPages());
  QStringList names;
  for (size_t page = 0; page < pages.size(); ++page) {
    // The footer is found by its word "Page". Starting lastTop at zero for each page lets the
    // first name pass, after which each name must stand lower than the one before.
    double footerTop = 0;
    double lastTop = 0;
    for (const TPdfWord& word : pages[page])
      if (word.Text == "Page")
        footerTop = word.YMin;
    ASSERT_GT(footerTop, 0) << "page " << page + 1;
    for (const TPdfWord& word : pages[page]) {
      if (!word.Text.startsWith("Name") || word.Text == "Name")
        continue;
      names << word.Text;
      EXPECT_LT(word.YMax, footerTop) << word.Text.toStdString();
      EXPECT_GT(word.YMin, lastTop) << word.Text.toStdString();
      lastTop = word.YMin;
    }
    // The comma belongs to the last word, because the footer caption has it directly after the
    // page total. On page 2 of 8 the three words in a row are "2", "/" and "8,".
    const QString footer = QStringLiteral("%1 / %2,").arg(page + 1).arg(pages.size());
    bool found = false;
    // Adding 2 to the index, instead of taking 2 from the size, keeps a page of fewer than three
    // words from wrapping the unsigned size round.
    for (size_t i = 0; i + 2 < pages[page].size(); ++i)
      found = found ||
              QStringLiteral("%1 %2 %3").arg(pages[page][i].Text, pages[page][i + 1].Text, pages[page][i + 2].Text) ==
                  footer;
    EXPECT_TRUE(found) << footer.toStdString();
  }
  QStringList expected;
  for (int n = 1; n <= 300; ++n)
    expected << NameOf(n);
  EXPECT_EQ(names, expected);
}

} // namespace
