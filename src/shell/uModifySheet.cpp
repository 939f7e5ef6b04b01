/*
 * Shows and edits one label stock of a catalogue, chosen through three dependent lists: company,
 * product type, stock. A choice reloads the lists below it and ends by reading the stock's row
 * into FSheet and, for a mixed stock, its shapes into the "/" lists of mrMixLabel; lengths are
 * kept there in millimetres, whatever unit is shown. Edits go from a control into these two, then
 * ApplyToPreview draws them and UpdateStatusText turns Save on. FLoading and UnitChanging keep
 * values set by the code from being taken for edits. Before a write or a list change,
 * WorkOnUserCopy must succeed.
 */
#include "shell/uModifySheet.h"

#include "common/KXNamed.h"
#include "common/uCommonMessages.h"
#include "designer/view/KXDPvSheet.h"
#include "platform/FileChooser.h"
#include "platform/Units.h"
#include "platform/db/DbConnection.h"
#include "platform/db/DbError.h"
#include "shell/KXStockCatalogue.h"
#include "shell/uModifyPopup.h"
#include "shell/uSelectSheet.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// The paper code that leaves width and height to the user. It is compared with the text of
// dblShetCode, so it must match the catalogue's spelling exactly.
const QString UserDefinedPaper = QString::fromUtf8("사용자 정의");
// Serves both as the item in cbUnit and as the text cbUnitPropertiesChange compares with, so the
// two cannot drift apart.
const QString InchUnit = QString::fromUtf8("인치(Inch)");

// A NULL or a column the row does not have gives an empty string; an empty record therefore reads
// as all empty.
QString Text(const QSqlRecord& Row, const char* Column)
{
  return Row.value(QLatin1String(Column)).toString();
}

// NULL, a missing column or text that is no number gives 0. The value passes through double, so it
// has no more than double precision.
long double Number(const QSqlRecord& Row, const char* Column)
{
  return Row.value(QLatin1String(Column)).toDouble();
}

int Whole(const QSqlRecord& Row, const char* Column)
{
  return Row.value(QLatin1String(Column)).toInt();
}

// A stored 0, which is also what Whole returns for NULL, is shown as white; any other number is
// taken as the colour itself.
TColor ShownColor(int Stored)
{
  return Stored == 0 ? clWhite : static_cast<TColor>(Stored);
}

// The text of a column left empty: NULL in the catalogue.
QVariant TextOrNull(const QString& Value)
{
  // The null still carries the string type, so it differs from an empty string but remains a text
  // value.
  return Value.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(Value);
}

// Item Index (from 0) of a "/"-terminated list replaced by Value; missing
// items before it become "0".
QString WithItem(const QString& List, int Index, const QString& Value)
{
  // Splitting "1/2/" gives "1", "2" and an empty tail, which is dropped so that it does not count
  // as an item. With Index 3 and Value "5" two "0" are added and the result is "1/2/0/5/". An
  // empty list loses its single empty part the same way and starts from no items.
  QStringList Items = List.split(QLatin1Char('/'));
  if (!Items.isEmpty() && Items.last().isEmpty())
    Items.removeLast();
  while (Items.size() <= Index)
    Items << QStringLiteral("0");
  Items[Index] = Value;
  return Items.join(QLatin1Char('/')) + QLatin1Char('/');
}

// Cancelling the dialog gives an invalid colour, which becomes nullopt; PickColor then changes
// nothing.
std::optional<TColor> ColorDialog(QWidget* Owner, TColor Start)
{
  const QColor Picked = QColorDialog::getColor(TColorToQColor(Start), Owner);
  return Picked.isValid() ? std::optional<TColor>(QColorToTColor(Picked)) : std::nullopt;
}

} // namespace

// The reads and the writer are given the same connection. The dialog opens without a stock;
// ShowStock fills the lists.
TfrmModifySheet::TfrmModifySheet(QWidget* Owner, TDbConnection& Catalogue, bool InInches, QString ImageDir,
                                 QString UserCopy)
    : QDialog(Owner), ChooseColor(ColorDialog), FCatalogue(Catalogue), FWriter(Catalogue, std::move(UserCopy)),
      FImageDir(std::move(ImageDir))
{
  setObjectName(QStringLiteral("frmModifySheet"));
  setWindowTitle(QStringLiteral("frmModifySheet"));
  // The controls must exist before the papers are added: the first item put in an empty combo box
  // becomes current and sends its signal, and dblShetCodePropertiesChange then uses the length
  // boxes, the preview and the status line.
  BuildControls();
  FPapers = CataloguePapers(FCatalogue);
  for (const TKXPaperSize& Paper : FPapers)
    dblShetCode->addItem(Paper.Code);
  {
    // The signal is held back, so UnitConvert is set by hand below.
    const QSignalBlocker Blocker(cbUnit);
    cbUnit->setCurrentIndex(InInches ? 1 : 0);
  }
  // Millimetres per shown unit: a stored length is divided by it for display and a typed one
  // multiplied. With inches 50.8 mm shows as 2, and 2 typed gives 50.8 mm again.
  UnitConvert = InInches ? MMPerInch : 1;
  EnableNormalControls(false);
  ApplyToPreview();
}

// Makes a length box and records which value it stands for: a member of FSheet if Sheet is set,
// otherwise a list of mrMixLabel named by Shape. ShowLengths and LengthChanged work from that
// record alone, so a new length needs no code of its own there. The box starts as a child of the
// dialog; the form layout it is added to moves it into its tab, where the Enable methods find it.
QDoubleSpinBox* TfrmModifySheet::LengthBox(const char* Name, long double TKXSheetInfo::*Sheet,
                                           QString TKXMixLBLInfo::*Shape)
{
  auto* Box = Named(new QDoubleSpinBox(this), Name);
  // The box rounds to five decimals, so what it shows may differ slightly from the stored length.
  // ShowLengths must not let that rounding flow back.
  Box->setDecimals(5);
  // The limits apply to the shown unit, and a value outside them is brought to the nearest limit;
  // a negative length cannot be entered.
  Box->setRange(0, 1000);
  FLengths.push_back({Box, Sheet, Shape});
  // The handler captures a copy, because a reference into FLengths could go stale when later boxes
  // are added.
  const TLengthBox Length = FLengths.back();
  connect(Box, &QDoubleSpinBox::valueChanged, this, [this, Length] { LengthChanged(Length); });
  return Box;
}

