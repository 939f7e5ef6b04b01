/*
 * Runs the modal dialog that edits one linear barcode component: symbology, content, look and
 * rotation, with a live preview and export. The component is edited in place as controls change,
 * whereas the typed inputs go back to FFields only when ShowModal ends in acceptance. Fixed, field
 * and serial content all reach the component through SetComponentText, which resizes it and
 * refreshes the picture. No symbol is cached: the preview, the export box, Render and Confirm each
 * encode the component's current state through Encoding. SetFieldList belongs before ShowModal,
 * because LoadControls reads the field availability and content kind it settles.
 */
#include "editors/UBarCode.h"

#include "common/KXLanguageResource.h"
#include "document/KXDBarcode.h"
#include "editors/KXBarcodeExportBox.h"
#include "platform/BarcodeTypes.h"
#include "platform/MessagePresenter.h"
#include "printengine/KXPBarcodeDrawer.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

namespace {

// Lengths run along the bars' reading direction and thickness across it. A turned component has
// its own, smaller long length.
constexpr int ShortLengthPx = 268;
constexpr int LongLengthPx = 654;
constexpr int TurnedLongLengthPx = 350;
constexpr int ThicknessPx = 135;

// Whether Text is long enough for the long component size of its type.
bool TakesLongSize(const QString& TypeName, int Length)
{
  // Families are recognised by a substring of the type name, so renaming a type can change its
  // size. The limits are exclusive: 20 characters of a 128 type are still short, 21 are long.
  if (TypeName.contains(QLatin1String("128")))
    return Length > 20;
  // The Extended variant switches earlier: 15 characters are long for it, while the other 39 types
  // need 19.
  if (TypeName.contains(QLatin1String("39")))
    return Length > (TypeName.contains(QLatin1String("Extended")) ? 14 : 18);
  if (TypeName.toUpper().contains(QLatin1String("ISBN")))
    return Length > 17;
  return false;
}

// Names the same families as TakesLongSize; a family added to one needs adding to the other, or
// its turned height will ignore the text length.
bool GrowsWithText(const QString& TypeName)
{
  return TypeName.contains(QLatin1String("128")) || TypeName.contains(QLatin1String("39")) ||
         TypeName.toUpper().contains(QLatin1String("ISBN"));
}

// Strips the colons from a form label's text so that it can serve as the caption of a button or
// check box.
QString LabelText(int Id)
{
  return LanguageText(Id).remove(QLatin1Char(':')).trimmed();
}

TKXPBarcodeLook ComponentLook(const TKXBarcodeSymbol& Component)
{
  return {Component.Angle, Component.LinesColor, Component.BackgroundColor, Component.Transparent, Component.Font};
}

// The component's symbol drawn in its own box.
void PaintComponent(QPainter& Painter, const TKXBarcodeSymbol& Component, const TBarcodeEncoding& Encoding)
{
  // Refused content leaves Symbol unset, so nothing is drawn; dereferencing it unchecked would be
  // invalid.
  if (Encoding.Symbol)
    DrawBarcodeSymbol(Painter, *Encoding.Symbol, QRectF(QPointF(0, 0), Component.SizePx), ComponentLook(Component));
}

// The preview group's picture of the component, scaled to fit.
class TBarcodePreview : public QWidget {
public:
  // Keeps references rather than copies, so a repaint picks up whatever the dialog has changed
  // since. Both referents must outlive any painting.
  explicit TBarcodePreview(const TfrmBarCode& Dialog, const TKXBarcodeSymbol& Component)
      : FDialog(Dialog), FComponent(Component)
  {
    setMinimumSize(300, 150);
  }

protected:
  void paintEvent(QPaintEvent*) override
  {
    QPainter painter(this);
    // The smaller of the two ratios wins: a 268 x 135 component in a 300 x 150 widget is limited
    // by height, 150 / 135 = 1.11, and comes out about 298 x 150.
    const QSizeF size = QSizeF(FComponent.SizePx).scaled(QSizeF(this->size()), Qt::KeepAspectRatio);
    if (size.isEmpty())
      return;
    // Scaling the painter lets PaintComponent go on working in component pixels, the same
    // coordinates Render uses.
    painter.scale(size.width() / FComponent.SizePx.width(), size.height() / FComponent.SizePx.height());
    PaintComponent(painter, FComponent, FDialog.Encoding());
  }

private:
  const TfrmBarCode& FDialog;
  const TKXBarcodeSymbol& FComponent;
};

} // namespace

