#pragma once

#include "document/KXDPictureDialogs.h"

class QWidget;

// The picture objects' editors as windows: the picture-open dialog, the
// picture dialog, the data-picture dialog and the clip-art browser.
class TKXPictureDialogWindows : public TKXPictureDialogs {
public:
  explicit TKXPictureDialogWindows(QWidget* Owner) : FOwner(Owner) {}

  bool ChoosePictureFile(const QString& InitialFolder, QString& FileName) override;
  bool EditPicture(TKXPictureDialogFields& Fields) override;
  bool EditDataPicture(TKXDataPictureDialogFields& Fields) override;
  bool ChooseClipArtFile(const QString& Caption, bool LocalClipArt, QString& FileName) override;

private:
  QWidget* FOwner;
};
