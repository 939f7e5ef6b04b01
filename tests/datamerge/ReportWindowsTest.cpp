/*
 * Exercises the report part of the data manager through its own controls: the preview window, the
 * progress window and the page where a report is put together. The preview tests supply a drawing
 * callback over invented records, so no data file is needed. The page tests start from a small
 * SQLite file, and choices made in the controls land in a column list and a settings record. Those
 * two are what templates save and load and what the preview draws from. Dialogs are replaced by
 * callbacks that have to be set before the button that asks for them is clicked.
 */
#include "DataManagerFixture.h"

#include "datamerge/KXReportDrawing.h"
#include "datamerge/KXReportPage.h"
#include "datamerge/uDataPreview.h"
#include "datamerge/uDataPrintProg.h"
#include "platform/LegacyCodePage.h"
#include "printengine/KXPPreviewControl.h"
#include "printengine/KXPPrinter.h"
#include "printengine/KXPTextObjects.h"
#include "support/Oracles.h"
#include "support/PdfWords.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>

namespace {

// Record n is made on demand and holds just its own number as text, so any length of report costs
// no storage. The callback captures nothing and stays valid after this function returns.
TKXReportRecords Numbers(int Count)
{
  TKXReportRecords records;
  records.Count = Count;
  records.FieldNames = {"Number"};
  records.RecordAt = [](int RecordNo) { return TDbRecord({"Number"}, {QString::number(RecordNo)}); };
  return records;
}

// A preview window holding a report of Count numbers in one column.
class ReportPreviewWindowTest : public testing::Test {
protected:
  void SetUp() override
  {
    SetReportDefaults(FInfo);
    FColumns = {SetColumnDefaults("Number")};
    // The callback reads FCount at the moment it is called, so a test changes the length of the
    // report by setting FCount and drawing again. The window keeps the callback and can run it
    // later by itself, as printing does.
    FWindow.DrawReport = [this](TKXPPreview& Preview, bool FirstPageOnly) {
      TKXReportDrawer(FInfo, FColumns).Draw(Preview, Numbers(FCount), FirstPageOnly, nullptr);
      return true;
    };
  }

  // FCount has to be set before the draw, and the draw comes before show() so that the window
  // already has its pages when it first appears. A failed ASSERT here leaves just this helper, not
  // the calling test.
  void ShowReport(int Count)
  {
    FCount = Count;
    FWindow.DrawReport(FWindow.Preview(), false);
    FWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&FWindow));
  }

  TKXPreviewInfo FInfo;
  TKXColumnList FColumns;
  int FCount = 0;
  // Declared last and so destroyed first, while the settings, columns and count that its callback
  // reaches through this still exist.
  TfrmDataPreview FWindow;
};

TEST_F(ReportPreviewWindowTest, PageButtonsAreRightFromTheFirstShow)
{
  ShowReport(10);
  EXPECT_EQ(FWindow.Preview().NumPages(), 1);
  EXPECT_FALSE(FWindow.btnPrevPage->isEnabled());
  EXPECT_FALSE(FWindow.btnNextPage->isEnabled());

  // The window is already visible here, so the buttons are brought up to date by an explicit call
  // after the redraw from one page to three.
  ShowReport(150);
  ASSERT_EQ(FWindow.Preview().NumPages(), 3);
  FWindow.UpdatePageButtons();
  // Each step starts from the page the one before it left, beginning at page 1. The third step
  // clicks Next while it is disabled on the last page, so the page has to stay 3.
  struct TStep {
    QPushButton* Click;
    int Page;
    bool Previous, Next;
  } steps[] = {{FWindow.btnNextPage, 2, true, true},
               {FWindow.btnNextPage, 3, true, false},
               {FWindow.btnNextPage, 3, true, false},
               {FWindow.btnPrevPage, 2, true, true},
               {FWindow.btnPrevPage, 1, false, true}};
  for (const TStep& step : steps) {
    QTest::mouseClick(step.Click, Qt::LeftButton);
    EXPECT_EQ(FWindow.Preview().CurrentPage(), step.Page);
    EXPECT_EQ(FWindow.btnPrevPage->isEnabled(), step.Previous) << step.Page;
    EXPECT_EQ(FWindow.btnNextPage->isEnabled(), step.Next) << step.Page;
  }
}

