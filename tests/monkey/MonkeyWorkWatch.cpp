#include "MonkeyWorkWatch.h"

#include "MonkeyVerdict.h"

#include "shell/uMain.h"

#include <QApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QScopedValueRollback>

TMonkeyWorkWatch::TMonkeyWorkWatch(std::function<TfrmMain*()> Window, const QString& Files)
    : FWindow(std::move(Window)), FFiles(Files)
{
  qApp->installEventFilter(this);
}

TMonkeyWorkWatch::~TMonkeyWorkWatch()
{
  qApp->removeEventFilter(this);
}

void TMonkeyWorkWatch::Answered(const QString& Text, TMessageAnswer Answer)
{
  if (FModified && Answer == TMessageAnswer::No && Text.contains(QStringLiteral("save"), Qt::CaseInsensitive))
    FLetGo = true;
}

bool TMonkeyWorkWatch::eventFilter(QObject* Watched, QEvent* Event)
{
  // Nothing the look does may come back here.
  if (!FLooking) {
    const QScopedValueRollback<bool> Looking(FLooking, true);
    Look();
  }
  return QObject::eventFilter(Watched, Event);
}

void TMonkeyWorkWatch::Look()
{
  TfrmMain* Window = FWindow();
  const bool Open = Window != nullptr && Window == FWatched.data() && Window->isVisible() && !Window->IsClosing();
  const bool Modified = Window != nullptr && Window->isVisible() && !Window->IsClosing() && Window->AnyPageModified();
  if (FModified && (!Open || !Modified) && !FLetGo && !SavedSince())
    MonkeyFoundLostWork(QStringLiteral("the design \"%1\", changed since it was saved, %2 without a save question "
                                       "answered No")
                            .arg(QFileInfo(FDesign).fileName(), Open ? QStringLiteral("gave way to another")
                                                                     : QStringLiteral("closed with its window")));
  if (Modified && (!FModified || !Open)) {
    FModifiedSince = QDateTime::currentDateTime();
    FDesign = Window->Document().FileName();
    FLetGo = false;
  }
  FModified = Modified;
  FWatched = Window;
}

bool TMonkeyWorkWatch::SavedSince() const
{
  const auto WrittenSince = [this](const QString& File) { return QFileInfo(File).lastModified() >= FModifiedSince; };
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
