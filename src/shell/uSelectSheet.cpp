/*
 * Runs the page on which a label stock is picked, keeping three chained lists, a sheet preview and
 * an information line in step with catalogue datasets. A move in qTA110 filters qTA120, a move
 * there filters qTA130, and a move in qTA130 fills the preview's TKXSheetInfo, the record that
 * SheetInfo hands out. A row clicked in a list moves its dataset first and reaches the other
 * widgets through the OnDataChange handlers, so signal blockers and FFilling stop echoes.
 * SelectSheetCreate has to run with a connected catalogue before a stock can be located. Confirm
 * and cancel leave through the public std::function members.
 */
#include "shell/uSelectSheet.h"

#include "common/KXNamed.h"
#include "designer/view/KXDPvSheet.h"
#include "platform/MessagePresenter.h"
#include "platform/Units.h"
#include "platform/db/DbConnection.h"
#include "platform/db/DbError.h"
#include "shell/KXStockCatalogue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Walks a dataset's shown rows without telling its listeners, and comes back
// to the row it was on.
QStringList ColumnValues(TDbDataset& Dataset, const QString& Field)
{
  QStringList Values;
  if (!Dataset.Active() || Dataset.IsEmpty())
    return Values;
  // The handler is taken off for the walk, since every step would otherwise refilter the lists
  // that follow this dataset. It goes back only after the bookmark is restored, so the whole walk
  // passes unnoticed.
  const auto Handler = std::exchange(Dataset.OnDataChange, nullptr);
  const TDbBookmark Mark = Dataset.GetBookmark();
  for (Dataset.First(); !Dataset.Eof(); Dataset.Next())
    Values << Dataset.FieldByName(Field).AsString();
  Dataset.GotoBookmark(Mark);
  Dataset.OnDataChange = Handler;
  return Values;
}

// Refills a list from the dataset's shown rows and highlights the current record. The blocker
// keeps clear and setCurrentRow from reaching RowChosen, which would move the dataset being
// copied. RecNo counts from 1 and list rows from 0, so record 3 highlights row 2.
void FillList(QListWidget* List, TDbDataset& Dataset, const QString& Field)
{
  const QSignalBlocker Blocker(List);
  List->clear();
  List->addItems(ColumnValues(Dataset, Field));
  List->setCurrentRow(Dataset.RecNo() - 1);
}

// Walks from the first row to the first whose field equals Value; without one
// the dataset goes back to where it was.
bool LocateExactly(TDbDataset& Dataset, const QString& Field, const QString& Value,
                   Qt::CaseSensitivity Case = Qt::CaseSensitive)
{
  if (!Dataset.Active())
    return false;
  // Listeners stay silent during the search and hear of a hit once, at the end. On a miss they
  // hear nothing, because the row has not changed for them.
  const auto Handler = std::exchange(Dataset.OnDataChange, nullptr);
  const TDbBookmark Mark = Dataset.GetBookmark();
  bool Found = false;
  // The loop has no step of its own: Next runs only after a mismatch, so a hit leaves the dataset
  // standing on the matching row.
  for (Dataset.First(); !Dataset.Eof() && !Found;) {
    Found = Dataset.FieldByName(Field).AsString().compare(Value, Case) == 0;
    if (!Found)
      Dataset.Next();
  }
  if (!Found && Dataset.BookmarkValid(Mark))
    Dataset.GotoBookmark(Mark);
  Dataset.OnDataChange = Handler;
  // Called by hand because the handler was detached while the row moved. For qTA110 and qTA120
  // this call is what filters the next list, so a following search sees only the rows that belong
  // to the row found here.
  if (Found && Handler)
    Handler();
  return Found;
}

// An absent column reads as empty text, so catalogues with fewer columns can still be shown. The
// two numeric readers below give 0 in the same case, which the callers' switches send to their
// default branch.
QString FieldText(TDbDataset& Dataset, const QString& Field)
{
  const auto Found = Dataset.FindField(Field);
  return Found ? Found->AsString() : QString();
}

long double FieldNumber(TDbDataset& Dataset, const QString& Field)
{
  const auto Found = Dataset.FindField(Field);
  return Found ? Found->AsFloat() : 0;
}

int FieldInteger(TDbDataset& Dataset, const QString& Field)
{
  const auto Found = Dataset.FindField(Field);
  return Found ? static_cast<int>(Found->AsInteger()) : 0;
}

// Reads a size with either decimal mark: "63,5" and " 63.5 " both give 63.5. A text with a
// thousands mark such as "1,234.5" turns into "1.234.5" and is refused. Value is overwritten with
// 0 on failure, so it must not be used unless the result is true.
bool ParseDecimal(const QString& Text, long double& Value)
{
  bool Ok = false;
  Value = QString(Text).trimmed().replace(',', '.').toDouble(&Ok);
  return Ok;
}

} // namespace

QString FormatNumberN(long double Value, int Decimals)
{
  // Fifteen significant digits first, so that 66.675 stored as 66.67499…
  // still rounds up as its decimal text says.
  const long double Scale = std::pow(10.0L, Decimals);
  const long double Decimal = QString::number(static_cast<double>(Value), 'g', 15).toDouble();
  // std::round takes halves away from zero: 0.125 with two decimals becomes 12.5, then 13, then
  // 0.13, and -0.125 becomes -0.13.
  const long double Rounded = std::round(Decimal * Scale) / Scale;
  QLocale Locale;
  // The default options keep the group separators, so 1234.5 with two decimals reads 1,234.50 in
  // an English locale. Such text is meant for display; ParseDecimal would refuse it.
  Locale.setNumberOptions(QLocale::DefaultNumberOptions);
  return Locale.toString(static_cast<double>(Rounded), 'f', Decimals);
}

