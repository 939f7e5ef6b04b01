#include "ClientsDataFile.h"
#include "MainWindowPage.h"

#include "datamerge/KXFieldPlacing.h"
#include "datamerge/KXRecordGridView.h"
#include "datamerge/UDataManager.h"
#include "datamerge/USetFieldPos.h"
#include "datamerge/UWizardData.h"
#include "designer/view/KXDPvGeometry.h"
#include "designer/view/KXDPvLabel.h"
#include "document/KXDData.h"
#include "platform/sheet/Workbook.h"
#include "platform/sheet/XlsxWriter.h"
#include "printengine/KXPTextObjects.h"
#include "shell/KXMergeSet.h"
#include "shell/uPrnPreview.h"
#include "shell/uSelectSheet.h"
#include "support/AnsweringFileChooser.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/CompoundFiles.h"
#include "support/DataTableFiles.h"
#include "support/ModalDialogs.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

// The data wizard run from the main window over data files of the test's own.
class DataWizardTest : public TMainWindowPage {
protected:
  void SetUp() override
  {
    TMainWindowPage::SetUp();
    FData = Folders.Path("Clients.sqlite");
    WriteClientsFile(FData, {"CustomerName", "Address1", "Phone"},
                     {{"Ann", "1 Hill Road", "010-1111"}, {"Ben", "2 Lake Road", "010-2222"}});
  }

  // Runs the wizard from the ribbon, or as Start opens it; Act works in it once it shows.
  void RunWizard(const std::function<void(TfrmWizardData&)>& Act, const std::function<void()>& Start = {})
  {
    bool Acted = false;
    WhenDialogShows([&](QDialog& Dialog) {
      auto* Wizard = qobject_cast<TfrmWizardData*>(&Dialog);
      ASSERT_NE(Wizard, nullptr);
      Acted = true;
      Act(*Wizard);
      if (Wizard->isVisible())
        Wizard->reject();
    });
    if (Start)
      Start();
    else
      Window->Action("lbtnDataWizard")->trigger();
    EXPECT_TRUE(Acted);
  }

  static void ChooseFile(TfrmWizardData& Wizard, const QString& File)
  {
    TestFileChooser().QueueChoice(File);
    QTest::mouseClick(Wizard.edFileNameButton, Qt::LeftButton);
  }

  static void Click(QPushButton* Button) { QTest::mouseClick(Button, Qt::LeftButton); }

  // Places every field of File and applies them.
  static void PlaceAllFields(TfrmWizardData& Wizard, const QString& File)
  {
    ChooseFile(Wizard, File);
    Click(Wizard.btnNext);
    Click(Wizard.Placing->btnAddAll);
    Click(Wizard.btnOk);
  }

  static QStringList Items(const QListWidget* List)
  {
    QStringList Texts;
    for (int Row = 0; Row < List->count(); ++Row)
      Texts << List->item(Row)->text();
    return Texts;
  }

  std::vector<TKXData*> Fields() const
  {
    std::vector<TKXData*> Found;
    for (const auto& Object : Page()->Objects())
      if (auto* Field = dynamic_cast<TKXData*>(Object.get()))
        Found.push_back(Field);
    return Found;
  }

  // The strip beside the page as it shows the sheet.
  QImage Strip() const
  {
    QCoreApplication::processEvents();
    return Window->CurrentPrvLabel()->grab().toImage();
  }

  // Clicks label LabelNo in the strip, making it the page's current label.
  void ClickLabel(int LabelNo) const
  {
    TKXPvLabel* Strip = Window->CurrentPrvLabel();
    const TKXPvGeometry Geometry(Strip->SheetInfo(), Strip->width(), Strip->height());
    const QPoint Cell = Strip->CellOfLabel(LabelNo);
    QTest::mouseClick(Strip, Qt::LeftButton, {}, Geometry.LabelRect(Cell.x(), Cell.y()).center());
  }

  QString FData;
};

} // namespace

