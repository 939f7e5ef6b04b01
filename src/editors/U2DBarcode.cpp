#include "editors/U2DBarcode.h"

#include "common/KXLanguageResource.h"
#include "document/KXD2DContent.h"
#include "editors/KXBarcodeExportBox.h"
#include "editors/KXDialogControls.h"
#include "platform/KXColorBox.h"
#include "platform/MessagePresenter.h"
#include "platform/TextEdits.h"
#include "printengine/KXPBarcodeDrawer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int TextPage = 0;
constexpr int UrlEmailPage = 1;
constexpr int SmsPage = 2;
constexpr int AddressPage = 3;

// The typed-content page of each content kind.
int PageOfKind(int Kind)
{
  if (Kind <= 0)
    return TextPage;
  if (Kind <= 3)
    return UrlEmailPage;
  return Kind == 4 ? SmsPage : AddressPage;
}

QString WithoutFirstColon(int TextId)
{
  return LanguageText(TextId).replace(LanguageText(TextId).indexOf(QLatin1Char(':')), 1, QString());
}

// The built content's symbol, drawn with the dialog's colours and rotation
// in the largest square (or PDF417 strip) the preview holds.
class T2DPreview : public QWidget {
public:
  explicit T2DPreview(const Tfrm2DBarcode& Dialog) : FDialog(Dialog) { setMinimumSize(220, 220); }

protected:
  void paintEvent(QPaintEvent*) override
  {
    const TBarcodeSymbolPtr& symbol = FDialog.Encoding().Symbol;
    if (!symbol)
      return;
    QSizeF box(FDialog.SymbolSizePx());
    box.scale(QSizeF(size()), Qt::KeepAspectRatio);
    QPainter painter(this);
    DrawBarcodeSymbol(painter, *symbol, QRectF(QPointF(0, 0), box), FDialog.SymbolLook());
  }

private:
  const Tfrm2DBarcode& FDialog;
};

} // namespace

