#pragma once

#include "platform/FileChooser.h"
#include "platform/MessagePresenter.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QWidget;
class TfrmMain;

// Follows the manual's words through the real main window: each step finds
// the control by the caption a chapter gives it in bold and uses it as a user
// does. A caption the window does not show is a step where program and
// manual disagree: it is reported with the chapter and its words, and the
// walk goes on where it can. Pictures are taken where the chapters show one.
class TManualWalk {
public:
  explicit TManualWalk(TfrmMain& Window);
  virtual ~TManualWalk();
  TManualWalk(const TManualWalk&) = delete;
  TManualWalk& operator=(const TManualWalk&) = delete;

  TfrmMain& Window() const { return FWindow; }

  // The chapter whose words the next steps follow, as its heading reads.
  void Chapter(const QString& Heading) { FChapter = Heading; }

  // "Press Caption on the Tab tab": a command of the ribbon.
  void PressOnRibbon(const QString& Tab, const QString& Caption);
  // "Press Caption" on the tool panel, the page, a window In or its task list.
  void Press(QWidget& In, const QString& Caption);
  // "Tick Caption", "choose Caption" for a radio button.
  void Tick(QWidget& In, const QString& Caption, bool Ticked = true);
  // "Under Caption choose Item" for a drop-down list or a list.
  void Choose(QWidget& In, const QString& Caption, const QString& Item);
  // "Type Text under Caption".
  void Type(QWidget& In, const QString& Caption, const QString& Text);
  // "On the Caption tab".
  void ShowTab(QWidget& In, const QString& Caption);
  // A number typed into the box captioned Caption, ended as by Tab.
  void TypeNumber(QWidget& In, const QString& Caption, double Value);

  // The other captions the chapter names in In, each of which In must have.
  void ExpectCaptions(QWidget& In, const QStringList& Captions);

  // The items the chapter names in the drop-down list captioned Caption.
  void ExpectOffers(QWidget& In, const QString& Caption, const QStringList& Items);

  // Press and PressOnRibbon for a command that opens windows: they get
  // Steps, one each, in the order they open; each step acts on its window and
  // closes it. A window that never opens is reported.
  using TWindowStep = std::function<void(QWidget& Open)>;
  void PressOpening(QWidget& In, const QString& Caption, std::vector<TWindowStep> Steps);
  void PressOnRibbonOpening(const QString& Tab, const QString& Caption, std::vector<TWindowStep> Steps);

  // The file a file dialog of the program's own is answered with next.
  void ChooseFileNext(const QString& File, int FilterIndex = 1);
  // A real file dialog that opened, answered by typing File's name into it.
  void TypeFileName(QWidget& Dialog, const QString& File);

  // The messages the program showed so far, each answered as a user going
  // on answers it (Yes, OK).
  const QStringList& Messages() const { return FMessages; }

  // A picture of Shown, where a chapter shows one.
  virtual void Picture(QWidget& Shown, const char* Name) = 0;
  // A step where the window does not do what the chapter says.
  void Disagree(const QString& What);

protected:
  virtual void Report(const QString& Disagreement) = 0;

private:
  class TChooser;
  class TPresenter;
  void WhenWindowsOpen(std::vector<TWindowStep> Steps);
  // Whether Control, the Kind captioned Caption in In, is there and can be
  // used; reported when not.
  bool Usable(QWidget* Control, QWidget& In, const QString& Caption, const QString& Kind);
  void CheckWindowsOpened();

  TfrmMain& FWindow;
  QString FChapter;
  QStringList FMessages;
  std::deque<TFileChoice> FChoices;
  std::unique_ptr<TFileChooser> FOldChooser;
  std::unique_ptr<TMessagePresenter> FOldPresenter;
  std::vector<TWindowStep> FSteps;
  size_t FNextStep = 0;
  // The windows a step acted on: one that comes back to the front when a
  // window it opened closes gets no second step.
  QList<QPointer<QWidget>> FActedOn;
  QTimer FPoll;
};