TSelectSheetPage::TSelectSheetPage(QWidget* Parent) : QWidget(Parent)
{
  setObjectName(QStringLiteral("pnSelectSheet"));
  BuildControls();
}

TSelectSheetPage::~TSelectSheetPage()
{
  // The lists follow one another; none may be told of a neighbour that is already gone.
  for (TDbDataset* Dataset : {&qTA110, &qTA120, &qTA130})
    Dataset->OnDataChange = nullptr;
}

void TSelectSheetPage::BuildControls()
{
  auto* Columns = new QHBoxLayout(this);

  auto* Classify = new QVBoxLayout;
  Classify->addWidget(Named(new QLabel(QStringLiteral("Select product"), this), "lbSelectProduct"));
  Classify->addWidget(Named(new QLabel(QStringLiteral("Classify sheets"), this), "lbClassifySheets"));
  cmbDBLComp = Named(new QComboBox(this), "cmbDBLComp");
  Classify->addWidget(cmbDBLComp);
  Classify->addWidget(Named(new QLabel(QStringLiteral("Classify products"), this), "lbClassifyProducts"));
  dgTypeName = Named(new QListWidget(this), "dgTypeName");
  Classify->addWidget(dgTypeName, 1);
  Classify->addWidget(Named(new QLabel(QStringLiteral("Search by product code"), this), "lbSearchCode"));
  auto* SearchRow = new QHBoxLayout;
  txtCode = Named(new QLineEdit(this), "txtCode");
  btnCodeSearch = Named(new QPushButton(QStringLiteral("Search"), this), "btnCodeSearch");
  SearchRow->addWidget(txtCode, 1);
  SearchRow->addWidget(btnCodeSearch);
  Classify->addLayout(SearchRow);
  Columns->addLayout(Classify, 2);

  auto* Codes = new QVBoxLayout;
  Codes->addWidget(Named(new QLabel(QStringLiteral("Product code"), this), "lbProductCode"));
  dgLablName = Named(new QListWidget(this), "dgLablName");
  Codes->addWidget(dgLablName, 1);
  Columns->addLayout(Codes, 1);

  auto* Product = Named(new QGroupBox(QStringLiteral("Product information"), this), "gbProductInfo");
  gbProductInfo = Product;
  // Double-clicks on the group box arrive through eventFilter, since QGroupBox has no signal for
  // them.
  Product->installEventFilter(this);
  auto* Info = new QVBoxLayout(Product);
  dgLablDesc = Named(new QTableWidget(0, 2, Product), "dgLablDesc");
  dgLablDesc->horizontalHeader()->hide();
  dgLablDesc->verticalHeader()->hide();
  dgLablDesc->horizontalHeader()->setStretchLastSection(true);
  // Its rows can never take the focus.
  dgLablDesc->setFocusPolicy(Qt::NoFocus);
  dgLablDesc->setSelectionMode(QAbstractItemView::NoSelection);
  dgLablDesc->setEditTriggers(QAbstractItemView::NoEditTriggers);
  dgLablDesc->setMaximumHeight(60);
  Info->addWidget(dgLablDesc);
  Info->addWidget(Named(new QLabel(QStringLiteral("Preview"), Product), "lbProductPreview"));
  auto* PreviewPanel = Named(new QWidget(Product), "pnLblPrv");
  auto* PreviewGrid = new QGridLayout(PreviewPanel);
  FSheetPreview = Named(new TKXPvSheet(PreviewPanel), "SheetPreview");
  FSheetPreview->setMinimumSize(213, 300);
  PreviewGrid->addWidget(FSheetPreview, 0, 0);
  lblCnt = Named(new QLabel(PreviewPanel), "lblCnt");
  lblCnt->setAlignment(Qt::AlignCenter);
  QFont CountFont = lblCnt->font();
  CountFont.setPointSize(28);
  CountFont.setBold(true);
  lblCnt->setFont(CountFont);
  // The count shares grid cell 0,0 with the preview and is created after it, so it is drawn on top
  // of the sheet. The missing-picture labels below use the same cell for the same reason.
  PreviewGrid->addWidget(lblCnt, 0, 0, Qt::AlignCenter);
  lbImage = Named(new QLabel(PreviewPanel), "lbImage");
  lbNotFound = Named(new QLabel(QString::fromUtf8("이미지 파일 못 찾음."), PreviewPanel), "lbNotFound");
  auto* Missing = new QVBoxLayout;
  Missing->addWidget(lbImage);
  Missing->addWidget(lbNotFound);
  PreviewGrid->addLayout(Missing, 0, 0, Qt::AlignCenter);
  lbImage->hide();
  lbNotFound->hide();
  Info->addWidget(PreviewPanel, 1);
  lbSheetInfo = Named(new QLabel(Product), "lbSheetInfo");
  lbSheetInfo->setWordWrap(true);
  Info->addWidget(lbSheetInfo);
  cbLandScape = Named(new QCheckBox(QStringLiteral("Landscape"), Product), "cbLandScape");
  Info->addWidget(cbLandScape);
  auto* Buttons = new QHBoxLayout;
  btnLabelEdit = Named(new QPushButton(QStringLiteral("Sheet catalogue"), Product), "btnLabelEdit");
  // Stays hidden until gbProductInfoDblClick toggles it.
  btnLabelEdit->hide();
  btnOK = Named(new QPushButton(QStringLiteral("Confirm"), Product), "btnOK");
  btnCancel = Named(new QPushButton(QStringLiteral("Cancel"), Product), "btnCancel");
  // The wizard starts its design on the stock highlighted here.
  btnDataWizard = Named(new QPushButton(QStringLiteral("Data wizard"), Product), "btnDataWizard");
  Buttons->addWidget(btnLabelEdit);
  Buttons->addWidget(btnDataWizard);
  Buttons->addStretch(1);
  Buttons->addWidget(btnOK);
  Buttons->addWidget(btnCancel);
  Info->addLayout(Buttons);
  Columns->addWidget(Product, 3);

  auto* Recent = new QVBoxLayout;
  Recent->addWidget(Named(new QLabel(QStringLiteral("Recently used label"), this), "lbRecentlyusedlabel"));
  dgRecentLabel = Named(new QTableWidget(0, 3, this), "dgRecentLabel");
  dgRecentLabel->setHorizontalHeaderLabels({QStringLiteral("Company"), QStringLiteral("Type"), QStringLiteral("Code")});
  dgRecentLabel->verticalHeader()->hide();
  dgRecentLabel->setEditTriggers(QAbstractItemView::NoEditTriggers);
  dgRecentLabel->setSelectionBehavior(QAbstractItemView::SelectRows);
  Recent->addWidget(dgRecentLabel, 1);
  auto* Clear = Named(new QPushButton(QStringLiteral("Initialize"), this), "btnRecentLabelClear");
  Recent->addWidget(Clear, 0, Qt::AlignLeft);
  Columns->addLayout(Recent, 2);

  // Fires for changes made by code as well as by the user, so code that has already positioned
  // qTA110 blocks the combo box's signals first.
  connect(cmbDBLComp, &QComboBox::currentTextChanged, this, &TSelectSheetPage::cmbDBLCompPropertiesChange);
  connect(cbLandScape, &QCheckBox::toggled, this, [this] { ShowChosenOrientation(); });
  connect(dgTypeName, &QListWidget::currentRowChanged, this, [this](int Row) { RowChosen(qTA120, Row); });
  connect(dgLablName, &QListWidget::currentRowChanged, this, [this](int Row) { RowChosen(qTA130, Row); });
  connect(dgLablName, &QListWidget::itemDoubleClicked, this, [this] {
    if (OnConfirm)
      OnConfirm();
  });
  // The callbacks are looked up at the moment of the click, so the owner may assign or replace
  // them after the page is built, and an unset one makes the button do nothing.
  connect(btnOK, &QPushButton::clicked, this, [this] {
    if (OnConfirm)
      OnConfirm();
  });
  connect(btnCancel, &QPushButton::clicked, this, [this] {
    if (OnCancel)
      OnCancel();
  });
  connect(Clear, &QPushButton::clicked, this, [this] {
    if (OnClearRecentLabels)
      OnClearRecentLabels();
  });
  connect(btnLabelEdit, &QPushButton::clicked, this, [this] {
    if (OnEditCatalogue)
      OnEditCatalogue();
  });
  // Enter in the code box presses the search button, so whoever listens to the button's clicked
  // signal serves both ways of searching.
  connect(txtCode, &QLineEdit::returnPressed, btnCodeSearch, &QPushButton::click);
  connect(dgRecentLabel, &QTableWidget::cellClicked, this, [this](int Row) { dgRecentLabelViewCellClick(Row); });
  // A double-click confirms only after the recorded stock has been located again. A row without a
  // code, or one whose stock has left the catalogue, confirms nothing, so the previously
  // highlighted stock is not taken by mistake.
  connect(dgRecentLabel, &QTableWidget::cellDoubleClicked, this, [this](int Row) {
    const QTableWidgetItem* Code = dgRecentLabel->item(Row, 2);
    if (Code && !Code->text().isEmpty() && dgRecentLabelViewCellClick(Row) && OnConfirm)
      OnConfirm();
  });
}