// A user links a data file through the wizard: its table and rows show, the
// fields go onto the label one under the other, "Apply" links the records,
// the grid shows them and the print window merges them label by label.
TEST_F(DataWizardTest, ApplyLinksTheTableAndPlacesTheFieldsOnTheLabel)
{
  AddPage(AddressStock());
  RunWizard([&](TfrmWizardData& Wizard) {
    EXPECT_EQ(Wizard.windowTitle(), "Data Wizard");
    EXPECT_FALSE(Wizard.btnPrev->isEnabled());
    EXPECT_FALSE(Wizard.btnOk->isEnabled());
    ChooseFile(Wizard, FData);
    EXPECT_EQ(Items(Wizard.lstTable), QStringList{"Clients"});
    EXPECT_EQ(Wizard.dbgList->model()->rowCount(), 2);
    Click(Wizard.btnNext);
    EXPECT_EQ(Wizard.pgWizard->currentIndex(), 1);
    EXPECT_EQ(Items(Wizard.Placing->lstAllField), QStringList({"CustomerName", "Address1", "Phone"}));
    EXPECT_FALSE(Wizard.btnOk->isEnabled()) << "nothing placed yet";
    Click(Wizard.Placing->btnAddAll);
    EXPECT_TRUE(Wizard.btnOk->isEnabled());
    EXPECT_FALSE(Wizard.Placing->btnAddAll->isEnabled());
    Click(Wizard.btnOk);
    EXPECT_FALSE(Wizard.isVisible());
  });
  const std::vector<TKXData*> Placed = Fields();
  ASSERT_EQ(Placed.size(), 3u);
  const struct {
    const char* Field;
    double LeftMM, TopMM, WidthMM, HeightMM;
    TAlignment Alignment;
    const char* Caption;
  } Expected[] = {{"CustomerName", 1, 1, 30, 4.5, taRightJustify, "Ann"},
                  {"Address1", 1, 6.5, 64.675, 9, taLeftJustify, "1 Hill Road"},
                  {"Phone", 1, 16.5, 30, 4.5, taLeftJustify, "010-1111"}};
  for (size_t Index = 0; Index < Placed.size(); ++Index) {
    SCOPED_TRACE(Expected[Index].Field);
    const TKXData& Field = *Placed[Index];
    EXPECT_EQ(Field.DataField(), Expected[Index].Field);
    EXPECT_NEAR(static_cast<double>(Field.ObjectLeftMM()), Expected[Index].LeftMM, 0.01);
    EXPECT_NEAR(static_cast<double>(Field.ObjectTopMM()), Expected[Index].TopMM, 0.01);
    EXPECT_NEAR(static_cast<double>(Field.ObjectWidthMM()), Expected[Index].WidthMM, 0.01);
    EXPECT_NEAR(static_cast<double>(Field.ObjectHeightMM()), Expected[Index].HeightMM, 0.01);
    EXPECT_EQ(Field.Alignment(), Expected[Index].Alignment);
    EXPECT_EQ(Field.Caption(), Expected[Index].Caption);
  }
  EXPECT_TRUE(Window->MergeSet().Active());
  EXPECT_EQ(Window->MergeSet().dgActiveMemberView->model()->rowCount(), 2);
  EXPECT_TRUE(Window->findChild<QDockWidget*>("dpnData")->isVisible());
  EXPECT_TRUE(Window->Action("lbtnViewData")->isChecked());
  EXPECT_TRUE(Page()->Page().DataLink().UsedDB);
  EXPECT_EQ(Page()->Page().DataLink().CurrentMDBFile, FData);
  EXPECT_EQ(Page()->Page().DataLink().CurrentTableName, "Clients");
  EXPECT_EQ(Page()->Page().DataLink().CurrentDataMode, "DM_DATA");
  EXPECT_TRUE(Enabled("lbtnDataClose"));

  QStringList Merged;
  WhenDialogShows([&Merged](QDialog& Dialog) {
    auto* Print = qobject_cast<TfrmPrnPreview*>(&Dialog);
    ASSERT_NE(Print, nullptr);
    EXPECT_TRUE(Print->rbData->isChecked());
    TKXPPage& Sheet = Print->CurrentPreview().GetPage(1);
    for (const auto& Printable : Sheet.Objects())
      if (const auto* Text = dynamic_cast<const TKXPTextObject*>(Printable.get()))
        Merged << Text->Caption;
    Print->reject();
  });
  Window->Action("lbtnPrint")->trigger();
  QApplication::setActiveWindow(Window.get());
  for (const char* Value : {"Ann", "Ben", "1 Hill Road", "2 Lake Road", "010-2222"})
    EXPECT_TRUE(Merged.contains(Value)) << Value << " in " << Merged.join(", ").toStdString();
}