// Builds the controls first and connects the signals at the end, since the handlers reach across
// both tabs, the preview, the status line and Save. Only the length boxes connect as they are
// made, and they get no value here. Filling a combo box above the connections therefore runs no
// handler.
void TfrmModifySheet::BuildControls()
{
  auto* Main = new QVBoxLayout(this);
  auto* Lists = new QGridLayout;
  // Box and Button are references to the dialog's members, which this fills in.
  const auto ListRow = [this, Lists](int Row, const char* Caption, QComboBox*& Box, const char* BoxName,
                                     QPushButton*& Button, const char* ButtonName) {
    Lists->addWidget(new QLabel(QString::fromUtf8(Caption), this), Row, 0);
    Box = Named(new QComboBox(this), BoxName);
    Lists->addWidget(Box, Row, 1);
    Button = Named(new QPushButton(QString::fromUtf8("수정"), this), ButtonName);
    Lists->addWidget(Button, Row, 2);
  };
  ListRow(0, "회사", dblCompName, "dblCompName", sbModifyTA110, "sbModifyTA110");
  ListRow(1, "제품유형", dblTypeName, "dblTypeName", sbModifyTA120, "sbModifyTA120");
  ListRow(2, "제품코드", dblLablName, "dblLablName", sbModifyTA130, "sbModifyTA130");
  Main->addLayout(Lists);

  auto* Body = new QHBoxLayout;
  auto* Left = new QVBoxLayout;
  pgLabel = Named(new QTabWidget(this), "pgLabel");
  tbNormal = Named(new QWidget(pgLabel), "tbNormal");
  tbMixed = Named(new QWidget(pgLabel), "tbMixed");
  pgLabel->addTab(tbNormal, QString::fromUtf8("일반"));
  pgLabel->addTab(tbMixed, QString::fromUtf8("복합"));
  Left->addWidget(pgLabel);

  using S = TKXSheetInfo;
  using M = TKXMixLBLInfo;
  const auto Add = [](QFormLayout* Form, const char* Caption, QWidget* Field) {
    Form->addRow(QString::fromUtf8(Caption), Field);
  };
  // Box refers to the member itself, not to a local, so the click handler can still use it after
  // this function has returned. The button is named after the box with "Button" added, as in
  // feImagePathButton.
  const auto PictureBox = [this](const char* Name, QLineEdit*& Box) {
    auto* Row = new QWidget(this);
    auto* Layout = new QHBoxLayout(Row);
    Layout->setContentsMargins(0, 0, 0, 0);
    Box = Named(new QLineEdit(Row), Name);
    auto* Browse = Named(new QPushButton(QStringLiteral("..."), Row), (QByteArray(Name) + "Button").constData());
    Layout->addWidget(Box, 1);
    Layout->addWidget(Browse);
    connect(Browse, &QPushButton::clicked, this, [this, &Box] { PickPicture(Box); });
    return Row;
  };
  // The order is part of the stored format: LABL_TYPE is the index plus 1, so 1 is the rectangle,
  // 2 the ellipse and 3 the picture. New shapes may only go at the end.
  const QStringList Shapes = {QString::fromUtf8("사각형"), QString::fromUtf8("원"), QString::fromUtf8("그림파일")};
  // Here the index is stored as it is in HOLE_TYPE: 0 for no hole, 1 for a rectangle, 2 for an
  // ellipse.
  const QStringList Holes = {QString::fromUtf8("없음"), QString::fromUtf8("사각형"), QString::fromUtf8("원")};

  auto* Normal = new QFormLayout(tbNormal);
  seLabelRows = Named(new QSpinBox(tbNormal), "seLabelRows");
  seLabelCols = Named(new QSpinBox(tbNormal), "seLabelCols");
  for (QSpinBox* Count : {seLabelRows, seLabelCols})
    Count->setRange(0, 100);
  Add(Normal, "가로갯수", seLabelRows);
  Add(Normal, "세로갯수", seLabelCols);
  LabelColorPanel = Named(new QPushButton(tbNormal), "LabelColorPanel");
  Add(Normal, "라벨색상", LabelColorPanel);
  cbColorEqual = Named(new QCheckBox(QString::fromUtf8("라벨색과 용지색이 동일"), tbNormal), "cbColorEqual");
  Normal->addRow(cbColorEqual);
  cbImageGubun = Named(new QCheckBox(QString::fromUtf8("외부파일로 존재"), tbNormal), "cbImageGubun");
  Normal->addRow(cbImageGubun);
  Normal->addRow(PictureBox("feImagePath", feImagePath));
  cbLabelStyle = Named(new QComboBox(tbNormal), "cbLabelStyle");
  cbLabelStyle->addItems(Shapes);
  Add(Normal, "라벨모양", cbLabelStyle);
  Add(Normal, "왼쪽여백", seLeftMargin = LengthBox("seLeftMargin", &S::LeftMargin));
  Add(Normal, "오른쪽여백", seRightMargin = LengthBox("seRightMargin", &S::RightMargin));
  Add(Normal, "상단여백", seTopMargin = LengthBox("seTopMargin", &S::TopMargin));
  Add(Normal, "하단여백", seBottomMargin = LengthBox("seBottomMargin", &S::BottomMargin));
  Add(Normal, "가로간격", seDistRows = LengthBox("seDistRows", &S::DistRows));
  Add(Normal, "세로간격", seDistCols = LengthBox("seDistCols", &S::DistCols));
  Add(Normal, "모서리폭", seRoundWidth = LengthBox("seRoundWidth", &S::RoundWidth));
  Add(Normal, "모서리높이", seRoundHeight = LengthBox("seRoundHeight", &S::RoundHeight));
  cbHoleStyle = Named(new QComboBox(tbNormal), "cbHoleStyle");
  cbHoleStyle->addItems(Holes);
  Add(Normal, "모양 :", cbHoleStyle);
  Add(Normal, "왼쪽 :", seHoleLeft = LengthBox("seHoleLeft", &S::HoleLeft));
  Add(Normal, "상단 :", seHoleTop = LengthBox("seHoleTop", &S::HoleTop));
  Add(Normal, "폭 :", seHoleWidth = LengthBox("seHoleWidth", &S::HoleWidth));
  Add(Normal, "높이 :", seHoleHeight = LengthBox("seHoleHeight", &S::HoleHeight));

  auto* Mixed = new QFormLayout(tbMixed);
  cmbLabelMX = Named(new QComboBox(tbMixed), "cmbLabelMX");
  Add(Mixed, "라벨", cmbLabelMX);
  seLabelsMX = Named(new QSpinBox(tbMixed), "seLabelsMX");
  // The number of shapes comes from the catalogue's LABL_MIXE and cannot be edited here.
  seLabelsMX->setReadOnly(true);
  seLabelsMX->setRange(0, 1000);
  Add(Mixed, "라벨 수", seLabelsMX);
  LabelColorPanelMX = Named(new QPushButton(tbMixed), "LabelColorPanelMX");
  Add(Mixed, "라벨색상", LabelColorPanelMX);
  cbColorEqualMX = Named(new QCheckBox(QString::fromUtf8("라벨색과 용지색이 동일"), tbMixed), "cbColorEqualMX");
  Mixed->addRow(cbColorEqualMX);
  cbImageGubunMX = Named(new QCheckBox(QString::fromUtf8("외부파일로 존재"), tbMixed), "cbImageGubunMX");
  cbImageGubunMX->setEnabled(false);
  Mixed->addRow(cbImageGubunMX);
  Mixed->addRow(PictureBox("feImagePathMX", feImagePathMX));
  cbLabelStyleMX = Named(new QComboBox(tbMixed), "cbLabelStyleMX");
  // Mixed sheets know one shape more, a picture from a list, at index 3 and so stored as style 4.
  // ShapeStyleChanged treats indexes 2 and 3 alike as pictures.
  cbLabelStyleMX->addItems(Shapes + QStringList{QString::fromUtf8("그림파일(목록)")});
  Add(Mixed, "라벨모양", cbLabelStyleMX);
  Add(Mixed, "왼쪽여백", seLeftMarginMX = LengthBox("seLeftMarginMX", nullptr, &M::Left));
  Add(Mixed, "상단여백", seTopMarginMX = LengthBox("seTopMarginMX", nullptr, &M::Top));
  Add(Mixed, "라벨넓이", seRightMarginMX = LengthBox("seRightMarginMX", nullptr, &M::Width));
  Add(Mixed, "라벨높이", seBottomMarginMX = LengthBox("seBottomMarginMX", nullptr, &M::Height));
  Add(Mixed, "모서리폭", seRoundWidthMX = LengthBox("seRoundWidthMX", nullptr, &M::WRound));
  Add(Mixed, "모서리높이", seRoundHeightMX = LengthBox("seRoundHeightMX", nullptr, &M::HRound));
  cbHoleStyleMX = Named(new QComboBox(tbMixed), "cbHoleStyleMX");
  cbHoleStyleMX->addItems(Holes);
  Add(Mixed, "모양 :", cbHoleStyleMX);
  Add(Mixed, "왼쪽 :", seHoleLeftMX = LengthBox("seHoleLeftMX", nullptr, &M::HoleLeft));
  Add(Mixed, "상단 :", seHoleTopMX = LengthBox("seHoleTopMX", nullptr, &M::HoleTop));
  Add(Mixed, "폭 :", seHoleWidthMX = LengthBox("seHoleWidthMX", nullptr, &M::HoleWidth));
  Add(Mixed, "높이 :", seHoleHeightMX = LengthBox("seHoleHeightMX", nullptr, &M::HoleHeight));

  auto* Paper = new QFormLayout;
  dblShetCode = Named(new QComboBox(this), "dblShetCode");
  Add(Paper, "용지구분", dblShetCode);
  SheetColorPanel = Named(new QPushButton(this), "SheetColorPanel");
  Add(Paper, "용지색상", SheetColorPanel);
  Add(Paper, "너비", seSheetWidth = LengthBox("seSheetWidth", &S::SheetWidth));
  Add(Paper, "높이", seSheetHeight = LengthBox("seSheetHeight", &S::SheetHeight));
  cbUnit = Named(new QComboBox(this), "cbUnit");
  cbUnit->addItems({QString::fromUtf8("밀리미터(MM)"), InchUnit});
  Add(Paper, "단위", cbUnit);
  edLabelDesc = Named(new QLineEdit(this), "edLabelDesc");
  edLabelDesc->setMaxLength(40);
  Add(Paper, "제품 설명", edLabelDesc);
  Left->addLayout(Paper);
  Body->addLayout(Left, 1);
  PreviewSheet = Named(new TKXPvSheet(this), "PreviewSheet");
  PreviewSheet->setMinimumSize(300, 420);
  Body->addWidget(PreviewSheet, 1);
  Main->addLayout(Body, 1);

  StatusBar = Named(new QLabel(this), "StatusBar");
  Main->addWidget(StatusBar);
  auto* Buttons = new QHBoxLayout;
  Buttons->addStretch(1);
  btSave = Named(new QPushButton(QString::fromUtf8("저장"), this), "btSave");
  btClose = Named(new QPushButton(QString::fromUtf8("닫기"), this), "btClose");
  Buttons->addWidget(btSave);
  Buttons->addWidget(btClose);
  Main->addLayout(Buttons);

  // The three lists react to the text, not the index. Code that refills a list blocks its signals
  // and then calls the handler itself, so the handler runs once, after the list is complete.
  connect(dblCompName, &QComboBox::currentTextChanged, this, [this] { dblCompNamePropertiesChange(); });
  connect(dblTypeName, &QComboBox::currentTextChanged, this, [this] { dblTypeNamePropertiesChange(); });
  connect(dblLablName, &QComboBox::currentTextChanged, this, [this] { dblLablNamePropertiesChange(); });
  connect(dblShetCode, &QComboBox::currentTextChanged, this, [this] { dblShetCodePropertiesChange(); });
  connect(cbUnit, &QComboBox::currentIndexChanged, this, [this] { cbUnitPropertiesChange(); });
  connect(sbModifyTA110, &QPushButton::clicked, this, [this] { sbModifyTA110Click(TKXCatalogueLevel::Companies); });
  connect(sbModifyTA120, &QPushButton::clicked, this, [this] { sbModifyTA110Click(TKXCatalogueLevel::Types); });
  connect(sbModifyTA130, &QPushButton::clicked, this, [this] { sbModifyTA110Click(TKXCatalogueLevel::Stocks); });
  connect(cbLabelStyle, &QComboBox::currentIndexChanged, this, [this] { LabelStyleChanged(); });
  // A changed hole or shape style shows at once and keeps the other edits.
  connect(cbHoleStyle, &QComboBox::currentIndexChanged, this, [this] { HoleStyleChanged(); });
  connect(cbHoleStyleMX, &QComboBox::currentIndexChanged, this, [this] { ShapeStyleChanged(); });
  connect(cbLabelStyleMX, &QComboBox::currentIndexChanged, this, [this] { ShapeStyleChanged(); });
  // The index is -1 when no shape is current; mnCurrMixNo is kept at 0 or above because it is used
  // as a list position.
  connect(cmbLabelMX, &QComboBox::currentIndexChanged, this, [this](int Index) {
    mnCurrMixNo = std::max(0, Index);
    ShowShape();
  });
  // Both counts are read whichever one changed. FLoading matters here: while a row is loaded, the
  // first setValue would otherwise copy the other box's old count into FSheet.
  for (QSpinBox* Count : {seLabelRows, seLabelCols})
    connect(Count, &QSpinBox::valueChanged, this, [this] {
      if (FLoading)
        return;
      FSheet.LabelRows = seLabelRows->value();
      FSheet.LabelCols = seLabelCols->value();
      ApplyToPreview();
      UpdateStatusText();
    });
  // The description has no copy in FSheet: the status line and the saved columns read it straight
  // from the box.
  connect(edLabelDesc, &QLineEdit::textChanged, this, [this] {
    if (!FLoading)
      UpdateStatusText();
  });
  connect(cbImageGubun, &QCheckBox::toggled, this, [this] {
    if (!FLoading) {
      ApplyToPreview();
      UpdateStatusText();
    }
  });
  connect(feImagePath, &QLineEdit::textChanged, this, [this] {
    if (!FLoading)
      ApplyToPreview();
  });
  for (QPushButton* Panel : {LabelColorPanel, SheetColorPanel, LabelColorPanelMX})
    connect(Panel, &QPushButton::clicked, this, [this, Panel] { PickColor(Panel); });
  // The clicked signal comes only from the user, so setChecked during loading does not alter a
  // colour. Ticking the box gives the paper the label's colour; clearing it leaves both colours as
  // they are.
  for (QCheckBox* Equal : {cbColorEqual, cbColorEqualMX})
    connect(Equal, &QCheckBox::clicked, this, [this](bool Checked) {
      if (!Checked || FLoading)
        return;
      FSheet.SheetColor = FSheet.LabelColor;
      ShowColor(SheetColorPanel, FSheet.SheetColor);
      ApplyToPreview();
      UpdateStatusText();
    });
  connect(seLabelCols, &QSpinBox::editingFinished, this, [this] {
    seLeftMargin->setFocus();
    seLeftMargin->selectAll();
  });
  connect(btSave, &QPushButton::clicked, this, &TfrmModifySheet::btSaveClick);
  connect(btClose, &QPushButton::clicked, this, &QDialog::reject);
}

