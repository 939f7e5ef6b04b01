#include "editors/KXPictureInsertionWindows.h"

#include "common/uCommonMessages.h"
#include "document/KXDImage.h"
#include "document/KXDPictureGraphic.h"
#include "editors/UNewImageInfo.h"
#include "editors/uNewClipSample.h"
#include "platform/PictureLoader.h"

#include <QFileDialog>

QString PictureFileFilter()
{
  return QStringLiteral("All (*.gif *.jpg *.jpeg *.bmp *.ico *.png *.jp2 *.j2k);;CompuServe GIF Image (*.gif);;"
                        "JPEG Image File (*.jpg *.jpeg);;Bitmaps (*.bmp);;Icons (*.ico);;"
                        "Portable Network Graphics (*.png);;JPEG 2000 (*.jp2 *.j2k)");
}

bool TKXPictureInsertionWindows::ChooseClipArt(const QString& Caption, QStringList& Files)
{
  TfrmNewClipSample Browser(FOwner);
  Browser.setWindowTitle(Caption);
  Browser.mstrFormType = QStringLiteral("clipart");
  if (Browser.exec() != QDialog::Accepted)
    return false;
  Files = Browser.mmoTmp;
  return !Files.isEmpty();
}

bool TKXPictureInsertionWindows::ChooseImageFiles(QStringList& Files)
{
  Files = QFileDialog::getOpenFileNames(FOwner, QStringLiteral("Open Image file"), QString(), PictureFileFilter());
  return !Files.isEmpty();
}

bool TKXPictureInsertionWindows::ShowImageInfo(const QString& Caption, int Zoom, long double LabelWidth,
                                               std::vector<TKXGraphic*>& Images)
{
  TfrmNewImageInfo Dialog(FOwner);
  Dialog.setWindowTitle(Caption);
  Dialog.mnStateZoom = Zoom;
  Dialog.meLabelWidth = LabelWidth;
  for (TKXGraphic* Object : Images)
    if (auto* Image = dynamic_cast<TKXImage*>(Object))
      Dialog.ImageList.push_back(Image);
  if (Dialog.exec() != QDialog::Accepted)
    return false;
  Dialog.ApplyToImages();
  Images.assign(Dialog.ImageList.begin(), Dialog.ImageList.end());
  return true;
}

bool TKXPictureInsertionWindows::LoadPicture(TKXGraphic& Object, const QString& FileName)
{
  // Clip art and images alike hold a picture.
  auto* Picture = dynamic_cast<TKXPictureGraphic*>(&Object);
  if (Picture == nullptr)
    return false;
  try {
    Picture->SetPicture(LoadPictureFile(FileName));
    Picture->strSrcName = FileName;
  } catch (const EPictureError& Error) {
    ErrorBoxOwned(FOwner, Error.Message());
    return false;
  }
  return true;
}
