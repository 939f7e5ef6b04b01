#include "datamerge/UDataManager.h"

#include "common/KXNamed.h"
#include "datamerge/KXDataGridView.h"
#include "datamerge/KXReportPage.h"
#include "platform/NavBar.h"
#include "platform/ScreenFit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QPushButton* Button(const char* Name, const QString& Text = QString())
{
  auto* button = Named<QPushButton>(Name);
  button->setText(Text);
  button->setAutoDefault(false);
  return button;
}

QLabel* Label(const char* Name)
{
  return Named<QLabel>(Name);
}

const QStringList FieldTypes{"String", "Integer", "Float", "Currency", "Date/Time", "Memo", "Yes/No"};

} // namespace

void TfrmDataManager::BuildWindow()
{
  setObjectName(QStringLiteral("frmDataManager"));
  auto* column = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  column->addLayout(row, 1);
  row->addWidget(BuildNavigation());

  pgControl = Named<QStackedWidget>("pgControl");
  tbData1_1 = BuildEasyDataPage();
  tbData1_2 = BuildCreatePage();
  tbData1_3 = BuildEditPage();
  tbData1_4 = BuildRecentPage();
  tbData1_5 = new TKXReportPage;
  for (QWidget* page : {tbData1_1, tbData1_2, tbData1_3, tbData1_4, static_cast<QWidget*>(tbData1_5)})
    pgControl->addWidget(page);
  // The pages scroll on a screen too small for them, so no button is out of reach.
  auto* pages = Named<TFittingScrollArea>("sbPages");
  pages->setWidget(pgControl);
  row->addWidget(pages, 1);

  stBar = Named<QStatusBar>("stBar");
  stBarPanel0 = Named<QLabel>("stBarPanel0");
  // A long path is cut at the window's edge rather than widening the window
  // past the screen; its tool tip has it whole.
  stBarPanel0->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  stBar->addWidget(stBarPanel0, 1);
  column->addWidget(stBar);
}

QWidget* TfrmDataManager::BuildNavigation()
{
  auto* panel = Named<QWidget>("nbList");
  auto* column = new QVBoxLayout(panel);
  btnLabelDesign = Button("btnLabelDesign");
  btnDataOpen = Button("btnDataOpen");
  column->addWidget(btnLabelDesign);
  column->addWidget(btnDataOpen);
  auto item = [this](const char* Name, int Page) {
    auto* action = new TKXNavBarItem(this);
    action->setObjectName(QLatin1String(Name));
    action->setToolTip(QString::number(Page));
    return action;
  };
  biEasyDataCreate = item("biEasyDataCreate", 1);
  biDataCreate = item("biDataCreate", 2);
  biOpenData = item("biOpenData", 3);
  biRecentFileOpen = item("biRecentFileOpen", 4);
  biSaveToXLS = item("biSaveToXLS", 8);
  biFileCompact = item("biFileCompact", 5);
  // The list report is offered only where this item is made visible.
  biPrintList = item("biPrintList", 6);
  biPrintList->setText(QStringLiteral("자료목록 인쇄"));
  biPrintList->setVisible(false);
  biDataClose = item("biDataClose", 11);
  biLabelDesign = item("biLabelDesign", 10);
  biPostNoAuto = item("biPostNoAuto", 7);
  biSearchPost = item("biSearchPost", 9);
  biTransZip = item("biTransZip", 0);
  biPostNoAuto->setText(QStringLiteral("우편번호 자동 검색"));
  biSearchPost->setText(QStringLiteral("우편번호 찾기"));
  biTransZip->setText(QStringLiteral("우편번호 변환"));
  for (TKXNavBarItem* hidden : {biPostNoAuto, biSearchPost, biTransZip})
    hidden->setVisible(false);
  btnZipCodeSearch = Button("btnZipCodeSearch");
  btnZipCodeSearch->setText(QStringLiteral("우편번호 자동 검색"));
  btnZipCodeSearch->hide();
  column->addWidget(btnZipCodeSearch);
  const std::pair<const char*, std::vector<TKXNavBarItem*>> groups[] = {
      {"bgFile", {biEasyDataCreate, biDataCreate, biOpenData, biRecentFileOpen}},
      {"bgManager", {biSaveToXLS, biFileCompact, biPrintList, biDataClose, biPostNoAuto, biSearchPost, biTransZip}},
      {"bgFileToDesign", {biLabelDesign}}};
  for (const auto& [name, items] : groups) {
    auto* group = Named<TKXNavBarGroup>(name);
    for (TKXNavBarItem* action : items)
      group->AddItem(action);
    column->addWidget(group);
  }
  column->addStretch(1);
  return panel;
}

