#include "editors/UTableInfo.h"

#include "common/KXLanguageResource.h"
#include "editors/KXDialogControls.h"
#include "editors/KXShapePreview.h"
#include "platform/KXColorBox.h"
#include "platform/Units.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Millimetres per unit of a table list (0 millimetres, 1 inches, 2 centimetres).
long double MMPerTableUnit(int Unit)
{
  switch (Unit) {
  case 1:
    return MMPerInch;
  case 2:
    return 10;
  default:
    return 1;
  }
}

// The dialog shows and keeps sizes in millimetres, so a list kept in inches
// or centimetres is converted once on the way in.
void ConvertToMillimetres(TKXPTableList& List)
{
  const long double RowFactor = MMPerTableUnit(List.nChkRowUnit);
  const long double ColFactor = MMPerTableUnit(List.nChkColUnit);
  for (int i = 0; i < List.RowCount(); ++i)
    List.GetRowItem(i)->CellSize *= RowFactor;
  for (int i = 0; i < List.ColCount(); ++i)
    List.GetColItem(i)->CellSize *= ColFactor;
  List.nChkRowUnit = List.nChkColUnit = 0;
}

QComboBox* NewUnitBox(QWidget* Parent, const char* Name)
{
  auto* Box = Named(new QComboBox(Parent), Name);
  Box->addItems({QStringLiteral("mm"), QStringLiteral("Inch"), QStringLiteral("Cm")});
  Box->setVisible(false);
  return Box;
}

} // namespace

struct TfrmTableInfo::TAxisTexts {
  int Prev;
  int Next;
  int Fixed;
  int AllApply;
  int Current;
  const char* SizeLabel;
  const char* UnitLabel;
  const char* BackLabel;
  const char* ColorLabel;
  const char* CurrentLabel;
};

TfrmTableInfo::TfrmTableInfo(QWidget* Parent)
    : QDialog(Parent), Shape1(Named(new TKXShapePreview(this), "Shape1")),
      PageControl1(Named(new QTabWidget(this), "PageControl1")),
      TabSheetTable(Named(new QWidget(PageControl1), "TabSheetTable")),
      TabSheetRow(Named(new QWidget(PageControl1), "TabSheetRow")),
      TabSheetCol(Named(new QWidget(PageControl1), "TabSheetCol")),
      seRows(Named(new QSpinBox(TabSheetTable), "seRows")), seCols(Named(new QSpinBox(TabSheetTable), "seCols")),
      cbBrushColor(Named(new TKXColorBox(TabSheetTable), "cbBrushColor")),
      chbBackTrans(Named(new QCheckBox(LanguageText(87), TabSheetTable), "chbBackTrans")),
      cbLineColor(Named(new TKXColorBox(TabSheetTable), "cbLineColor")),
      cbMatchBrushColor(Named(new QCheckBox(LanguageText(201), TabSheetTable), "cbMatchBrushColor")),
      btPrevRow(Named(new QPushButton(TabSheetRow), "btPrevRow")),
      btNextRow(Named(new QPushButton(TabSheetRow), "btNextRow")), lbRow(Named(new QLabel(TabSheetRow), "lbRow")),
      cbRowHeight(Named(new QCheckBox(TabSheetRow), "cbRowHeight")),
      seRowHeight(Named(new QDoubleSpinBox(TabSheetRow), "seRowHeight")),
      cbRowTran(Named(new QCheckBox(TabSheetRow), "cbRowTran")),
      cmbRowColor(Named(new TKXColorBox(TabSheetRow), "cmbRowColor")),
      btAllRowApply(Named(new QPushButton(TabSheetRow), "btAllRowApply")),
      cbRowUnit(NewUnitBox(TabSheetRow, "cbRowUnit")), btPrevCol(Named(new QPushButton(TabSheetCol), "btPrevCol")),
      btNextCol(Named(new QPushButton(TabSheetCol), "btNextCol")), lbCol(Named(new QLabel(TabSheetCol), "lbCol")),
      cbColWidth(Named(new QCheckBox(TabSheetCol), "cbColWidth")),
      seColWidth(Named(new QDoubleSpinBox(TabSheetCol), "seColWidth")),
      cbColTran(Named(new QCheckBox(TabSheetCol), "cbColTran")),
      cmbColColor(Named(new TKXColorBox(TabSheetCol), "cmbColColor")),
      btAllColApply(Named(new QPushButton(TabSheetCol), "btAllColApply")),
      cbColUnit(NewUnitBox(TabSheetCol, "cbColUnit")), btnOk(Named(new QPushButton(LanguageText(69), this), "btnOk")),
      btnCancel(Named(new QPushButton(LanguageText(70), this), "btnCancel")), FRowAxis{true,          seRows,
                                                                                       &CurrentRow,   btPrevRow,
                                                                                       btNextRow,     lbRow,
                                                                                       cbRowHeight,   seRowHeight,
                                                                                       cbRowTran,     cmbRowColor,
                                                                                       btAllRowApply, {}},
      FColAxis{false,      seCols,     &CurrentCol, btPrevCol,   btNextCol,     lbCol,
               cbColWidth, seColWidth, cbColTran,   cmbColColor, btAllColApply, {}}
{
  setObjectName(QStringLiteral("frmTableInfo"));
  Shape1->setVisible(false);
  BuildTablePage();
  BuildAxisPage(TabSheetRow, FRowAxis, cbRowUnit,
                {142, 144, 145, 148, 143, "cxLabel11", "cxLabel20", "cxLabel13", "cxLabel14", "cxLabel12"});
  BuildAxisPage(TabSheetCol, FColAxis, cbColUnit,
                {150, 152, 154, 153, 151, "cxLabel15", "cxLabel21", "cxLabel16", "cxLabel18", "cxLabel17"});
  PageControl1->addTab(TabSheetTable, LanguageText(27));
  PageControl1->addTab(TabSheetRow, LanguageText(140));
  PageControl1->addTab(TabSheetCol, LanguageText(149));

  auto* Column = new QVBoxLayout(this);
  Column->addWidget(PageControl1);
  Column->addWidget(NewOkCancelButtons(this, btnOk, btnCancel));

  connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
    if (PageControl1->currentWidget() == TabSheetRow)
      EnterPage(FRowAxis);
    else if (PageControl1->currentWidget() == TabSheetCol)
      EnterPage(FColAxis);
  });
}