// While FirstOpen is set, the list handlers look for the wanted type and stock names instead of
// taking the first entry. It is cleared afterwards so that a later choice by the user starts at
// the top of the lists below. A name that is not found falls back to the first entry.
void TfrmModifySheet::ShowStock(const QString& CompName, const QString& TypeName, const QString& LabelName)
{
  FirstOpen = true;
  FCompNo = CompName;
  FTypeName = TypeName;
  FLabelName = LabelName;
  FillCompanies(CompName);
  FirstOpen = false;
}

void TfrmModifySheet::FillCompanies(const QString& Select)
{
  FCompanies = CatalogueCompanies(FCatalogue);
  {
    // Without the blocker, clearing and adding would each run the whole chain of reads down to the
    // stock.
    const QSignalBlocker Blocker(dblCompName);
    dblCompName->clear();
    for (const TKXCatalogueEntry& Company : FCompanies)
      dblCompName->addItem(Company.Name);
    dblCompName->setCurrentIndex(-1);
  }
  // The handler is called even if the same company is selected again, so the types and stocks are
  // always read anew after a change to the catalogue.
  SelectByName(dblCompName, Select);
  dblCompNamePropertiesChange();
}

// Selects without sending a signal; the caller must run the list's handler. The match is on the
// whole name but ignores case: among "A4" and "B5", "b5" selects index 1, while "C5" is not found
// and selects index 0. An empty box gets -1.
void TfrmModifySheet::SelectByName(QComboBox* Box, const QString& Name)
{
  const QSignalBlocker Blocker(Box);
  const int Found = Box->findText(Name, Qt::MatchFixedString);
  Box->setCurrentIndex(Found >= 0 ? Found : (Box->count() > 0 ? 0 : -1));
}