// On a one-inch label ">>" stacks five fields one under the other inside the
// label, each lower and in a smaller font where they would not fit as they are.
TEST_F(DataWizardTest, AllFieldsStackInsideASmallLabel)
{
  TKXSheetInfo Stock;
  Stock.LabelName = "1in";
  Stock.LabelGubun = "Label";
  Stock.SheetCode = "US-Letter";
  Stock.SheetWidth = 215.9L;
  Stock.SheetHeight = 279.4L;
  Stock.LabelRows = 8;
  Stock.LabelCols = 10;
  Stock.LeftMargin = Stock.RightMargin = 6.35L;
  Stock.TopMargin = Stock.BottomMargin = 12.7L;
  AddPage(Stock);
  const QString File = Folders.Path("Five.sqlite");
  WriteClientsFile(File, {"CustomerName", "Address1", "Phone", "Town", "Code"},
                   {{"Ann", "1 Hill Road", "010-1111", "Seoul", "A1"}});
  RunWizard([&](TfrmWizardData& Wizard) {
    ChooseFile(Wizard, File);
    Click(Wizard.btnNext);
    Click(Wizard.Placing->btnAddAll);
    Click(Wizard.btnOk);
  });
  const std::vector<TKXData*> Placed = Fields();
  ASSERT_EQ(Placed.size(), 5u);
  long double Bottom = 0;
  for (const TKXData* Field : Placed) {
    SCOPED_TRACE(Field->DataField().toStdString());
    EXPECT_GE(Field->ObjectTopMM(), Bottom);
    Bottom = Field->ObjectTopMM() + Field->ObjectHeightMM();
    EXPECT_LE(static_cast<double>(Bottom), 25.4);
    EXPECT_LE(static_cast<double>(Field->ObjectLeftMM() + Field->ObjectWidthMM()), 25.4);
    EXPECT_LT(Field->FontSize(), 10);
  }
}

// Cancel, on either page, leaves the design, its records and the clipboard as they were.
TEST_F(DataWizardTest, CancelLeavesTheDesignAsItWas)
{
  TKXDesigner* Designer = AddPage(AddressStock());
  auto* Own = static_cast<TKXData*>(Designer->AdoptObject(std::make_unique<TKXData>(Designer->Page())));
  Own->SetObjectBounds(5, 5, 30, 5);
  Own->SetDataField("Own");
  Designer->SetModified(false);
  for (int Page = 0; Page < 2; ++Page) {
    RunWizard([&](TfrmWizardData& Wizard) {
      ChooseFile(Wizard, FData);
      if (Page == 1) {
        Click(Wizard.btnNext);
        Click(Wizard.Placing->btnAddAll);
      }
      Wizard.reject();
    });
    EXPECT_EQ(Fields(), std::vector<TKXData*>{Own});
    EXPECT_FALSE(Window->MergeSet().Active());
    EXPECT_FALSE(Designer->Page().DataLink().UsedDB);
    EXPECT_FALSE(Designer->Modified());
    EXPECT_FALSE(Window->findChild<QDockWidget*>("dpnData")->isVisible());
  }
  EXPECT_TRUE(TestPresenter().Shown().isEmpty());
}

// The placed fields arrive as one edit of the page: Undo takes them all back,
// and the clipboard keeps what it held (nothing, so Paste stays off).
TEST_F(DataWizardTest, UndoTakesBackThePlacedFieldsTogether)
{
  AddPage(AddressStock());
  RunWizard([&](TfrmWizardData& Wizard) {
    ChooseFile(Wizard, FData);
    Click(Wizard.btnNext);
    Click(Wizard.Placing->btnAddAll);
    Click(Wizard.btnOk);
  });
  ASSERT_EQ(Fields().size(), 3u);
  EXPECT_FALSE(Enabled("lbtnPaste"));
  ASSERT_TRUE(Enabled("btnUndo"));
  Press("btnUndo");
  EXPECT_EQ(Page()->ObjectCount(), 0);
}

