#pragma once

#include "support/ScopedState.h"

#include <QTemporaryDir>

// Settings, documents and the desktop's data folder of a test, all in one
// temporary folder; the user's own are never touched.
class TShellTestFolders {
public:
  TShellTestFolders();
  ~TShellTestFolders();

  QString Path(const QString& Relative = QString()) const;
  QString Documents() const { return Path("Documents"); }
  QString DataHome() const { return Path("share"); }

private:
  QTemporaryDir FRoot;
  TScopedRegistryFolder FSettings;
  TScopedDocumentsFolder FDocuments;
};

// A value of the designer's settings key as stored (empty when missing).
QString StoredSetting(const QString& Name);
