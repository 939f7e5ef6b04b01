/*
 * Builds the page on which a user lays out a report: the fields to print, the look of each column,
 * the page header and footer, the paper, and template files to keep it all in. Controls write
 * their changes straight into PreviewInfo3_4 and lstColumnList3_4, while ShowReportSettings and
 * ShowSelectedColumn copy the other way with FShowing set, so that filling a control stores
 * nothing. Row n of lstSelectedField3_4 stands for element n of lstColumnList3_4, so both must
 * change together. The controls have to exist before ConnectControls, and the first filling comes
 * last.
 */
#include "datamerge/KXReportPage.h"

#include "common/KXNamed.h"
#include "common/uCommonMessages.h"
#include "datamerge/KXFontColorDialog.h"
#include "datamerge/KXReportTemplate.h"
#include "platform/Colors.h"
#include "platform/Exceptions.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString TemplateFilter = QStringLiteral("Report Template File(*.kvp)|*.kvp");

QPushButton* Button(const char* Name, const QString& Text, QWidget* Parent)
{
  auto* button = Named<QPushButton>(Name, Parent);
  button->setText(Text);
  // In a dialog a push button is otherwise an auto-default one, and Enter in an edit box could
  // press it.
  button->setAutoDefault(false);
  return button;
}

QCheckBox* CheckBox(const char* Name, const QString& Text, QWidget* Parent)
{
  auto* box = Named<QCheckBox>(Name, Parent);
  box->setText(Text);
  return box;
}

QDoubleSpinBox* MillimetreBox(const char* Name, QWidget* Parent)
{
  auto* box = Named<QDoubleSpinBox>(Name, Parent);
  // What a template keeps reads back: no length past what a template holds.
  box->setRange(0, static_cast<double>(MaxReportLengthMM));
  // The box rounds what it shows: a width of 12.346 from a template appears as 12.35. The column
  // keeps 12.346 until the user changes the box, because filling it stores nothing.
  box->setDecimals(2);
  box->setSuffix(QStringLiteral(" mm"));
  return box;
}

void ShowAlignment(QButtonGroup* Group, TAlignment Alignment)
{
  // AlignmentGroup gives its buttons the TAlignment values as ids, so the value finds its button
  // directly. It must be one of the three values registered there.
  Group->button(Alignment)->setChecked(true);
}

// An edit box shows whether it takes input by its colour too.
void ColourByState(QLineEdit* Edit, bool Enabled)
{
  // Changes a copy of the edit's own palette, so its other colours stay as they are.
  QPalette palette = Edit->palette();
  palette.setColor(QPalette::Base, TColorToQColor(Enabled ? clWindow : clBtnFace));
  Edit->setPalette(palette);
}

} // namespace