// Connects the datasets, opens those that are still closed and shows the first company. An already
// open dataset is left as it is, which is why ShowCatalogueAgain closes the lists before calling
// this.
void TSelectSheetPage::SelectSheetCreate(TDbConnection& Catalogue, const QString& ImageDir, const QString& ProgramDir)
{
  mstrMixdNoxx.clear();
  FImageDir = ImageDir;
  FProgramDir = ProgramDir;
  if (!Catalogue.Connected())
    return;
  for (TDbDataset* Dataset : {&qTA100, &qTA110, &qTA120, &qTA130, &qTA130Dsp, &qTA131, &qTA132})
    Dataset->SetConnection(&Catalogue);
  // Set before the lists open; each handler returns early or copes while a dataset it needs is
  // closed.
  qTA110.OnDataChange = [this] { dsTA110DataChange(); };
  qTA120.OnDataChange = [this] { dsTA120DataChange(); };
  qTA130.OnDataChange = [this] { dsTA130DataChange(); };
  if (!qTA100.Active()) {
    qTA100.SetSQL(QStringLiteral("select * from ta100"));
    qTA100.Open();
  }
  // The lists open from the last to the first, so that the list a handler has to filter is already
  // open when its parent moves.
  if (!qTA130.Active()) {
    qTA130.SetSQL(QStringLiteral("select * from TA130\r\norder by sort_ordr"));
    qTA130.SetFilter(QStringLiteral("type_noxx = 1"));
    qTA130.SetFiltered(true);
    qTA130.Open();
  }
  if (!qTA120.Active()) {
    qTA120.SetSQL(QStringLiteral("select * from ta120\r\norder by sort_ordr"));
    // Only a starting filter. dsTA110DataChange compares filter texts, and its own "COMP_NOXX = 2"
    // is spelled differently from this one, so the first pass refilters even for company 2. After
    // a reopen this also makes the type list fill again.
    qTA120.SetFilter(QStringLiteral("comp_noxx=2"));
    qTA120.SetFiltered(true);
    qTA120.Open();
  }
  if (!qTA110.Active()) {
    qTA110.SetSQL(QStringLiteral("select comp_noxx, comp_name from TA110\r\norder by sort_ordr"));
    qTA110.Open();
  }
  ShowDescriptionRows(CurrentLablName());
  // Blocked until the method ends, so that clearing and filling the box does not start a company
  // change for each step. The one change that is wanted is made by the direct call at the end.
  const QSignalBlocker Blocker(cmbDBLComp);
  cmbDBLComp->clear();
  cmbDBLComp->addItems(ColumnValues(qTA110, QStringLiteral("COMP_NAME")));
  qTA110.First();
  cmbDBLComp->setCurrentIndex(0);
  cmbDBLCompPropertiesChange(cmbDBLComp->currentText());
}

