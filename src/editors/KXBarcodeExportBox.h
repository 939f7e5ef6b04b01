#pragma once

#include "platform/BarcodeSymbol.h"
#include "printengine/KXPBarcodeDrawer.h"

#include <QGroupBox>
#include <QSize>

#include <functional>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

// What a barcode dialog hands over for export: its symbol as it stands (none
// while the content is refused or not built), drawn with Look at SizePx.
struct TKXBarcodeExportSubject {
  TBarcodeSymbolPtr Symbol;
  TKXPBarcodeLook Look;
  QSize SizePx;
};

// The "Save" group of the barcode dialogs: a bitmap or a scalable picture of
// the symbol, written to a file or put on the clipboard. The scalable format
// we can write is SVG, so the metafile item writes that. Format and
// destination are chosen once per dialog and kept between exports.
class TKXBarcodeExportBox : public QGroupBox {
  Q_OBJECT

public:
  using TSubjectSource = std::function<TKXBarcodeExportSubject()>;

  // BaseName names the file the box proposes ("barcode" gives barcode.svg in
  // the home folder).
  TKXBarcodeExportBox(const QString& BaseName, TSubjectSource Subject, QWidget* Parent);

  QRadioButton* rbBitmapFile;
  QRadioButton* rbMetaFile;
  QRadioButton* rbSaveToFile;
  QRadioButton* rbCopyToClipboard;
  QLineEdit* FilenameEdit1;
  QToolButton* btnBrowse;
  QPushButton* btnSave;

private:
  QString ExportExtension() const;
  void BrowseExportFile();
  void Export();
  void SaveToFile(const QString& FileName, const TKXBarcodeExportSubject& Subject);
  void CopyToClipboard(const TKXBarcodeExportSubject& Subject);

  QString FBaseName;
  TSubjectSource FSubject;
};