TKXReportPage::TKXReportPage(QWidget* Parent) : QWidget(Parent)
{
  setObjectName(QStringLiteral("tbData1_5"));
  // The settings need their defaults before ShowReportSettings, at the end of the constructor,
  // copies them into the controls.
  SetReportDefaults(PreviewInfo3_4);
  auto* grid = new QGridLayout(this);

  auto* fields = new QGridLayout;
  lstAllField3_4 = Named<QListWidget>("lstAllField3_4", this);
  lstSelectedField3_4 = Named<QListWidget>("lstSelectedField3_4", this);
  btnAddField3_4 = Button("btnAddField3_4", QStringLiteral(">"), this);
  btnRemoveField3_4 = Button("btnRemoveField3_4", QStringLiteral("<"), this);
  auto* arrows = new QVBoxLayout;
  arrows->addStretch(1);
  arrows->addWidget(btnAddField3_4);
  arrows->addWidget(btnRemoveField3_4);
  arrows->addStretch(1);
  fields->addWidget(new QLabel(QStringLiteral("전체필드"), this), 0, 0);
  fields->addWidget(new QLabel(QStringLiteral("선택된 필드"), this), 0, 2);
  fields->addWidget(lstAllField3_4, 1, 0);
  fields->addLayout(arrows, 1, 1);
  fields->addWidget(lstSelectedField3_4, 1, 2);
  // Spans two grid rows, so the field lists stand beside both the column box and the page box.
  grid->addLayout(fields, 0, 0, 2, 1);
  grid->addWidget(BuildColumnBox(), 0, 1);
  grid->addWidget(BuildPageBox(), 1, 1);
  grid->addWidget(BuildHeaderBox(), 2, 0);
  grid->addWidget(BuildFooterBox(), 2, 1);

  auto* buttons = new QHBoxLayout;
  btnFOpen = Button("btnFOpen", QStringLiteral("파일 열기"), this);
  btnFSave = Button("btnFSave", QStringLiteral("파일 저장"), this);
  btnPreview3_4 = Button("btnPreview3_4", QStringLiteral("인쇄 미리보기"), this);
  cbSinglePage3_4 = CheckBox("cbSinglePage3_4", QStringLiteral("첫 페이지만 미리보기"), this);
  buttons->addWidget(btnFOpen);
  buttons->addWidget(btnFSave);
  buttons->addStretch(1);
  buttons->addWidget(cbSinglePage3_4);
  buttons->addWidget(btnPreview3_4);
  grid->addLayout(buttons, 3, 0, 1, 2);

  // Qt separates filters with ";;", so the bar is replaced: "Report Template File(*.kvp)|*.kvp"
  // becomes two entries, the described one and a plain "*.kvp". A cancelled dialog gives an empty
  // name, which btnFOpenClick and btnFSaveClick test for.
  AskOpenFileName = [this](const QString& Title, const QString& Filter) {
    return QFileDialog::getOpenFileName(this, Title, QString(), QString(Filter).replace(QLatin1Char('|'), ";;"));
  };
  AskSaveFileName = [this](const QString& Title, const QString& Filter) {
    return QFileDialog::getSaveFileName(this, Title, QString(), QString(Filter).replace(QLatin1Char('|'), ";;"));
  };
  AskFont = [this](TKXPFont& Font) { return ChooseFontWithColor(this, Font); };
  // Has to follow the building of all boxes, since it connects their controls and alignment
  // groups.
  ConnectControls();
  ShowReportSettings();
}

QButtonGroup* TKXReportPage::AlignmentGroup(QRadioButton*& Left, QRadioButton*& Center, QRadioButton*& Right,
                                            const char* Suffix)
{
  // The suffix keeps the three sets apart: "3_4_3" gives radLeft3_4_3 for the column, while
  // "3_4_1" and "3_4_2" serve the page header and footer.
  Left = Named<QRadioButton>(qPrintable(QStringLiteral("radLeft%1").arg(QLatin1String(Suffix))), this);
  Center = Named<QRadioButton>(qPrintable(QStringLiteral("radCenter%1").arg(QLatin1String(Suffix))), this);
  Right = Named<QRadioButton>(qPrintable(QStringLiteral("radRight%1").arg(QLatin1String(Suffix))), this);
  Left->setText(QStringLiteral("왼쪽"));
  Center->setText(QStringLiteral("중간"));
  Right->setText(QStringLiteral("오른쪽"));
  auto* group = new QButtonGroup(this);
  // The ids are the alignment values themselves, so checkedId can be cast back to TAlignment when
  // a choice is stored.
  group->addButton(Left, taLeftJustify);
  group->addButton(Center, taCenter);
  group->addButton(Right, taRightJustify);
  return group;
}