// On a modified design "Apply" asks whether to start afresh: No keeps the
// design's objects beside the placed fields, Yes keeps only the fields.
TEST_F(DataWizardTest, AModifiedDesignIsKeptOrClearedAsTheUserAnswers)
{
  for (const bool Clear : {false, true}) {
    SCOPED_TRACE(Clear ? "Yes" : "No");
    Restart();
    TestPresenter().Reset();
    TKXDesigner* Designer = AddPage(AddressStock());
    auto* Own = static_cast<TKXData*>(Designer->AdoptObject(std::make_unique<TKXData>(Designer->Page())));
    Own->SetDataField("Own");
    Designer->SetModified(true);
    TestPresenter().QueueAnswer(Clear ? TMessageAnswer::Yes : TMessageAnswer::No);
    RunWizard([&](TfrmWizardData& Wizard) {
      ChooseFile(Wizard, FData);
      Click(Wizard.btnNext);
      Wizard.Placing->lstAllField->setCurrentRow(2);
      Click(Wizard.Placing->btnAddOne);
      Click(Wizard.btnOk);
    });
    ASSERT_EQ(TestPresenter().Shown().size(), 1);
    EXPECT_EQ(TestPresenter().Shown().first().Text,
              "Would you like to initialize and apply the design you were working on?");
    TestPresenter().Reset();
    QStringList Names;
    for (const TKXData* Field : Fields())
      Names << Field->DataField();
    EXPECT_EQ(Names, Clear ? QStringList{"Phone"} : QStringList({"Own", "Phone"}));
    EXPECT_TRUE(Window->MergeSet().Active());
  }
}

// Yes to starting afresh empties every label of the page, and the strip
// beside it shows what a design started empty shows with the same field:
// the field on the first label and the old labels' rectangles gone.
TEST_F(DataWizardTest, StartingAfreshShowsTheNewLabelInTheStrip)
{
  const auto PlacePhone = [this](TfrmWizardData& Wizard) {
    ChooseFile(Wizard, FData);
    Click(Wizard.btnNext);
    Wizard.Placing->lstAllField->setCurrentRow(2);
    Click(Wizard.Placing->btnAddOne);
    Click(Wizard.btnOk);
  };
  AddPage(AddressStock());
  const QImage Empty = Strip();
  RunWizard(PlacePhone);
  ASSERT_TRUE(TestPresenter().Shown().isEmpty()) << "nothing to start afresh from";
  const QImage Fresh = Strip();
  ASSERT_NE(Fresh, Empty) << "the placed field shows";

  Restart();
  TestPresenter().Reset();
  AddPage(AddressStock());
  for (int LabelNo : {1, 2}) {
    ClickLabel(LabelNo);
    ASSERT_EQ(Page()->Page().CurrentLabel(), LabelNo);
    Press("btnRect");
  }
  ASSERT_TRUE(Page()->Modified());
  TestPresenter().QueueAnswer(TMessageAnswer::Yes);
  RunWizard(PlacePhone);
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  EXPECT_EQ(TestPresenter().Shown().first().Text,
            "Would you like to initialize and apply the design you were working on?");
  ASSERT_EQ(Fields().size(), 1u);
  EXPECT_EQ(Page()->ObjectCount(), 1);
  EXPECT_EQ(Page()->Page().CurrentLabel(), 1);
  EXPECT_FALSE(Page()->Page().LabelHasContent(2));
  const QImage Shown = Strip();
  QDir().mkpath(VM_TEST_OUTPUT_DIR);
  Fresh.save(VM_TEST_OUTPUT_DIR "/shell_WizardStripFresh.png");
  Shown.save(VM_TEST_OUTPUT_DIR "/shell_WizardStripAfresh.png");
  EXPECT_EQ(Shown, Fresh);
}

// The wizard started from the stock page that New opens starts a new design,
// as Confirm there does: the modified design is offered for saving first
// (Cancel keeps it and shows no wizard), and the file's fields land on an
// empty page of a design named anew.
TEST_F(DataWizardTest, TheWizardFromNewStartsANewDesign)
{
  TKXDesigner* Designer = AddPage(AddressStock());
  auto* Own = static_cast<TKXData*>(Designer->AdoptObject(std::make_unique<TKXData>(Designer->Page())));
  Own->SetDataField("Own");
  Designer->SetModified(true);
  Window->Action("btnFileNew")->trigger();
  ASSERT_TRUE(Window->BackstageVisible());
  auto* FromStockPage = Window->findChild<QPushButton*>("btnDataWizard");
  ASSERT_NE(FromStockPage, nullptr);

  TestPresenter().Reset();
  TestPresenter().QueueAnswer(TMessageAnswer::Cancel);
  QTest::mouseClick(FromStockPage, Qt::LeftButton);
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  EXPECT_EQ(TestPresenter().Shown().first().Text, "Would you like to save the design you were working on?");
  ASSERT_EQ(Fields().size(), 1u);
  EXPECT_EQ(Fields().front()->DataField(), "Own");
  EXPECT_TRUE(Window->BackstageVisible());

  TestPresenter().Reset();
  TestPresenter().QueueAnswer(TMessageAnswer::No);
  RunWizard([&](TfrmWizardData& Wizard) { PlaceAllFields(Wizard, FData); },
            [&] { QTest::mouseClick(FromStockPage, Qt::LeftButton); });
  ASSERT_EQ(TestPresenter().Shown().size(), 1) << "asked once, and not whether to clear the new design";
  EXPECT_EQ(TestPresenter().Shown().first().Text, "Would you like to save the design you were working on?");
  QStringList Names;
  for (const TKXData* Field : Fields())
    Names << Field->DataField();
  EXPECT_EQ(Names, QStringList({"CustomerName", "Address1", "Phone"}));
  EXPECT_EQ(Page()->ObjectCount(), 3);
  EXPECT_TRUE(Window->Document().FileName().endsWith("New Design.kvz"));
  EXPECT_FALSE(Window->BackstageVisible());
  EXPECT_TRUE(Window->MergeSet().Active());
}

