#pragma once

#include "platform/Picture.h"

#include <QString>

// What the picture dialog shows and hands back.
struct TKXPictureDialogFields {
  QString Caption;
  int Zoom = 100;
  long double LabelWidth = 0; // mm, for the size note
  QString InitialFolder;      // where "Change image file..." starts
  TPicture Picture;
  int ImageAlign = 0;
  QString FileName; // the file chosen in the dialog, empty when none
};

// The dialogs the picture objects open as their editors; the editors layer
// implements them, and a page without them opens none.
class TKXPictureDialogs {
public:
  virtual ~TKXPictureDialogs() = default;
  // The picture-open dialog of a picture just drawn; false when cancelled.
  virtual bool ChoosePictureFile(const QString& InitialFolder, QString& FileName) = 0;
  // The picture dialog, modal; true on OK with the fields as chosen.
  virtual bool EditPicture(TKXPictureDialogFields& Fields) = 0;
};