QWidget* TfrmDataManager::BuildEasyDataPage()
{
  auto* page = Named<QWidget>("tbData1_1");
  auto* column = new QVBoxLayout(page);
  auto* top = new QHBoxLayout;
  rbExTable = Named<QComboBox>("rbExTable");
  beSavePath1_1 = Named<QLineEdit>("beSavePath1_1");
  beSavePath1_1->setReadOnly(true);
  btnEasyCreateSave = Button("btnEasyCreateSave");
  top->addWidget(rbExTable);
  top->addWidget(Label("cxLabel1"));
  top->addWidget(beSavePath1_1, 1);
  top->addWidget(btnEasyCreateSave);
  column->addLayout(top);
  sbXLS = Named<QTableWidget>("sbXLS");
  sbXLS->setRowCount(100);
  column->addWidget(sbXLS, 1);
  return page;
}

QWidget* TfrmDataManager::BuildCreatePage()
{
  auto* page = Named<QWidget>("tbData1_2");
  auto* grid = new QGridLayout(page);

  auto* examples = Named<QGroupBox>("cxGroupBox1");
  auto* exampleGrid = new QGridLayout(examples);
  dlbSampleTable1_2 = Named<QListWidget>("dlbSampleTable1_2");
  dlbSampleField1_2 = Named<QListWidget>("dlbSampleField1_2");
  exampleGrid->addWidget(Label("cxLabel2"), 0, 0);
  exampleGrid->addWidget(Label("cxLabel3"), 0, 1);
  exampleGrid->addWidget(dlbSampleTable1_2, 1, 0);
  exampleGrid->addWidget(dlbSampleField1_2, 1, 1);
  grid->addWidget(examples, 0, 0);

  auto* arrows = new QVBoxLayout;
  btnOneAdd1_2 = Button("btnOneAdd1_2", QStringLiteral(">"));
  btnAllAdd1_2 = Button("btnAllAdd1_2", QStringLiteral(">>"));
  btnOneDelete1_2 = Button("btnOneDelete1_2", QStringLiteral("<"));
  btnAllDelete1_2 = Button("btnAllDelete1_2", QStringLiteral("<<"));
  for (QPushButton* button : {btnOneAdd1_2, btnAllAdd1_2, btnOneDelete1_2, btnAllDelete1_2})
    arrows->addWidget(button);
  grid->addLayout(arrows, 0, 1);

  auto* made = new QVBoxLayout;
  made->addWidget(Label("cxLabel7"));
  lstNewTable1_2 = Named<QListWidget>("lstNewTable1_2");
  made->addWidget(lstNewTable1_2, 1);
  auto* rename = new QHBoxLayout;
  txtRealfieldName1_2 = Named<QLineEdit>("txtRealfieldName1_2");
  btnRenFieldName1_2 = Button("btnRenFieldName1_2");
  rename->addWidget(txtRealfieldName1_2);
  rename->addWidget(btnRenFieldName1_2);
  made->addLayout(rename);
  grid->addLayout(made, 0, 2, 2, 1);

  auto* user = Named<QGroupBox>("cxGroupBox2");
  auto* userForm = new QGridLayout(user);
  txtFieldName1_2 = Named<QLineEdit>("txtFieldName1_2");
  cbFieldType1_2 = Named<QComboBox>("cbFieldType1_2");
  cbFieldType1_2->addItems(FieldTypes);
  seFieldSize1_2 = Named<QSpinBox>("seFieldSize1_2");
  seFieldSize1_2->setRange(0, 999);
  seFieldSize1_2->setValue(50);
  userForm->addWidget(Label("cxLabel4"), 0, 0);
  userForm->addWidget(txtFieldName1_2, 0, 1);
  userForm->addWidget(Label("cxLabel5"), 1, 0);
  userForm->addWidget(cbFieldType1_2, 1, 1);
  userForm->addWidget(Label("cxLabel6"), 2, 0);
  userForm->addWidget(seFieldSize1_2, 2, 1);
  grid->addWidget(user, 1, 0);
  auto* userArrows = new QVBoxLayout;
  btnUserAdd1_2 = Button("btnUserAdd1_2", QStringLiteral(">"));
  btnUserDelete1_2 = Button("btnUserDelete1_2", QStringLiteral("<"));
  userArrows->addWidget(btnUserAdd1_2);
  userArrows->addWidget(btnUserDelete1_2);
  grid->addLayout(userArrows, 1, 1);

  auto* target = new QFormLayout;
  txtGroupName1_2 = Named<QLineEdit>("txtGroupName1_2");
  btnNext1_2 = Button("btnNext1_2");
  beDBSavePath1_2 = Named<QLineEdit>("beDBSavePath1_2");
  txtDBFileName1_2 = Named<QLineEdit>("txtDBFileName1_2");
  btnCreateDB1_2 = Button("btnCreateDB1_2");
  target->addRow(Label("cxLabel8"), txtGroupName1_2);
  target->addRow(nullptr, btnNext1_2);
  target->addRow(Label("cxLabel9"), beDBSavePath1_2);
  target->addRow(Label("cxLabel10"), txtDBFileName1_2);
  target->addRow(nullptr, btnCreateDB1_2);
  grid->addLayout(target, 2, 0, 1, 3);
  return page;
}