// Placing: the buttons follow the list and the surface; taking fields back
// returns them to the end of the list; a field that would start below the
// label starts again at its top.
TEST_F(DataWizardTest, FieldsArePlacedAndTakenBack)
{
  AddPage(AddressStock());
  RunWizard([&](TfrmWizardData& Wizard) {
    ChooseFile(Wizard, FData);
    Click(Wizard.btnNext);
    TKXFieldPlacing& Placing = *Wizard.Placing;
    EXPECT_TRUE(Placing.btnAddOne->isEnabled());
    EXPECT_FALSE(Placing.btnDeleteOne->isEnabled());
    EXPECT_FALSE(Placing.btnDeleteAll->isEnabled());
    Placing.lstAllField->setCurrentRow(1);
    emit Placing.lstAllField->itemDoubleClicked(Placing.lstAllField->item(1));
    EXPECT_EQ(Items(Placing.lstAllField), QStringList({"CustomerName", "Phone"}));
    EXPECT_EQ(Placing.lstAllField->currentRow(), 1) << "the entry now at the same place";
    EXPECT_TRUE(Wizard.btnOk->isEnabled());
    Placing.DesignerField->SelectAll();
    EXPECT_TRUE(Placing.btnDeleteOne->isEnabled());
    Click(Placing.btnDeleteOne);
    EXPECT_EQ(Items(Placing.lstAllField), QStringList({"CustomerName", "Phone", "Address1"}));
    EXPECT_FALSE(Wizard.btnOk->isEnabled());

    // The address label is 25.4 mm high: the fourth 9 mm address would start
    // below it and starts at the top again.
    for (int Placed = 0; Placed < 4; ++Placed)
      EXPECT_TRUE(Placing.AddFieldObject("Address"));
    Placing.UpdateButtons();
    const auto& Objects = Placing.DesignerField->Objects();
    ASSERT_EQ(Objects.size(), 4u);
    EXPECT_NEAR(static_cast<double>(Objects[2]->ObjectTopMM()), 21, 0.01);
    EXPECT_NEAR(static_cast<double>(Objects[3]->ObjectTopMM()), 0, 0.01);
    Click(Placing.btnDeleteAll);
    EXPECT_EQ(Placing.DesignerField->ObjectCount(), 0);
    EXPECT_EQ(Placing.lstAllField->count(), 7);
    EXPECT_FALSE(Wizard.btnOk->isEnabled());
  });
}

