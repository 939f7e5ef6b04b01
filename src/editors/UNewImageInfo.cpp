#include "editors/UNewImageInfo.h"

#include "common/KXLanguageResource.h"
#include "common/uCommonMessages.h"
#include "document/KXDImage.h"
#include "editors/KXPictureFit.h"
#include "platform/PictureLoader.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

constexpr QSize PreviewPanelSize(240, 180);

QComboBox* NewChoice(QWidget* Parent, const char* Name, const QStringList& Items)
{
  auto* Box = new QComboBox(Parent);
  Box->setObjectName(QLatin1String(Name));
  Box->addItems(Items);
  return Box;
}

TJPEGOptions JpegOptionsOf(const TJpegOption& Option)
{
  TJPEGOptions Options;
  Options.PixelFormat = Option.FPixelFormat;
  Options.Scale = Option.FScale;
  Options.Grayscale = Option.FGrayscale != 0;
  Options.Performance = Option.FPerformance;
  Options.ProgressiveDisplay = Option.FProgressiveDisplay;
  return Options;
}

QString SizeText(QSize Size)
{
  return QStringLiteral("%1 * %2").arg(Size.width()).arg(Size.height());
}

} // namespace

TfrmNewImageInfo::TfrmNewImageInfo(QWidget* Owner)
    : QDialog(Owner), pgcImageInfo(new QTabBar(this)), rgAlign(new QButtonGroup(this)), imgPreview(nullptr),
      pnImgSizeInfo(new QLabel(this)),
      cbScale(NewChoice(this, "cbScale",
                        {QStringLiteral("1:1"), QStringLiteral("1:2"), QStringLiteral("1:4"), QStringLiteral("1:8")})),
      cbPixelFormat(NewChoice(this, "cbPixelFormat", {QStringLiteral("24 bit"), QStringLiteral("8 bit")})),
      cbColorSpace(NewChoice(this, "cbColorSpace", {QStringLiteral("Colour"), QStringLiteral("Grey")})),
      cbPerformance(NewChoice(this, "cbPerformance", {QStringLiteral("Quality"), QStringLiteral("Speed")})),
      cbProgressive(new QCheckBox(QStringLiteral("Progressive JPEG"), this)),
      btnChangeImage(new QPushButton(LanguageText(115), this)), btnOk(new QPushButton(LanguageText(69), this)),
      btnCancel(new QPushButton(LanguageText(70), this)), FPreviewPanel(new QWidget(this))
{
  pgcImageInfo->setObjectName(QStringLiteral("pgcImageInfo"));
  pnImgSizeInfo->setObjectName(QStringLiteral("pnImgSizeInfo"));
  btnChangeImage->setObjectName(QStringLiteral("btnChangeImage"));
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  cbProgressive->setObjectName(QStringLiteral("cbProgressive"));

  auto* AlignBox = new QGroupBox(LanguageText(111), this);
  auto* AlignColumn = new QVBoxLayout(AlignBox);
  const int AlignTexts[] = {167, 112, 113, 114};
  for (int Item = 0; Item < 4; ++Item) {
    auto* Choice = new QRadioButton(LanguageText(AlignTexts[Item]), AlignBox);
    Choice->setObjectName(QStringLiteral("rgAlign%1").arg(Item));
    rgAlign->addButton(Choice, Item);
    AlignColumn->addWidget(Choice);
  }
  auto* Caution = new QLabel(LanguageText(288).remove(QLatin1Char('\r')), this);
  Caution->setStyleSheet(QStringLiteral("color: blue"));

  auto* JpegBox = new QGroupBox(QStringLiteral("JPEG"), this);
  auto* JpegForm = new QFormLayout(JpegBox);
  JpegForm->addRow(cbScale);
  JpegForm->addRow(cbPixelFormat);
  JpegForm->addRow(cbColorSpace);
  JpegForm->addRow(cbPerformance);
  JpegForm->addRow(cbProgressive);

  auto* Options = new QVBoxLayout;
  Options->addWidget(AlignBox);
  Options->addWidget(Caution);
  Options->addWidget(btnChangeImage);
  Options->addWidget(JpegBox);

  FPreviewPanel->setFixedSize(PreviewPanelSize);
  imgPreview = new QLabel(FPreviewPanel);
  imgPreview->setObjectName(QStringLiteral("imgPreview"));
  auto* PreviewColumn = new QVBoxLayout;
  PreviewColumn->addWidget(FPreviewPanel);
  PreviewColumn->addWidget(pnImgSizeInfo);
  PreviewColumn->addStretch();

  auto* Middle = new QHBoxLayout;
  Middle->addLayout(Options);
  Middle->addLayout(PreviewColumn);
  auto* Buttons = new QHBoxLayout;
  Buttons->addStretch();
  Buttons->addWidget(btnOk);
  Buttons->addWidget(btnCancel);
  auto* Layout = new QVBoxLayout(this);
  Layout->addWidget(pgcImageInfo);
  Layout->addLayout(Middle);
  Layout->addLayout(Buttons);

  connect(pgcImageInfo, &QTabBar::currentChanged, this, &TfrmNewImageInfo::pgcImageInfoChange);
  connect(rgAlign, &QButtonGroup::idClicked, this, &TfrmNewImageInfo::rgAlignClick);
  connect(btnChangeImage, &QPushButton::clicked, this, &TfrmNewImageInfo::btnChangeImageClick);
  connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  int Tag = 1;
  for (QComboBox* Box : {cbScale, cbPixelFormat, cbColorSpace, cbPerformance}) {
    connect(Box, &QComboBox::activated, this, [this, Tag](int Item) { JpegControlChanged(Tag, Item); });
    ++Tag;
  }
  connect(cbProgressive, &QCheckBox::clicked, this, [this](bool Checked) {
    if (TJpegOption* Option = CurrentOption())
      Option->FProgressiveDisplay = Checked;
  });
}