namespace {

// Compares exactly, case included; of two entries with the same name the first one counts. An
// empty list gives nullopt.
std::optional<qint64> NumberOf(const QList<TKXCatalogueEntry>& Entries, const QString& Name)
{
  for (const TKXCatalogueEntry& Entry : Entries)
    if (Entry.Name == Name)
      return Entry.Number;
  return std::nullopt;
}

} // namespace

void TfrmModifySheet::dblCompNamePropertiesChange()
{
  // The company is the one of that name, wherever the list puts it.
  const std::optional<qint64> Company = NumberOf(FCompanies, dblCompName->currentText());
  // With no company the list is empty, but the steps below still run, so the stocks and the label
  // controls of the former company are cleared as well.
  FTypes = Company ? CatalogueTypes(FCatalogue, *Company) : QList<TKXCatalogueEntry>();
  {
    const QSignalBlocker Blocker(dblTypeName);
    dblTypeName->clear();
    for (const TKXCatalogueEntry& Type : FTypes)
      dblTypeName->addItem(Type.Name);
  }
  SelectByName(dblTypeName, FirstOpen ? FTypeName : QString());
  dblTypeNamePropertiesChange();
}

// The middle step of the chain: turns the type's name into its number, reads its stocks and passes
// on to the stock handler, even when the list came out empty.
void TfrmModifySheet::dblTypeNamePropertiesChange()
{
  const std::optional<qint64> Type = NumberOf(FTypes, dblTypeName->currentText());
  FStocks = Type ? CatalogueStocks(FCatalogue, *Type) : QList<TKXCatalogueEntry>();
  {
    const QSignalBlocker Blocker(dblLablName);
    dblLablName->clear();
    for (const TKXCatalogueEntry& Stock : FStocks)
      dblLablName->addItem(Stock.Name);
  }
  SelectByName(dblLablName, FirstOpen ? FLabelName : QString());
  dblLablNamePropertiesChange();
}

// The end of the chain. Sets the current stock number and everything derived from it, in an order
// the later steps rely on: the row, the shape count and the shapes first, then the controls, the
// preview and the status line, and Save last.
void TfrmModifySheet::dblLablNamePropertiesChange()
{
  const std::optional<qint64> Stock = NumberOf(FStocks, dblLablName->currentText());
  if (!Stock) {
    // Set before the controls are cleared, because the style handlers and the preview ask for
    // NoStock to decide what is enabled or drawn.
    CURR_LABL_NOXX = NoStock;
    FStockRow = QSqlRecord();
    // Must come before EnableNormalControls: it sets mnIsMix to 0, and while that is above 0 the
    // paper controls would stay enabled.
    ClearLabelControls();
    EnableNormalControls(false);
    ApplyToPreview();
    StatusBar->clear();
    btSave->setEnabled(false);
    return;
  }
  CURR_LABL_NOXX = *Stock;
  FStockRow = CatalogueStockRow(FCatalogue, CURR_LABL_NOXX);
  // Above 0 the stock is a mixed sheet with that many shapes; 0, NULL or a negative number means
  // an ordinary one.
  mnIsMix = std::max(0, Whole(FStockRow, "LABL_MIXE"));
  mnCurrMixNo = 0;
  // The shapes of the former stock are dropped before reading. If the read fails, the user is
  // warned and the stock opens with FShapeCount 0, so the shape fields stay off and no shape is
  // taken over from another stock.
  FShapeCount = 0;
  mrMixLabel = TKXMixLBLInfo();
  mstrMixdNoxx.clear();
  if (mnIsMix > 0) {
    try {
      const TKXMixedShapes Shapes = ReadMixLBLInfo(FCatalogue, CURR_LABL_NOXX);
      mrMixLabel = Shapes.Info;
      mstrMixdNoxx = Shapes.MixdNoxx;
      FShapeCount = Shapes.Count;
    } catch (const EDatabaseError& Error) {
      WarningBoxOwned(this, Error.Message());
    }
  }
  pgLabel->setCurrentWidget(mnIsMix > 0 ? tbMixed : tbNormal);
  {
    // Blocked because ShowShape would otherwise run while FSheet still belongs to the former
    // stock. LoadSheetFromCatalogue calls it once the new values are in.
    const QSignalBlocker Blocker(cmbLabelMX);
    cmbLabelMX->clear();
    for (int Shape = 1; Shape <= FShapeCount; ++Shape)
      cmbLabelMX->addItem(QString::number(Shape));
    cmbLabelMX->setCurrentIndex(FShapeCount > 0 ? 0 : -1);
  }
  LoadSheetFromCatalogue();
  ApplyToPreview();
  UpdateStatusText();
  // UpdateStatusText has just turned Save on as it does for an edit. Loading is no edit, so Save
  // goes off again, and this has to stay after it.
  btSave->setEnabled(false);
  UnitChanging = false;
}