void TSelectSheetPage::ShowCatalogueAgain(const QString& Comp, const QString& Type, const QString& Code)
{
  // Null until SelectSheetCreate has run with a connected catalogue; then there is nothing to read
  // again.
  TDbConnection* Catalogue = qTA100.Connection();
  if (Catalogue == nullptr)
    return;
  for (TDbDataset* Dataset : {&qTA100, &qTA110, &qTA120, &qTA130})
    Dataset->Close();
  SelectSheetCreate(*Catalogue, FImageDir, FProgramDir);
  // The result is not needed: where a name is missing, the lists keep the rows that
  // SelectSheetCreate and the partial search left them on.
  LocateSheet(Comp, Type, Code);
}

// Carries a click in a list over to its dataset. Row is counted from 0 among the filtered rows, so
// row 3 is First plus three steps, the fourth record.
void TSelectSheetPage::RowChosen(TDbDataset& Dataset, int Row)
{
  // Qt reports row -1 when a list loses its current row, and FFilling marks changes the page makes
  // itself; neither is a choice by the user.
  if (FFilling || Row < 0 || !Dataset.Active())
    return;
  // First and MoveBy are two moves. With the handler detached they count as one, and the lists
  // behind are not refiltered for row 0 on the way.
  const auto Handler = std::exchange(Dataset.OnDataChange, nullptr);
  Dataset.First();
  Dataset.MoveBy(Row);
  Dataset.OnDataChange = Handler;
  if (Handler)
    Handler();
}

void TSelectSheetPage::ShowFirstType()
{
  if (dgTypeName->count() == 0)
    return;
  // setCurrentRow emits nothing when the row stays the same, so a list already on row 0 needs the
  // direct call to have its stock read again.
  if (dgTypeName->currentRow() != 0)
    dgTypeName->setCurrentRow(0);
  else if (HasCurrentStock())
    dsTA130DataChange();
}

void TSelectSheetPage::cmbDBLCompPropertiesChange(const QString& Text)
{
  if (!qTA110.Active())
    return;
  const auto Handler = std::exchange(qTA110.OnDataChange, nullptr);
  // Takes the first company, in sort order, whose name begins with Text, ignoring case. An empty
  // text fits any name and so gives the first company; a text that fits none falls back to the
  // first as well.
  for (qTA110.First(); !qTA110.Eof(); qTA110.Next())
    if (qTA110.FieldByName(QStringLiteral("COMP_NAME")).AsString().startsWith(Text, Qt::CaseInsensitive))
      break;
  if (qTA110.Eof())
    qTA110.First();
  qTA110.OnDataChange = Handler;
  // Called directly because the handler was detached during the search. An unchanged company costs
  // little, as the filter comparison there ends the call.
  dsTA110DataChange();
}

void TSelectSheetPage::dsTA110DataChange()
{
  if (!qTA120.Active())
    return;
  // With no company the filter still has to be a complete expression, so 9999 takes the place of
  // the number. Company 3 gives "COMP_NOXX = 3".
  const QString Number = qTA110.IsEmpty() ? QString() : FieldText(qTA110, QStringLiteral("COMP_NOXX"));
  const QString Filter = QStringLiteral("COMP_NOXX = ") + (Number.isEmpty() ? QStringLiteral("9999") : Number);
  // The same company again keeps the type list where it is.
  if (Filter == qTA120.Filter())
    return;
  FFilling = true;
  qTA120.SetFilter(Filter);
  qTA120.SetFiltered(true);
  // Nothing here calls dsTA120DataChange; the product codes follow through qTA120's own
  // OnDataChange. If that ran inside SetFilter it has already set FFilling back to false, so the
  // blocker within FillList is what keeps this refill quiet.
  FillList(dgTypeName, qTA120, QStringLiteral("TYPE_NAME"));
  FFilling = false;
}