QWidget* TKXReportPage::BuildColumnBox()
{
  auto* box = new QGroupBox(this);
  auto* form = new QGridLayout(box);
  txtHeaderName3_4 = Named<QLineEdit>("txtHeaderName3_4", box);
  seColumnWidth3_4 = MillimetreBox("seColumnWidth3_4", box);
  seColumnMargin3_4 = MillimetreBox("seColumnMargin3_4", box);
  FColumnAlignment = AlignmentGroup(radLeft3_4_3, radCenter3_4_3, radRight3_4_3, "3_4_3");
  btnColumnFont3_4 = Button("btnColumnFont3_4", QStringLiteral("필드글꼴"), box);
  // This font belongs to the whole report, not to the chosen column, though its button stands in
  // the column box.
  btnColumnHeaderFont3_4 = Button("btnColumnHeaderFont3_4", QStringLiteral("필드제목 글꼴"), box);
  form->addWidget(new QLabel(QStringLiteral("필드이름 :"), box), 0, 0);
  form->addWidget(txtHeaderName3_4, 0, 1, 1, 3);
  form->addWidget(new QLabel(QStringLiteral("필드폭 :"), box), 1, 0);
  form->addWidget(seColumnWidth3_4, 1, 1);
  form->addWidget(new QLabel(QStringLiteral("간격 :"), box), 1, 2);
  form->addWidget(seColumnMargin3_4, 1, 3);
  // The radio buttons were made as children of the page; adding them to this layout makes the box
  // their parent.
  form->addWidget(radLeft3_4_3, 2, 1);
  form->addWidget(radCenter3_4_3, 2, 2);
  form->addWidget(radRight3_4_3, 2, 3);
  form->addWidget(btnColumnFont3_4, 3, 1);
  form->addWidget(btnColumnHeaderFont3_4, 3, 2, 1, 2);
  return box;
}

QWidget* TKXReportPage::BuildHeaderBox()
{
  auto* box = new QGroupBox(this);
  auto* form = new QGridLayout(box);
  cbHeaderVisible3_4 = CheckBox("cbHeaderVisible3_4", QStringLiteral("머리말 인쇄"), box);
  cbHeaderShowLine3_4 = CheckBox("cbHeaderShowLine3_4", QStringLiteral("구분선"), box);
  txtHeaderCaption3_4 = Named<QLineEdit>("txtHeaderCaption3_4", box);
  seHeaderDistance3_4 = MillimetreBox("seHeaderDistance3_4", box);
  FHeaderAlignment = AlignmentGroup(radLeft3_4_1, radCenter3_4_1, radRight3_4_1, "3_4_1");
  btnHeaderFont3_4 = Button("btnHeaderFont3_4", QStringLiteral("머리말 글꼴"), box);
  form->addWidget(cbHeaderVisible3_4, 0, 0);
  form->addWidget(cbHeaderShowLine3_4, 0, 1);
  form->addWidget(new QLabel(QStringLiteral("머리말 :"), box), 1, 0);
  form->addWidget(txtHeaderCaption3_4, 1, 1, 1, 3);
  form->addWidget(radLeft3_4_1, 2, 1);
  form->addWidget(radCenter3_4_1, 2, 2);
  form->addWidget(radRight3_4_1, 2, 3);
  form->addWidget(new QLabel(QStringLiteral("필드 제목과의 간격 :"), box), 3, 0);
  form->addWidget(seHeaderDistance3_4, 3, 1);
  form->addWidget(btnHeaderFont3_4, 3, 2, 1, 2);
  return box;
}

QWidget* TKXReportPage::BuildFooterBox()
{
  auto* box = new QGroupBox(this);
  auto* form = new QGridLayout(box);
  cbFooterVisible3_4 = CheckBox("cbFooterVisible3_4", QStringLiteral("꼬리말 인쇄"), box);
  cbFooterShowLine3_4 = CheckBox("cbFooterShowLine3_4", QStringLiteral("구분선"), box);
  txtFooterCaption3_4 = Named<QLineEdit>("txtFooterCaption3_4", box);
  FFooterAlignment = AlignmentGroup(radLeft3_4_2, radCenter3_4_2, radRight3_4_2, "3_4_2");
  btnFooterFont3_4 = Button("btnFooterFont3_4", QStringLiteral("꼬리말 글꼴"), box);
  form->addWidget(cbFooterVisible3_4, 0, 0);
  form->addWidget(cbFooterShowLine3_4, 0, 1);
  form->addWidget(new QLabel(QStringLiteral("꼬리말 :"), box), 1, 0);
  form->addWidget(txtFooterCaption3_4, 1, 1, 1, 3);
  form->addWidget(radLeft3_4_2, 2, 1);
  form->addWidget(radCenter3_4_2, 2, 2);
  form->addWidget(radRight3_4_2, 2, 3);
  form->addWidget(btnFooterFont3_4, 3, 2, 1, 2);
  return box;
}