// Copies the row into a fresh FSheet and from there into the controls. FLoading is set so that the
// signals of the controls being filled do not write back half-loaded values. It relies on
// FStockRow, mnIsMix and the shape lists being set by dblLablNamePropertiesChange.
void TfrmModifySheet::LoadSheetFromCatalogue()
{
  FLoading = true;
  const bool Mixed = mnIsMix > 0;
  EnableNormalControls(!Mixed);
  EnableMixedControls(Mixed);
  TKXSheetInfo& S = FSheet;
  S = TKXSheetInfo();
  S.LabelName = Text(FStockRow, "LABL_NAME");
  S.SheetCode = Text(FStockRow, "SHET_CODE");
  S.SheetWidth = Number(FStockRow, "SHET_WIDT");
  S.SheetHeight = Number(FStockRow, "SHET_HIGT");
  // For a mixed stock the stored paper colour is used unchanged, 0 included; for an ordinary one 0
  // becomes white.
  S.SheetColor = Mixed ? static_cast<TColor>(Whole(FStockRow, "SHET_COLR")) : ShownColor(Whole(FStockRow, "SHET_COLR"));
  S.LabelColor = ShownColor(Whole(FStockRow, "LABL_COLR"));
  S.LabelRows = Whole(FStockRow, "LABL_ROWS");
  S.LabelCols = Whole(FStockRow, "LABL_COLS");
  S.LeftMargin = Number(FStockRow, "MAGN_LEFT");
  S.RightMargin = Number(FStockRow, "MAGN_RIGT");
  S.TopMargin = Number(FStockRow, "MAGN_TOPX");
  S.BottomMargin = Number(FStockRow, "MAGN_BOTM");
  S.DistRows = Number(FStockRow, "DIST_ROWS");
  S.DistCols = Number(FStockRow, "DIST_COLS");
  S.RoundWidth = Number(FStockRow, "ROND_WIDT");
  S.RoundHeight = Number(FStockRow, "ROND_HIGT");
  S.HoleLeft = Number(FStockRow, "HOLE_LEFT");
  S.HoleTop = Number(FStockRow, "HOLE_TOPX");
  S.HoleWidth = Number(FStockRow, "HOLE_WIDT");
  S.HoleHeight = Number(FStockRow, "HOLE_HIGT");
  // The roundness of the hole has no field in the dialog and is not among the saved columns; it is
  // read for the preview.
  S.HoleRoundWidth = Number(FStockRow, "HORO_WIDT");
  S.HoleRoundHeight = Number(FStockRow, "HORO_HIGT");

  edLabelDesc->setText(Text(FStockRow, "LABL_DESC"));
  SelectByName(dblShetCode, S.SheetCode);
  ShowColor(SheetColorPanel, S.SheetColor);
  const int Style = Whole(FStockRow, "LABL_TYPE");
  const int Hole = Whole(FStockRow, "HOLE_TYPE");
  if (!Mixed) {
    seLabelRows->setValue(S.LabelRows);
    seLabelCols->setValue(S.LabelCols);
    ShowColor(LabelColorPanel, S.LabelColor);
    cbImageGubun->setChecked(Whole(FStockRow, "IMAG_GUBN") == 1);
    // Stored 1 to 3 become indexes 0 to 2, so 3 selects the picture; NULL or any other number
    // selects the rectangle.
    cbLabelStyle->setCurrentIndex(Style >= 1 && Style <= 3 ? Style - 1 : 0);
    // Depends on the style set just above: the file name is shown only for a picture label.
    feImagePath->setText(cbLabelStyle->currentIndex() == 2 ? Text(FStockRow, "IMAG_PATH") : QString());
    cbHoleStyle->setCurrentIndex(Hole == 1 || Hole == 2 ? Hole : 0);
    cbColorEqual->setChecked(S.LabelColor == S.SheetColor);
  } else {
    seLabelsMX->setValue(mnIsMix);
    ShowColor(LabelColorPanelMX, S.LabelColor);
    cbImageGubunMX->setChecked(Whole(FStockRow, "IMAG_GUBN") == 1);
    feImagePathMX->setText(Text(FStockRow, "IMAG_PATH"));
    cbColorEqualMX->setChecked(S.LabelColor == S.SheetColor);
  }
  FLoading = false;
  // SelectByName sent no signal, so the paper handler is called by hand. It decides whether width
  // and height can be edited and, for a listed paper, puts that paper's size over the size in the
  // row. FLoading is off for the call, so the preview and the status line follow too.
  dblShetCodePropertiesChange();
  FLoading = true;
  ShowLengths();
  ShowShape();
  FLoading = false;
  // FSheet was made anew and an index that did not change sends no signal, so both handlers are
  // called to set its styles. They also switch off the fields that EnableNormalControls enabled
  // but the present styles do not use.
  LabelStyleChanged();
  HoleStyleChanged();
}

// Writes each stored length into its box in the current unit. UnitChanging stops LengthChanged
// from storing the rounded display: 100 mm shows as 3.93701 inches, which would come back as
// 100.000054 mm. The former flag is put back rather than cleared, so the method can be called from
// within another unit change.
void TfrmModifySheet::ShowLengths()
{
  const bool Was = std::exchange(UnitChanging, true);
  for (const TLengthBox& Length : FLengths) {
    // ListItem counts from 1 while mnCurrMixNo counts from 0, hence the 1 added.
    const long double MM =
        Length.Sheet ? FSheet.*Length.Sheet : MixLength(ListItem(mrMixLabel.*Length.Shape, mnCurrMixNo + 1));
    Length.Box->setValue(static_cast<double>(MM / UnitConvert));
  }
  UnitChanging = Was;
}

// Shows the shape at mnCurrMixNo. FLoading is held meanwhile, because setting the first box would
// run ShapeStyleChanged and write the former shape's hole style under the new shape before the
// second box is set. ShapeStyleChanged then runs once at the end, unless a load is under way.
void TfrmModifySheet::ShowShape()
{
  const bool Was = std::exchange(FLoading, true);
  const int Style = ListItem(mrMixLabel.Style, mnCurrMixNo + 1).toInt();
  const int Hole = ListItem(mrMixLabel.HoleStyle, mnCurrMixNo + 1).toInt();
  cbLabelStyleMX->setCurrentIndex(Style >= 1 && Style <= 4 ? Style - 1 : 0);
  cbHoleStyleMX->setCurrentIndex(Hole == 1 || Hole == 2 ? Hole : 0);
  ShowLengths();
  FLoading = Was;
  if (!FLoading)
    ShapeStyleChanged();
}

// Takes up a length typed by the user. For a mixed sheet only the current shape's item in the list
// is replaced; with no shapes read the list is left alone, since WithItem would otherwise create
// an item for a shape that does not exist.
void TfrmModifySheet::LengthChanged(const TLengthBox& Length)
{
  if (UnitChanging || FLoading)
    return;
  const long double MM = Length.Box->value() * UnitConvert;
  if (Length.Sheet)
    FSheet.*Length.Sheet = MM;
  else if (FShapeCount > 0)
    mrMixLabel.*Length.Shape = WithItem(mrMixLabel.*Length.Shape, mnCurrMixNo, MixFloatToItem(MM));
  ApplyToPreview();
  UpdateStatusText();
}