void TSelectSheetPage::dsTA120DataChange()
{
  if (!qTA130.Active())
    return;
  const QString Number = qTA120.IsEmpty() ? QString() : FieldText(qTA120, QStringLiteral("TYPE_NOXX"));
  FFilling = true;
  {
    // Brings the highlight to the dataset's row when the move came from LocateSheet or LocateStock
    // rather than from a click. Blocked, as the signal would send the same row back through
    // RowChosen.
    const QSignalBlocker Blocker(dgTypeName);
    dgTypeName->setCurrentRow(qTA120.RecNo() - 1);
  }
  const QString Filter = QStringLiteral("TYPE_NOXX = ") + (Number.isEmpty() ? QStringLiteral("9999") : Number);
  // The codes are refilled only for another type; the same type again keeps the highlighted stock.
  if (Filter != qTA130.Filter()) {
    qTA130.SetFilter(Filter);
    qTA130.SetFiltered(true);
    FillList(dgLablName, qTA130, QStringLiteral("LABL_NAME"));
  }
  FFilling = false;
}

bool TSelectSheetPage::HasCurrentStock() const
{
  return qTA130.Active() && !qTA130.IsEmpty();
}

// Refers to the preview's own record, so its contents change with the next stock highlighted. Copy
// it to keep a stock.
const TKXSheetInfo& TSelectSheetPage::SheetInfo() const
{
  return FSheetPreview->SheetInfo();
}

QString TSelectSheetPage::CurrentCompName()
{
  return qTA110.Active() && !qTA110.IsEmpty() ? FieldText(qTA110, QStringLiteral("COMP_NAME")) : QString();
}

QString TSelectSheetPage::CurrentTypeName()
{
  return qTA120.Active() && !qTA120.IsEmpty() ? FieldText(qTA120, QStringLiteral("TYPE_NAME")) : QString();
}

QString TSelectSheetPage::CurrentLablName()
{
  return HasCurrentStock() ? FieldText(qTA130, QStringLiteral("LABL_NAME")) : QString();
}

// Loads the picture for an image-style stock and puts file details into Info, which the caller
// must still hand to the preview. IMAG_GUBN selects the case, and a value without a case leaves
// the preview's present picture in place.
void TSelectSheetPage::SetSheetPicture(TKXSheetInfo& Info)
{
  QImage Picture = FSheetPreview->Picture();
  switch (FieldInteger(qTA130, QStringLiteral("IMAG_GUBN"))) {
  case 1: {
    Info.ImagePath = FieldText(qTA130, QStringLiteral("IMAG_PATH"));
    // Both picture cases resolve the catalogue's path against FImageDir, and an empty result is
    // handled like a file that does not exist.
    const QString File = ConfinedPicturePath(FImageDir, Info.ImagePath);
    if (!File.isEmpty() && QFileInfo::exists(File)) {
      Picture = QImage(File);
    } else {
      Picture = QImage();
      // Backslashes become slashes first because QFileInfo splits at a backslash on Windows only.
      // A stored "a\b\x.png" is thus shown as "x.png" everywhere.
      lbImage->setText(QFileInfo(QString(Info.ImagePath).replace('\\', '/')).fileName());
      lbImage->show();
      lbNotFound->show();
    }
    break;
  }
  case 4: {
    qTA132.Close();
    qTA132.SetSQL(QStringLiteral("Select IMAGE_NAME from TA132 where LABL_NAME = :LABL_NAME order by SORT"));
    qTA132.SetParamValue(QStringLiteral("LABL_NAME"), FieldText(qTA130, QStringLiteral("LABL_NAME")));
    qTA132.Open();
    // Each name is followed by a slash, the last one too: x.png and y.png give "x.png/y.png/". The
    // names are appended, so the caller has to clear imageNames beforehand.
    for (const QString& Name : ColumnValues(qTA132, QStringLiteral("IMAGE_NAME")))
      Info.imageNames += Name + '/';
    Info.ImagePath = FieldText(qTA130, QStringLiteral("IMAG_PATH"));
    const QString File = ConfinedPicturePath(FImageDir, Info.ImagePath);
    if (!File.isEmpty() && QFileInfo::exists(File)) {
      Picture = QImage(File);
      Info.ImageEachPath = FImageDir;
    }
    break;
  }
  default:
    break;
  }
  FSheetPreview->SetPicture(Picture);
}

