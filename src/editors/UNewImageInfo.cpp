#include "editors/UNewImageInfo.h"

#include "common/KXLanguageResource.h"
#include "common/uCommonMessages.h"
#include "document/KXDImage.h"
#include "editors/KXPictureInsertionWindows.h"
#include "platform/PictureLoader.h"

#include <QFileDialog>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

TfrmNewImageInfo::TfrmNewImageInfo(QWidget* Owner)
    : QDialog(Owner), pgcImageInfo(new QTabBar(this)), pnImageOpt(new TImageOptionPanel(this))
{
  pgcImageInfo->setObjectName(QStringLiteral("pgcImageInfo"));
  auto* Layout = new QVBoxLayout(this);
  Layout->addWidget(pgcImageInfo);
  Layout->addWidget(pnImageOpt);
  Layout->addLayout(NewConfirmRow(*this, btnOk, btnCancel));

  connect(pgcImageInfo, &QTabBar::currentChanged, this, &TfrmNewImageInfo::pgcImageInfoChange);
  pnImageOpt->OnOptionChange = [this](const TJpegOption& Option) {
    const int Index = pgcImageInfo->currentIndex();
    if (Index >= 0 && size_t(Index) < ImageOptionList.size())
      ImageOptionList[size_t(Index)] = Option;
  };
  pnImageOpt->OnChangeImage = [this] { btnChangeImageClick(); };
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
  pnImageOpt->mnStateZoom = mnStateZoom;
  pnImageOpt->meLabelWidth = meLabelWidth;
  pnImageOpt->mnPixelsPerInch = logicalDpiX();
  ImageOptionList.clear();
  for (const TKXImage* Image : ImageList)
    ImageOptionList.push_back(JpegOptionOf(Image->Picture()));
  for (TJpegOption& Option : ImageOptionList)
    Option.FImageAlign = 0;
  const QSignalBlocker Quiet(pgcImageInfo);
  while (pgcImageInfo->count() > 0)
    pgcImageInfo->removeTab(0);
  for (size_t i = 0; i < ImageList.size(); ++i)
    pgcImageInfo->addTab(LanguageText(11) + QStringLiteral(" %1").arg(i + 1));
  pgcImageInfoChange(0);
}

void TfrmNewImageInfo::pgcImageInfoChange(int Index)
{
  if (Index < 0 || size_t(Index) >= ImageList.size() || size_t(Index) >= ImageOptionList.size())
    return;
  pnImageOpt->ShowPicture(ImageList[size_t(Index)]->Picture(), ImageOptionList[size_t(Index)]);
}

void TfrmNewImageInfo::btnChangeImageClick()
{
  const int Index = pgcImageInfo->currentIndex();
  if (Index < 0 || size_t(Index) >= ImageList.size())
    return;
  const QString FileName =
      QFileDialog::getOpenFileName(this, QStringLiteral("Open Image file"), QString(), PictureFileFilter());
  if (FileName.isEmpty())
    return;
  TKXImage* Image = ImageList[size_t(Index)];
  TJpegOption& Option = ImageOptionList[size_t(Index)];
  try {
    Image->SetPicture(LoadPictureFile(FileName, JpegOptionsOf(Option)));
    Image->strSrcName = FileName;
  } catch (const EPictureError& Error) {
    ErrorBoxOwned(this, Error.Message());
    return;
  }
  Option.FProgressiveEncoding = Image->Picture().ProgressiveEncoding();
  pgcImageInfoChange(Index);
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