TEST_F(ReportPreviewWindowTest, ZoomStaysBetween20And400AndFitShowsTheWholePageHeight)
{
  ShowReport(5);
  // Thirty clicks are meant to overshoot the limit: the surplus ones have to leave the zoom at
  // exactly 400, and at exactly 20 on the way down.
  for (int i = 0; i < 30; ++i)
    QTest::mouseClick(FWindow.btnZPlus, Qt::LeftButton);
  EXPECT_EQ(FWindow.kxDataPreview->Zoom(), 400);
  for (int i = 0; i < 30; ++i)
    QTest::mouseClick(FWindow.btnZMinus, Qt::LeftButton);
  EXPECT_EQ(FWindow.kxDataPreview->Zoom(), 20);
  // Fit starts from the lower limit of 20, so a result above 20 shows that the click worked out a
  // new zoom.
  QTest::mouseClick(FWindow.btnZToFit, Qt::LeftButton);
  EXPECT_GT(FWindow.kxDataPreview->Zoom(), 20);
  EXPECT_LT(FWindow.kxDataPreview->Zoom(), 100);
}

TEST_F(ReportPreviewWindowTest, PrintDrawsEveryPageAgainIntoAPdfTitledWithTheReport)
{
  REQUIRE_PROGRAM("pdfinfo", "poppler-utils");
  FCount = 150;
  // Only the first page is drawn for the preview, although 150 records take three. The three
  // entries expected from the PDF can therefore come only from a second, full run of the callback
  // during printing.
  FWindow.DrawReport(FWindow.Preview(), true);
  FWindow.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&FWindow));
  EXPECT_EQ(FWindow.Preview().NumPages(), 1);
  QTemporaryDir folder;
  const QString file = folder.filePath("report.pdf");
  FWindow.AskPdfFileName = [file] { return file; };
  // A combo box that is not editable ignores text missing from its list, so the next line makes
  // sure the PDF entry was really chosen before Print is clicked.
  FWindow.cbPrinterName->setCurrentText(PdfFileEntry);
  ASSERT_EQ(FWindow.cbPrinterName->currentText(), PdfFileEntry);
  QTest::mouseClick(FWindow.btnPrint, Qt::LeftButton);
  EXPECT_FALSE(FWindow.isVisible());
  EXPECT_EQ(FWindow.result(), QDialog::Accepted);
  EXPECT_EQ(PdfWords(file).size(), 3u);
  // The document title is not among the words on the pages, so a separate program reads it from
  // the file; it gets up to 30 seconds to finish.
  QProcess info;
  info.start("pdfinfo", {file});
  info.waitForFinished(30000);
  EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains("Quorvel Report [Quorvel Report]"));
}

TEST(ReportProgressWindowTest, ShowsTheCountsRefusesToCloseAndStopsOnlyByItsButton)
{
  TfrmDataPrintProg progress(nullptr);
  progress.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&progress));
  EXPECT_EQ(progress.lbProgress->text(), QString::fromUtf8("페이지: 0, 레코드: 0/0 작업중..."));
  // The arguments are page, record and total, in that order: 2, 57 and 300 become "Page: 2,
  // Record: 57/300".
  progress.SetProgress(2, 57, 300);
  EXPECT_EQ(progress.lbProgress->text(), "Page: 2,  Record: 57/300 Processing...");
  // close() returns false when the window turns the request down. Neither this nor Escape may hide
  // the window or set the abort flag; the button sets the flag, which is read through isAborted().
  EXPECT_FALSE(progress.close());
  QTest::keyClick(&progress, Qt::Key_Escape);
  EXPECT_TRUE(progress.isVisible());
  EXPECT_FALSE(progress.isAborted());
  QTest::mouseClick(progress.btnAbort, Qt::LeftButton);
  EXPECT_TRUE(progress.isAborted());
}

// The report page of a data manager over a group of people.
class ReportPageTest : public DataManagerTest {
protected:
  // The data file is opened on page 3 before page 6 is entered, because the report page offers the
  // fields of the data that is open. The two file questions are answered from FSaveAnswer and
  // FOpenAnswer, read at the time of the click, so a test can change them between clicks.
  void SetUp() override
  {
    DataManagerTest::SetUp();
    QStringList statements{"CREATE TABLE People (Name TEXT, City TEXT, Phone TEXT)"};
    // arg() fills every %1 in the text, so n = 7 gives 'Person 7', 'City 7' and '7'. The 120 rows
    // are enough for a report of several pages.
    for (int n = 1; n <= 120; ++n)
      statements << QStringLiteral("INSERT INTO People VALUES ('Person %1', 'City %1', '%1')").arg(n);
    FManager->ChangePage(3, MakeDataFile("People.sqlite", statements));
    FManager->ChangePage(6);
    FPage = FManager->tbData1_5;
    FPage->AskSaveFileName = [this](const QString&, const QString&) { return FSaveAnswer; };
    FPage->AskOpenFileName = [this](const QString&, const QString&) { return FOpenAnswer; };
    FManager->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FManager.get()));
  }

  // Adding needs a selected row, and the page moves the selection down after an add, so the row is
  // set anew on each call. A field that indexOf does not find gives -1, which clears the
  // selection.
  void AddField(int Row)
  {
    FPage->lstAllField3_4->setCurrentRow(Row);
    QTest::mouseClick(FPage->btnAddField3_4, Qt::LeftButton);
  }

  // Borrowed from the manager, which is why nothing here deletes it.
  TKXReportPage* FPage = nullptr;
};