// A workbook is worked on through its copy beside it, after the user is told;
// choosing the copy makes no further copy; its worksheets are listed by name.
TEST_F(DataWizardTest, AWorkbookIsLinkedThroughItsCopy)
{
  AddPage(AddressStock());
  TWorkbook Book;
  Book.Sheets << TWorksheet("People", {{0, 0, "Name"}, {0, 1, "City"}, {1, 0, "Kim"}, {1, 1, "Seoul"}});
  const QString Original = Folders.Path("Book1.xlsx");
  WriteXlsxWorkbook(Book, Original);
  const QByteArray Before = [&] {
    QFile File(Original);
    File.open(QIODevice::ReadOnly);
    return File.readAll();
  }();
  const QString Copy = Folders.Path("Book1_FD01.XLSX");
  RunWizard([&](TfrmWizardData& Wizard) {
    ChooseFile(Wizard, Original);
    ASSERT_EQ(TestPresenter().Shown().size(), 1);
    EXPECT_TRUE(TestPresenter().Shown().first().Text.contains(Copy));
    EXPECT_EQ(Wizard.edFileName->text(), Copy);
    EXPECT_EQ(Items(Wizard.lstTable), QStringList{"People"});
    TestPresenter().Reset();
    ChooseFile(Wizard, Copy);
    EXPECT_TRUE(TestPresenter().Shown().isEmpty());
    // A typed path is worked on through the copy as well.
    Wizard.edFileName->setText(Original);
    Wizard.edFileName->setModified(true);
    emit Wizard.edFileName->editingFinished();
    EXPECT_EQ(Wizard.edFileName->text(), Copy);
    ASSERT_FALSE(TestPresenter().Shown().isEmpty());
    EXPECT_TRUE(TestPresenter().Shown().first().Text.contains(Copy));
    TestPresenter().Reset();
    EXPECT_EQ(Wizard.ChosenTableName(), "[People$]");
    Click(Wizard.btnNext);
    Click(Wizard.Placing->btnAddAll);
    Click(Wizard.btnOk);
  });
  QFile File(Original);
  ASSERT_TRUE(File.open(QIODevice::ReadOnly));
  EXPECT_EQ(File.readAll(), Before);
  ASSERT_EQ(Fields().size(), 2u);
  EXPECT_EQ(Fields()[0]->Caption(), "Kim");
  EXPECT_EQ(Page()->Page().DataLink().CurrentMDBFile, Copy);
  EXPECT_EQ(Page()->Page().DataLink().CurrentTableName, "[People$]");
}

// A workbook a password locks (an encrypted .xlsx) tells the user so in the
// program's message for protected files; nothing is listed and no working
// copy is written beside it.
TEST_F(DataWizardTest, AWorkbookLockedByAPasswordGetsTheMessageForProtectedFiles)
{
  AddPage(AddressStock());
  const QString Locked = Folders.Path("Locked.xlsx");
  WriteTestFile(Locked, EncryptedWorkbook());
  RunWizard([&](TfrmWizardData& Wizard) {
    ChooseFile(Wizard, Locked);
    ASSERT_EQ(TestPresenter().Shown().size(), 1);
    EXPECT_EQ(TestPresenter().Shown().first().Text, "The original file has a password or cannot be converted.");
    EXPECT_TRUE(Items(Wizard.lstTable).isEmpty());
  });
  EXPECT_FALSE(QFile::exists(Folders.Path("Locked_FD01.XLSX")));
  EXPECT_TRUE(Fields().empty());
}

// A CSV text lists one entry, its title, and links its table.
TEST_F(DataWizardTest, ACsvTextIsLinkedAsOneTable)
{
  AddPage(AddressStock());
  const QString Text = Folders.Path("list.csv");
  QFile File(Text);
  ASSERT_TRUE(File.open(QIODevice::WriteOnly));
  File.write("Name,Zip\r\nKim,01234\r\nLee,98765\r\n");
  File.close();
  RunWizard([&](TfrmWizardData& Wizard) {
    ChooseFile(Wizard, Text);
    EXPECT_EQ(Items(Wizard.lstTable), QStringList{"list"});
    EXPECT_EQ(Wizard.dbgList->model()->rowCount(), 2);
    Click(Wizard.btnNext);
    Click(Wizard.Placing->btnAddAll);
    Click(Wizard.btnOk);
  });
  ASSERT_EQ(Fields().size(), 2u);
  EXPECT_EQ(Fields()[1]->Caption(), "01234");
  EXPECT_EQ(Page()->Page().DataLink().CurrentTableName, "list#csv");
  EXPECT_EQ(Window->MergeSet().dgActiveMemberView->model()->rowCount(), 2);
}

// The data manager hands records to a page that prints none of their
// fields: the user places them first; Cancel returns to the data manager.
TEST_F(DataWizardTest, TheDataManagerAsksForTheFieldsThePageLacks)
{
  AddPage(AddressStock());
  int Shown = 0;
  Window->ShowDataManager = [&](TfrmDataManager& Manager) {
    if (Shown++ == 0)
      Manager.ChangePage(3, FData);
    Manager.biLabelDesignClick();
  };
  int Placements = 0;
  Window->ShowFieldPlacement = [&](TfrmSetFieldPos& Placement) {
    EXPECT_EQ(Placement.windowTitle(), "Select print item");
    EXPECT_EQ(Placement.lbFieldInfo->text(), "Add fields in the'Select Items'field to add objects.");
    EXPECT_FALSE(Placement.btnOk->isEnabled());
    EXPECT_EQ(Items(Placement.Placing->lstAllField), QStringList({"CustomerName", "Address1", "Phone"}));
    if (Placements++ == 0)
      return false;
    Placement.Placing->lstAllField->setCurrentRow(0);
    Click(Placement.Placing->btnAddOne);
    EXPECT_TRUE(Placement.btnOk->isEnabled());
    Click(Placement.btnOk);
    return Placement.result() == QDialog::Accepted;
  };
  Window->Action("lbtnDataManager")->trigger();
  EXPECT_EQ(Shown, 2) << "Cancel showed the data manager again";
  EXPECT_EQ(Placements, 2);
  ASSERT_EQ(Fields().size(), 1u);
  EXPECT_EQ(Fields()[0]->DataField(), "CustomerName");
  EXPECT_EQ(Fields()[0]->Caption(), "Ann");
  EXPECT_TRUE(Page()->Page().DataLink().UsedDB);
  EXPECT_EQ(Page()->Page().DataLink().CurrentDataMode, "DM_DATA");
}