// Derives the label style from the combo box and enables the fields that go with it. This part
// runs during loading too; only the preview and the status line wait until FLoading is off.
void TfrmModifySheet::LabelStyleChanged()
{
  const int Style = cbLabelStyle->currentIndex();
  // On a mixed sheet or without a stock, the ordinary fields must stay off whatever the style
  // says.
  const bool Ordinary = mnIsMix <= 0 && CURR_LABL_NOXX != NoStock;
  FSheet.LabelStyle = Style == 1   ? TKXSheetStyle::stEllipse
                      : Style == 2 ? TKXSheetStyle::stImage
                                   : TKXSheetStyle::stRectangle;
  // Rounded corners apply to a rectangle only, the file name to a picture only.
  seRoundWidth->setEnabled(Ordinary && Style == 0);
  seRoundHeight->setEnabled(Ordinary && Style == 0);
  feImagePath->setEnabled(Ordinary && Style == 2);
  if (FLoading)
    return;
  ApplyToPreview();
  UpdateStatusText();
}

// Works like LabelStyleChanged for the hole: the style goes into FSheet in any case, and the four
// hole lengths can be edited only when there is a hole.
void TfrmModifySheet::HoleStyleChanged()
{
  const int Hole = cbHoleStyle->currentIndex();
  FSheet.HoleStyle = Hole == 1 ? TKXHoleStyle::hsRectangle : Hole == 2 ? TKXHoleStyle::hsEllipse : TKXHoleStyle::hsNone;
  const bool On = mnIsMix <= 0 && CURR_LABL_NOXX != NoStock && Hole != 0;
  for (QDoubleSpinBox* Box : {seHoleLeft, seHoleTop, seHoleWidth, seHoleHeight})
    Box->setEnabled(On);
  if (FLoading)
    return;
  ApplyToPreview();
  UpdateStatusText();
}

void TfrmModifySheet::ShapeStyleChanged()
{
  const bool Mixed = mnIsMix > 0 && FShapeCount > 0;
  const int Style = cbLabelStyleMX->currentIndex();
  const int Hole = cbHoleStyleMX->currentIndex();
  seRoundWidthMX->setEnabled(Mixed && Style == 0);
  seRoundHeightMX->setEnabled(Mixed && Style == 0);
  feImagePathMX->setEnabled(Mixed && Style >= 2);
  for (QDoubleSpinBox* Box : {seHoleLeftMX, seHoleTopMX, seHoleWidthMX, seHoleHeightMX})
    Box->setEnabled(Mixed && Hole != 0);
  // Returns while loading, as the lists already hold the right styles, and also when there is no
  // shape whose item could be replaced.
  if (FLoading || !Mixed)
    return;
  // Label styles are stored counting from 1 and hole styles from 0, so only the first gets 1
  // added: the ellipse at index 1 is stored as "2", an elliptical hole at index 2 as "2".
  mrMixLabel.Style = WithItem(mrMixLabel.Style, mnCurrMixNo, QString::number(Style + 1));
  mrMixLabel.HoleStyle = WithItem(mrMixLabel.HoleStyle, mnCurrMixNo, QString::number(Hole));
  ApplyToPreview();
  UpdateStatusText();
}

// Only the user-defined paper lets width and height be typed. For a listed paper its own size
// replaces the one in FSheet, so a size typed before is lost on switching to it; going to the
// user-defined paper keeps the size last in force as a starting point.
void TfrmModifySheet::dblShetCodePropertiesChange()
{
  const QString Code = dblShetCode->currentText();
  const bool Free = Code == UserDefinedPaper;
  const bool Stock = CURR_LABL_NOXX != NoStock;
  seSheetWidth->setEnabled(Stock && Free);
  seSheetHeight->setEnabled(Stock && Free);
  FSheet.SheetCode = Code;
  if (!Free)
    for (const TKXPaperSize& Paper : FPapers)
      if (Paper.Code == Code) {
        FSheet.SheetWidth = Paper.WidthMM;
        FSheet.SheetHeight = Paper.HeightMM;
        ShowLengths();
      }
  if (FLoading)
    return;
  ApplyToPreview();
  UpdateStatusText();
}

void TfrmModifySheet::cbUnitPropertiesChange()
{
  UnitConvert = cbUnit->currentText() == InchUnit ? MMPerInch : 1;
  // A change of unit alters no stored length, so it must not make an unchanged stock look edited,
  // nor hide that there are edits.
  const bool SaveWasOn = btSave->isEnabled();
  // Every length box shows its millimetres anew; what is stored stays exact.
  ShowLengths();
  btSave->setEnabled(SaveWasOn);
}

// Changes the label or the paper colour, or both when the "same colour" box of the present kind of
// sheet is ticked. The two label panels share FSheet.LabelColor, so any panel other than the
// paper's counts as the label.
void TfrmModifySheet::PickColor(QPushButton* Panel)
{
  const bool Label = Panel != SheetColorPanel;
  const TColor Start = Label ? FSheet.LabelColor : FSheet.SheetColor;
  // ChooseColor can be replaced from outside; if it is empty, the click has no effect, like a
  // cancelled dialog.
  const std::optional<TColor> Chosen = ChooseColor ? ChooseColor(this, Start) : std::nullopt;
  if (!Chosen || *Chosen == Start)
    return;
  const bool Equal = (mnIsMix > 0 ? cbColorEqualMX : cbColorEqual)->isChecked();
  if (Label || Equal)
    FSheet.LabelColor = *Chosen;
  if (!Label || Equal)
    FSheet.SheetColor = *Chosen;
  ShowColor(LabelColorPanel, FSheet.LabelColor);
  ShowColor(LabelColorPanelMX, FSheet.LabelColor);
  ShowColor(SheetColorPanel, FSheet.SheetColor);
  ApplyToPreview();
  UpdateStatusText();
}

// Only displays the colour and attaches its number to the button; the value that gets saved is the
// one in FSheet.
void TfrmModifySheet::ShowColor(QPushButton* Panel, TColor Color)
{
  Panel->setProperty("Color", static_cast<uint>(Color));
  Panel->setStyleSheet(QStringLiteral("background-color: %1").arg(TColorToQColor(Color).name()));
}

void TfrmModifySheet::PickPicture(QLineEdit* Box)
{
  TFileRequest Request;
  Request.Owner = this;
  Request.Filter = QStringLiteral("Bitmaps (*.bmp)|*.bmp|Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf|"
                                  "All Files(*.*)|*.*");
  Request.Folder = FImageDir;
  const std::optional<TFileChoice> Choice = FileChooser().Choose(Request);
  // Only the bare name is kept, since ApplyToPreview looks for the picture under FImageDir:
  // "C:/art/logo.bmp" becomes "logo.bmp".
  if (Choice)
    Box->setText(QFileInfo(Choice->FileName).fileName());
}