QWidget* TKXReportPage::BuildPageBox()
{
  auto* box = new QGroupBox(this);
  auto* form = new QGridLayout(box);
  cmbPaperSize3_4 = Named<QComboBox>("cmbPaperSize3_4", box);
  // The position of an entry is used as its TKXPPaperSize value, both when storing and when
  // showing, so the order here must follow that enumeration.
  cmbPaperSize3_4->addItems({"A3", "A4", "A5", "A6", "B4", "B5", "C5", "Legal", "Letter"});
  // These two have no button group: radio buttons under one parent exclude each other by
  // themselves, so both must stay in this box.
  radHoriz3_4 = Named<QRadioButton>("radHoriz3_4", box);
  radHoriz3_4->setText(QStringLiteral("가로"));
  radVert3_4 = Named<QRadioButton>("radVert3_4", box);
  radVert3_4->setText(QStringLiteral("세로"));
  cbOddEven3_4 = CheckBox("cbOddEven3_4", QStringLiteral("간선인쇄"), box);
  form->addWidget(new QLabel(QStringLiteral("용지종류 :"), box), 0, 0);
  form->addWidget(cmbPaperSize3_4, 0, 1);
  form->addWidget(radHoriz3_4, 0, 2);
  form->addWidget(radVert3_4, 0, 3);
  form->addWidget(cbOddEven3_4, 1, 0, 1, 2);
  return box;
}

