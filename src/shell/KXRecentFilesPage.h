#pragma once

#include <QObject>
#include <QString>

class QListWidget;
class QPushButton;
class QTabWidget;
class TfrmMain;

// The backstage's Open page with the recently used design files, and the
// recently used label stocks the stock page lists.
class TKXRecentFilesPage : public QObject {
  Q_OBJECT
public:
  // Puts the Open page first on the backstage.
  TKXRecentFilesPage(TfrmMain& Main, QTabWidget* Backstage);

  void AddDesignFile(const QString& FileName);
  // The stock chosen on the stock page joins the recent stocks.
  void AddLabelStock();
  // Both lists as the user's tables hold them.
  void Load();

private:
  void ShowRecentFiles();
  void FillRecentFiles();
  void btnRecentFileClearClick();
  void btnRecentLabelClearClick();

  TfrmMain& FMain;
  QListWidget* FRecentFiles = nullptr;
  QPushButton* FClear = nullptr;
};