// Works out the box from the trimmed text length. Upright, a short 128 text gets 33 pixels a
// character, so 13 characters make 429 x 135; other short texts get 268. Turned by 90 or 270, the
// two sides swap roles, and a type that does not grow with its text keeps its current height. Any
// other angle returns Current unchanged.
QSize BarcodeComponentSize(const QString& TypeName, const QString& Text, int Angle, QSize Current)
{
  const int length = static_cast<int>(Text.trimmed().size());
  const bool longSize = TakesLongSize(TypeName, length);
  if (Angle == 0 || Angle == 180) {
    int width = longSize ? LongLengthPx : ShortLengthPx;
    if (TypeName.contains(QLatin1String("128")) && !longSize)
      width = 33 * length;
    return {width, ThicknessPx};
  }
  if (Angle == 90 || Angle == 270)
    return {ThicknessPx, GrowsWithText(TypeName) ? (longSize ? TurnedLongLengthPx : ShortLengthPx) : Current.height()};
  return Current;
}

// Hidden, the dialog stays out of its page's widget tree, so that looking up
// the window's own controls by name never finds the dialog's buttons.
TfrmBarCode::TfrmBarCode(QWidget* Owner) : QDialog(nullptr), FOwner(Owner)
{
  setObjectName(QStringLiteral("frmBarCode"));
  setWindowTitle(LanguageText(28) + QLatin1Char(' ') + LanguageText(15));
  FComponent.Text = QStringLiteral("9771210107001");
  FComponent.ShowLabels = true;
  FComponent.BackgroundColor = clWhite;
  BuildControls();
}