void TfrmModifySheet::ApplyToPreview()
{
  // Switched on again at the end of the method; a return added in between would leave it off.
  PreviewSheet->SetRealUpdate(false);
  // A copy, so that the mixed style and the shapes put in below do not get into FSheet.
  TKXSheetInfo Info = FSheet;
  QImage Picture;
  const bool Mixed = mnIsMix > 0;
  const bool ExternalPicture = Mixed ? cbImageGubunMX->isChecked() : cbImageGubun->isChecked();
  const QString PictureName = (Mixed ? feImagePathMX : feImagePath)->text();
  // A picture is loaded only for an ordinary label of picture style marked as an external file. If
  // the confined path comes back empty or the file does not exist, Picture stays empty and the
  // sheet is drawn without it.
  if (!Mixed && Info.LabelStyle == TKXSheetStyle::stImage && ExternalPicture) {
    const QString File = ConfinedPicturePath(FImageDir, PictureName);
    if (!File.isEmpty() && QFileInfo::exists(File))
      Picture = QImage(File);
  }
  if (Mixed) {
    Info.LabelStyle = TKXSheetStyle::stFree;
    Info.MixLBLCnt = mnIsMix;
    Info.MixLBLInfo = mrMixLabel;
  }
  if (CURR_LABL_NOXX == NoStock)
    PreviewSheet->SetCleanSheet();
  else
    PreviewSheet->SetSheetInfo(Info);
  // Passed on even when empty, so that the picture of the stock shown before does not remain.
  PreviewSheet->SetPicture(Picture);
  PreviewSheet->SetRealUpdate(true);
}

// Must run after ApplyToPreview, because the paper and label sizes are read from the preview. The
// label count is rows times columns: 5 by 2 gives 10.
void TfrmModifySheet::UpdateStatusText()
{
  if (dblLablName->count() > 0) {
    const TKXSheetInfo& S = PreviewSheet->SheetInfo();
    StatusBar->setText(QString::fromUtf8("%1 (용지: %2 [%3 x %4 ㎜], 라벨: %5 x %6 ㎜,  라벨수: %7개)")
                           .arg(edLabelDesc->text(), dblShetCode->currentText(), FormatNumberN(S.SheetWidth, 1),
                                FormatNumberN(S.SheetHeight, 1), FormatNumberN(PreviewSheet->LabelWidth(), 2),
                                FormatNumberN(PreviewSheet->LabelHeight(), 2))
                           .arg(S.LabelRows * S.LabelCols));
  } else {
    StatusBar->clear();
  }
  // This is how an edit marks the stock as changed. Code that calls this without an edit has to
  // turn Save off afterwards.
  btSave->setEnabled(true);
}

void TfrmModifySheet::EnableNormalControls(bool Value)
{
  // The search goes through all depths, so the file name box and its button inside their row
  // widget are covered too.
  for (QWidget* Control : tbNormal->findChildren<QWidget*>())
    Control->setEnabled(Value);
  // These controls lie outside the tabs and serve both kinds of sheet, so they stay on for a mixed
  // stock. mnIsMix must therefore be up to date before the call.
  for (QWidget* Control : std::initializer_list<QWidget*>{dblShetCode, SheetColorPanel, edLabelDesc})
    Control->setEnabled(Value || mnIsMix > 0);
}

void TfrmModifySheet::EnableMixedControls(bool Value)
{
  for (QWidget* Control : tbMixed->findChildren<QWidget*>())
    Control->setEnabled(Value);
  // Whether the picture is a file of its own is the catalogue's to say.
  cbImageGubunMX->setEnabled(false);
  seLabelsMX->setEnabled(Value);
}

// Puts the window in the state of no stock. FLoading keeps the resets from reaching the preview
// and turning Save on; the caller redraws afterwards.
void TfrmModifySheet::ClearLabelControls()
{
  FLoading = true;
  FSheet = TKXSheetInfo();
  mnIsMix = 0;
  FShapeCount = 0;
  mrMixLabel = TKXMixLBLInfo();
  // FSheet and the shape lists are empty by now, so this sets the length boxes from them rather
  // than one by one.
  ShowLengths();
  seLabelRows->setValue(0);
  seLabelCols->setValue(0);
  cbColorEqual->setChecked(true);
  cbImageGubun->setChecked(false);
  ShowColor(LabelColorPanel, clWhite);
  feImagePath->clear();
  cbLabelStyle->setCurrentIndex(0);
  // Selected without a signal, so only the display changes and FSheet keeps its fresh values. If
  // there is no A4, the first paper is shown.
  SelectByName(dblShetCode, QStringLiteral("A4"));
  ShowColor(SheetColorPanel, clWhite);
  edLabelDesc->clear();
  FLoading = false;
}

// Has to succeed before any write through FWriter. On failure the user has already been told, so
// the caller just stops.
bool TfrmModifySheet::WorkOnUserCopy()
{
  try {
    FWriter.UseUserCopy();
    return true;
  } catch (const EDatabaseError& Error) {
    ErrorBoxOwned(this, Error.Message());
    return false;
  }
}

// Collects the columns of an ordinary stock. Lengths come from FSheet in millimetres, not from the
// boxes, so neither the shown unit nor its rounding reaches the catalogue. The label's width and
// height are worked out by the preview, so ApplyToPreview must have run since the last change of a
// size.
QVariantMap TfrmModifySheet::OrdinaryColumns() const
{
  const TKXSheetInfo& S = FSheet;
  const bool Picture = cbLabelStyle->currentIndex() == 2;
  // The codes undo what loading did: the shape index gets 1 added, the hole index goes as it is,
  // and an unticked external file is stored as 2. A label that is no picture stores NULL as its
  // path, even if a name is left in the box.
  return {{"LABL_DESC", TextOrNull(edLabelDesc->text())},
          {"SHET_CODE", dblShetCode->currentText()},
          {"SHET_COLR", static_cast<qint64>(S.SheetColor)},
          {"LABL_COLR", static_cast<qint64>(S.LabelColor)},
          {"SHET_WIDT", static_cast<double>(S.SheetWidth)},
          {"SHET_HIGT", static_cast<double>(S.SheetHeight)},
          {"LABL_TYPE", cbLabelStyle->currentIndex() + 1},
          {"LABL_ROWS", S.LabelRows},
          {"LABL_COLS", S.LabelCols},
          {"MAGN_LEFT", static_cast<double>(S.LeftMargin)},
          {"MAGN_RIGT", static_cast<double>(S.RightMargin)},
          {"MAGN_TOPX", static_cast<double>(S.TopMargin)},
          {"MAGN_BOTM", static_cast<double>(S.BottomMargin)},
          {"DIST_ROWS", static_cast<double>(S.DistRows)},
          {"DIST_COLS", static_cast<double>(S.DistCols)},
          {"ROND_WIDT", static_cast<double>(S.RoundWidth)},
          {"ROND_HIGT", static_cast<double>(S.RoundHeight)},
          {"HOLE_TYPE", cbHoleStyle->currentIndex()},
          {"HOLE_LEFT", static_cast<double>(S.HoleLeft)},
          {"HOLE_TOPX", static_cast<double>(S.HoleTop)},
          {"HOLE_WIDT", static_cast<double>(S.HoleWidth)},
          {"HOLE_HIGT", static_cast<double>(S.HoleHeight)},
          {"IMAG_GUBN", cbImageGubun->isChecked() ? 1 : 2},
          {"IMAG_PATH", Picture ? TextOrNull(feImagePath->text()) : QVariant(QMetaType::fromType<QString>())},
          {"LABL_WIDT", static_cast<double>(PreviewSheet->LabelWidth())},
          {"LABL_HIGT", static_cast<double>(PreviewSheet->LabelHeight())},
          {"LABL_NUMS", S.LabelRows * S.LabelCols}};
}