void TfrmNewImageInfo::showEvent(QShowEvent* Event)
{
  if (!FShown)
    FormShow();
  QDialog::showEvent(Event);
}

void TfrmNewImageInfo::FormShow()
{
  FShown = true;
  ImageOptionList.clear();
  for (const TKXImage* Image : ImageList) {
    TJpegOption Option;
    if (Image->Picture().Format() == TPictureFormat::pfJPEG) {
      const TJPEGOptions& Jpeg = Image->Picture().JPEGOptions();
      Option.FPixelFormat = Jpeg.PixelFormat;
      Option.FScale = Jpeg.Scale;
      Option.FGrayscale = Jpeg.Grayscale ? 1 : 0;
      Option.FPerformance = Jpeg.Performance;
      Option.FProgressiveDisplay = Jpeg.ProgressiveDisplay;
      Option.FProgressiveEncoding = Image->Picture().ProgressiveEncoding();
    }
    ImageOptionList.push_back(Option);
  }
  const QSignalBlocker Quiet(pgcImageInfo);
  while (pgcImageInfo->count() > 0)
    pgcImageInfo->removeTab(0);
  for (size_t i = 0; i < ImageList.size(); ++i)
    pgcImageInfo->addTab(LanguageText(11) + QStringLiteral(" %1").arg(i + 1));
  pgcImageInfoChange(0);
}

TKXImage* TfrmNewImageInfo::CurrentImage() const
{
  const int Index = pgcImageInfo->currentIndex();
  return Index >= 0 && size_t(Index) < ImageList.size() ? ImageList[size_t(Index)] : nullptr;
}

TJpegOption* TfrmNewImageInfo::CurrentOption()
{
  const int Index = pgcImageInfo->currentIndex();
  return Index >= 0 && size_t(Index) < ImageOptionList.size() ? &ImageOptionList[size_t(Index)] : nullptr;
}

