#pragma once

#include <QObject>
#include <QString>

class QListWidget;
class QPushButton;
class QTabWidget;
class TSelectSheetPage;

// What the Open page asks of the window: the open command, opening a recent
// design, and the stock page that lists the recent stocks.
class TKXRecentFilesHost {
public:
  virtual ~TKXRecentFilesHost() = default;

  virtual void btnFileOpenClick() = 0;
  virtual int RecentOpenQuorvelFile(const QString& FileName) = 0;
  virtual TSelectSheetPage* SelectSheet() const = 0;
};

// The backstage's Open page with the recently used design files, and the
// recently used label stocks the stock page lists.
class TKXRecentFilesPage : public QObject {
  Q_OBJECT
public:
  // Puts the Open page first on the backstage.
  TKXRecentFilesPage(TKXRecentFilesHost& Host, QTabWidget* Backstage, QObject* Parent);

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

  TKXRecentFilesHost& FHost;
  QListWidget* FRecentFiles = nullptr;
  QPushButton* FClear = nullptr;
};
