#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QMenu;
class QTabWidget;
class QToolButton;
class QWidget;

// One entry of the help-video menu: its caption and the address it opens;
// a title is disabled and a separator has no caption.
struct TVideoMenuEntry {
  QString Caption;
  QString Address;
  bool Title = false;
  bool Separator = false;
};

// The video menu for a button's hint: a title framed by "───", then the
// section's videos; empty when the hint names no section.
QList<TVideoMenuEntry> VideoMenuEntries(const QString& Hint, const QString& VideoAddress);

// Whether the help-video buttons show, as the settings page last stored it.
bool VideoButtonsShown();

// The Help tab's commands and the help videos of the ribbon groups: the help
// manual and web pages open in the desktop's viewer and browser.
class TKXHelpCommands : public QObject {
  Q_OBJECT
public:
  TKXHelpCommands(QWidget* Owner, QTabWidget* Ribbon, QString ProgramFolder);

  // The facts the about box shows that the window knows.
  std::function<QString()> CatalogueVersion;
  std::function<bool()> OldCatalogue;

  void lbtnHelpListClick();
  void lbtnQuorvelHomePageClick();
  void lbtnVantaMarkInfoClick();
  // Adds a video button beside the caption of every group that has videos,
  // or removes them, and shows or hides the panels' video buttons; showing
  // twice adds no second button.
  void ShowVideoHelpButtons(bool Show);
  // Fills the video menu for the button's hint and pops it up at Where.
  void SetVideoBtnsOnClick(const QString& Hint, const QPoint& Where);
  QMenu* pmVideoList() const { return FVideoList; }

  // The help manual beside the program.
  QString HelpManualFile() const;

private:
  QWidget* FOwner;
  QTabWidget* FRibbon;
  QString FProgramFolder;
  QMenu* FVideoList;
};
