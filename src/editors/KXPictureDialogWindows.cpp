#include "editors/KXPictureDialogWindows.h"

#include "editors/KXPictureInsertionWindows.h"
#include "editors/UClipart.h"
#include "editors/UImageFieldInfo.h"
#include "editors/UImageInfo.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>

#include <algorithm>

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

bool TKXPictureDialogWindows::EditDataPicture(TKXDataPictureDialogFields& Fields)
{
  TfrmImageFieldInfo Dialog(FOwner);
  Dialog.setWindowTitle(Fields.Caption);
  Dialog.FisImageData = true;
  Dialog.mstrResultDisplayText = Fields.ResultDisplayText;
  Dialog.ShownRecord = Fields.CurrentRecord;
  Dialog.SetOptions(Fields.Options);
  Dialog.SetFieldList(Dialog.cbxSetField, Fields.DataSet);
  const int Chosen = Dialog.cbxSetField->findText(Fields.DataField);
  Dialog.cbxSetField->setCurrentIndex(std::max(0, Chosen));
  // Options again, now that a field may have given a preview to enable them for.
  Dialog.SetOptions(Fields.Options);
  if (Dialog.exec() != QDialog::Accepted)
    return false;
  Fields.DataField = Dialog.cbxSetField->currentText();
  Fields.Options = Dialog.Options();
  Fields.Preview = Dialog.Preview();
  Fields.ResultDisplayText = Dialog.mstrResultDisplayText;
  Fields.PictureOK = Dialog.FPictureOK;
  return true;
}

bool TKXPictureDialogWindows::ChooseClipArtFile(const QString& Caption, bool LocalClipArt, QString& FileName)
{
  TfrmClipArt Browser(FOwner);
  Browser.setWindowTitle(Caption);
  Browser.mbLocalClipArt = LocalClipArt;
  if (Browser.exec() != QDialog::Accepted)
    return false;
  FileName = Browser.edt3->text();
  return !FileName.isEmpty();
}