QWidget* TfrmDataManager::BuildEditPage()
{
  auto* page = Named<QWidget>("tbData1_3");
  auto* row = new QHBoxLayout(page);

  auto* gridColumn = new QVBoxLayout;
  dgMemberTabs = Named<QTabBar>("dgMemberTabs");
  dgMemberTabs->setExpanding(false);
  dgMember = Named<TKXDataGridView>("dgMember");
  dsMember = new TKXDataGridModel(this);
  dsMember->setObjectName(QStringLiteral("dsMember"));
  dgMember->setModel(dsMember);
  dgMember->setSortingEnabled(true);
  dgMember->horizontalHeader()->setSortIndicatorShown(true);
  dgMember->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  dgMember->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  dgMember->setSelectionMode(QAbstractItemView::SingleSelection);
  dgMember->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
  gridColumn->addWidget(dgMemberTabs);
  gridColumn->addWidget(dgMember, 1);
  // Editing and moving among the records take a row each, so the grid and the
  // group, field and find panels beside it fit a laptop's width together.
  auto* records = Named<QGroupBox>("cxGroupBox10");
  auto* recordRows = new QGridLayout(records);
  btnDataAdd1_3 = Button("btnDataAdd1_3");
  btnDataDel_3 = Button("btnDataDel_3");
  btnDataFirst_3 = Button("btnDataFirst_3", QStringLiteral("|<"));
  btnDataPrev1_3 = Button("btnDataPrev1_3", QStringLiteral("<"));
  btnDataNext1_3 = Button("btnDataNext1_3", QStringLiteral(">"));
  btnDataLast1_3 = Button("btnDataLast1_3", QStringLiteral(">|"));
  btnDataSortClear1_3 = Button("btnDataSortClear1_3");
  int tag = 1;
  for (QPushButton* button :
       {btnDataAdd1_3, btnDataDel_3, btnDataFirst_3, btnDataPrev1_3, btnDataNext1_3, btnDataLast1_3})
    button->setProperty("Tag", tag++);
  recordRows->addWidget(btnDataAdd1_3, 0, 0);
  recordRows->addWidget(btnDataDel_3, 0, 1);
  recordRows->addWidget(btnDataSortClear1_3, 0, 3);
  int column = 0;
  for (QPushButton* button : {btnDataFirst_3, btnDataPrev1_3, btnDataNext1_3, btnDataLast1_3})
    recordRows->addWidget(button, 1, column++);
  gridColumn->addWidget(records);
  row->addLayout(gridColumn, 1);

  auto* side = new QVBoxLayout;
  auto* groups = Named<QGroupBox>("cxGroupBox3");
  auto* groupColumn = new QVBoxLayout(groups);
  lstGroupName1_3 = Named<QListWidget>("lstGroupName1_3");
  groupColumn->addWidget(lstGroupName1_3);
  auto* groupButtons = new QHBoxLayout;
  btnGroupAdd1_3 = Button("btnGroupAdd1_3");
  btnGroupDelete1_3 = Button("btnGroupDelete1_3");
  btnGroupCopy1_3 = Button("btnGroupCopy1_3");
  btnGroupMove1_3 = Button("btnGroupMove1_3");
  for (QPushButton* button : {btnGroupAdd1_3, btnGroupDelete1_3, btnGroupCopy1_3, btnGroupMove1_3})
    groupButtons->addWidget(button);
  groupColumn->addLayout(groupButtons);
  side->addWidget(groups);

  auto* fields = Named<QGroupBox>("cxGroupBox4");
  auto* fieldGrid = new QGridLayout(fields);
  lstAllFields1_3 = Named<QListWidget>("lstAllFields1_3");
  txtFieldName1_3 = Named<QLineEdit>("txtFieldName1_3");
  cbFieldType1_3 = Named<QComboBox>("cbFieldType1_3");
  cbFieldType1_3->addItems(FieldTypes + QStringList{QStringLiteral("Image")});
  cbFieldType1_3->setCurrentIndex(-1);
  seFieldSize1_3 = Named<QSpinBox>("seFieldSize1_3");
  seFieldSize1_3->setRange(0, 999);
  seFieldSize1_3->setValue(50);
  chkRepeatBox1_3 = Named<QCheckBox>("chkRepeatBox1_3");
  btnFieldAdd1_3 = Button("btnFieldAdd1_3");
  btnFieldDelete1_3 = Button("btnFieldDelete1_3");
  btnFieldAdd1_3->setEnabled(false);
  btnFieldDelete1_3->setEnabled(false);
  fieldGrid->addWidget(lstAllFields1_3, 0, 0, 1, 2);
  fieldGrid->addWidget(Label("cxLabel12"), 1, 0);
  fieldGrid->addWidget(txtFieldName1_3, 1, 1);
  fieldGrid->addWidget(Label("cxLabel13"), 2, 0);
  fieldGrid->addWidget(cbFieldType1_3, 2, 1);
  fieldGrid->addWidget(Label("cxLabel14"), 3, 0);
  fieldGrid->addWidget(seFieldSize1_3, 3, 1);
  fieldGrid->addWidget(chkRepeatBox1_3, 4, 0, 1, 2);
  fieldGrid->addWidget(btnFieldAdd1_3, 5, 0);
  fieldGrid->addWidget(btnFieldDelete1_3, 5, 1);
  side->addWidget(fields);
  side->addWidget(BuildFindBox());
  row->addLayout(side);
  return page;
}