void TfrmTableInfo::BuildTablePage()
{
  auto* Grid = new QGridLayout(TabSheetTable);
  Grid->addWidget(NewCaptionLabel("cxLabel1", 136, TabSheetTable), 0, 0, 1, 2);
  Grid->addWidget(NewCaptionLabel("cxLabel2", 137, TabSheetTable), 1, 0);
  Grid->addWidget(seRows, 1, 1);
  Grid->addWidget(NewCaptionLabel("cxLabel3", 138, TabSheetTable), 2, 0);
  Grid->addWidget(seCols, 2, 1);
  Grid->addWidget(NewCaptionLabel("cxLabel4", 147, TabSheetTable), 3, 0);
  Grid->addWidget(cbBrushColor, 3, 1);
  Grid->addWidget(chbBackTrans, 4, 0, 1, 2);
  Grid->addWidget(NewCaptionLabel("cxLabel6", 24, TabSheetTable), 5, 0, 1, 2);
  Grid->addWidget(NewCaptionLabel("cxLabel7", 61, TabSheetTable), 6, 0);
  Grid->addWidget(cbLineColor, 6, 1);
  Grid->addWidget(cbMatchBrushColor, 7, 0, 1, 2);
  for (QSpinBox* Count : {seRows, seCols})
    Count->setRange(1, 999);

  connect(chbBackTrans, &QCheckBox::toggled, this, [this](bool Transparent) {
    TableBrush.Style = Transparent ? bsClear : bsSolid;
    BrushChanged();
  });
  connect(cbBrushColor, &TKXColorBox::ColorChosen, this, [this](TColor Color) {
    TableBrush.Color = Color;
    TableBrush.Style = chbBackTrans->isChecked() ? bsClear : bsSolid;
    BrushChanged();
  });
  connect(cbLineColor, &TKXColorBox::ColorChosen, this, [this](TColor Color) {
    TablePen.Color = Color;
    PenChanged();
  });
  connect(cbMatchBrushColor, &QCheckBox::toggled, this, [this](bool Match) {
    MatchBrushColor = Match;
    if (Match)
      cbLineColor->ChooseColor(cbBrushColor->ColorValue());
  });
}