// Creates the controls without parents, lets the layouts adopt them, and connects the signals
// last, so that setting up ranges and items triggers no handler.
void TfrmBarCode::BuildControls()
{
  // Returns the plain QWidget pointer, which is why each caller casts back to the type it has just
  // created.
  const auto named = [](QWidget* Widget, const char* Name) {
    Widget->setObjectName(QLatin1String(Name));
    return Widget;
  };
  cbBarCodeType = static_cast<QComboBox*>(named(new QComboBox, "cbBarCodeType"));
  // Items are added in type order, so the list index is the type number; TypeChosen and
  // LoadControls both rely on that. Sorting the list would break it.
  for (int type = 0; type < BarcodeTypeCount; ++type)
    cbBarCodeType->addItem(QLatin1String(BarcodeType(type).Name));
  rbFixed = static_cast<QRadioButton*>(named(new QRadioButton(LanguageText(42)), "rbFixed"));
  rbField = static_cast<QRadioButton*>(named(new QRadioButton(LanguageText(44)), "rbField"));
  rbSerial = static_cast<QRadioButton*>(named(new QRadioButton(LanguageText(46)), "rbSerial"));
  edBarCode = static_cast<QLineEdit*>(named(new QLineEdit, "edBarCode"));
  cbFields = static_cast<QComboBox*>(named(new QComboBox, "cbFields"));
  edPrefix = static_cast<QLineEdit*>(named(new QLineEdit, "edPrefix"));
  edSuffix = static_cast<QLineEdit*>(named(new QLineEdit, "edSuffix"));
  // A QDoubleSpinBox starts out limited to 0 to 99.99 with two decimals and would clamp or round
  // stored numbers. Even with the wider range, values are still rounded to six decimals.
  const auto unlimited = [&](const char* Name) {
    auto* spin = static_cast<QDoubleSpinBox*>(named(new QDoubleSpinBox, Name));
    spin->setRange(-std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
    spin->setDecimals(6);
    return spin;
  };
  seStartNo = unlimited("seStartNo");
  seStepNo = unlimited("seStepNo");
  seEndNo = unlimited("seEndNo");
  // Kept and composed with, never shown.
  seEndNo->setParent(this);
  // No layout adopts this spin box, so the dialog is made its parent explicitly, for ownership.
  seEndNo->hide();
  cbPaddingZero = static_cast<QCheckBox*>(named(new QCheckBox(LanguageText(51)), "cbPaddingZero"));
  seNumberWidth = static_cast<QSpinBox*>(named(new QSpinBox, "seNumberWidth"));
  seNumberWidth->setRange(1, 100);
  BitBtn3 = static_cast<QPushButton*>(named(new QPushButton(LanguageText(59)), "BitBtn3"));
  cmbBackColor = static_cast<QPushButton*>(named(new QPushButton(LabelText(62)), "cmbBackColor"));
  cmbBarColor = static_cast<QPushButton*>(named(new QPushButton(LabelText(63)), "cmbBarColor"));
  CheckBox1 = static_cast<QCheckBox*>(named(new QCheckBox(LabelText(65)), "CheckBox1"));
  CheckBox2 = static_cast<QCheckBox*>(named(new QCheckBox(LabelText(66)), "CheckBox2"));
  CheckBox4 = static_cast<QCheckBox*>(named(new QCheckBox(LabelText(67)), "CheckBox4"));
  cmbBarRot = static_cast<QComboBox*>(named(new QComboBox, "cmbBarRot"));
  // These texts are data as well as captions: RotationChosen parses them as degrees and
  // LoadControls finds the stored angle by matching them.
  cmbBarRot->addItems({QStringLiteral("0"), QStringLiteral("90"), QStringLiteral("180"), QStringLiteral("270")});
  gbPreview = named(new TBarcodePreview(*this, FComponent), "gbPreview");
  lblReason = static_cast<QLabel*>(named(new QLabel, "lblReason"));
  lblReason->setWordWrap(true);
  btnOk = static_cast<QPushButton*>(named(new QPushButton(LanguageText(69)), "btnOk"));
  btnCancel = static_cast<QPushButton*>(named(new QPushButton(LanguageText(70)), "btnCancel"));

  auto* general = new QGroupBox(LanguageText(40));
  auto* generalForm = new QFormLayout(general);
  generalForm->addRow(LanguageText(41), cbBarCodeType);
  generalForm->addRow(rbFixed, edBarCode);
  generalForm->addRow(rbField, cbFields);
  generalForm->addRow(rbSerial);
  generalForm->addRow(LanguageText(47), edPrefix);
  generalForm->addRow(LanguageText(48), seStartNo);
  generalForm->addRow(LanguageText(49), seStepNo);
  generalForm->addRow(LanguageText(50), edSuffix);
  generalForm->addRow(cbPaddingZero);
  generalForm->addRow(LanguageText(52), seNumberWidth);
  auto* look = new QGroupBox(LanguageText(61));
  auto* lookForm = new QFormLayout(look);
  lookForm->addRow(LanguageText(60), BitBtn3);
  lookForm->addRow(cmbBackColor, cmbBarColor);
  lookForm->addRow(CheckBox1);
  lookForm->addRow(CheckBox2);
  lookForm->addRow(CheckBox4);
  lookForm->addRow(LanguageText(68), cmbBarRot);
  auto* preview = new QGroupBox(LanguageText(71).trimmed());
  auto* previewLayout = new QVBoxLayout(preview);
  previewLayout->addWidget(gbPreview);
  previewLayout->addWidget(lblReason);
  // The box receives a function instead of a symbol, so each call supplies the component as it
  // stands at that moment.
  ExportBox = new TKXBarcodeExportBox(
      QStringLiteral("barcode"),
      [this] {
        return TKXBarcodeExportSubject{Encoding().Symbol, ComponentLook(FComponent), FComponent.SizePx};
      },
      this);
  auto* buttons = new QDialogButtonBox;
  buttons->addButton(btnOk, QDialogButtonBox::AcceptRole);
  buttons->addButton(btnCancel, QDialogButtonBox::RejectRole);
  // Settings on the left, what they make on the right, so the dialog stays
  // low enough for a small screen.
  auto* layout = new QGridLayout(this);
  layout->addWidget(general, 0, 0);
  layout->addWidget(look, 1, 0);
  auto* made = new QVBoxLayout;
  made->addWidget(preview, 1);
  made->addWidget(ExportBox);
  layout->addLayout(made, 0, 1, 2, 1);
  layout->addWidget(buttons, 2, 0, 1, 2);

  // Changing the choice toggles two buttons, one off and one on. Acting only on the one switched
  // on runs the update once.
  for (QRadioButton* button : {rbFixed, rbField, rbSerial})
    connect(button, &QRadioButton::toggled, this, [this](bool On) {
      if (On)
        ContentKindChanged();
    });
  // textEdited comes from the user's typing and not from setText, so LoadControls and TypeChosen
  // can fill the box without coming back through here.
  connect(edBarCode, &QLineEdit::textEdited, this, [this](const QString& Text) {
    if (mbShown)
      SetComponentText(Text);
  });
  for (QLineEdit* edit : {edPrefix, edSuffix})
    connect(edit, &QLineEdit::textEdited, this, &TfrmBarCode::ComposeSerialText);
  // Unlike textEdited, valueChanged also fires for values set by code, which is why LoadControls
  // and ComposeSerialText block it.
  for (QDoubleSpinBox* spin : {seStartNo, seStepNo, seEndNo})
    connect(spin, &QDoubleSpinBox::valueChanged, this, &TfrmBarCode::ComposeSerialText);
  connect(seNumberWidth, &QSpinBox::valueChanged, this, &TfrmBarCode::ComposeSerialText);
  connect(cbPaddingZero, &QCheckBox::toggled, this, [this] {
    seNumberWidth->setEnabled(rbSerial->isChecked() && cbPaddingZero->isChecked());
    ComposeSerialText();
  });
  // activated reports only the user's own choice. With currentIndexChanged, loading the stored
  // type or angle would run the handlers and resize the component.
  connect(cbBarCodeType, &QComboBox::activated, this, &TfrmBarCode::TypeChosen);
  connect(cbFields, &QComboBox::activated, this, &TfrmBarCode::ShowFieldText);
  connect(cmbBarRot, &QComboBox::activated, this, &TfrmBarCode::RotationChosen);
  // These toggles also fire while LoadControls fills the boxes, but then they merely write back
  // the value just read from the component.
  connect(CheckBox1, &QCheckBox::toggled, this, [this](bool On) {
    FComponent.ShowLabels = On;
    ShowComponent();
  });
  connect(CheckBox2, &QCheckBox::toggled, this, [this](bool On) {
    FComponent.StartStopLines = On;
    ShowComponent();
  });
  connect(CheckBox4, &QCheckBox::toggled, this, [this](bool On) {
    FComponent.Transparent = On;
    ShowComponent();
  });
  // The component's colour field is handed over by reference, so ChooseColor changes it directly.
  connect(cmbBackColor, &QPushButton::clicked, this, [this] { ChooseColor(FComponent.BackgroundColor); });
  connect(cmbBarColor, &QPushButton::clicked, this, [this] { ChooseColor(FComponent.LinesColor); });
  connect(BitBtn3, &QPushButton::clicked, this, &TfrmBarCode::ChooseFont);
  connect(btnOk, &QPushButton::clicked, this, &TfrmBarCode::Confirm);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Encodes afresh on each call, so the result cannot lag behind the component; callers needing both
// symbol and reason keep one result, as ShowComponent does.
TBarcodeEncoding TfrmBarCode::Encoding() const
{
  return EncodeLinearBarcode(FComponent.BarcodeType, FComponent.Text,
                             {FComponent.ShowLabels, FComponent.StartStopLines});
}

QPicture TfrmBarCode::Render() const
{
  QPicture picture;
  QPainter painter(&picture);
  PaintComponent(painter, FComponent, Encoding());
  // Recording has to be finished before the picture is handed out.
  painter.end();
  // Reports the full component box as the picture's bounds, instead of just the area the drawing
  // happened to touch.
  picture.setBoundingRect(QRect(QPoint(0, 0), FComponent.SizePx));
  return picture;
}

// Offers field names only while the data set is open. A FieldName that is not in the list gives
// index -1, leaving nothing selected.
void TfrmBarCode::SetFieldList(TKXDataSetState State, const QStringList& FieldNames, const QString& FieldName,
                               int DataGubun, TKXRecordFieldText RecordText)
{
  FRecordText = std::move(RecordText);
  cbFields->clear();
  FFieldsAvailable = State == TKXDataSetState::Open;
  if (FFieldsAvailable)
    cbFields->addItems(FieldNames);
  cbFields->setCurrentIndex(cbFields->findText(FieldName));
  // Field content (1) falls back to fixed (0) when there are no fields to choose from; the serial
  // kind (2) is kept in either case.
  FFields.ContentKind = !FFieldsAvailable && DataGubun == 1 ? 0 : DataGubun;
}

// Borrows the owner's window as parent just for the run and drops it afterwards. Passing
// windowFlags keeps the dialog a window of its own; setParent without flags would turn it into an
// embedded child.
bool TfrmBarCode::ShowModal()
{
  LoadControls();
  if (FOwner)
    setParent(FOwner->window(), windowFlags());
  mbShown = true;
  const bool confirmed = exec() == QDialog::Accepted;
  mbShown = false;
  setParent(nullptr, windowFlags());
  if (confirmed)
    StoreFields();
  return confirmed;
}

void TfrmBarCode::LoadControls()
{
  // If the serial kind is still checked from an earlier showing, each setValue would otherwise
  // compose text from half-loaded inputs and overwrite the component's content. The blockers last
  // to the end of the method; the direct call to ContentKindChanged below does the updating
  // instead.
  const QSignalBlocker blockers[] = {QSignalBlocker(seStartNo), QSignalBlocker(seStepNo), QSignalBlocker(seEndNo),
                                     QSignalBlocker(seNumberWidth), QSignalBlocker(cbPaddingZero)};
  edPrefix->setText(FFields.edPrefix);
  edSuffix->setText(FFields.edSuffix);
  seStartNo->setValue(static_cast<double>(FFields.seStartNo));
  seStepNo->setValue(static_cast<double>(FFields.seStepNo));
  seEndNo->setValue(static_cast<double>(FFields.seEndNo));
  cbPaddingZero->setChecked(FFields.cbPaddingZero);
  seNumberWidth->setValue(FFields.seNumberWidth);
  cbBarCodeType->setCurrentIndex(FComponent.BarcodeType);
  edBarCode->setText(FComponent.Text);
  CheckBox1->setChecked(FComponent.ShowLabels);
  CheckBox2->setChecked(FComponent.StartStopLines);
  CheckBox4->setChecked(FComponent.Transparent);
  cmbBarRot->setCurrentIndex(cmbBarRot->findText(QString::number(FComponent.Angle)));
  rbField->setEnabled(FFieldsAvailable);
  QRadioButton* const kinds[] = {rbFixed, rbField, rbSerial};
  // The array order must match the numbers StoreFields writes. Out-of-range kinds are pulled to
  // the nearest end: -1 selects fixed, 5 selects serial.
  kinds[std::clamp(FFields.ContentKind, 0, 2)]->setChecked(true);
  // Checking a button that is already checked emits no toggled signal, so the update is called
  // explicitly.
  ContentKindChanged();
  // SetComponentText resizes only when the text differs, so the size is settled here for unchanged
  // content too.
  FComponent.SizePx =
      BarcodeComponentSize(cbBarCodeType->currentText(), FComponent.Text, FComponent.Angle, FComponent.SizePx);
  ShowComponent();
}

void TfrmBarCode::StoreFields()
{
  FFields.edPrefix = edPrefix->text();
  FFields.edSuffix = edSuffix->text();
  FFields.seStartNo = seStartNo->value();
  FFields.seStepNo = seStepNo->value();
  FFields.seEndNo = seEndNo->value();
  FFields.cbPaddingZero = cbPaddingZero->isChecked();
  FFields.seNumberWidth = seNumberWidth->value();
  FFields.ContentKind = rbField->isChecked() ? 1 : rbSerial->isChecked() ? 2 : 0;
  FFields.cbFields = cbFields->currentText();
}

// Enables just the inputs of the chosen kind, then rebuilds the component's text from them. The
// padding width needs both the serial kind and the padding box.
void TfrmBarCode::ContentKindChanged()
{
  const bool serial = rbSerial->isChecked();
  cbFields->setEnabled(rbField->isChecked());
  edBarCode->setEnabled(rbFixed->isChecked());
  for (QWidget* control : std::initializer_list<QWidget*>{edPrefix, edSuffix, seStartNo, seStepNo, cbPaddingZero})
    control->setEnabled(serial);
  seNumberWidth->setEnabled(serial && cbPaddingZero->isChecked());
  if (rbFixed->isChecked())
    SetComponentText(edBarCode->text());
  else if (serial)
    ComposeSerialText();
  else
    ShowFieldText();
}

// Shows the first label of the series: the start number between prefix and suffix. Step and end do
// not enter the text.
void TfrmBarCode::ComposeSerialText()
{
  if (!rbSerial->isChecked())
    return;
  // Keeps the hidden end from falling below the start: with start 50 and end 10, the end becomes
  // 50. Its signal is blocked because it is connected to this very method.
  if (seStartNo->value() > seEndNo->value()) {
    const QSignalBlocker blocker(seEndNo);
    seEndNo->setValue(seStartNo->value());
  }
  SetComponentText(BarcodeSerialText(edPrefix->text(), seStartNo->value(), edSuffix->text(), cbPaddingZero->isChecked(),
                                     seNumberWidth->value()));
}

// A field's barcode shows what the current record gives it, as the page does.
void TfrmBarCode::ShowFieldText()
{
  // Without a record source the component keeps its previous text.
  if (rbField->isChecked() && FRecordText)
    SetComponentText(FRecordText(cbFields->currentText()));
}

void TfrmBarCode::SetComponentText(const QString& Text)
{
  // The comparison needs the old text, so it comes before the assignment. Skipping unchanged text
  // preserves a size set by TypeChosen: 13 characters switched to a 128 type stay 268 wide until
  // an edit, when 14 characters give 462.
  if (Text != FComponent.Text)
    FComponent.SizePx = BarcodeComponentSize(cbBarCodeType->currentText(), Text, FComponent.Angle, FComponent.SizePx);
  FComponent.Text = Text;
  ShowComponent();
}

// Sets the width alone and leaves the height as it is. ISBN types stay at 268 here however long
// the text, although BarcodeComponentSize widens them beyond 17 characters.
void TfrmBarCode::TypeChosen(int Index)
{
  const QString name = cbBarCodeType->itemText(Index);
  const int length = static_cast<int>(FComponent.Text.trimmed().size());
  const bool longSize = TakesLongSize(name, length) && !name.toUpper().contains(QLatin1String("ISBN"));
  FComponent.SizePx.setWidth(longSize ? LongLengthPx : ShortLengthPx);
  FComponent.BarcodeType = Index;
  edBarCode->setText(FComponent.Text);
  ShowComponent();
}

// Uses only the fixed lengths, not the 33 pixels a character of BarcodeComponentSize. For 21
// characters of a 128 type, 0 degrees gives 654 x 135 and 90 degrees gives 135 x 350.
void TfrmBarCode::RotationChosen(int Index)
{
  const QString text = cmbBarRot->itemText(Index);
  const int angle = text.isEmpty() ? 0 : text.toInt();
  const bool longSize = TakesLongSize(cbBarCodeType->currentText(), static_cast<int>(FComponent.Text.trimmed().size()));
  if (angle == 0 || angle == 180)
    FComponent.SizePx = QSize(longSize ? LongLengthPx : ShortLengthPx, ThicknessPx);
  else
    FComponent.SizePx = QSize(ThicknessPx, longSize ? TurnedLongLengthPx : ShortLengthPx);
  FComponent.Angle = angle;
  ShowComponent();
}

void TfrmBarCode::ChooseColor(TColor& Color)
{
  const QColor chosen = QColorDialog::getColor(TColorToQColor(Color), this);
  // A cancelled colour dialog returns an invalid colour, and the reference is then left untouched.
  if (!chosen.isValid())
    return;
  Color = QColorToTColor(chosen);
  ShowComponent();
}

void TfrmBarCode::ChooseFont()
{
  bool chosen = false;
  const QFont font = QFontDialog::getFont(&chosen, FComponent.Font, this);
  // On cancel getFont hands back the initial font, so only the flag tells whether the user chose
  // one.
  if (!chosen)
    return;
  FComponent.Font = font;
  ShowComponent();
}

// Called after each change to the component. The label is set at once, while update only schedules
// a repaint, in which the preview encodes the component again.
void TfrmBarCode::ShowComponent()
{
  const TBarcodeEncoding encoding = Encoding();
  lblReason->setText(encoding.Reason);
  gbPreview->update();
}

// Content the symbology cannot take is kept, but the user hears why it will
// not print.
void TfrmBarCode::Confirm()
{
  const TBarcodeEncoding encoding = Encoding();
  // Field content is exempt, since the text tested here is only what the current record gives. For
  // the other kinds the warning does not hold up acceptance.
  if (!rbField->isChecked() && !encoding.Symbol)
    PresentMessage(
        this, windowTitle(),
        QStringLiteral("This barcode cannot show \"%1\" and will not print: %2").arg(FComponent.Text, encoding.Reason),
        TMessageIcon::Warning, TMessageButtons::Ok);
  accept();
}