void TKXReportPage::ConnectControls()
{
  connect(lstAllField3_4, &QListWidget::itemSelectionChanged, this, &TKXReportPage::UpdateColumnButtons);
  connect(lstAllField3_4, &QListWidget::itemDoubleClicked, this, &TKXReportPage::AddReportColumn);
  connect(btnAddField3_4, &QPushButton::clicked, this, &TKXReportPage::AddReportColumn);
  connect(lstSelectedField3_4, &QListWidget::currentRowChanged, this, &TKXReportPage::ShowSelectedColumn);
  connect(lstSelectedField3_4, &QListWidget::itemDoubleClicked, this, &TKXReportPage::RemoveReportColumn);
  connect(btnRemoveField3_4, &QPushButton::clicked, this, &TKXReportPage::RemoveReportColumn);

  // Wraps a store so that it finds the selected column when the signal comes, not when it is
  // connected; the chosen row and the addresses in the list change in between. Store is captured
  // by copy because the function passed in is a temporary. Nothing is stored with no column chosen
  // or while FShowing is set.
  const auto toColumn = [this](const std::function<void(TKXColumnInfo&)>& Store) {
    return [this, Store] {
      if (TKXColumnInfo* column = SelectedColumn(); column && !FShowing)
        Store(*column);
    };
  };
  connect(txtHeaderName3_4, &QLineEdit::textChanged, this,
          toColumn([this](TKXColumnInfo& Column) { Column.ColumnHeaderName = txtHeaderName3_4->text(); }));
  connect(seColumnWidth3_4, &QDoubleSpinBox::valueChanged, this,
          toColumn([this](TKXColumnInfo& Column) { Column.ColumnWidth = seColumnWidth3_4->value(); }));
  connect(seColumnMargin3_4, &QDoubleSpinBox::valueChanged, this,
          toColumn([this](TKXColumnInfo& Column) { Column.ColumnMargin = seColumnMargin3_4->value(); }));
  // idClicked comes from a click and not from setChecked, so ShowAlignment does not set it off.
  connect(FColumnAlignment, &QButtonGroup::idClicked, this, toColumn([this](TKXColumnInfo& Column) {
            Column.Alignment = static_cast<TAlignment>(FColumnAlignment->checkedId());
            // One choice serves both title and values, so a click also replaces a different title
            // alignment that came from a template.
            Column.ColumnHeaderAlignment = Column.Alignment;
          }));
  connect(btnColumnFont3_4, &QPushButton::clicked, this, [this] {
    if (TKXColumnInfo* column = SelectedColumn())
      EditFont([column] { return column->Font(); }, [column](const TKXPFont& Font) { column->SetFont(Font); });
  });
  connect(btnColumnHeaderFont3_4, &QPushButton::clicked, this, [this] {
    EditFont([this] { return PreviewInfo3_4.ColumnHeaderFont(); },
             [this](const TKXPFont& Font) { PreviewInfo3_4.SetColumnHeaderFont(Font); });
  });

  // The counterpart of toColumn for settings of the whole report, which need no column chosen.
  const auto toPage = [this](const std::function<void(TKXPreviewInfo&)>& Store) {
    return [this, Store] {
      if (!FShowing)
        Store(PreviewInfo3_4);
    };
  };
  connect(txtHeaderCaption3_4, &QLineEdit::textChanged, this,
          toPage([this](TKXPreviewInfo& Info) { Info.HeaderCaption = txtHeaderCaption3_4->text(); }));
  connect(seHeaderDistance3_4, &QDoubleSpinBox::valueChanged, this,
          toPage([this](TKXPreviewInfo& Info) { Info.HeaderDistance = seHeaderDistance3_4->value(); }));
  connect(FHeaderAlignment, &QButtonGroup::idClicked, this, toPage([this](TKXPreviewInfo& Info) {
            Info.HeaderAlignment = static_cast<TAlignment>(FHeaderAlignment->checkedId());
          }));
  connect(cbHeaderVisible3_4, &QCheckBox::toggled, this, toPage([this](TKXPreviewInfo& Info) {
            Info.HeaderVisible = cbHeaderVisible3_4->isChecked();
            // Skipped while FShowing is set, which is why ShowReportSettings calls it again
            // itself.
            SetHeaderControlEnabled();
          }));
  connect(cbHeaderShowLine3_4, &QCheckBox::toggled, this,
          toPage([this](TKXPreviewInfo& Info) { Info.HeaderShowLine = cbHeaderShowLine3_4->isChecked(); }));
  connect(btnHeaderFont3_4, &QPushButton::clicked, this, [this] {
    EditFont([this] { return PreviewInfo3_4.HeaderFont(); },
             [this](const TKXPFont& Font) { PreviewInfo3_4.SetHeaderFont(Font); });
  });
  connect(txtFooterCaption3_4, &QLineEdit::textChanged, this,
          toPage([this](TKXPreviewInfo& Info) { Info.FooterCaption = txtFooterCaption3_4->text(); }));
  connect(FFooterAlignment, &QButtonGroup::idClicked, this, toPage([this](TKXPreviewInfo& Info) {
            Info.FooterAlignment = static_cast<TAlignment>(FFooterAlignment->checkedId());
          }));
  connect(cbFooterVisible3_4, &QCheckBox::toggled, this, toPage([this](TKXPreviewInfo& Info) {
            Info.FooterVisible = cbFooterVisible3_4->isChecked();
            SetFooterControlEnabled();
          }));
  connect(cbFooterShowLine3_4, &QCheckBox::toggled, this,
          toPage([this](TKXPreviewInfo& Info) { Info.FooterShowLine = cbFooterShowLine3_4->isChecked(); }));
  connect(btnFooterFont3_4, &QPushButton::clicked, this, [this] {
    EditFont([this] { return PreviewInfo3_4.FooterFont(); },
             [this](const TKXPFont& Font) { PreviewInfo3_4.SetFooterFont(Font); });
  });
  connect(cbOddEven3_4, &QCheckBox::toggled, this,
          toPage([this](TKXPreviewInfo& Info) { Info.isOddEvenBackColor = cbOddEven3_4->isChecked(); }));
  // The paper box stores its choice, so what the user sees is what prints.
  connect(cmbPaperSize3_4, &QComboBox::currentIndexChanged, this, toPage([this](TKXPreviewInfo& Info) {
            // An index of -1 means that no entry is chosen and is no paper size.
            if (cmbPaperSize3_4->currentIndex() >= 0)
              Info.PaperSize = static_cast<TKXPPaperSize>(cmbPaperSize3_4->currentIndex());
          }));
  // One connection covers both directions: choosing radVert3_4 unchecks this button, which toggles
  // it too.
  connect(radHoriz3_4, &QRadioButton::toggled, this, toPage([this](TKXPreviewInfo& Info) {
            Info.Orientation = radHoriz3_4->isChecked() ? KXPLandscape : KXPPortrait;
          }));

  connect(btnFOpen, &QPushButton::clicked, this, &TKXReportPage::btnFOpenClick);
  connect(btnFSave, &QPushButton::clicked, this, &TKXReportPage::btnFSaveClick);
  connect(btnPreview3_4, &QPushButton::clicked, this, [this] {
    // The page draws no preview itself; it leaves that to OnPreview, which may be unset.
    if (OnPreview)
      OnPreview();
  });
}

