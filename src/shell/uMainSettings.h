#pragma once

#include "platform/Colors.h"

#include <QString>
#include <QVariant>

#include <vector>

class TRegistry;

// The settings key of the designer under the current user.
extern const QString DesignerSettingsKey;

// The values of the settings key that the main window keeps in fields, and
// the working folders derived from them. Folder fields end with "/" unless
// their name ends in 2.
struct TMainSettings {
  QString KXBaseDir;
  QString KX9Dir;
  QString KXHelpDir;
  QString KXTempDir;
  QString KXImageDir;
  QString KXTemplateDir;
  QString KXMyDocumentsDir;
  QString KXAddressDir;
  QString KXAddressDir2;
  QString KXDataDir;
  QString KXDataDir2;
  QString KXDesignDir;
  QString KXDesignDir2;
  // Stored folders are kept as written, doubled separators included.
  bool DriveNameChk = false;

  bool ShowLabelObjEdit = true;
  bool ShowViewInsert = true;
  bool ShowRuler = true;
  bool ShowTip = true;
  QString SkinName;
  bool mbShowSelectSheet = false;

  QString KXActivePrinter;
  QString KXPrinter1;
  QString KXPrinter2;
  long double KXPrinter1_LeftMargin = 0;
  long double KXPrinter1_TopMargin = 0;
  long double KXPrinter2_LeftMargin = 0;
  long double KXPrinter2_TopMargin = 0;

  bool ClippingEnabled = false;
  bool ClippingInner = false;
  bool ClippingOuter = false;
  // The screen clipping of the pages and the clipping view button.
  bool ClippingScreenEnabled = true;
  int ImagePrintMode = 1;
  long double KXLabelOutlineWidth = 0;
  TColor KXLabelOutlineColor = 0;

  // The undo depth the pages are given; mnMaxUndoLevel is what page 0 accepted.
  int MaxUndoLevel = 0;
  int mnMaxImageUndoLevel = 0;
  bool ShowTextBorder = true;
  TColor TextBorderColor = 0;
  int TextBorderLength = 0;

  QString mstrDefaultSheetComp;
  QString mstrDefaultSheetType;
  QString mstrDefaultSheetCode;
  // "Type ( Code )" of the default stock, empty when none is set.
  QString DefaultSheetText;

  QString mstrDefaultFont;
  int mnDefaultFontSize = 0;
  QString mstrUseFont;
  int mnUseFontSize = 0;
  int FirstPrint = 0;
  bool mbPGAutoUpdate = false;
  // The word that shows the sheet-catalogue editor's button on the selection page.
  QString CatalogueEditorWord;
  // The word (typed in lower case in the stock code box) that shows the print
  // window's cut-line button.
  QString CutLineCheckWord;

  // The printer offsets a page of that orientation takes: portrait pages use
  // slot 1, landscape pages slot 2.
  long double PrinterLeftMargin(bool Landscape) const;
  long double PrinterTopMargin(bool Landscape) const;
  // The slot the active printer names ("Printer1" is slot 1, anything else slot 2).
  bool ActivePrinterIsSecondSlot() const;
};

// Reads the settings key into Settings, writing every missing value with its
// default first, and repairs doubled separators in the stored folders unless
// the user asked to keep them (DriveNameChk). KXBaseDir and KXMyDocumentsDir
// must be set before. When the key cannot be opened the fields keep their
// values.
void GetRegInfo(TMainSettings& Settings);

// Makes sure the address-book, data and design folders exist: a stored path
// under "Documents/" is taken below the documents folder, and a folder that
// cannot be created falls back to its default there.
void SetDefaultPath(TMainSettings& Settings);

// One value the settings page writes: its name in the key and the value.
struct TSettingWrite {
  QString Name;
  QVariant Value;
};

// Writes Values into the settings key in their order and, once all of them
// are on disk, puts them into Settings the way reading the key does; false
// (Settings unchanged) when the key cannot be opened or written, with the
// reason of a failed write in Why. Only values of the key's table and
// DriveNameChk are known; others are refused.
bool WriteSettingValues(TMainSettings& Settings, const std::vector<TSettingWrite>& Values, QString* Why = nullptr);

// The path check: repairs doubled separators in every stored folder now,
// whatever DriveNameChk says, and gives the fields the repaired paths. True
// when some stored folder had one.
bool RepairFolderSettings(TMainSettings& Settings);

// The stored folder with every doubled separator made single, a leading
// network-path pair kept, and blanks trimmed.
QString RepairedFolderPath(const QString& StoredPath);