// Fields the page prints already decide whether placing is offered.
TEST_F(DataWizardTest, ThePageFieldsDecideWhetherPlacingIsOffered)
{
  const struct {
    QStringList PageFields;
    bool Offered;
    const char* Guidance;
  } Cases[] = {{{"Phone", "customername"}, false, ""},
               {{"Phone", "Fax"},
                true,
                "The fields on the design screen and the fields on the material are some of the same.\r\n"
                "If you want to add an object, add a field in the'Select items'"},
               {{"Fax"}, true, ""}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.PageFields.join(",").toStdString());
    Restart();
    TKXDesigner* Designer = AddPage(AddressStock());
    for (const QString& Name : Case.PageFields)
      static_cast<TKXData*>(Designer->AdoptObject(std::make_unique<TKXData>(Designer->Page())))->SetDataField(Name);
    Window->ShowDataManager = [&](TfrmDataManager& Manager) {
      Manager.ChangePage(3, FData);
      Manager.biLabelDesignClick();
    };
    bool Offered = false;
    Window->ShowFieldPlacement = [&](TfrmSetFieldPos& Placement) {
      Offered = true;
      EXPECT_EQ(Placement.lbFieldInfo->text(), Case.Guidance);
      EXPECT_EQ(Placement.btnOk->isEnabled(), Case.PageFields.size() == 2) << "some found: Confirm at once";
      return Placement.ApplyToMain(false);
    };
    Window->Action("lbtnDataManager")->trigger();
    EXPECT_EQ(Offered, Case.Offered);
    EXPECT_TRUE(Window->MergeSet().Active());
  }
}

// The data window button shows and hides the record grid.
TEST_F(DataWizardTest, TheDataWindowButtonShowsTheGrid)
{
  AddPage(AddressStock());
  auto* Panel = Window->findChild<QDockWidget*>("dpnData");
  QAction* Button = Window->Action("lbtnViewData");
  ASSERT_TRUE(Button->isEnabled());
  EXPECT_FALSE(Panel->isVisible());
  Button->trigger();
  EXPECT_TRUE(Panel->isVisible());
  Button->trigger();
  EXPECT_FALSE(Panel->isVisible());
}

// A dBase or Paradox table lists one entry, its title; an HTML page lists its
// tables; each links like any other data file.
TEST_F(DataWizardTest, DbaseParadoxAndHtmlTablesAreLinked)
{
  const QList<TTestField> Columns{{QString::fromUtf8("이름"), 'C', 20}, {"Zip", 'C', 5}};
  const QList<QStringList> Rows{{QString::fromUtf8("김철수"), "01234"}, {"Lee", "98765"}};
  const struct {
    const char* Name;
    std::function<void(const QString&)> Write;
    QStringList Listed;
    const char* TableName;
  } Kinds[] = {
      {"clients.dbf", [&](const QString& File) { WriteDbaseTable(File, Columns, Rows); }, {"clients"}, "clients"},
      {"clients.db", [&](const QString& File) { WriteParadoxTable(File, Columns, Rows); }, {"clients"}, "clients"},
      {"clients.htm",
       [](const QString& File) {
         QFile Page(File);
         ASSERT_TRUE(Page.open(QIODevice::WriteOnly));
         Page.write(QString::fromUtf8("<table><caption>Members</caption><tr><th>이름<th>Zip<tr><td>김철수<td>01234"
                                      "<tr><td>Lee<td>98765</table><table><tr><td>Other</table>")
                        .toUtf8());
       },
       {"Members", "Table2"},
       "Members"},
  };
  for (const auto& Kind : Kinds) {
    SCOPED_TRACE(Kind.Name);
    Restart();
    AddPage(AddressStock());
    const QString File = Folders.Path(Kind.Name);
    Kind.Write(File);
    RunWizard([&](TfrmWizardData& Wizard) {
      ChooseFile(Wizard, File);
      EXPECT_EQ(Items(Wizard.lstTable), Kind.Listed);
      EXPECT_EQ(Wizard.dbgList->model()->rowCount(), 2);
      Click(Wizard.btnNext);
      Click(Wizard.Placing->btnAddAll);
      Click(Wizard.btnOk);
    });
    ASSERT_EQ(Fields().size(), 2u);
    EXPECT_EQ(Fields()[0]->Caption(), QString::fromUtf8("김철수"));
    EXPECT_EQ(Fields()[1]->Caption(), "01234");
    EXPECT_EQ(Page()->Page().DataLink().CurrentMDBFile, File);
    EXPECT_EQ(Page()->Page().DataLink().CurrentTableName, Kind.TableName);
    EXPECT_EQ(Window->MergeSet().dgActiveMemberView->model()->rowCount(), 2);
  }
}