void TKXReportPage::Open(const QStringList& FieldNames)
{
  // Emptied before the list widget, so that a row change signalled meanwhile finds no column of
  // the former data.
  lstColumnList3_4.clear();
  lstSelectedField3_4->clear();
  lstAllField3_4->clear();
  lstAllField3_4->addItems(FieldNames);
  txtHeaderCaption3_4->setText(DefaultReportTitle);
  txtFooterCaption3_4->setText(DefaultFooterCaption);
  // Set directly as well, since setText signals a change just when the text differs. Paper, fonts
  // and margins are not touched here and carry over from the data shown before.
  PreviewInfo3_4.HeaderCaption = DefaultReportTitle;
  PreviewInfo3_4.FooterCaption = DefaultFooterCaption;
  UpdateColumnButtons();
  UpdateFileButtons();
}

QStringList TKXReportPage::AllFields() const
{
  QStringList fields;
  for (int i = 0; i < lstAllField3_4->count(); ++i)
    fields << lstAllField3_4->item(i)->text();
  return fields;
}

TKXColumnInfo* TKXReportPage::SelectedColumn()
{
  const int row = lstSelectedField3_4->currentRow();
  // The bounds check covers moments when the list widget and the column list differ in length. The
  // pointer is good until a column is added or removed, so callers use it at once and do not keep
  // it.
  return row >= 0 && row < static_cast<int>(lstColumnList3_4.size()) ? &lstColumnList3_4.at(row) : nullptr;
}

void TKXReportPage::AddReportColumn()
{
  const int row = lstAllField3_4->currentRow();
  // Checked here as well as in UpdateColumnButtons, because a double click on the field list
  // arrives without going through the button.
  if (row < 0 || lstColumnList3_4.size() >= static_cast<size_t>(MaxReportColumns))
    return;
  const QString field = lstAllField3_4->item(row)->text();
  lstSelectedField3_4->addItem(field);
  lstColumnList3_4.push_back(SetColumnDefaults(field));
  UpdateFileButtons();
  // Moves on to the next field, so that repeated clicks add the fields in order. On the last row
  // it stays: with 3 fields, min(3, 2) is 2.
  lstAllField3_4->setCurrentRow(std::min(row + 1, lstAllField3_4->count() - 1));
  // On the last row the selection does not change and signals nothing, yet the column limit may
  // just have been reached.
  UpdateColumnButtons();
}