void TfrmTableInfo::BuildAxisPage(QWidget* Page, TAxis& Axis, QComboBox* Unit, const TAxisTexts& Texts)
{
  Axis.Prev->setText(LanguageText(Texts.Prev));
  Axis.Next->setText(LanguageText(Texts.Next));
  Axis.Fixed->setText(LanguageText(Texts.Fixed));
  Axis.AllApply->setText(LanguageText(Texts.AllApply));
  Axis.Tran->setText(LanguageText(87));
  Axis.Size->setRange(0, 9999);
  Axis.Size->setDecimals(2);

  auto* Grid = new QGridLayout(Page);
  Grid->addWidget(NewCaptionLabel(Texts.CurrentLabel, Texts.Current, Page), 0, 0);
  Grid->addWidget(Axis.Number, 0, 1);
  Grid->addWidget(Axis.Prev, 0, 2);
  Grid->addWidget(Axis.Next, 0, 3);
  Grid->addWidget(NewCaptionLabel(Texts.SizeLabel, 141, Page), 1, 0);
  Grid->addWidget(Axis.Fixed, 1, 1);
  Grid->addWidget(Axis.Size, 1, 2);
  Grid->addWidget(NewCaptionLabel(Texts.UnitLabel, 146, Page), 1, 3);
  Grid->addWidget(Unit, 1, 4);
  Grid->addWidget(NewCaptionLabel(Texts.BackLabel, 147, Page), 2, 0);
  Grid->addWidget(Axis.Tran, 2, 1, 1, 3);
  Grid->addWidget(NewCaptionLabel(Texts.ColorLabel, 62, Page), 3, 0);
  Grid->addWidget(Axis.Color, 3, 1);
  Grid->addWidget(Axis.AllApply, 4, 0, 1, 4);

  connect(Axis.Prev, &QPushButton::clicked, this, [this, &Axis] { Move(Axis, -1); });
  connect(Axis.Next, &QPushButton::clicked, this, [this, &Axis] { Move(Axis, 1); });
  connect(Axis.AllApply, &QPushButton::clicked, this, [this, &Axis] { ApplyToAll(Axis); });
  connect(Axis.Fixed, &QCheckBox::toggled, this, [this, &Axis] {
    if (!ClickCheck)
      return;
    ShowSizeEnabled(Axis);
    StoreCurrent(Axis);
  });
  connect(Axis.Size, &QDoubleSpinBox::valueChanged, this, [this, &Axis] {
    if (ClickCheck)
      StoreCurrent(Axis);
  });
  connect(Axis.Tran, &QCheckBox::toggled, this, [this, &Axis] {
    if (ClickCheck)
      StoreCurrent(Axis);
  });
  connect(Axis.Color, &TKXColorBox::ColorChosen, this, [this, &Axis] {
    if (!ClickCheck)
      return;
    Axis.Tran->setChecked(false);
    StoreCurrent(Axis);
  });
}

void TfrmTableInfo::Load(const TKXTableDialogFields& Fields)
{
  setWindowTitle(Fields.Caption);
  TableInfo = Fields.TableInfo;
  ConvertToMillimetres(TableInfo);
  TableBrush = Fields.Brush;
  TablePen = Fields.Pen;
  TablePenWidth = Fields.PenWidth;
  MatchBrushColor = Fields.MatchBrushColor;
  OldRow = TableInfo.RowCount();
  OldCol = TableInfo.ColCount();
  {
    // Loading is no choice of the user's: a hatched brush stays hatched.
    const QSignalBlocker QuietTransparency(chbBackTrans);
    const QSignalBlocker QuietMatch(cbMatchBrushColor);
    chbBackTrans->setChecked(TableBrush.Style == bsClear);
    cbMatchBrushColor->setChecked(MatchBrushColor);
  }
  seRows->setValue(OldRow);
  seCols->setValue(OldCol);
  cbBrushColor->SetColorValue(TableBrush.Color);
  cbLineColor->SetColorValue(TablePen.Color);
  BrushChanged();
  PenChanged();
  PageControl1->setCurrentWidget(TabSheetTable);
}

