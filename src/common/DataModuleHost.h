#pragma once

#include <QString>

class QWidget;

// What the data module reads and writes of the main window: the data-link
// state of the document, its folders, and the reopening of its merge data.
// The main window implements it; tests give a small one.
class TDataModuleHost {
public:
  virtual ~TDataModuleHost() = default;

  virtual QWidget* HostWindow() = 0;
  virtual void OpenActiveMember(int SelectMode, int GroupID, const QString& IndexField,
                                const QString& ConnectionString) = 0;
  // The save dialog of the data conversion; empty when cancelled.
  virtual QString AskSaveFileName(const QString& Title, const QString& Filter, const QString& DefaultExt,
                                  const QString& Folder, const QString& Proposed) = 0;

  QString mstrCurrentMDBFile;
  QString mstrDataMode;
  bool mbSimpleData = false;
  int mnDataFormExitState = 0;
  QString mstrCurrentIndexField;
  int mnCurrentSelectMode = 0;
  QString KXDataDir;
  QString KXBaseDir;
  QString KX9Dir;
};