TEST_F(ReportPageTest, OpensOnTheDataFieldsWithDefaultCaptionsAndNoColumns)
{
  EXPECT_EQ(FManager->pgControl->currentWidget(), FPage);
  EXPECT_EQ(FPage->AllFields(), FManager->FieldList());
  EXPECT_TRUE(FPage->AllFields().contains("City"));
  EXPECT_EQ(FPage->txtHeaderCaption3_4->text(), "Quorvel Report");
  // The box shows the placeholders as typed; they are not filled in here. Further down, preview
  // and save are disabled because there is no column yet, and add because no field is selected.
  EXPECT_EQ(FPage->txtFooterCaption3_4->text(), "Page {PAGE} / {NUMPAGES},   {DATE}  {TIME}");
  EXPECT_FALSE(FPage->btnPreview3_4->isEnabled());
  EXPECT_FALSE(FPage->btnFSave->isEnabled());
  EXPECT_FALSE(FPage->btnAddField3_4->isEnabled());
}

TEST_F(ReportPageTest, ColumnsAreAddedEditedAndRemovedByTheirRow)
{
  // A field's position in AllFields() is also its row in the list. The same field is added twice
  // on purpose, so the columns can be told apart only by row, not by name.
  const int name = static_cast<int>(FPage->AllFields().indexOf("Name"));
  AddField(name);
  AddField(name);
  ASSERT_EQ(FPage->lstColumnList3_4.size(), 2u);
  EXPECT_TRUE(FPage->btnPreview3_4->isEnabled());
  // The second add started from row name again, so the selection ends one below it and not two.
  EXPECT_EQ(FPage->lstAllField3_4->currentRow(), name + 1);

  FPage->lstSelectedField3_4->setCurrentRow(1);
  FPage->txtHeaderName3_4->setText("Second");
  FPage->seColumnWidth3_4->setValue(50);
  // One choice sets the alignment of both the values and the heading. The first column, compared
  // with its defaults below, shows that edits reach the selected row alone.
  QTest::mouseClick(FPage->radRight3_4_3, Qt::LeftButton);
  EXPECT_EQ(FPage->lstColumnList3_4[1].ColumnHeaderName, "Second");
  EXPECT_EQ(FPage->lstColumnList3_4[1].ColumnWidth, 50);
  EXPECT_EQ(FPage->lstColumnList3_4[1].Alignment, taRightJustify);
  EXPECT_EQ(FPage->lstColumnList3_4[1].ColumnHeaderAlignment, taRightJustify);
  EXPECT_EQ(FPage->lstColumnList3_4[0], SetColumnDefaults("Name"));

  FPage->lstSelectedField3_4->setCurrentRow(0);
  EXPECT_EQ(FPage->txtHeaderName3_4->text(), "Name");
  QTest::mouseClick(FPage->btnRemoveField3_4, Qt::LeftButton);
  ASSERT_EQ(FPage->lstColumnList3_4.size(), 1u);
  EXPECT_EQ(FPage->lstColumnList3_4[0].ColumnHeaderName, "Second");
  // No row is selected again before this click, so the page itself has to keep a row selected
  // after a removal. With the last column gone, preview and the column's edit boxes are disabled.
  QTest::mouseClick(FPage->btnRemoveField3_4, Qt::LeftButton);
  EXPECT_TRUE(FPage->lstColumnList3_4.empty());
  EXPECT_FALSE(FPage->btnPreview3_4->isEnabled());
  EXPECT_FALSE(FPage->txtHeaderName3_4->isEnabled());
}