void TfrmNewImageInfo::pgcImageInfoChange(int)
{
  const TKXImage* Image = CurrentImage();
  const TJpegOption* Option = CurrentOption();
  if (Image == nullptr || Option == nullptr)
    return;
  const bool Jpeg = Image->Picture().Format() == TPictureFormat::pfJPEG;
  for (QWidget* Control : std::initializer_list<QWidget*>{cbScale, cbPixelFormat, cbColorSpace, cbPerformance})
    Control->setEnabled(Jpeg);
  cbScale->setCurrentIndex(Jpeg ? Option->FScale : 0);
  cbPixelFormat->setCurrentIndex(Jpeg ? Option->FPixelFormat : 0);
  cbColorSpace->setCurrentIndex(Jpeg ? Option->FGrayscale : 0);
  cbPerformance->setCurrentIndex(Jpeg ? Option->FPerformance : 0);
  cbProgressive->setEnabled(Jpeg && Option->FProgressiveEncoding);
  cbProgressive->setChecked(Jpeg && Option->FProgressiveDisplay);
  rgAlign->button(Option->FImageAlign)->setChecked(true);
  ShowPreview();
}

void TfrmNewImageInfo::rgAlignClick(int Item)
{
  if (TJpegOption* Option = CurrentOption(); Option != nullptr && Item >= 0)
    Option->FImageAlign = Item;
  ShowPreview();
}

void TfrmNewImageInfo::JpegControlChanged(int Tag, int Item)
{
  TJpegOption* Option = CurrentOption();
  if (Option == nullptr)
    return;
  int* Fields[] = {&Option->FScale, &Option->FPixelFormat, &Option->FGrayscale, &Option->FPerformance};
  *Fields[Tag - 1] = Item;
}

void TfrmNewImageInfo::ShowPreview()
{
  const TKXImage* Image = CurrentImage();
  const int Item = rgAlign->checkedId();
  if (Image == nullptr)
    return;
  const QImage& Picture = Image->Picture().Image();
  const QSize Panel = PreviewPanelSize;
  QSize Shown = Picture.size();
  if ((Item == 0 || Item == 2) && Picture.width() > 0 && Picture.height() > 0) {
    Shown = QSize(Picture.width() * Panel.height() / Picture.height(), Panel.height());
    if (Shown.width() > Panel.width())
      Shown = QSize(Panel.width(), Picture.height() * Panel.width() / Picture.width());
    if (Item == 2)
      Shown -= QSize(12, 12);
  } else if (Item == 3) {
    Shown = Panel;
  }
  imgPreview->setGeometry(QRect(QPoint(0, 0), Shown));
  imgPreview->setPixmap(Picture.isNull() ? QPixmap()
                                         : QPixmap::fromImage(Picture.scaled(Shown.expandedTo(QSize(1, 1)))));
  const std::optional<QSize> Reduced =
      Item == 0 ? ReducedPictureSize(Picture.size(), meLabelWidth, mnPixelsPerInch, mnStateZoom) : std::nullopt;
  pnImgSizeInfo->setText(SizeText(Reduced ? *Reduced : Picture.size()));
}

void TfrmNewImageInfo::btnChangeImageClick()
{
  TKXImage* Image = CurrentImage();
  const TJpegOption* Option = CurrentOption();
  if (Image == nullptr || Option == nullptr)
    return;
  const QString FileName = QFileDialog::getOpenFileName(this, QStringLiteral("Open Image file"));
  if (FileName.isEmpty())
    return;
  try {
    Image->SetPicture(LoadPictureFile(FileName, JpegOptionsOf(*Option)));
    Image->strSrcName = FileName;
  } catch (const EPictureError& Error) {
    ErrorBoxOwned(this, Error.Message());
    return;
  }
  TJpegOption& Changed = ImageOptionList[size_t(pgcImageInfo->currentIndex())];
  Changed.FProgressiveEncoding = Image->Picture().ProgressiveEncoding();
  pgcImageInfoChange(pgcImageInfo->currentIndex());
}

void TfrmNewImageInfo::ApplyToImages() const
{
  for (size_t i = 0; i < ImageList.size() && i < ImageOptionList.size(); ++i) {
    TKXImage* Image = ImageList[i];
    const TJpegOption& Option = ImageOptionList[i];
    if (Image->Picture().Format() == TPictureFormat::pfJPEG)
      Image->SetPicture(WithJPEGOptions(Image->Picture(), JpegOptionsOf(Option)));
    Image->SetImageAlign(Option.FImageAlign);
  }
}