// Edits and removal act on the row chosen, so that a field chosen twice
// keeps two columns of their own.
void TKXReportPage::RemoveReportColumn()
{
  const int row = lstSelectedField3_4->currentRow();
  if (row < 0)
    return;
  lstColumnList3_4.erase(lstColumnList3_4.begin() + row);
  // takeItem hands the item over to the caller, who has to delete it.
  delete lstSelectedField3_4->takeItem(row);
  UpdateFileButtons();
  // Chooses the row that moved up, or the new last one: after removing row 2 of 3, min(2, 1) is 1.
  // When none is left the result is -1, which means no row.
  lstSelectedField3_4->setCurrentRow(std::min(row, lstSelectedField3_4->count() - 1));
  UpdateColumnButtons();
}

void TKXReportPage::ShowSelectedColumn()
{
  if (const TKXColumnInfo* column = SelectedColumn()) {
    // The setters below signal their changes; without the flag, toColumn would write the rounded
    // lengths back into the column.
    FShowing = true;
    txtHeaderName3_4->setText(column->ColumnHeaderName);
    seColumnWidth3_4->setValue(static_cast<double>(column->ColumnWidth));
    seColumnMargin3_4->setValue(static_cast<double>(column->ColumnMargin));
    ShowAlignment(FColumnAlignment, column->Alignment);
    FShowing = false;
  }
  // Without a column the boxes keep their old contents and are just disabled here.
  UpdateColumnButtons();
}

void TKXReportPage::UpdateColumnButtons()
{
  btnAddField3_4->setEnabled(lstAllField3_4->currentRow() >= 0 &&
                             lstColumnList3_4.size() < static_cast<size_t>(MaxReportColumns));
  const bool selected = SelectedColumn() != nullptr;
  btnRemoveField3_4->setEnabled(selected);
  SetColumnControlsEnabled(selected);
}

void TKXReportPage::SetColumnControlsEnabled(bool Enabled)
{
  // btnColumnHeaderFont3_4 is left out on purpose of its scope: it edits a font of the whole
  // report and works with no column chosen.
  for (QWidget* control : std::initializer_list<QWidget*>{btnColumnFont3_4, radLeft3_4_3, radCenter3_4_3, radRight3_4_3,
                                                          txtHeaderName3_4, seColumnWidth3_4, seColumnMargin3_4})
    control->setEnabled(Enabled);
  ColourByState(txtHeaderName3_4, Enabled);
}

void TKXReportPage::SetHeaderControlEnabled()
{
  // Reads the check box and not the settings, so the box has to be set before this is called.
  const bool enabled = cbHeaderVisible3_4->isChecked();
  for (QWidget* control :
       std::initializer_list<QWidget*>{txtHeaderCaption3_4, btnHeaderFont3_4, cbHeaderShowLine3_4, radLeft3_4_1,
                                       radCenter3_4_1, radRight3_4_1, seHeaderDistance3_4})
    control->setEnabled(enabled);
  ColourByState(txtHeaderCaption3_4, enabled);
}

void TKXReportPage::SetFooterControlEnabled()
{
  const bool enabled = cbFooterVisible3_4->isChecked();
  for (QWidget* control : std::initializer_list<QWidget*>{txtFooterCaption3_4, btnFooterFont3_4, cbFooterShowLine3_4,
                                                          radLeft3_4_2, radCenter3_4_2, radRight3_4_2})
    control->setEnabled(enabled);
  ColourByState(txtFooterCaption3_4, enabled);
}

void TKXReportPage::UpdateFileButtons()
{
  // A report without columns can be neither previewed nor saved, so this must run after any change
  // in the number of columns.
  const bool columns = !lstColumnList3_4.empty();
  btnPreview3_4->setEnabled(columns);
  btnFSave->setEnabled(columns);
}