TEST_F(ReportPageTest, PageControlsStoreEveryChangeAndTheFileButtonsKeepIt)
{
  AddField(0);
  FPage->cbHeaderVisible3_4->setChecked(false);
  EXPECT_FALSE(FPage->txtHeaderCaption3_4->isEnabled());
  FPage->cbFooterVisible3_4->setChecked(false);
  EXPECT_FALSE(FPage->btnFooterFont3_4->isEnabled());
  FPage->cmbPaperSize3_4->setCurrentText("B4");
  QTest::mouseClick(FPage->radHoriz3_4, Qt::LeftButton);
  FPage->txtFooterCaption3_4->clear();
  // Takes the place of the font dialog; returning true means the user accepted. The column's row
  // has to be selected before the font button is clicked, since the font goes to that column.
  FPage->AskFont = [](TKXPFont& Font) {
    Font = {0x0000FF, "Liberation Serif", 20, TFontStyles().With(fsItalic)};
    return true;
  };
  FPage->lstSelectedField3_4->setCurrentRow(0);
  QTest::mouseClick(FPage->btnColumnFont3_4, Qt::LeftButton);
  // These are copies, so they keep the chosen values when the page is emptied below and can be
  // compared with what the file brings back.
  const TKXPreviewInfo info = FPage->PreviewInfo3_4;
  const TKXColumnList columns = FPage->lstColumnList3_4;
  EXPECT_FALSE(info.HeaderVisible);
  EXPECT_EQ(info.PaperSize, B4);
  EXPECT_EQ(info.Orientation, KXPLandscape);
  EXPECT_EQ(columns[0].FontSize, 20);
  EXPECT_EQ(columns[0].FontColor, 0x0000FF);

  // The answer has no extension, yet the file is expected as report.kvp.
  FSaveAnswer = DataPath("report");
  QTest::mouseClick(FPage->btnFSave, Qt::LeftButton);
  ASSERT_TRUE(QFile::exists(DataPath("report.kvp")));
  // Entering the page again empties it, so everything compared after loading must have come from
  // the file. An empty footer caption has to come back empty and not as the default text.
  FManager->ChangePage(6);
  EXPECT_TRUE(FPage->lstColumnList3_4.empty());
  FOpenAnswer = DataPath("report.kvp");
  QTest::mouseClick(FPage->btnFOpen, Qt::LeftButton);
  EXPECT_EQ(FPage->PreviewInfo3_4, info);
  EXPECT_EQ(FPage->lstColumnList3_4, columns);
  EXPECT_EQ(FPage->cmbPaperSize3_4->currentText(), "B4");
  EXPECT_TRUE(FPage->radHoriz3_4->isChecked());
  EXPECT_FALSE(FPage->cbHeaderVisible3_4->isChecked());
  EXPECT_EQ(FPage->txtFooterCaption3_4->text(), "");
  EXPECT_EQ(FPage->lstSelectedField3_4->currentRow(), 0);
  EXPECT_TRUE(FPage->btnFSave->isEnabled());
}

// A template with a damaged line, or a file that is no template, is reported
// naming the file, and the columns and settings the user had stay.
TEST_F(ReportPageTest, ABadTemplateIsReportedAndThePageStaysAsItWas)
{
  AddField(static_cast<int>(FPage->AllFields().indexOf("Name")));
  // The title differs from both the default and the "Half" in the files, so neither a reset nor a
  // partly applied template can pass unnoticed.
  FPage->PreviewInfo3_4.Title = "Members";
  const TKXPreviewInfo info = FPage->PreviewInfo3_4;
  const TKXColumnList columns = FPage->lstColumnList3_4;
  const struct {
    const char* Bytes;
    const char* Says;
  } cases[] = {
      {"# Quorvel Vanta Mark 7 Report Template File\r\nTitle=Half\r\nFieldName=City\r\nFontSize=x\r\n", "Line 4"},
      {"# Quorvel Vanta Mark 7 Report Template File\r\nRowHeight=inf\r\n", "Line 2"},
      {"Title=Half\r\nFieldName=City\r\n", "no report template"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Bytes);
    const QString file = DataPath("bad.kvp");
    QFile bad(file);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write(c.Bytes);
    // Closing writes the buffered bytes out before the page opens the same file. Opening it for
    // writing empties it, so each case replaces the one before.
    bad.close();
    FOpenAnswer = file;
    QTest::mouseClick(FPage->btnFOpen, Qt::LeftButton);
    EXPECT_TRUE(Shown(c.Says));
    EXPECT_TRUE(Shown(file));
    EXPECT_EQ(FPage->PreviewInfo3_4, info);
    EXPECT_EQ(FPage->lstColumnList3_4, columns);
    ASSERT_EQ(FPage->lstSelectedField3_4->count(), 1);
    EXPECT_EQ(FPage->lstSelectedField3_4->item(0)->text(), "Name");
  }
}

