#include "MonkeyWorkWatch.h"

#include "MonkeyVerdict.h"

#include "shell/uMain.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDirIterator>
#include <QFileInfo>

TMonkeyWorkWatch::TMonkeyWorkWatch(std::function<TfrmMain*()> Window, const QString& Files)
    : FWindow(std::move(Window)), FFiles(Files), FLastLook(QDateTime::currentDateTime())
{
  // Looked at only while the run waits for input: a command in the middle of
  // its work (a page being set up, a design being written) may show a state
  // it leaves again before it returns.
  connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, &TMonkeyWorkWatch::Look);
  qApp->installEventFilter(this);
}

TMonkeyWorkWatch::~TMonkeyWorkWatch()
{
  qApp->removeEventFilter(this);
}

void TMonkeyWorkWatch::Answered(const QString& Text, TMessageAnswer Answer)
{
  if (Answer == TMessageAnswer::No && Text.contains(QStringLiteral("save"), Qt::CaseInsensitive))
    FLetGo = true;
}

// A window that closes with its design changed, also by input taken after
// the last look, has lost that work unless the user let it go or it was saved.
bool TMonkeyWorkWatch::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Event->type() == QEvent::Hide && Watched != nullptr && Watched == FWatched.data() && FWatched->IsClosing() &&
      FWatched->AnyPageModified() && !FLetGo && !SavedSince(FModified ? FModifiedSince : FLastLook))
    Lost(QStringLiteral("closed with its window"));
  return QObject::eventFilter(Watched, Event);
}

void TMonkeyWorkWatch::Lost(const QString& How) const
{
  MonkeyFoundLostWork(
      QStringLiteral("the design \"%1\", changed since it was saved, %2 without a save question answered No")
          .arg(QFileInfo(FDesign).fileName(), How));
}

void TMonkeyWorkWatch::Look()
{
  TfrmMain* Window = FWindow();
  const bool Open = Window != nullptr && Window == FWatched.data() && Window->isVisible() && !Window->IsClosing();
  const bool Modified = Window != nullptr && Window->isVisible() && !Window->IsClosing() && Window->AnyPageModified();
  if (FModified && (!Open || !Modified) && !FLetGo && !SavedSince(FModifiedSince))
    Lost(Open ? QStringLiteral("gave way to another") : QStringLiteral("closed with its window"));
  if (Modified && (!FModified || !Open)) {
    FModifiedSince = QDateTime::currentDateTime();
    FDesign = Window->Document().FileName();
    FLetGo = false;
  }
  if (!Modified)
    FDesign = Window != nullptr ? Window->Document().FileName() : QString();
  FModified = Modified;
  FWatched = Window;
  FLastLook = QDateTime::currentDateTime();
}

bool TMonkeyWorkWatch::SavedSince(const QDateTime& Since) const
{
  const auto WrittenSince = [&Since](const QString& File) { return QFileInfo(File).lastModified() >= Since; };
  if (!FDesign.isEmpty() && WrittenSince(FDesign))
    return true;
  // Saved under another name, as the run's file dialogs answer, into its folder.
  QDirIterator Files(FFiles, {"*.kvf", "*.kvt", "*.kvz", "*.kvn", "*.kvm", "*.kvo"}, QDir::Files,
                     QDirIterator::Subdirectories);
  while (Files.hasNext())
    if (WrittenSince(Files.next()))
      return true;
  return false;
}
