#include "editors/UImageInfo.h"

#include "common/uCommonMessages.h"
#include "editors/KXPictureInsertionWindows.h"
#include "platform/PictureLoader.h"

#include <QFileDialog>
#include <QPushButton>
#include <QVBoxLayout>

TfrmImageInfo::TfrmImageInfo(QWidget* Owner) : QDialog(Owner), pnImageOpt(new TImageOptionPanel(this))
{
  auto* Layout = new QVBoxLayout(this);
  Layout->addWidget(pnImageOpt);
  Layout->addLayout(NewConfirmRow(*this, btnOk, btnCancel));
  pnImageOpt->OnChangeImage = [this] {
    const QString Chosen =
        QFileDialog::getOpenFileName(this, QStringLiteral("Open Image file"), InitialFolder, PictureFileFilter());
    if (!Chosen.isEmpty())
      ChangeImageFile(Chosen);
  };
}

void TfrmImageInfo::SetPicture(const TPicture& Value, int ImageAlign)
{
  FPicture = Value;
  pnImageOpt->mnStateZoom = mnStateZoom;
  pnImageOpt->meLabelWidth = meLabelWidth;
  pnImageOpt->mnPixelsPerInch = logicalDpiX();
  TJpegOption Option = JpegOptionOf(Value);
  Option.FImageAlign = ImageAlign;
  pnImageOpt->ShowPicture(Value, Option);
}

TPicture TfrmImageInfo::Picture() const
{
  return WithJPEGOptions(FPicture, JpegOptionsOf(pnImageOpt->Option()));
}

bool TfrmImageInfo::ChangeImageFile(const QString& FileName)
{
  TJpegOption Option = pnImageOpt->Option();
  try {
    FPicture = LoadPictureFile(FileName, JpegOptionsOf(Option));
  } catch (const EPictureError& Error) {
    ErrorBoxOwned(this, Error.Message());
    return false;
  }
  FFileName = FileName;
  Option.FProgressiveEncoding = FPicture.ProgressiveEncoding();
  pnImageOpt->ShowPicture(FPicture, Option);
  return true;
}
