#pragma once

#include <QString>

#include <memory>

class QWidget;

// The records a design is linked to and the data windows' state, which the
// main window's document keeps; the data module reads them and changes them
// through the window's named operations.
struct TKXMergeDataState {
  QString mstrCurrentMDBFile;
  // "DM_DATA" or "DM_ADDRESS".
  QString mstrDataMode;
  bool mbSimpleData = false;
  // 1 when the data windows were left so that the merge data set must be reopened.
  int mnDataFormExitState = 0;
  QString mstrCurrentIndexField;
  // 0 none, 1 selected rows, 2 group or table.
  int mnCurrentSelectMode = 0;
};

// The progress window of a print or a conversion run.
class TKXPrintProgress {
public:
  virtual ~TKXPrintProgress() = default;
  virtual void Show() = 0;
  // Shows page and label counts; a negative TotalLabels leaves the total out.
  virtual void SetProgress(int Pages, int Labels, int TotalLabels) = 0;
  virtual void SetProgress(int Position, int Max) = 0;
  // Set by the window's Stop button.
  virtual bool isAborted() const = 0;
};

// The progress window of the image-field copies.
class TKXImageProgress {
public:
  virtual ~TKXImageProgress() = default;
  virtual void Show() = 0;
  virtual void SetProgressMax(int Max) = 0;
  // The position is capped at the maximum; with AbProcessMessage pending
  // events are processed so the window stays responsive.
  virtual void SetProgress(int Position, bool AbProcessMessage) = 0;
  // Set by the window's Stop button.
  virtual bool isAborted() const = 0;
};

// What the design pages and the data module need of the main window. The
// shell implements it; tests give a small fake.
class TKXShellServices {
public:
  virtual ~TKXShellServices() = default;

  // The window that owns the boxes shown on the main window's behalf.
  virtual QWidget* Window() = 0;

  // Working folders, each with a trailing "/".
  virtual QString KXBaseDir() const = 0;
  virtual QString KX9Dir() const = 0;
  virtual QString KXTempDir() const = 0;
  virtual QString KXDataDir() const = 0;
  virtual QString KXMyDocumentsDir() const = 0;

  virtual const TKXMergeDataState& MergeData() const = 0;
  // The changes the data module makes to the link. The records come from
  // File, read in Mode ("DM_DATA", or "DM_ADDRESS" for the address book).
  virtual void LinkDataFile(const QString& File, const QString& Mode) = 0;
  // No data file is linked any more.
  virtual void ForgetDataFile() = 0;
  // The rows merged: Mode 0 every row, 1 the selected rows, 2 a group or a
  // table, in the order of IndexField.
  virtual void ChooseDataRows(int Mode, const QString& IndexField) = 0;
  // Whether the data open is a plain table rather than an address book.
  virtual void UseSimpleData(bool Simple) = 0;
  // The data windows were left; with ReopenRecords the merge data set is
  // opened again on what they chose.
  virtual void LeaveDataWindows(bool ReopenRecords) = 0;

  // Reopens the merge data set on the table MEMBER filtered by Mode (0 none,
  // 1 selected rows, 2 the group GroupID); database errors reach the caller.
  virtual void OpenActiveMember(int Mode, int GroupID, const QString& ixField, const QString& ConnectStr) = 0;
  // Reopens the merge data set on the named table.
  virtual void OpenActiveMember(const QString& TableName) = 0;

  // A save-file dialog; the empty text when the user cancels.
  virtual QString AskSaveFileName(const QString& Title, const QString& Filter, const QString& DefaultExt,
                                  const QString& Folder, const QString& Proposed) = 0;

  // The progress panel over the page that the image-field copies use when a
  // page was opened straight from a file; the user's Stop sets the page's
  // abort flag.
  virtual void ShowProgressPanel(int Max) = 0;
  virtual void SetProgressPanelPosition(int Position) = 0;
  virtual void HideProgressPanel() = 0;

  virtual std::unique_ptr<TKXPrintProgress> CreatePrintProgress(QWidget* Owner) = 0;
  virtual std::unique_ptr<TKXImageProgress> CreateImageProgress(QWidget* Owner) = 0;
};

// The main window; empty until the shell has made it (the data module is
// created first and must cope with that).
extern TKXShellServices* frmMain;