// A field name the legacy code page holds is saved in it as every version
// did; one it cannot hold ("café" under the Korean code page) takes the
// template to UTF-8. Either way the columns come back named and print their
// values.
TEST_F(ReportPageTest, FieldNamesComeBackFromASavedTemplateAndPrintTheirValues)
{
  FManager->ChangePage(3, MakeDataFile("Cafes.sqlite", {"CREATE TABLE Cafes (Name TEXT, \"café\" TEXT, 도시 TEXT)",
                                                        "INSERT INTO Cafes VALUES ('Kim', 'Blue Bottle', '서울')"}));
  // Printed lists the headings first and then the first record's values, in column order. The
  // second case also contains the Korean name, to show that one name outside the code page moves
  // the whole file to UTF-8.
  const struct {
    QStringList Fields;
    QStringList Printed;
    bool LegacyCodePage;
  } cases[] = {
      {{"도시"}, {"도시", "서울"}, true},
      {{"café", "도시"}, {"café", "도시", "Blue Bottle", "서울"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Fields.join(' ').toStdString());
    FManager->ChangePage(6);
    for (const QString& field : c.Fields)
      AddField(static_cast<int>(FPage->AllFields().indexOf(field)));
    ASSERT_EQ(FPage->lstColumnList3_4.size(), static_cast<size_t>(c.Fields.size()));
    FSaveAnswer = DataPath("cafes");
    QTest::mouseClick(FPage->btnFSave, Qt::LeftButton);
    QFile saved(DataPath("cafes.kvp"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    // The Korean field is in both files, but its code-page bytes may appear only in the first. The
    // second has to begin with the UTF-8 byte order mark instead.
    EXPECT_EQ(bytes.contains(EncodeAnsi("\r\nFieldName=도시\r\n")), c.LegacyCodePage);
    EXPECT_EQ(bytes.startsWith("\xEF\xBB\xBF"), !c.LegacyCodePage);

    FManager->ChangePage(6);
    ASSERT_TRUE(FPage->lstColumnList3_4.empty());
    FOpenAnswer = DataPath("cafes.kvp");
    QTest::mouseClick(FPage->btnFOpen, Qt::LeftButton);
    QStringList names;
    for (int row = 0; row < FPage->lstSelectedField3_4->count(); ++row)
      names << FPage->lstSelectedField3_4->item(row)->text();
    EXPECT_EQ(names, c.Fields);

    QStringList printed;
    // Set again on every pass, because it captures that pass's list. It collects the text boxes of
    // page 1 in the order they were drawn.
    FManager->ShowDataPreview = [&](TfrmDataPreview& Preview) {
      for (const auto& object : Preview.Preview().GetPage(1).Objects())
        if (const auto* box = dynamic_cast<const TKXPTextBoxObject*>(object.get()))
          printed << box->Caption;
    };
    QTest::mouseClick(FPage->btnPreview3_4, Qt::LeftButton);
    EXPECT_EQ(printed.mid(0, c.Printed.size()), c.Printed);
  }
  EXPECT_TRUE(TestPresenter().Shown().isEmpty());
}

TEST_F(ReportPageTest, ThePreviewButtonDrawsTheShownRecordsWithoutMovingTheGrid)
{
  AddField(static_cast<int>(FPage->AllFields().indexOf("Name")));
  // The grid is put on its fifth row, so a preview that stepped through the records by moving the
  // grid would leave it elsewhere.
  FManager->dgMember->setCurrentIndex(FManager->dsMember->index(4, 0));
  const int rowBefore = FManager->dgMember->currentIndex().row();
  int pages = 0;
  QStringList firstValues;
  FManager->ShowDataPreview = [&](TfrmDataPreview& Preview) {
    pages = Preview.Preview().NumPages();
    for (const auto& object : Preview.Preview().GetPage(1).Objects())
      if (const auto* box = dynamic_cast<const TKXPTextBoxObject*>(object.get()))
        firstValues << box->Caption;
  };
  QTest::mouseClick(FPage->btnPreview3_4, Qt::LeftButton);
  EXPECT_EQ(pages, 3);
  ASSERT_GE(firstValues.size(), 3);
  EXPECT_EQ(firstValues.mid(0, 3), (QStringList{"Name", "Person 1", "Person 2"}));
  EXPECT_EQ(FManager->dgMember->currentIndex().row(), rowBefore);
  const double rowHeight = static_cast<double>(FPage->PreviewInfo3_4.RowHeight);
  EXPECT_EQ(rowHeight, 4.0) << "drawing leaves the saved settings as they were";

  // The same 120 records that took three pages now have to stop after one.
  FPage->cbSinglePage3_4->setChecked(true);
  QTest::mouseClick(FPage->btnPreview3_4, Qt::LeftButton);
  EXPECT_EQ(pages, 1);
}

} // namespace
