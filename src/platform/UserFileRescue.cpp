/*
 * Renames a user's unusable file to a dated name in its own folder, and words the one warning
 * about it; Report takes the name SetAside returned, empty when the file stayed.
 */
#include "platform/UserFileRescue.h"

#include "platform/MessagePresenter.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSet>

QString TUserFileRescue::SetAside(const QString& File, const QString& Tag)
{
  const QFileInfo Info(File);
  if (!Info.isFile())
    return {};
  const QString Stem =
      File + QLatin1Char('.') + Tag + QDateTime::currentDateTime().toString(QStringLiteral("-yyyy-MM-dd-hhmm"));
  // The stamp stops at minutes, so a second rescue within the same minute ends in "-2" and a third
  // in "-3".
  QString Target = Stem;
  for (int Number = 2; QFileInfo::exists(Target); ++Number)
    Target = Stem + QLatin1Char('-') + QString::number(Number);
  return QDir().rename(File, Target) ? Target : QString();
}

void TUserFileRescue::Report(const QString& File, const QString& Reason, const QString& SetAsideAs)
{
  static QMutex Guard;
  static QSet<QString> Told;
  {
    // The lock ends with this block, so PresentMessage runs without it.
    const QMutexLocker Lock(&Guard);
    if (Told.contains(File))
      return;
    Told.insert(File);
  }
  const QString Kept =
      SetAsideAs.isEmpty()
          ? QStringLiteral("It was left as it is; the program goes on without it for now.")
          : QStringLiteral("It was kept as \"%1\"; the program goes on with a new one.").arg(SetAsideAs);
  PresentMessage(nullptr, QStringLiteral("Warning"),
                 QStringLiteral("The file \"%1\" cannot be used: %2\n%3").arg(File, Reason.trimmed(), Kept),
                 TMessageIcon::Warning, TMessageButtons::Ok);
}