// Turns the current qTA130 row into the preview's sheet record. Real updates are off while the
// fields and the picture are replaced, and come back on after SetSheetInfo has the finished
// record.
void TSelectSheetPage::SelectSheetSetPreviewSheet()
{
  lbImage->hide();
  lbNotFound->hide();
  FSheetPreview->SetRealUpdate(false);
  if (!HasCurrentStock()) {
    FSheetPreview->SetCleanSheet();
    return;
  }
  // Starts as a copy of the record shown so far, so a field not assigned below keeps the value of
  // the previous stock. A new field therefore needs an assignment on each path that matters.
  TKXSheetInfo Info = FSheetPreview->SheetInfo();
  Info.imageNames.clear();
  // LABL_MIXE doubles as flag and count: above 0 the stock is mixed and holds that many shapes.
  const bool Mixed = FieldInteger(qTA130, QStringLiteral("LABL_MIXE")) > 0;
  Info.SheetCode = FieldText(qTA130, QStringLiteral("SHET_CODE"));
  Info.SheetWidth = FieldNumber(qTA130, QStringLiteral("SHET_WIDT"));
  Info.SheetHeight = FieldNumber(qTA130, QStringLiteral("SHET_HIGT"));
  Info.SheetColor = static_cast<TColor>(FieldInteger(qTA130, QStringLiteral("SHET_COLR")));
  if (Mixed) {
    Info.LabelStyle = TKXSheetStyle::stFree;
  } else {
    // A missing column reads as 0 and lands in the default, so such a stock is shown with
    // rectangles.
    switch (FieldInteger(qTA130, QStringLiteral("LABL_TYPE"))) {
    case 2:
      Info.LabelStyle = TKXSheetStyle::stEllipse;
      break;
    case 3:
      Info.LabelStyle = TKXSheetStyle::stImage;
      break;
    default:
      Info.LabelStyle = TKXSheetStyle::stRectangle;
    }
  }
  Info.LabelGubun =
      FieldInteger(qTA130, QStringLiteral("LABL_CARD")) == 2 ? QStringLiteral("Cards") : QStringLiteral("Labels");
  Info.LabelName = FieldText(qTA130, QStringLiteral("LABL_NAME"));
  Info.LabelDescription = FieldText(qTA130, QStringLiteral("LABL_DESC"));
  Info.LabelColor = static_cast<TColor>(FieldInteger(qTA130, QStringLiteral("LABL_COLR")));
  Info.LabelRows = FieldInteger(qTA130, QStringLiteral("LABL_ROWS"));
  Info.LabelCols = FieldInteger(qTA130, QStringLiteral("LABL_COLS"));
  // These fields describe one label shape repeated over the sheet. The shapes of a mixed stock
  // come from SelectSheetSetMixLBLInfoFromDB instead.
  if (!Mixed) {
    Info.LeftMargin = FieldNumber(qTA130, QStringLiteral("MAGN_LEFT"));
    Info.RightMargin = FieldNumber(qTA130, QStringLiteral("MAGN_RIGT"));
    Info.TopMargin = FieldNumber(qTA130, QStringLiteral("MAGN_TOPX"));
    Info.BottomMargin = FieldNumber(qTA130, QStringLiteral("MAGN_BOTM"));
    Info.DistRows = FieldNumber(qTA130, QStringLiteral("DIST_ROWS"));
    Info.DistCols = FieldNumber(qTA130, QStringLiteral("DIST_COLS"));
    Info.RoundWidth = FieldNumber(qTA130, QStringLiteral("ROND_WIDT"));
    Info.RoundHeight = FieldNumber(qTA130, QStringLiteral("ROND_HIGT"));
    const int Hole = FieldInteger(qTA130, QStringLiteral("HOLE_TYPE"));
    Info.HoleStyle = Hole == 1 ? TKXHoleStyle::hsRectangle : Hole == 2 ? TKXHoleStyle::hsEllipse : TKXHoleStyle::hsNone;
    Info.HoleLeft = FieldNumber(qTA130, QStringLiteral("HOLE_LEFT"));
    Info.HoleTop = FieldNumber(qTA130, QStringLiteral("HOLE_TOPX"));
    Info.HoleWidth = FieldNumber(qTA130, QStringLiteral("HOLE_WIDT"));
    Info.HoleHeight = FieldNumber(qTA130, QStringLiteral("HOLE_HIGT"));
    Info.HoleRoundWidth = FieldNumber(qTA130, QStringLiteral("HORO_WIDT"));
    Info.HoleRoundHeight = FieldNumber(qTA130, QStringLiteral("HORO_HIGT"));
  }
  Info.ClipAdjustX = FieldNumber(qTA130, QStringLiteral("CLIP_ADJX"));
  Info.ClipAdjustY = FieldNumber(qTA130, QStringLiteral("CLIP_ADJY"));
  Info.ProtectCode = FieldText(qTA130, QStringLiteral("SYNC_CODE"));
  if (Mixed) {
    Info.MixLBLCnt = FieldInteger(qTA130, QStringLiteral("LABL_MIXE"));
    Info.MixLBLInfo = SelectSheetSetMixLBLInfoFromDB(FieldInteger(qTA130, QStringLiteral("LABL_NOXX")));
  } else {
    // Has to be reset, because the copied record may come from a mixed stock, and
    // CurrentStockMixed and the label count both go by this number.
    Info.MixLBLCnt = 0;
    if (Info.LabelStyle == TKXSheetStyle::stImage)
      SetSheetPicture(Info);
  }
  // Catalogues differ in whether they have the label size columns. Without them, and for mixed
  // stocks, the size texts are emptied, which tells dsTA130DataChange to ask the preview for the
  // size.
  const bool HasSizeColumns = qTA130.FindField(QStringLiteral("LABL_WITH")).has_value();
  mbOldMDB = !HasSizeColumns;
  if (!Mixed && HasSizeColumns) {
    mstrLblWidth = FieldText(qTA130, QStringLiteral("LABL_WITH"));
    mstrLblHeight = FieldText(qTA130, QStringLiteral("LABL_HIGH"));
  } else {
    mstrLblWidth.clear();
    mstrLblHeight.clear();
  }
  // Here the path is the picture folder itself, not a file.
  if (FieldInteger(qTA130, QStringLiteral("IMAG_GUBN")) == 3)
    Info.ImagePath = FImageDir;
  FSheetPreview->SetSheetInfo(Info);
  FSheetPreview->SetRealUpdate(true);
}

