#include "platform/DocumentOpening.h"

#include "platform/AnswerHold.h"

#include <QDir>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>

namespace {

// The opener's words are a line or two; a viewer's chatter is not read.
constexpr qint64 MostErrorBytes = 4096;
constexpr qsizetype MostWhyCharacters = 300;

} // namespace

TDocumentOpening::TDocumentOpening(const QString& FileName, int AnswerMs, TNotOpened Told, QObject* Parent)
    : QObject(Parent), FNotOpened(std::move(Told))
{
  const QString Opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (Opener.isEmpty()) {
    // Told once the caller is back, as every other answer is.
    QTimer::singleShot(0, this, [this] { NotOpened(QStringLiteral("this desktop has no opener (xdg-open).")); });
    return;
  }
  FErrors.setFileTemplate(QDir::tempPath() + QStringLiteral("/opener-XXXXXX"));
  if (FErrors.open()) {
    FOpener.setStandardErrorFile(FErrors.fileName());
    FErrors.close();
  } else {
    FOpener.setStandardErrorFile(QProcess::nullDevice());
  }
  FOpener.setStandardOutputFile(QProcess::nullDevice());
  FOpener.setStandardInputFile(QProcess::nullDevice());
  connect(&FOpener, &QProcess::finished, this, &TDocumentOpening::Ended);
  connect(&FOpener, &QProcess::errorOccurred, this, [this](QProcess::ProcessError Error) {
    if (Error == QProcess::FailedToStart)
      NotOpened(QStringLiteral("the desktop's opener could not start (%1).").arg(FOpener.errorString()));
  });
  FAnswerTime.setSingleShot(true);
  connect(&FAnswerTime, &QTimer::timeout, this, [this] { FAnswered = true; });
  FAnswerTime.start(AnswerMs);
  FOpener.start(Opener, {FileName});
}

TDocumentOpening::~TDocumentOpening()
{
  // The viewer the opener runs has no pipe to lose and goes on showing the
  // document. The opener stopped here says nothing: whoever asked is gone.
  FAnswered = true;
  FOpener.disconnect(this);
  if (FOpener.state() != QProcess::NotRunning) {
    FOpener.kill();
    FOpener.waitForFinished();
  }
}

void TDocumentOpening::Ended(int ExitCode, QProcess::ExitStatus Status)
{
  if (Status == QProcess::CrashExit) {
    NotOpened(QStringLiteral("the desktop's opener ended abnormally."));
  } else if (ExitCode != 0) {
    const QString Words = OpenerWords();
    NotOpened(Words.isEmpty() ? QStringLiteral("the desktop's opener ended with status %1.").arg(ExitCode) : Words);
  }
  deleteLater();
}

void TDocumentOpening::NotOpened(const QString& Why)
{
  if (FAnswered)
    return;
  FAnswered = true;
  FAnswerTime.stop();
  // Told from the event loop, not inside the opener's signal: what the caller
  // asks or shows there may outlast this opening, and a caller gone by then
  // is told nothing. The opener's answer comes a while after the click, when
  // the user may be typing elsewhere: what is told then holds its answer.
  if (FNotOpened)
    QMetaObject::invokeMethod(
        parent(),
        [Told = FNotOpened, Why] {
          const TUnaskedQuestions Unasked;
          Told(Why);
        },
        Qt::QueuedConnection);
  if (FOpener.state() == QProcess::NotRunning)
    deleteLater();
}

QString TDocumentOpening::OpenerWords()
{
  if (!FErrors.open())
    return {};
  const qint64 Size = FErrors.size();
  FErrors.seek(std::max<qint64>(0, Size - MostErrorBytes));
  const QStringList Lines = QString::fromLocal8Bit(FErrors.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  FErrors.close();
  for (qsizetype i = Lines.size() - 1; i >= 0; --i)
    if (!Lines[i].trimmed().isEmpty())
      return Lines[i].trimmed().left(MostWhyCharacters);
  return {};
}
