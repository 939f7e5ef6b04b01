#include "editors/KXPictureDialogWindows.h"

#include "editors/KXPictureInsertionWindows.h"
#include "editors/UImageInfo.h"

#include <QFileDialog>

bool TKXPictureDialogWindows::ChoosePictureFile(const QString& InitialFolder, QString& FileName)
{
  FileName =
      QFileDialog::getOpenFileName(FOwner, QStringLiteral("Open Image file"), InitialFolder, PictureFileFilter());
  return !FileName.isEmpty();
}

bool TKXPictureDialogWindows::EditPicture(TKXPictureDialogFields& Fields)
{
  TfrmImageInfo Dialog(FOwner);
  Dialog.setWindowTitle(Fields.Caption);
  Dialog.mnStateZoom = Fields.Zoom;
  Dialog.meLabelWidth = Fields.LabelWidth;
  Dialog.InitialFolder = Fields.InitialFolder;
  Dialog.SetPicture(Fields.Picture, Fields.ImageAlign);
  if (Dialog.exec() != QDialog::Accepted)
    return false;
  Fields.Picture = Dialog.Picture();
  Fields.ImageAlign = Dialog.ImageAlign();
  Fields.FileName = Dialog.FileName();
  return true;
}