TKXMixLBLInfo TSelectSheetPage::SelectSheetSetMixLBLInfoFromDB(int nIdx)
{
  try {
    // Dereferences the connection, so SelectSheetCreate must have connected the datasets before
    // this is called. mstrMixdNoxx is set from the same read, so it belongs to the shapes
    // returned.
    const TKXMixedShapes Shapes = ReadMixLBLInfo(*qTA131.Connection(), nIdx);
    mstrMixdNoxx = Shapes.MixdNoxx;
    return Shapes.Info;
  } catch (const EDatabaseError& Error) {
    // A damaged row shows no shapes, and the stock is refused for having none.
    mstrMixdNoxx.clear();
    PresentMessage(this, QStringLiteral("Warning"), Error.Message(), TMessageIcon::Warning, TMessageButtons::Ok);
    return TKXMixLBLInfo();
  }
}

// Looks up the stock's number by name, then joins the IMAG_PATH of its type 4 rows, each followed
// by a slash. The result is empty for a blank name or a catalogue without that column.
QString TSelectSheetPage::MixImageNames(const QString& LabelName)
{
  if (LabelName.trimmed().isEmpty())
    return QString();
  qTA130Dsp.Close();
  qTA130Dsp.SetSQL(QStringLiteral("select LABL_NOXX from TA130 where LABL_NAME = :LABL_NAME"));
  qTA130Dsp.SetParamValue(QStringLiteral("LABL_NAME"), LabelName.trimmed());
  qTA130Dsp.Open();
  // An unknown name searches with number 0.
  const int Number = qTA130Dsp.IsEmpty() ? 0 : FieldInteger(qTA130Dsp, QStringLiteral("LABL_NOXX"));
  qTA131.Close();
  qTA131.SetSQL(QStringLiteral("SELECT * FROM TA131 WHERE LABL_NOXX = :LABL_NOXX"));
  qTA131.SetParamValue(QStringLiteral("LABL_NOXX"), Number);
  qTA131.Open();
  QString Names;
  if (!qTA131.FindField(QStringLiteral("IMAG_PATH")))
    return Names;
  for (qTA131.First(); !qTA131.Eof(); qTA131.Next())
    if (FieldInteger(qTA131, QStringLiteral("LABL_TYPE")) == 4)
      Names += FieldText(qTA131, QStringLiteral("IMAG_PATH")) + '/';
  return Names;
}

void TSelectSheetPage::ShowDescriptionRows(const QString& LabelName)
{
  // MixImageNames uses this dataset too with another query, so each closes it and sets its own
  // SQL; neither can count on rows left by the other.
  qTA130Dsp.Close();
  qTA130Dsp.SetSQL(
      QStringLiteral("SELECT LABL_NAME, LABL_DESC from TA130 where LABL_NAME = :LABL_NAME\r\nORDER BY SORT_ORDR"));
  qTA130Dsp.SetParamValue(QStringLiteral("LABL_NAME"), LabelName.trimmed());
  qTA130Dsp.Open();
  // Two walks over the same rows give two lists in the same order, so an index names the same
  // stock in both.
  const QStringList Names = ColumnValues(qTA130Dsp, QStringLiteral("LABL_NAME"));
  const QStringList Descriptions = ColumnValues(qTA130Dsp, QStringLiteral("LABL_DESC"));
  dgLablDesc->setRowCount(static_cast<int>(Names.size()));
  for (int Row = 0; Row < Names.size(); ++Row) {
    // The table owns the new item and deletes the one it replaces.
    dgLablDesc->setItem(Row, 0, new QTableWidgetItem(Names.at(Row)));
    dgLablDesc->setItem(Row, 1, new QTableWidgetItem(Descriptions.value(Row)));
  }
}

QString TSelectSheetPage::SheetInfoText() const
{
  return lbSheetInfo->text();
}

QString TSelectSheetPage::LabelCountText() const
{
  return lblCnt->text();
}

// Runs when another stock becomes current and renews everything that describes it: preview,
// information line, count, description rows and landscape box.
void TSelectSheetPage::dsTA130DataChange()
{
  {
    const QSignalBlocker Blocker(dgLablName);
    dgLablName->setCurrentRow(qTA130.RecNo() - 1);
  }
  // Must come first, since the unit, the count, the label size and the landscape choice below are
  // all read from the record or the texts it sets.
  SelectSheetSetPreviewSheet();
  const TKXSheetInfo& S = FSheetPreview->SheetInfo();

  QString Unit = QStringLiteral("mm");
  // Lengths are held in millimetres; only the display changes when the sheet's row in qTA100 names
  // INCH. Without such a row the unit stays mm.
  if (qTA100.Active() && LocateExactly(qTA100, QStringLiteral("SHET_CODE"), S.SheetCode) &&
      FieldText(qTA100, QStringLiteral("DISP_UNIT")).compare(QStringLiteral("INCH"), Qt::CaseInsensitive) == 0)
    Unit = QStringLiteral("Inch");
  const bool InInches = Unit == QStringLiteral("Inch");
  const auto Shown = [InInches](long double MM) { return InInches ? MMToInches(MM) : MM; };

  // A mixed sheet counts its shapes, not its one row of one.
  const int Count = S.MixLBLCnt >= 1 ? S.MixLBLCnt : S.LabelRows * S.LabelCols;
  QString Text;
  long double LabelW = 0;
  long double LabelH = 0;
  bool SizeKnown = false;
  // With both texts present, both must parse. With both empty, the preview works out the size. If
  // only one is present the size counts as unknown and the information line stays empty rather
  // than show half a size.
  if (!mstrLblWidth.isEmpty() && !mstrLblHeight.isEmpty())
    SizeKnown = ParseDecimal(mstrLblWidth, LabelW) && ParseDecimal(mstrLblHeight, LabelH);
  else if (mstrLblWidth.isEmpty() && mstrLblHeight.isEmpty()) {
    LabelW = FSheetPreview->LabelWidth();
    LabelH = FSheetPreview->LabelHeight();
    SizeKnown = true;
  }
  if (HasCurrentStock() && SizeKnown)
    Text = QStringLiteral("%1 (%2 [%3 x %4 %5], Size: %6 x %7 %5, %8: %9)")
               .arg(S.LabelDescription, S.SheetCode, FormatNumberN(Shown(S.SheetWidth), 1),
                    FormatNumberN(Shown(S.SheetHeight), 1), Unit, FormatNumberN(Shown(LabelW), 2),
                    FormatNumberN(Shown(LabelH), 2), S.LabelGubun)
               .arg(Count);
  lbSheetInfo->setText(Text);
  lbSheetInfo->setVisible(true);

  lblCnt->setText(S.LabelStyle == TKXSheetStyle::stImage || Count < 1 ? QString() : QString::number(Count));

  ShowDescriptionRows(S.LabelName);
  cbLandScape->setEnabled(!CurrentStockMixed());
  // Checking the box emits toggled only if its state changes, so the orientation is applied once
  // more afterwards for a box that stayed as it was or was just enabled or disabled.
  ApplyLandscapeList();
  ShowChosenOrientation();
}

