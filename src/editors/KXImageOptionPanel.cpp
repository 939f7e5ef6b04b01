#include "editors/KXImageOptionPanel.h"

#include "common/KXLanguageResource.h"
#include "editors/KXPictureFit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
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

QString SizeText(QSize Size)
{
  return QStringLiteral("%1 * %2").arg(Size.width()).arg(Size.height());
}

} // namespace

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

TJpegOption JpegOptionOf(const TPicture& Picture)
{
  TJpegOption Option;
  if (Picture.Format() != TPictureFormat::pfJPEG)
    return Option;
  const TJPEGOptions& Jpeg = Picture.JPEGOptions();
  Option.FPixelFormat = Jpeg.PixelFormat;
  Option.FScale = Jpeg.Scale;
  Option.FGrayscale = Jpeg.Grayscale ? 1 : 0;
  Option.FPerformance = Jpeg.Performance;
  Option.FProgressiveDisplay = Jpeg.ProgressiveDisplay;
  Option.FProgressiveEncoding = Picture.ProgressiveEncoding();
  return Option;
}

TImageOptionPanel::TImageOptionPanel(QWidget* Parent)
    : QWidget(Parent), rgAlign(new QButtonGroup(this)), imgPreview(nullptr), pnImgSizeInfo(new QLabel(this)),
      cbScale(NewChoice(this, "cbScale",
                        {QStringLiteral("1:1"), QStringLiteral("1:2"), QStringLiteral("1:4"), QStringLiteral("1:8")})),
      cbPixelFormat(NewChoice(this, "cbPixelFormat", {QStringLiteral("24 bit"), QStringLiteral("8 bit")})),
      cbColorSpace(NewChoice(this, "cbColorSpace", {QStringLiteral("Colour"), QStringLiteral("Grey")})),
      cbPerformance(NewChoice(this, "cbPerformance", {QStringLiteral("Quality"), QStringLiteral("Speed")})),
      cbProgressive(new QCheckBox(QStringLiteral("Progressive JPEG"), this)),
      btnChangeImage(new QPushButton(LanguageText(115), this)), FPreviewPanel(new QWidget(this))
{
  pnImgSizeInfo->setObjectName(QStringLiteral("pnImgSizeInfo"));
  btnChangeImage->setObjectName(QStringLiteral("btnChangeImage"));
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
  for (QWidget* Control :
       std::initializer_list<QWidget*>{cbScale, cbPixelFormat, cbColorSpace, cbPerformance, cbProgressive})
    JpegForm->addRow(Control);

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

  auto* Layout = new QHBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->addLayout(Options);
  Layout->addLayout(PreviewColumn);

  connect(rgAlign, &QButtonGroup::idClicked, this, &TImageOptionPanel::rgAlignClick);
  connect(btnChangeImage, &QPushButton::clicked, this, [this] {
    if (OnChangeImage)
      OnChangeImage();
  });
  int Tag = 1;
  for (QComboBox* Box : {cbScale, cbPixelFormat, cbColorSpace, cbPerformance}) {
    connect(Box, &QComboBox::activated, this, [this, Tag](int Item) { JpegControlChanged(Tag, Item); });
    ++Tag;
  }
  connect(cbProgressive, &QCheckBox::clicked, this, [this](bool Checked) {
    FOption.FProgressiveDisplay = Checked;
    Changed();
  });
}

void TImageOptionPanel::ShowPicture(const TPicture& Picture, const TJpegOption& Option)
{
  FPicture = Picture;
  FOption = Option;
  const bool Jpeg = Picture.Format() == TPictureFormat::pfJPEG;
  for (QWidget* Control : std::initializer_list<QWidget*>{cbScale, cbPixelFormat, cbColorSpace, cbPerformance})
    Control->setEnabled(Jpeg);
  cbScale->setCurrentIndex(Jpeg ? Option.FScale : 0);
  cbPixelFormat->setCurrentIndex(Jpeg ? Option.FPixelFormat : 0);
  cbColorSpace->setCurrentIndex(Jpeg ? Option.FGrayscale : 0);
  cbPerformance->setCurrentIndex(Jpeg ? Option.FPerformance : 0);
  cbProgressive->setEnabled(Jpeg && Option.FProgressiveEncoding);
  cbProgressive->setChecked(Jpeg && Option.FProgressiveDisplay);
  if (QAbstractButton* Choice = rgAlign->button(Option.FImageAlign))
    Choice->setChecked(true);
  rgAlignClick(rgAlign->checkedId());
}

void TImageOptionPanel::rgAlignClick(int Item)
{
  if (Item >= 0 && Item != FOption.FImageAlign) {
    FOption.FImageAlign = Item;
    Changed();
  }
  // Sizes are the picture's own; a large metafile's pixels are fewer.
  const QImage& Picture = FPicture.Image();
  const QSize Natural = FPicture.NaturalSize();
  const QSize Panel = PreviewPanelSize;
  QSize Shown = Natural;
  if ((Item == 0 || Item == 2) && Natural.width() > 0 && Natural.height() > 0) {
    Shown = QSize(int(qint64(Natural.width()) * Panel.height() / Natural.height()), Panel.height());
    if (Shown.width() > Panel.width())
      Shown = QSize(Panel.width(), int(qint64(Natural.height()) * Panel.width() / Natural.width()));
    if (Item == 2)
      Shown -= QSize(12, 12);
  } else if (Item == 3) {
    Shown = Panel;
  }
  imgPreview->setGeometry(QRect(QPoint(0, 0), Shown));
  imgPreview->setPixmap(Picture.isNull() ? QPixmap()
                                         : QPixmap::fromImage(Picture.scaled(Shown.expandedTo(QSize(1, 1)))));
  const std::optional<QSize> Reduced =
      Item == 0 ? ReducedPictureSize(Natural, meLabelWidth, mnPixelsPerInch, mnStateZoom) : std::nullopt;
  pnImgSizeInfo->setText(SizeText(Reduced ? *Reduced : Natural));
}

void TImageOptionPanel::JpegControlChanged(int Tag, int Item)
{
  int* Fields[] = {&FOption.FScale, &FOption.FPixelFormat, &FOption.FGrayscale, &FOption.FPerformance};
  *Fields[Tag - 1] = Item;
  Changed();
}

void TImageOptionPanel::Changed()
{
  if (OnOptionChange)
    OnOptionChange(FOption);
}

QBoxLayout* NewConfirmRow(QDialog& Dialog, QPushButton*& Ok, QPushButton*& Cancel)
{
  Ok = new QPushButton(LanguageText(69), &Dialog);
  Cancel = new QPushButton(LanguageText(70), &Dialog);
  Ok->setObjectName(QStringLiteral("btnOk"));
  Cancel->setObjectName(QStringLiteral("btnCancel"));
  QObject::connect(Ok, &QPushButton::clicked, &Dialog, &QDialog::accept);
  QObject::connect(Cancel, &QPushButton::clicked, &Dialog, &QDialog::reject);
  auto* Row = new QHBoxLayout;
  Row->addStretch();
  Row->addWidget(Ok);
  Row->addWidget(Cancel);
  return Row;
}