// Postal codes a workbook keeps as four-digit numbers get their leading zero
// back in the copy the merge reads; five-character codes and the original stay.
TEST_F(DataWizardTest, PostalCodesOfAWorkbookGetTheirLeadingZeroInTheCopy)
{
  AddPage(AddressStock());
  TWorkbook Book;
  Book.Sheets << TWorksheet("People", {{0, 0, "Name"},
                                       {0, 1, QString::fromUtf8("우편번호")},
                                       {0, 2, "Zip"},
                                       {1, 0, "Kim"},
                                       {1, 1, 1234.0},
                                       {1, 2, 1234.0},
                                       {2, 0, "Lee"},
                                       {2, 1, 12345.0},
                                       {3, 0, "Park"},
                                       {3, 1, "0987"}});
  const QString Original = Folders.Path("Zips.xlsx");
  WriteXlsxWorkbook(Book, Original);
  const QByteArray Before = ReadTestFile(Original);
  RunWizard([&](TfrmWizardData& Wizard) {
    ChooseFile(Wizard, Original);
    const QAbstractItemModel& Shown = *Wizard.dbgList->model();
    ASSERT_EQ(Shown.rowCount(), 3);
    EXPECT_EQ(Shown.index(0, 1).data().toString(), "01234");
    EXPECT_EQ(Shown.index(1, 1).data().toString(), "12345");
    EXPECT_EQ(Shown.index(2, 1).data().toString(), "00987");
    EXPECT_EQ(Shown.index(0, 2).data().toString(), "1234") << "only the first postal-code column";
    Click(Wizard.btnNext);
    Click(Wizard.Placing->btnAddAll);
    Click(Wizard.btnOk);
  });
  EXPECT_EQ(ReadTestFile(Original), Before);
  const TWorkbook Copy = LoadWorkbook(Folders.Path("Zips_FD01.XLSX"));
  EXPECT_EQ(CellText(Copy.Sheets.value(0).Cell(1, 1)), "01234");
  ASSERT_EQ(Fields().size(), 3u);
  EXPECT_EQ(Fields()[1]->Caption(), "01234");
}

// A new user highlights a stock in the backstage and presses "Data wizard":
// the design starts on that stock and takes the linked records.
TEST_F(DataWizardTest, TheBackstageButtonRunsTheWizardOnTheHighlightedStock)
{
  QTest::mouseClick(Window->findChild<QToolButton*>("rbApplicationButton"), Qt::LeftButton);
  ASSERT_TRUE(Window->BackstageVisible());
  auto* Button = Window->findChild<QPushButton*>("btnDataWizard");
  ASSERT_NE(Button, nullptr);
  EXPECT_EQ(Button->text(), "Data wizard");
  EXPECT_TRUE(Button->isEnabled());
  const QString Stock = Window->SelectSheet()->CurrentLablName();
  ASSERT_FALSE(Stock.isEmpty());
  RunWizard([&](TfrmWizardData& Wizard) { PlaceAllFields(Wizard, FData); },
            [&] { QTest::mouseClick(Button, Qt::LeftButton); });
  EXPECT_FALSE(Window->BackstageVisible());
  ASSERT_NE(Page(), nullptr);
  EXPECT_EQ(Page()->Page().Stock().SheetInfo.LabelName, Stock);
  EXPECT_EQ(Fields().size(), 3u);
  EXPECT_TRUE(Window->MergeSet().Active());
}