void TfrmTableInfo::Save(TKXTableDialogFields& Fields) const
{
  Fields.TableInfo = TableInfo;
  Fields.TableInfo.SetRowCount(seRows->value());
  Fields.TableInfo.SetColCount(seCols->value());
  Fields.TableInfo.nChkRowUnit = cbRowUnit->currentIndex();
  Fields.TableInfo.nChkColUnit = cbColUnit->currentIndex();
  Fields.Brush = TableBrush;
  Fields.Pen = TablePen;
  Fields.PenWidth = TablePenWidth;
  Fields.MatchBrushColor = MatchBrushColor;
}

int TfrmTableInfo::ItemCount(const TAxis& Axis) const
{
  return Axis.Rows ? TableInfo.RowCount() : TableInfo.ColCount();
}

TKXPTableInfo& TfrmTableInfo::Item(const TAxis& Axis, int Number)
{
  return Axis.Rows ? *TableInfo.GetRowItem(Number - 1) : *TableInfo.GetColItem(Number - 1);
}

void TfrmTableInfo::EnterPage(TAxis& Axis)
{
  if (Axis.Rows)
    TableInfo.SetRowCount(Axis.Count->value());
  else
    TableInfo.SetColCount(Axis.Count->value());
  *Axis.Current = std::min(*Axis.Current, ItemCount(Axis));
  ShowCurrent(Axis);
}

void TfrmTableInfo::ShowCurrent(TAxis& Axis)
{
  const TKXPTableInfo& Shown = Item(Axis, *Axis.Current);
  ClickCheck = false;
  Axis.Fixed->setChecked(Shown.SizeFixed);
  Axis.ShownSize = TKXShownNumber(Axis.Size, Shown.CellSize);
  Axis.Tran->setChecked(Shown.BgTransparent);
  Axis.Color->SetColorValue(Shown.BgColor);
  ShowSizeEnabled(Axis);
  Axis.Number->setText(QString::number(*Axis.Current));
  ClickCheck = true;
}

void TfrmTableInfo::ShowSizeEnabled(const TAxis& Axis)
{
  const bool Fixed = Axis.Fixed->isChecked();
  Axis.Size->setEnabled(Fixed);
  QPalette Colors = Axis.Size->palette();
  Colors.setColor(QPalette::Base, Fixed ? QColor(Qt::white) : QColor(Qt::lightGray));
  Axis.Size->setPalette(Colors);
}

TKXPTableInfo TfrmTableInfo::ShownItem(const TAxis& Axis) const
{
  TKXPTableInfo Shown;
  Shown.SizeFixed = Axis.Fixed->isChecked();
  Shown.CellSize = Axis.ShownSize.Value(Axis.Size->value());
  Shown.BgTransparent = Axis.Tran->isChecked();
  Shown.BgColor = Axis.Color->ColorValue();
  return Shown;
}

void TfrmTableInfo::StoreCurrent(TAxis& Axis)
{
  Item(Axis, *Axis.Current) = ShownItem(Axis);
}

void TfrmTableInfo::Move(TAxis& Axis, int Step)
{
  const int Count = ItemCount(Axis);
  // Past the last comes the first, before the first the last.
  *Axis.Current = (*Axis.Current - 1 + Step + Count) % Count + 1;
  ShowCurrent(Axis);
}

void TfrmTableInfo::ApplyToAll(TAxis& Axis)
{
  const TKXPTableInfo Shown = ShownItem(Axis);
  for (int Number = 1; Number <= ItemCount(Axis); ++Number)
    Item(Axis, Number) = Shown;
}

void TfrmTableInfo::BrushChanged()
{
  Shape1->SetBrush(TableBrush);
}

void TfrmTableInfo::PenChanged()
{
  Shape1->SetPen(TablePen);
}