void TSelectSheetPage::ShowChosenOrientation()
{
  // A disabled box counts as unchecked, so a mixed sheet is never shown turned, even if the tick
  // remains from an earlier stock.
  FSheetPreview->SetShowTurned(cbLandScape->isEnabled() && cbLandScape->isChecked());
}

void TSelectSheetPage::ApplyLandscapeList()
{
  if (FProgramDir.isEmpty())
    return;
  // Read anew for each stock, so a changed list takes effect at the next highlight. While it has
  // codes it overrides the user's tick; an empty list leaves the tick alone.
  const TKXLandscapeCodes Codes = TKXLandscapeCodes::Load(FProgramDir);
  // A stock is turned only by a list that names codes at all.
  if (!Codes.Codes().isEmpty())
    cbLandScape->setChecked(Codes.Contains(FSheetPreview->SheetInfo().LabelName));
}

bool TSelectSheetPage::LocateSheet(const QString& lbComp, const QString& lbType, const QString& lbCode)
{
  // The catalogue holds one spelling of names that differ only in case, and a
  // design may have stored the other.
  if (!LocateExactly(qTA110, QStringLiteral("COMP_NAME"), lbComp, Qt::CaseInsensitive))
    return false;
  ShowCurrentCompany();
  if (!LocateExactly(qTA120, QStringLiteral("TYPE_NAME"), lbType, Qt::CaseInsensitive))
    return false;
  return LocateExactly(qTA130, QStringLiteral("LABL_NAME"), lbCode, Qt::CaseInsensitive);
}

bool TSelectSheetPage::LocateStock(int CompNo, int TypeNo, int LablNo)
{
  // Numbers are compared as text, so the field must read exactly as QString::number writes it: 12
  // matches "12".
  if (!LocateExactly(qTA110, QStringLiteral("COMP_NOXX"), QString::number(CompNo)))
    return false;
  ShowCurrentCompany();
  if (!LocateExactly(qTA120, QStringLiteral("TYPE_NOXX"), QString::number(TypeNo)) ||
      !LocateExactly(qTA130, QStringLiteral("LABL_NOXX"), QString::number(LablNo)))
    return false;
  dgLablName->setFocus();
  return true;
}

void TSelectSheetPage::ShowCurrentCompany()
{
  // Without the blocker the new text would start cmbDBLCompPropertiesChange, whose search by
  // beginning could move qTA110 off the row just located.
  const QSignalBlocker Blocker(cmbDBLComp);
  cmbDBLComp->setCurrentText(CurrentCompName());
}

void TSelectSheetPage::SetRecentLabels(const QList<QStringList>& Rows)
{
  dgRecentLabel->setRowCount(static_cast<int>(Rows.size()));
  for (int Row = 0; Row < Rows.size(); ++Row)
    for (int Column = 0; Column < 3; ++Column)
      dgRecentLabel->setItem(Row, Column, new QTableWidgetItem(Rows.at(Row).value(Column)));
}

bool TSelectSheetPage::dgRecentLabelViewCellClick(int Row)
{
  const auto Cell = [this, Row](int Column) {
    const QTableWidgetItem* Item = dgRecentLabel->item(Row, Column);
    return Item ? Item->text() : QString();
  };
  // Only the very stock recorded is taken; a near name never stands in for it.
  return LocateSheet(Cell(0), Cell(1), Cell(2));
}

void TSelectSheetPage::gbProductInfoDblClick()
{
  // The code box must hold the whole word, in either case. With no word set nothing is toggled,
  // since an empty code box would otherwise match it. A second double-click hides the button
  // again.
  if (!FAccessWord.isEmpty() && txtCode->text().toUpper() == FAccessWord.toUpper())
    btnLabelEdit->setVisible(!btnLabelEdit->isVisible());
}

bool TSelectSheetPage::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Watched == gbProductInfo && Event->type() == QEvent::MouseButtonDblClick)
    gbProductInfoDblClick();
  // The event is only observed here: the base class result is passed on, so the group box still
  // handles the double-click itself.
  return QWidget::eventFilter(Watched, Event);
}