QVariantMap TfrmModifySheet::MixedColumns() const
{
  // Only what the mixed tab shows: the grid, margins and hole of the stock
  // row mean nothing for a mixed sheet and keep what the catalogue holds.
  const TKXSheetInfo& S = FSheet;
  QVariantMap Columns{
      {"LABL_DESC", TextOrNull(edLabelDesc->text())},   {"SHET_CODE", dblShetCode->currentText()},
      {"SHET_COLR", static_cast<qint64>(S.SheetColor)}, {"LABL_COLR", static_cast<qint64>(S.LabelColor)},
      {"SHET_WIDT", static_cast<double>(S.SheetWidth)}, {"SHET_HIGT", static_cast<double>(S.SheetHeight)}};
  // While the box is off, the column is left out altogether instead of being sent as NULL, so the
  // stored path is kept.
  if (feImagePathMX->isEnabled())
    Columns.insert("IMAG_PATH", TextOrNull(feImagePathMX->text()));
  return Columns;
}

// Turns the parallel lists back into one set of columns per shape. Items at the same position
// belong together: with Left "5/60/" and Top "8/9/", shape 2 gets left 60 and top 9. MIXD_NOXX
// comes from mstrMixdNoxx by the same position, so that list must keep the order in which the
// shapes were read. With no shapes the result is empty.
QList<QVariantMap> TfrmModifySheet::ShapeColumns() const
{
  QList<QVariantMap> Shapes;
  const TKXMixLBLInfo& M = mrMixLabel;
  for (int Shape = 1; Shape <= FShapeCount; ++Shape) {
    const auto Length = [Shape](const QString& List) { return static_cast<double>(MixLength(ListItem(List, Shape))); };
    Shapes.append({{"MIXD_NOXX", ListItem(mstrMixdNoxx, Shape).toLongLong()},
                   {"LABL_TYPE", ListItem(M.Style, Shape).toInt()},
                   {"MAGN_LEFT", Length(M.Left)},
                   {"MAGN_TOPX", Length(M.Top)},
                   {"ROND_WIDT", Length(M.WRound)},
                   {"ROND_HIGT", Length(M.HRound)},
                   {"LABL_WIDT", Length(M.Width)},
                   {"LABL_HIGT", Length(M.Height)},
                   {"HOLE_TYPE", ListItem(M.HoleStyle, Shape).toInt()},
                   {"HOLE_LEFT", Length(M.HoleLeft)},
                   {"HOLE_TOPX", Length(M.HoleTop)},
                   {"HOLE_WIDT", Length(M.HoleWidth)},
                   {"HOLE_HIGT", Length(M.HoleHeight)},
                   {"HOLO_WIDT", Length(M.HoleWRound)},
                   {"HOLO_HIGT", Length(M.HoleHRound)}});
  }
  return Shapes;
}

void TfrmModifySheet::btSaveClick()
{
  if (CURR_LABL_NOXX == NoStock || dblLablName->currentText().trimmed().isEmpty()) {
    InfoBoxOwned(this, QString::fromUtf8("제품코드가 없습니다. 저장하지 않았습니다."));
    return;
  }
  if (!WorkOnUserCopy())
    return;
  // The names are taken before the write and the reload, so the callback is told which stock was
  // saved even if the lists change afterwards.
  const QString Comp = CurrentCompName();
  const QString Type = CurrentTypeName();
  const QString Code = CurrentLabelName();
  try {
    if (mnIsMix > 0)
      FWriter.SaveStock(CURR_LABL_NOXX, MixedColumns(), ShapeColumns());
    else
      FWriter.SaveStock(CURR_LABL_NOXX, OrdinaryColumns());
  } catch (const EDatabaseError& Error) {
    // Nothing was stored; the edits stay in the window for another try.
    ErrorBoxOwned(this, QString::fromUtf8("수정된 내용을 저장중에 에러!!") + QStringLiteral("\n") + Error.Message());
    return;
  }
  // The callback is optional. It runs only after a successful save, and before this window reads
  // the stocks anew.
  if (OnCatalogueChanged)
    OnCatalogueChanged(Comp, Type, Code);
  dblTypeNamePropertiesChange();
  btSave->setEnabled(false);
}

// Opens the list editor for one level and then rebuilds all three lists, however it was closed,
// because the editor writes each change at once and there is nothing to cancel.
void TfrmModifySheet::sbModifyTA110Click(TKXCatalogueLevel Level)
{
  if (!WorkOnUserCopy())
    return;
  const bool Companies = Level == TKXCatalogueLevel::Companies;
  const bool Types = Level == TKXCatalogueLevel::Types;
  const QList<TKXCatalogueEntry>& Entries = Companies ? FCompanies : Types ? FTypes : FStocks;
  const QList<TKXCatalogueEntry>& Parents = Types ? FCompanies : FTypes;
  const QString ParentName = (Types ? dblCompName : dblTypeName)->currentText();
  // Companies have no parent and use 0. For the other levels the parent is the entry selected one
  // list higher; if there is none, the editor does not open, since a new row would belong nowhere.
  const std::optional<qint64> Parent = Companies ? std::optional<qint64>(0) : NumberOf(Parents, ParentName);
  if (!Parent)
    return;
  TfrmModifyPopup Popup(this, FWriter, Level, *Parent, Entries);
  Popup.setWindowTitle(QString::fromUtf8(Companies ? "용지/제조회사" : Types ? "제품유형" : "제품코드 등록/수정/삭제"));
  Popup.exec();
  // The row current in the editor becomes the selection of its own level, the other levels keep
  // theirs. For companies and types an empty name means no row was current, and the present
  // selection is tried again.
  const QString Comp = Companies && !Popup.mstrIDX.isEmpty() ? Popup.mstrIDX : CurrentCompName();
  // FirstOpen makes the refill look for the names set here, as in ShowStock. A name that was
  // deleted is no longer found and the first entry takes its place.
  FirstOpen = true;
  FTypeName = Types && !Popup.mstrIDX.isEmpty() ? Popup.mstrIDX : CurrentTypeName();
  FLabelName = Level == TKXCatalogueLevel::Stocks ? Popup.mstrIDX : CurrentLabelName();
  FillCompanies(Comp);
  FirstOpen = false;
  if (OnCatalogueChanged)
    OnCatalogueChanged(CurrentCompName(), CurrentTypeName(), CurrentLabelName());
  seLabelRows->setFocus();
  seLabelRows->selectAll();
}

// Like the two methods below, gives an empty string when nothing is selected.
QString TfrmModifySheet::CurrentCompName() const
{
  return dblCompName->currentText();
}

QString TfrmModifySheet::CurrentTypeName() const
{
  return dblTypeName->currentText();
}

QString TfrmModifySheet::CurrentLabelName() const
{
  return dblLablName->currentText();
}