QWidget* TfrmDataManager::BuildFindBox()
{
  auto* box = Named<QGroupBox>("cxgroupbox5");
  auto* grid = new QGridLayout(box);
  cbFieldNames1_3 = Named<QComboBox>("cbFieldNames1_3");
  chkBatchApply1_3 = Named<QRadioButton>("chkBatchApply1_3");
  chkFind1_3 = Named<QRadioButton>("chkFind1_3");
  chkChange1_3 = Named<QRadioButton>("chkChange1_3");
  chkBatchApply1_3->setProperty("Tag", 1);
  chkFind1_3->setProperty("Tag", 2);
  chkChange1_3->setProperty("Tag", 3);
  chkBatchApply1_3->setChecked(true);
  lbFind = Label("lbFind");
  cbForm = Named<QComboBox>("cbForm");
  cbForm->addItems({"123-456", "1,234,567", "\\1,234,567", "$1,234,567", "123-1234-1234", "? Spacing substitution"});
  btnBatchApply1_3 = Button("btnBatchApply1_3");
  lbContent = Label("lbContent");
  lbContent->setWordWrap(true);
  txtSearchWord1_3 = Named<QLineEdit>("txtSearchWord1_3");
  btnSearchData1_3 = Button("btnSearchData1_3");
  lbChangeWord1_3 = Label("lbChangeWord1_3");
  txtChangeWord1_3 = Named<QLineEdit>("txtChangeWord1_3");
  btnChangeWord1_3 = Button("btnChangeWord1_3");
  btnAllChangeWord1_3 = Button("btnAllChangeWord1_3");
  for (QWidget* widget : std::initializer_list<QWidget*>{cbForm, btnBatchApply1_3, lbContent})
    widget->setProperty("Tag", 1);
  for (QWidget* widget : std::initializer_list<QWidget*>{txtSearchWord1_3, btnSearchData1_3})
    widget->setProperty("Tag", 2);
  for (QWidget* widget :
       std::initializer_list<QWidget*>{lbChangeWord1_3, txtChangeWord1_3, btnChangeWord1_3, btnAllChangeWord1_3})
    widget->setProperty("Tag", 3);
  grid->addWidget(Label("cxLabel15"), 0, 0);
  grid->addWidget(cbFieldNames1_3, 0, 1, 1, 2);
  grid->addWidget(chkBatchApply1_3, 1, 0);
  grid->addWidget(chkFind1_3, 1, 1);
  grid->addWidget(chkChange1_3, 1, 2);
  grid->addWidget(lbFind, 2, 0);
  grid->addWidget(cbForm, 2, 1);
  grid->addWidget(btnBatchApply1_3, 2, 2);
  grid->addWidget(txtSearchWord1_3, 3, 1);
  grid->addWidget(btnSearchData1_3, 3, 2);
  grid->addWidget(lbChangeWord1_3, 4, 0);
  grid->addWidget(txtChangeWord1_3, 4, 1);
  grid->addWidget(btnChangeWord1_3, 4, 2);
  grid->addWidget(btnAllChangeWord1_3, 5, 2);
  grid->addWidget(lbContent, 6, 0, 1, 3);
  return box;
}

QWidget* TfrmDataManager::BuildRecentPage()
{
  auto* page = Named<QWidget>("tbData1_4");
  auto* column = new QVBoxLayout(page);
  dgRecent = Named<QTableWidget>("dgRecent");
  dgRecent->setColumnCount(2);
  dgRecent->setHorizontalHeaderLabels({QStringLiteral("File name"), QStringLiteral("File path")});
  dgRecent->setSelectionBehavior(QAbstractItemView::SelectRows);
  dgRecent->setSelectionMode(QAbstractItemView::SingleSelection);
  dgRecent->setEditTriggers(QAbstractItemView::NoEditTriggers);
  dgRecent->horizontalHeader()->setStretchLastSection(true);
  column->addWidget(dgRecent, 1);
  auto* buttons = new QHBoxLayout;
  btnSelectOpen1_4 = Button("btnSelectOpen1_4");
  btnSelectDelete1_4 = Button("btnSelectDelete1_4");
  btnAllDelete1_4 = Button("btnAllDelete1_4");
  for (QPushButton* button : {btnSelectOpen1_4, btnSelectDelete1_4, btnAllDelete1_4})
    buttons->addWidget(button);
  buttons->addStretch(1);
  column->addLayout(buttons);
  return page;
}
