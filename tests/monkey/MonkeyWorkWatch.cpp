#include "MonkeyWorkWatch.h"

#include "MonkeyVerdict.h"

#include "shell/uMain.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

TMonkeyWorkWatch::TMonkeyWorkWatch(std::function<TfrmMain*()> Window, const QString& Files)
    : FWindow(std::move(Window)), FFiles(Files)
{
  FFilesAtLastLook = DesignFiles();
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
  if (Event->type() != QEvent::Hide || Watched == nullptr || Watched != FWatched)
    return QObject::eventFilter(Watched, Event);
  // A window being destroyed hides again as a plain widget, its own part
  // already gone: only a hide of the whole window is judged.
  const TfrmMain* Window = qobject_cast<TfrmMain*>(Watched);
  if (Window != nullptr && Window->IsClosing() && Window->AnyPageModified() && !FLetGo &&
      !SavedSince(FModified ? FFilesWhenModified : FFilesAtLastLook))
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
  const bool Open = Window != nullptr && Window == FWatched && Window->isVisible() && !Window->IsClosing();
  const bool Modified = Window != nullptr && Window->isVisible() && !Window->IsClosing() && Window->AnyPageModified();
  if (FModified && (!Open || !Modified) && !FLetGo && !SavedSince(FFilesWhenModified))
    Lost(Open ? QStringLiteral("gave way to another") : QStringLiteral("closed with its window"));
  if (Modified && (!FModified || !Open)) {
    FDesign = Window->Document().FileName();
    FFilesWhenModified = DesignFiles();
    FLetGo = false;
  }
  if (!Modified)
    FDesign = Window != nullptr ? Window->Document().FileName() : QString();
  FModified = Modified;
  FWatched = Window;
  FFilesAtLastLook = DesignFiles();
}

TMonkeyWorkWatch::TDesignFiles TMonkeyWorkWatch::DesignFiles() const
{
  TDesignFiles Found;
  const auto Take = [&Found](const QString& File) {
    struct stat Status {};
    if (::stat(QFile::encodeName(File).constData(), &Status) == 0)
      Found.insert(File, {Status.st_ino, Status.st_size, Status.st_mtim.tv_sec * 1000000000LL + Status.st_mtim.tv_nsec,
                          Status.st_ctim.tv_sec * 1000000000LL + Status.st_ctim.tv_nsec});
  };
  if (!FDesign.isEmpty())
    Take(FDesign);
  // Saved under another name, as the run's file dialogs answer, into its folder.
  QDirIterator Files(FFiles, {"*.kvf", "*.kvt", "*.kvz", "*.kvn", "*.kvm", "*.kvo"}, QDir::Files,
                     QDirIterator::Subdirectories);
  while (Files.hasNext())
    Take(Files.next());
  return Found;
}

bool TMonkeyWorkWatch::SavedSince(const TDesignFiles& Before) const
{
  const TDesignFiles Now = DesignFiles();
  for (auto File = Now.cbegin(); File != Now.cend(); ++File)
    if (Before.value(File.key()) != File.value())
      return true;
  return false;
}
