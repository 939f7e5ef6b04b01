#pragma once

#include "document/KXDImageDataOption.h"
#include "platform/Picture.h"
#include "platform/db/DbRecord.h"

#include <QString>

class TDbDataset;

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

// What the data-picture dialog shows and hands back.
struct TKXDataPictureDialogFields {
  QString Caption;
  // The linked records: the dialog lists their fields and looks through them
  // for a picture to preview, standing on the same record again afterwards.
  TDbDataset* DataSet = nullptr;
  // In: the field chosen first (empty: the first one); out: the one chosen.
  QString DataField;
  // The values of the record the design shows: the preview starts from its
  // picture, wherever other views left the data set's cursor.
  TDbRecord CurrentRecord;
  TKXImageDataOption Options;
  // Out: the preview's picture, the field value it came from, and whether
  // that was the current record's value.
  TPicture Preview;
  QString ResultDisplayText;
  bool PictureOK = false;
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
  // The data-picture dialog, modal; true on OK with the fields as chosen.
  virtual bool EditDataPicture(TKXDataPictureDialogFields&) { return false; }
  // The clip-art browser, modal, captioned Caption, over the local library
  // when LocalClipArt is set; true on OK with the chosen file in FileName.
  virtual bool ChooseClipArtFile(const QString& Caption, bool LocalClipArt, QString& FileName) { return false; }
};
