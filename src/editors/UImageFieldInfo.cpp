#include "editors/UImageFieldInfo.h"

#include "common/KXLanguageResource.h"
#include "common/uCommonMessages.h"
#include "document/KXDFieldDataLink.h"
#include "document/KXDImageData.h"
#include "platform/db/DbDataset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QSize PreviewPanelSize(240, 180);

const char* const InfoLines[] = {
    "▶ For image fields, high-resolution images are not available.",
    "▶ Depending on the data in the current row of the selected field, the size of the image may vary.",
    "▶ When using the Image Optimization option, the image may be converted and the resolution may be reduced.",
    ("　 If you want a resolution close to the original, please select the option 'Adjust in line with the ratio of "
     "original size'."),
    "　 (When using this option, please avoid using a large number of iterations.)",
    "▶ The image displayed in the preview is based on random data in the selected field.",
    "　 If there is no data in the selected field, the preview cannot be displayed."};

QComboBox* NewChoice(QWidget* Parent, const char* Name, const QStringList& Items)
{
  auto* Box = new QComboBox(Parent);
  Box->setObjectName(QLatin1String(Name));
  Box->addItems(Items);
  return Box;
}

} // namespace

TfrmImageFieldInfo::TfrmImageFieldInfo(QWidget* Owner)
    : QDialog(Owner), pnImage(new QWidget(this)), img(new QLabel(pnImage)),
      pnImageErr(new QLabel(QStringLiteral("Images can't be loaded."), this)),
      cbxSetField(NewChoice(this, "cbxSetField", {})),
      cbxImageAlign(NewChoice(this, "cbxImageAlign", {LanguageText(167), LanguageText(114), LanguageText(113)})),
      btnInfo(new QToolButton(this)), bpmPopInfo(new QMenu(this)),
      chkAdvance(new QCheckBox(QString::fromUtf8("이미지 고급설정"), this)),
      cbxScale(NewChoice(this, "cbxScale", {"1:1", "1:2", "1:4", "1:8"})),
      cbxPixelFormat(NewChoice(this, "cbxPixelFormat", {"24 bit", "8 bit"})),
      cbxColorSpace(NewChoice(this, "cbxColorSpace", {QString::fromUtf8("칼라"), QString::fromUtf8("흑백")})),
      cbxPerformance(NewChoice(this, "cbxPerformance", {QString::fromUtf8("화질"), QString::fromUtf8("속도")})),
      chkProgressive(new QCheckBox(QStringLiteral("Progressive JPEG"), this))
{
  pnImage->setObjectName(QStringLiteral("pnImage"));
  img->setObjectName(QStringLiteral("img"));
  pnImageErr->setObjectName(QStringLiteral("pnImageErr"));
  pnImageErr->setAlignment(Qt::AlignCenter);
  pnImage->setFixedSize(PreviewPanelSize);
  pnImageErr->setFixedSize(PreviewPanelSize);
  img->setScaledContents(true);
  chkAdvance->setObjectName(QStringLiteral("chkAdvance"));
  chkProgressive->setObjectName(QStringLiteral("chkProgressive"));
  // The JPEG options are kept, not offered: they stay out of the layout.
  for (QWidget* Hidden : std::initializer_list<QWidget*>{chkAdvance, cbxScale, cbxPixelFormat, cbxColorSpace,
                                                         cbxPerformance, chkProgressive})
    Hidden->hide();

  btnInfo->setObjectName(QStringLiteral("btnInfo"));
  btnInfo->setText(QStringLiteral("?"));
  btnInfo->setMenu(bpmPopInfo);
  btnInfo->setPopupMode(QToolButton::InstantPopup);
  bpmPopInfo->setObjectName(QStringLiteral("bpmPopInfo"));
  int Tag = 1;
  for (const char* Line : InfoLines) {
    QAction* Item = bpmPopInfo->addAction(QString::fromUtf8(Line));
    Item->setToolTip(Item->text());
    Item->setData(Tag++);
  }

  auto* Preview = new QGroupBox(LanguageText(71), this);
  Preview->setObjectName(QStringLiteral("lgpPreview"));
  auto* PreviewLayout = new QVBoxLayout(Preview);
  PreviewLayout->addWidget(pnImage);
  PreviewLayout->addWidget(pnImageErr);
  auto* Choices = new QFormLayout;
  Choices->addRow(LanguageText(290), cbxSetField);
  Choices->addRow(LanguageText(111), cbxImageAlign);
  btnOK = new QPushButton(LanguageText(69), this);
  btnCancel = new QPushButton(LanguageText(70), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnOK->setEnabled(false);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* Buttons = new QHBoxLayout;
  Buttons->addWidget(btnInfo);
  Buttons->addStretch();
  Buttons->addWidget(btnOK);
  Buttons->addWidget(btnCancel);
  auto* Layout = new QVBoxLayout(this);
  Layout->addWidget(Preview);
  Layout->addLayout(Choices);
  Layout->addLayout(Buttons);
  pnImage->hide();

  connect(cbxImageAlign, &QComboBox::activated, this, [this] { CbxChkOptionsControl(true); });
  for (QComboBox* Box : {cbxScale, cbxPixelFormat, cbxColorSpace, cbxPerformance})
    connect(Box, &QComboBox::activated, this, [this] { CbxChkOptionsControl(false); });
  connect(chkProgressive, &QCheckBox::clicked, this, [this] { CbxChkOptionsControl(false); });
  connect(chkAdvance, &QCheckBox::clicked, this, &TfrmImageFieldInfo::AdvanceToggled);
}

void TfrmImageFieldInfo::SetFieldList(QComboBox* AComboBox, TDbDataset* ADataSet)
{
  AComboBox->disconnect(this);
  AComboBox->clear();
  if (ADataSet == nullptr) {
    mDataSet = nullptr;
    return;
  }
  if (!ADataSet->Active())
    return;
  AComboBox->addItems(MergeFieldNames(*ADataSet));
  AComboBox->setCurrentIndex(-1);
  mDataSet = ADataSet;
  connect(AComboBox, &QComboBox::currentIndexChanged, this, &TfrmImageFieldInfo::cbxSetFieldPropertiesChange);
}

void TfrmImageFieldInfo::OptionActivation(bool Value, const QString& AstrMode)
{
  for (QWidget* Item : std::initializer_list<QWidget*>{cbxImageAlign, cbxColorSpace, cbxPixelFormat})
    Item->setEnabled(Value);
  const QString Mode = AstrMode.toUpper();
  if (Mode != QLatin1String("ALL") && Mode != QLatin1String("NORMAL"))
    return;
  const bool Rest = Mode == QLatin1String("ALL") ? Value : !Value;
  for (QWidget* Item : std::initializer_list<QWidget*>{cbxScale, cbxPerformance, chkProgressive})
    Item->setEnabled(Rest);
}

void TfrmImageFieldInfo::SetOptions(const TKXImageDataOption& Options)
{
  cbxImageAlign->setCurrentIndex(Options.ImageAlign);
  cbxScale->setCurrentIndex(Options.Scale);
  cbxPixelFormat->setCurrentIndex(Options.PixelFormatForJPG);
  cbxColorSpace->setCurrentIndex(Options.GrayscaleForJPG);
  cbxPerformance->setCurrentIndex(Options.PerformanceForJPG);
  chkProgressive->setChecked(Options.ProgressiveDisplayForJPG);
  // Only the settings that keep records quick leave the advanced options off.
  const bool Quick = Options.PerformanceForJPG == 1 && Options.Scale == 3 && !Options.ProgressiveDisplayForJPG;
  chkAdvance->setChecked(!Quick);
  if (FPreview.IsDecoded())
    OptionActivation(true, Quick ? QStringLiteral("normal") : QStringLiteral("all"));
}

TKXImageDataOption TfrmImageFieldInfo::Options() const
{
  TKXImageDataOption Options;
  Options.ImageAlign = std::max(0, cbxImageAlign->currentIndex());
  Options.Scale = std::max(0, cbxScale->currentIndex());
  Options.PixelFormatForJPG = std::max(0, cbxPixelFormat->currentIndex());
  Options.GrayscaleForJPG = std::max(0, cbxColorSpace->currentIndex());
  Options.PerformanceForJPG = std::max(0, cbxPerformance->currentIndex());
  Options.ProgressiveDisplayForJPG = chkProgressive->isChecked();
  return Options;
}

TPicture TfrmImageFieldInfo::LoadFieldPicture(const QString& Value) const
{
  return LoadRecordPicture(DataPictureFileName(Value), Options());
}

TPicture TfrmImageFieldInfo::FindFieldPicture(const QString& FieldName)
{
  std::optional<TDbField> Field = mDataSet->FindField(FieldName);
  if (!Field || mDataSet->IsEmpty()) {
    FPictureOK = false;
    mstrResultDisplayText.clear();
    return {};
  }
  const QString Current = ShownRecord.HasField(FieldName) ? ShownRecord.DisplayText(FieldName) : Field->DisplayText();
  TPicture Found = LoadFieldPicture(Current);
  FPictureOK = Found.IsDecoded();
  mstrResultDisplayText = FPictureOK ? Current : QString();
  if (FPictureOK)
    return Found;
  const int RecNo = mDataSet->RecNo();
  for (mDataSet->First(); !mDataSet->Eof(); mDataSet->Next()) {
    const QString Value = Field->DisplayText();
    Found = LoadFieldPicture(Value);
    if (Found.IsDecoded()) {
      mstrResultDisplayText = Value;
      break;
    }
  }
  mDataSet->First();
  mDataSet->MoveBy(RecNo - 1);
  return Found;
}

void TfrmImageFieldInfo::changeEvent(QEvent* Event)
{
  QDialog::changeEvent(Event);
  if (Event->type() != QEvent::WindowTitleChange)
    return;
  // The title bar holds the title in a bold face beside the window's icon
  // and its buttons.
  constexpr int TitleBarExtraPx = 160;
  QFont TitleFont = font();
  TitleFont.setBold(true);
  setMinimumWidth(QFontMetrics(TitleFont).horizontalAdvance(windowTitle()) + TitleBarExtraPx);
}

void TfrmImageFieldInfo::cbxSetFieldPropertiesChange()
{
  if (!FisImageData || cbxSetField->currentIndex() < 0 || mDataSet == nullptr)
    return;
  FPreview = FindFieldPicture(cbxSetField->currentText());
  const bool Shown = FPreview.IsDecoded();
  pnImageErr->setVisible(!Shown);
  pnImage->setVisible(Shown);
  btnOK->setEnabled(Shown);
  chkAdvance->setEnabled(Shown);
  if (Shown) {
    OptionActivation(true, chkAdvance->isChecked() ? QStringLiteral("all") : QString());
    LayoutPreview(cbxImageAlign->currentIndex());
  } else {
    OptionActivation(false, QStringLiteral("all"));
  }
}

void TfrmImageFieldInfo::LayoutPreview(int Item)
{
  const QImage& Picture = FPreview.Image();
  QSize Shown = PreviewPanelSize;
  if ((Item == 0 || Item == 2) && Picture.width() > 0 && Picture.height() > 0) {
    Shown = QSize(Picture.width() * PreviewPanelSize.height() / Picture.height(), PreviewPanelSize.height());
    if (Shown.width() > PreviewPanelSize.width())
      Shown = QSize(PreviewPanelSize.width(), Picture.height() * PreviewPanelSize.width() / Picture.width());
    if (Item == 2)
      Shown -= QSize(12, 12);
  }
  img->setGeometry(QRect(QPoint(0, 0), Shown.expandedTo(QSize(1, 1))));
  img->setPixmap(Picture.isNull() ? QPixmap() : QPixmap::fromImage(Picture));
}

void TfrmImageFieldInfo::CbxChkOptionsControl(bool Alignment)
{
  if (!FPreview.IsDecoded() && !mstrResultDisplayText.isEmpty())
    FPreview = LoadFieldPicture(mstrResultDisplayText);
  if (!FPreview.IsDecoded())
    return;
  if (Alignment) {
    LayoutPreview(cbxImageAlign->currentIndex());
    return;
  }
  // A JPEG is decoded again with the options as they now stand.
  if (IsJpegFileName(mstrResultDisplayText)) {
    FPreview = LoadFieldPicture(mstrResultDisplayText);
    LayoutPreview(cbxImageAlign->currentIndex());
  }
}

void TfrmImageFieldInfo::AdvanceToggled(bool Checked)
{
  if (Checked) {
    const QString Warning = QString::fromUtf8("해당 설정을 사용하며 불러올 데이터가 많을 시\n"
                                              "이미지를 불러올 수 없는 오류가 발생할 수 있습니다.\n"
                                              "사용하시겠습니까?");
    if (QuestionBoxOwned(this, Warning))
      OptionActivation(true, QStringLiteral("all"));
    else
      chkAdvance->setChecked(false);
    return;
  }
  if (cbxScale->currentIndex() != 3)
    cbxScale->setCurrentIndex(3);
  if (cbxPerformance->currentIndex() != 1)
    cbxPerformance->setCurrentIndex(1);
  chkProgressive->setChecked(false);
  OptionActivation(true, QStringLiteral("normal"));
}
