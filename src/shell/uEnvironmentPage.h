#pragma once

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class TKXColorBox;
class TfrmMain;
struct TSettingWrite;

// The backstage's settings page: undo depths, text-border marks, fonts, the
// default stock, the default folders and the path check. It is filled from
// the main window's settings when shown; Confirm writes what changed into the
// settings key and applies it to the window and the current page.
class TEnvironmentPage : public QWidget {
  Q_OBJECT
public:
  TEnvironmentPage(QWidget* Parent, TfrmMain& Main);

  // Shows the video-help buttons or removes them; Confirm calls it.
  std::function<void(bool Show)> ShowVideoHelpButtons;
  // The engine button's guidance on the data readers.
  std::function<void()> ShowDataReaders;

  // Fills the controls from the settings and the current page.
  void Fill();
  void btnEnvOkClick();
  void btnEnvCancelClick();
  void btnConfigPaperClick();
  void btnClearSheetClick();
  void btnResetClick();
  void cbTextBorderClick();
  void btnMyFolderSaveClick();
  void btnChkPathClick();
  void btnTestPrintClick();
  void deDesignPathPropertiesButtonClick(QLineEdit* Box);

  QTabWidget* pgEnvironment;
  QSpinBox* seMaxUndoLevel;
  QSpinBox* seMaxImageUndoLevel;
  QCheckBox* cbTextBorder;
  QSpinBox* seBorderLength;
  TKXColorBox* BorderColorPanel;
  QWidget* pbPreviewBorder;
  QLabel* cxLabel27;
  QPushButton* btnReset;
  QFontComboBox* cbMainFont;
  QComboBox* cbMainFontSize;
  QFontComboBox* cbUseFont;
  QComboBox* cbUseFontSize;
  QCheckBox* cbClippingScreen;
  QCheckBox* cbSetVideoBtns;
  QPushButton* btnConfigPaper;
  QLabel* stDefaultSheet;
  QPushButton* btnClearSheet;
  QLineEdit* deDesignPath;
  QLineEdit* deDataPath;
  QPushButton* btnMyFolderSave;
  QCheckBox* chkDriveName;
  QPushButton* btnChkPath;
  QLabel* lblPathInfo;
  QPushButton* btnTestPrint;
  QPushButton* btnMADEDownLoad;
  QPushButton* btnEnvOk;
  QPushButton* btnEnvCancel;

protected:
  // The page is filled afresh whenever the user comes to it without edits
  // still waiting for Confirm or Cancel.
  void showEvent(QShowEvent* Event) override;

private:
  QWidget* BuildEditTab();
  QWidget* BuildFilePathTab();
  QWidget* BuildEngineTab();
  QWidget* FolderBox(QLineEdit*& Box, const char* Name);
  void WatchChanges();
  void Modified();
  // Clearing an unspecified stock or setting the folders they hold already would do nothing.
  void EnableButtons();
  QString DefaultFolder(const char* Name) const;
  // The values Confirm writes, in the key's order; empty with Problem set
  // when a box holds what cannot be stored.
  std::vector<TSettingWrite> ValuesToWrite(QString& Problem) const;
  void ApplyWrittenValues();

  // The stock btnConfigPaper took, written at Confirm; the stored default
  // stays otherwise, whichever stock the page shows by then.
  struct TDefaultStock {
    QString Comp, Type, Code;
  };
  std::optional<TDefaultStock> FPendingStock;
  // The user cleared the default stock since the page was filled.
  bool FStockCleared = false;
  // The families the font boxes showed for the stored fonts: a missing font
  // shows its substitute, which must not replace the stored name unless the
  // user picks another font.
  QString FShownDefaultFont;
  QString FShownUseFont;
  TfrmMain& FMain;
  // Set while Fill puts values into the boxes, which is no change of the user's.
  bool FFilling = false;
  // The user changed a box since the page was filled; only Confirm or Cancel
  // ends the edits, so showing the page again does not fill it.
  bool FEditing = false;
};
