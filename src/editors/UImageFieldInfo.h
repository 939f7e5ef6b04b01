#pragma once

#include "document/KXDImageDataOption.h"
#include "platform/Picture.h"
#include "platform/db/DbRecord.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class TDbDataset;

// The dialog of a picture bound to a data field: the field whose values name
// the picture files, the alignment, and a preview of a picture one of the
// records names. It keeps the JPEG options in controls it does not show.
class TfrmImageFieldInfo : public QDialog {
  Q_OBJECT

public:
  explicit TfrmImageFieldInfo(QWidget* Owner);

  // The records are being browsed: only then does choosing a field look for a preview.
  bool FisImageData = false;
  // The field value whose picture the preview shows, or empty.
  QString mstrResultDisplayText;
  // The current record's value gave the preview.
  bool FPictureOK = false;
  // The record the design shows, whose picture the preview tries first.
  TDbRecord ShownRecord;

  QWidget* pnImage;
  QLabel* img;
  QLabel* pnImageErr;
  QComboBox* cbxSetField;
  QComboBox* cbxImageAlign;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;
  QToolButton* btnInfo;
  QMenu* bpmPopInfo;
  QCheckBox* chkAdvance;
  QComboBox* cbxScale;
  QComboBox* cbxPixelFormat;
  QComboBox* cbxColorSpace;
  QComboBox* cbxPerformance;
  QCheckBox* chkProgressive;

  // Lists the data set's fields but the data files' own columns; choosing
  // one then looks for its preview. An inactive data set lists nothing.
  void SetFieldList(QComboBox* AComboBox, TDbDataset* ADataSet);
  // Enables the options: alignment, colour space and pixel format take
  // Value; scale, performance and progressive take it for "ALL", its
  // opposite for "NORMAL", and stay for any other mode.
  void OptionActivation(bool Value, const QString& AstrMode);
  void SetOptions(const TKXImageDataOption& Options);
  TKXImageDataOption Options() const;
  // The preview's picture; not decoded when no record gave one.
  const TPicture& Preview() const { return FPreview; }

protected:
  // The window is kept wide enough for its whole title.
  void changeEvent(QEvent* Event) override;

private:
  void cbxSetFieldPropertiesChange();
  // The picture a field value names, decoded with the options shown.
  TPicture LoadFieldPicture(const QString& Value) const;
  // The current record's picture for the field, else the first record's
  // that gives one; the data set stands on its record again afterwards.
  TPicture FindFieldPicture(const QString& FieldName);
  void LayoutPreview(int Item);
  // An option changed: the alignment lays the preview out again, the JPEG
  // options decode a JPEG preview again.
  void CbxChkOptionsControl(bool Alignment);
  void AdvanceToggled(bool Checked);

  TDbDataset* mDataSet = nullptr;
  TPicture FPreview;
};