void TKXReportPage::EditFont(const std::function<TKXPFont()>& Get, const std::function<void(const TKXPFont&)>& Set)
{
  // The user edits a copy, so a cancelled choice leaves the stored font as it was.
  TKXPFont font = Get();
  if (AskFont(font))
    Set(font);
}

void TKXReportPage::ShowReportSettings()
{
  const TKXPreviewInfo& info = PreviewInfo3_4;
  // info refers to the very settings that the controls write to; without the flag, a setter could
  // change them while they are still being read.
  FShowing = true;
  cbHeaderVisible3_4->setChecked(info.HeaderVisible);
  txtHeaderCaption3_4->setText(info.HeaderCaption);
  cbHeaderShowLine3_4->setChecked(info.HeaderShowLine);
  ShowAlignment(FHeaderAlignment, info.HeaderAlignment);
  seHeaderDistance3_4->setValue(static_cast<double>(info.HeaderDistance));
  cbFooterVisible3_4->setChecked(info.FooterVisible);
  txtFooterCaption3_4->setText(info.FooterCaption);
  cbFooterShowLine3_4->setChecked(info.FooterShowLine);
  ShowAlignment(FFooterAlignment, info.FooterAlignment);
  cbOddEven3_4->setChecked(info.isOddEvenBackColor);
  // A paper size with no entry in the box shows as no choice, and the stored size is kept.
  cmbPaperSize3_4->setCurrentIndex(info.PaperSize < cmbPaperSize3_4->count() ? info.PaperSize : -1);
  radVert3_4->setChecked(info.Orientation == KXPPortrait);
  radHoriz3_4->setChecked(info.Orientation == KXPLandscape);
  lstSelectedField3_4->clear();
  for (const TKXColumnInfo& column : lstColumnList3_4)
    lstSelectedField3_4->addItem(column.FieldName);
  // Cleared before the column is shown, because ShowSelectedColumn sets and clears the same flag;
  // called amid the filling above, it would end the protection early.
  FShowing = false;
  if (lstSelectedField3_4->count() > 0)
    lstSelectedField3_4->setCurrentRow(0);
  // Called directly too, since with no columns no row change is signalled and the column controls
  // would stay as they were.
  ShowSelectedColumn();
  UpdateFileButtons();
  // The toggles made under FShowing did not reach these two, so the controls are brought into line
  // with the check boxes here.
  SetHeaderControlEnabled();
  SetFooterControlEnabled();
}

void TKXReportPage::btnFOpenClick()
{
  const QString file = AskOpenFileName(QStringLiteral("Open"), TemplateFilter);
  if (file.isEmpty())
    return;
  // Read aside: a template that cannot be read leaves the page as it was.
  TKXPreviewInfo info;
  TKXColumnList columns;
  try {
    LoadReportTemplate(file, info, columns);
  } catch (const EKXError& error) {
    ErrorBoxOwned(window(), error.Message());
    return;
  }
  // Both parts are replaced together, after the whole template has loaded, and before
  // ShowReportSettings rebuilds the list of chosen fields from them. The template's fields are not
  // compared with those of the data.
  PreviewInfo3_4 = info;
  lstColumnList3_4 = columns;
  ShowReportSettings();
}

void TKXReportPage::btnFSaveClick()
{
  QString file = AskSaveFileName(QStringLiteral("Save As"), TemplateFilter);
  if (file.isEmpty() || lstColumnList3_4.empty())
    return;
  // "report" becomes "report.kvp", while "report.txt" keeps the ending the user typed.
  if (QFileInfo(file).suffix().isEmpty())
    file += QStringLiteral(".kvp");
  try {
    SaveReportTemplate(file, PreviewInfo3_4, lstColumnList3_4);
  } catch (const EKXError& error) {
    // A failed save is reported and changes nothing on the page, so the user can try another name.
    ErrorBoxOwned(window(), error.Message());
  }
}