Tfrm2DBarcode::Tfrm2DBarcode(QWidget* Parent)
    : QDialog(Parent), cb2DBarCodeType(Named(new QComboBox(this), "cb2DBarCodeType")),
      cbQRkind(Named(new QComboBox(this), "cbQRkind")),
      rbFixed(Named(new QRadioButton(LanguageText(42), this), "rbFixed")),
      rbField(Named(new QRadioButton(LanguageText(44), this), "rbField")),
      pgQRContent(Named(new QStackedWidget(this), "pgQRContent")),
      memBarCode(Named(new TKXPlainTextEdit(this), "memBarCode")), lbUrlEmail(NewCaptionLabel("lbUrlEmail", 189, this)),
      txtQRUrlEmail(Named(new QLineEdit(this), "txtQRUrlEmail")), txtSMS(Named(new QLineEdit(this), "txtSMS")),
      memSMS(Named(new TKXPlainTextEdit(this), "memSMS")), txtQRAddName(Named(new QLineEdit(this), "txtQRAddName")),
      txtQRAddCompany(Named(new QLineEdit(this), "txtQRAddCompany")),
      txtQRAddAddress(Named(new QLineEdit(this), "txtQRAddAddress")),
      txtQRAddTel1(Named(new QLineEdit(this), "txtQRAddTel1")),
      txtQRAddTel2(Named(new QLineEdit(this), "txtQRAddTel2")),
      txtQRAddEmail(Named(new QLineEdit(this), "txtQRAddEmail")),
      txtQRAddURL(Named(new QLineEdit(this), "txtQRAddURL")),
      memQRAddNote(Named(new TKXPlainTextEdit(this), "memQRAddNote")),
      cbQRDataText(Named(new QComboBox(this), "cbQRDataText")),
      lbQRDataUrlEmail(NewCaptionLabel("lbQRDataUrlEmail", 189, this)),
      cbQRDataUrlEmail(Named(new QComboBox(this), "cbQRDataUrlEmail")),
      cbQRDataSmsNum(Named(new QComboBox(this), "cbQRDataSmsNum")),
      cbQRDataSmsText(Named(new QComboBox(this), "cbQRDataSmsText")),
      cbQRDataAddName(Named(new QComboBox(this), "cbQRDataAddName")),
      cbQRDataAddCompany(Named(new QComboBox(this), "cbQRDataAddCompany")),
      cbQRDataAddAddr(Named(new QComboBox(this), "cbQRDataAddAddr")),
      cbQRDataAddTel1(Named(new QComboBox(this), "cbQRDataAddTel1")),
      cbQRDataAddTel2(Named(new QComboBox(this), "cbQRDataAddTel2")),
      cbQRDataAddEmail(Named(new QComboBox(this), "cbQRDataAddEmail")),
      cbQRDataAddUrl(Named(new QComboBox(this), "cbQRDataAddUrl")),
      cbQRDataAddMemo(Named(new QComboBox(this), "cbQRDataAddMemo")),
      btnCreateBarCode(Named(new QPushButton(LanguageText(198), this), "btnCreateBarCode")),
      btnClean(Named(new QPushButton(LanguageText(197), this), "btnClean")),
      chkBackTrans(Named(new QCheckBox(WithoutFirstColon(67), this), "chkBackTrans")),
      cmbBackColor(Named(new TKXColorBox(this), "cmbBackColor")),
      cmbBarColor(Named(new TKXColorBox(this), "cmbBarColor")), cmbBarRot(Named(new QComboBox(this), "cmbBarRot")),
      ExportBox(new TKXBarcodeExportBox(
          QStringLiteral("2BarCode"),
          [this] {
            return TKXBarcodeExportSubject{FEncoding.Symbol, SymbolLook(), SymbolSizePx()};
          },
          this)),
      gbPreview(Named(new T2DPreview(*this), "gbPreview")), lblReason(Named(new QLabel(this), "lblReason")),
      btnOk(Named(new QPushButton(LanguageText(69), this), "btnOk")),
      btnCancel(Named(new QPushButton(LanguageText(70), this), "btnCancel"))
{
  setObjectName(QStringLiteral("frm2DBarcode"));
  setWindowTitle(LanguageText(200) + LanguageText(15));
  cb2DBarCodeType->addItems({QStringLiteral("QR Code"), QStringLiteral("DataMatrix"), QStringLiteral("PDF417")});
  cbQRkind->addItems({QStringLiteral("Text"), QStringLiteral("URL"), QStringLiteral("E-mail"),
                      QStringLiteral("Phone Number"), QStringLiteral("SMS"), QStringLiteral("Business card")});
  cmbBarRot->addItems({QStringLiteral("0"), QStringLiteral("90"), QStringLiteral("180"), QStringLiteral("270")});
  rbFixed->setChecked(true);
  lblReason->setWordWrap(true);
  for (QWidget* page :
       {NewTextPage(), NewUrlEmailPage(), NewSmsPage(),
        NewAddressPage("tsQRAddress", {txtQRAddName, txtQRAddCompany, txtQRAddAddress, txtQRAddTel1, txtQRAddTel2,
                                       txtQRAddEmail, txtQRAddURL, memQRAddNote}),
        NewDataTextPage(), NewDataUrlEmailPage(), NewDataSmsPage(),
        NewAddressPage("tsQRDataAddress", {cbQRDataAddName, cbQRDataAddCompany, cbQRDataAddAddr, cbQRDataAddTel1,
                                           cbQRDataAddTel2, cbQRDataAddEmail, cbQRDataAddUrl, cbQRDataAddMemo})})
    pgQRContent->addWidget(page);

  auto* general = new QGroupBox(LanguageText(40), this);
  auto* generalForm = new QFormLayout(general);
  generalForm->addRow(NewCaptionLabel("cxLabel1", 185, this), cb2DBarCodeType);
  generalForm->addRow(NewCaptionLabel("cxLabel2", 186, this), cbQRkind);
  auto* sources = new QHBoxLayout;
  sources->addWidget(rbFixed);
  sources->addWidget(rbField);
  generalForm->addRow(sources);
  generalForm->addRow(pgQRContent);
  auto* actions = new QHBoxLayout;
  actions->addWidget(btnClean);
  actions->addWidget(btnCreateBarCode);
  generalForm->addRow(actions);
  auto* preview = new QGroupBox(LanguageText(71).trimmed(), this);
  auto* previewLayout = new QVBoxLayout(preview);
  previewLayout->addWidget(gbPreview);
  previewLayout->addWidget(lblReason);
  // Content on the left, look and preview on the right: stacked, the
  // business-card page alone would push the buttons off a 1,000-pixel screen.
  auto* columns = new QHBoxLayout;
  columns->addWidget(general, 1);
  auto* right = new QVBoxLayout;
  right->addWidget(NewLookGroup());
  right->addWidget(ExportBox);
  right->addWidget(preview, 1);
  columns->addLayout(right);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns, 1);
  // OK checks the content before the dialog closes.
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  layout->addLayout(buttons);
  btnOk->setDefault(true);
  connect(btnOk, &QPushButton::clicked, this, [this] { Confirm(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

  connect(cb2DBarCodeType, &QComboBox::currentIndexChanged, this, [this] { TypeChanged(); });
  connect(cbQRkind, &QComboBox::currentIndexChanged, this, [this] { KindChanged(); });
  connect(rbField, &QRadioButton::toggled, this, [this] { KindChanged(); });
  connect(btnCreateBarCode, &QPushButton::clicked, this, [this] { CreateContent(); });
  connect(btnClean, &QPushButton::clicked, this, [this] { ClearInputs(); });
  connect(chkBackTrans, &QCheckBox::toggled, this, [this] { ShowSymbol(); });
  connect(cmbBackColor, &TKXColorBox::ColorChosen, this, [this] { ShowSymbol(); });
  connect(cmbBarColor, &TKXColorBox::ColorChosen, this, [this] { ShowSymbol(); });
  connect(cmbBarRot, &QComboBox::currentIndexChanged, this, [this] { ShowSymbol(); });
  Load({});
}

QWidget* Tfrm2DBarcode::NewTextPage()
{
  auto* page = Named(new QWidget(this), "tsQRText");
  auto* form = new QFormLayout(page);
  form->addRow(NewCaptionLabel("cxLabel3", 187, page), memBarCode);
  return page;
}

QWidget* Tfrm2DBarcode::NewUrlEmailPage()
{
  auto* page = Named(new QWidget(this), "tsQRUrlEmail");
  auto* form = new QFormLayout(page);
  form->addRow(lbUrlEmail, txtQRUrlEmail);
  return page;
}

QWidget* Tfrm2DBarcode::NewSmsPage()
{
  auto* page = Named(new QWidget(this), "tsQRSMS");
  auto* form = new QFormLayout(page);
  form->addRow(NewCaptionLabel("cxLabel11", 188, page), txtSMS);
  form->addRow(NewCaptionLabel("cxLabel12", 187, page), memSMS);
  return page;
}

// A business card page: name, company, address, two telephones, e-mail,
// link and note, typed or chosen from fields.
QWidget* Tfrm2DBarcode::NewAddressPage(const char* Name, const std::array<QWidget*, 8>& Parts)
{
  static constexpr int Captions[] = {190, 191, 192, 193, 194, 195, 189, 196};
  auto* page = Named(new QWidget(this), Name);
  auto* form = new QFormLayout(page);
  for (std::size_t part = 0; part < Parts.size(); ++part)
    form->addRow(LanguageText(Captions[part]), Parts.at(part));
  return page;
}

QWidget* Tfrm2DBarcode::NewDataTextPage()
{
  auto* page = Named(new QWidget(this), "tsQRDataText");
  auto* form = new QFormLayout(page);
  form->addRow(NewCaptionLabel("cxLabel21", 187, page), cbQRDataText);
  return page;
}

QWidget* Tfrm2DBarcode::NewDataUrlEmailPage()
{
  auto* page = Named(new QWidget(this), "tsQRDataUrlEmail");
  auto* form = new QFormLayout(page);
  form->addRow(lbQRDataUrlEmail, cbQRDataUrlEmail);
  return page;
}

QWidget* Tfrm2DBarcode::NewDataSmsPage()
{
  auto* page = Named(new QWidget(this), "tsQRDataSms");
  auto* form = new QFormLayout(page);
  form->addRow(NewCaptionLabel("cxLabel22", 188, page), cbQRDataSmsNum);
  form->addRow(NewCaptionLabel("cxLabel23", 187, page), cbQRDataSmsText);
  return page;
}

std::array<QComboBox*, 12> Tfrm2DBarcode::FieldLists() const
{
  return {cbQRDataText,    cbQRDataUrlEmail, cbQRDataSmsNum,  cbQRDataSmsText,  cbQRDataAddName, cbQRDataAddCompany,
          cbQRDataAddAddr, cbQRDataAddTel1,  cbQRDataAddTel2, cbQRDataAddEmail, cbQRDataAddUrl,  cbQRDataAddMemo};
}

// Every list offers the open records' fields; content from fields is offered
// only when there are some.
void Tfrm2DBarcode::LoadFieldLists(const QStringList& Names, const std::array<int, 12>& Chosen)
{
  const std::array<QComboBox*, 12> lists = FieldLists();
  for (std::size_t list = 0; list < lists.size(); ++list) {
    lists.at(list)->clear();
    lists.at(list)->addItems(Names);
    const int index = Chosen.at(list);
    lists.at(list)->setCurrentIndex(index >= 0 && index < Names.size() ? index : -1);
  }
  rbField->setEnabled(!Names.isEmpty());
}

QWidget* Tfrm2DBarcode::NewLookGroup()
{
  auto* look = new QGroupBox(WithoutFirstColon(108), this);
  auto* form = new QFormLayout(look);
  form->addRow(NewCaptionLabel("cxLabel7", 62, look), cmbBackColor);
  form->addRow(NewCaptionLabel("cxLabel8", 63, look), cmbBarColor);
  form->addRow(chkBackTrans);
  form->addRow(NewCaptionLabel("cxLabel10", 68, look), cmbBarRot);
  return look;
}

void Tfrm2DBarcode::Load(const TKX2DBarcodeDialogFields& Fields)
{
  if (!Fields.Caption.isEmpty())
    setWindowTitle(Fields.Caption);
  cb2DBarCodeType->setCurrentIndex(std::clamp(Fields.TypeIndex, 0, cb2DBarCodeType->count() - 1));
  cbQRkind->setCurrentIndex(std::clamp(Fields.Kind, 0, cbQRkind->count() - 1));
  cmbBarRot->setCurrentIndex(std::clamp(Fields.Angle, 0, cmbBarRot->count() - 1));
  chkBackTrans->setChecked(Fields.Transparent);
  cmbBackColor->SetColorValue(Fields.BackgroundColor);
  cmbBarColor->SetColorValue(Fields.LinesColor);
  ClearInputs();
  FRecordText = Fields.RecordText;
  LoadFieldLists(Fields.FieldNames, Fields.RecCbIndex);
  (Fields.FieldChk && rbField->isEnabled() ? rbField : rbFixed)->setChecked(true);
  if (rbFixed->isChecked())
    ShowTyped(Fields.Content);
  TypeChanged();
  KindChanged();
  SetContent(Fields.Content);
}

void Tfrm2DBarcode::Save(TKX2DBarcodeDialogFields& Fields) const
{
  Fields.TypeIndex = cb2DBarCodeType->currentIndex();
  Fields.Kind = cbQRkind->currentIndex();
  Fields.ActivePage = pgQRContent->currentIndex();
  Fields.FieldChk = rbField->isChecked();
  Fields.Content = FContent;
  Fields.Transparent = chkBackTrans->isChecked();
  Fields.BackgroundColor = cmbBackColor->ColorValue();
  Fields.LinesColor = cmbBarColor->ColorValue();
  Fields.Angle = cmbBarRot->currentIndex();
  const std::array<QComboBox*, 12> lists = FieldLists();
  for (std::size_t list = 0; list < lists.size(); ++list)
    Fields.RecCbIndex.at(list) = lists.at(list)->currentIndex();
}

void Tfrm2DBarcode::TypeChanged()
{
  static const char* const Captions[] = {"Create QR Code", "Create DataMatrix", "Create PDF417"};
  const int type = std::max(cb2DBarCodeType->currentIndex(), 0);
  btnCreateBarCode->setText(QLatin1String(Captions[type]));
  cbQRkind->setEnabled(type == 0);
  SetContent(FContent);
}

void Tfrm2DBarcode::KindChanged()
{
  const int kind = cbQRkind->currentIndex();
  pgQRContent->setCurrentIndex(PageOfKind(kind) + (rbField->isChecked() ? First2DDataPage : 0));
  for (QLabel* label : {lbUrlEmail, lbQRDataUrlEmail}) {
    if (kind == 1)
      label->setText(LanguageText(189));
    else if (kind == 2)
      label->setText(LanguageText(195));
    else if (kind == 3)
      label->setText(QStringLiteral("Phone No."));
  }
}

void Tfrm2DBarcode::CreateContent()
{
  const int kind = std::max(cbQRkind->currentIndex(), 0);
  if (rbField->isChecked()) {
    T2DFieldChoice chosen;
    const std::array<QComboBox*, 12> lists = FieldLists();
    for (std::size_t list = 0; list < lists.size(); ++list)
      chosen.at(list) = lists.at(list)->currentText();
    SetContent(FieldTemplateContent(pgQRContent->currentIndex(), kind, chosen));
    return;
  }
  T2DTypedContent typed;
  typed.Text = memBarCode->toPlainText();
  typed.Address = txtQRUrlEmail->text();
  typed.SmsNumber = txtSMS->text();
  typed.SmsMessage = memSMS->toPlainText();
  typed.Card = {txtQRAddName->text(), txtQRAddCompany->text(), txtQRAddAddress->text(), txtQRAddTel1->text(),
                txtQRAddTel2->text(), txtQRAddEmail->text(),   txtQRAddURL->text(),     memQRAddNote->toPlainText()};
  SetContent(TypedContent(static_cast<T2DContentKind>(kind), typed));
}

void Tfrm2DBarcode::ClearInputs()
{
  for (QLineEdit* edit : pgQRContent->findChildren<QLineEdit*>())
    edit->clear();
  for (QPlainTextEdit* memo : pgQRContent->findChildren<QPlainTextEdit*>())
    memo->clear();
  for (QComboBox* list : FieldLists())
    list->setCurrentIndex(-1);
}

// Content built earlier goes back into the typed boxes of its kind's page.
void Tfrm2DBarcode::ShowTyped(const QString& Content)
{
  const T2DTypedContent typed =
      ParseTypedContent(static_cast<T2DContentKind>(std::max(cbQRkind->currentIndex(), 0)), Content);
  memBarCode->setPlainText(typed.Text);
  txtQRUrlEmail->setText(typed.Address);
  txtSMS->setText(typed.SmsNumber);
  memSMS->setPlainText(typed.SmsMessage);
  txtQRAddName->setText(typed.Card.Name);
  txtQRAddCompany->setText(typed.Card.Company);
  txtQRAddAddress->setText(typed.Card.Address);
  txtQRAddTel1->setText(typed.Card.Phone1);
  txtQRAddTel2->setText(typed.Card.Phone2);
  txtQRAddEmail->setText(typed.Card.Email);
  txtQRAddURL->setText(typed.Card.Url);
  memQRAddNote->setPlainText(typed.Card.Note);
}

void Tfrm2DBarcode::SetContent(const QString& Content)
{
  FContent = Content;
  const QString Shown = PreviewedContent(Content);
  FEncoding = Shown.isEmpty()
                  ? TBarcodeEncoding{}
                  : Encode2DBarcode(static_cast<T2DSymbology>(std::max(cb2DBarCodeType->currentIndex(), 0)), Shown);
  ShowSymbol();
}

// The content built from fields names them; the preview shows the symbol the
// current record gives, as the page does.
QString Tfrm2DBarcode::PreviewedContent(const QString& Content) const
{
  if (Content.isEmpty() || !rbField->isChecked() || !FRecordText)
    return Content;
  T2DFieldChoice Chosen;
  const std::array<QComboBox*, 12> Lists = FieldLists();
  for (std::size_t List = 0; List < Lists.size(); ++List)
    Chosen.at(List) = Lists.at(List)->currentText();
  return RecordContent(pgQRContent->currentIndex(), std::max(cbQRkind->currentIndex(), 0), Chosen, FRecordText);
}

void Tfrm2DBarcode::ShowSymbol()
{
  cmbBackColor->setEnabled(!chkBackTrans->isChecked());
  lblReason->setText(FEncoding.Reason);
  gbPreview->update();
}

TKXPBarcodeLook Tfrm2DBarcode::SymbolLook() const
{
  return {cmbBarRot->currentIndex() * 90,
          cmbBarColor->ColorValue(),
          cmbBackColor->ColorValue(),
          chkBackTrans->isChecked(),
          {}};
}

QSize Tfrm2DBarcode::SymbolSizePx() const
{
  static constexpr QSize Sizes[] = {{220, 220}, {92, 91}, {684, 286}};
  const QSize size = Sizes[std::clamp(cb2DBarCodeType->currentIndex(), 0, 2)];
  return cmbBarRot->currentIndex() % 2 == 1 ? size.transposed() : size;
}

// Content the symbology cannot take is kept, but the user hears why it will
// not print.
void Tfrm2DBarcode::Confirm()
{
  if (!FContent.isEmpty() && !FEncoding.Symbol)
    PresentMessage(this, windowTitle(),
                   QStringLiteral("This symbol cannot hold the content and will not print: %1").arg(FEncoding.Reason),
                   TMessageIcon::Warning, TMessageButtons::Ok);
  accept();
}
