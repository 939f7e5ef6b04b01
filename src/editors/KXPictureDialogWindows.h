#pragma once

#include "document/KXDPictureDialogs.h"

class QWidget;

// The picture objects' editors as windows: the picture-open dialog, the
// picture dialog and the data-picture dialog.
class TKXPictureDialogWindows : public TKXPictureDialogs {
public:
  explicit TKXPictureDialogWindows(QWidget* Owner) : FOwner(Owner) {}

  bool ChoosePictureFile(const QString& InitialFolder, QString& FileName) override;
  bool EditPicture(TKXPictureDialogFields& Fields) override;
  bool EditDataPicture(TKXDataPictureDialogFields& Fields) override;

private:
  QWidget* FOwner;
};
