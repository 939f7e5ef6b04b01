#include "MonkeyVerdict.h"

#include <QRegularExpression>

namespace {

const QString OwnFault = QStringLiteral("the monkey's own fault: ");
const QString LostWork = QStringLiteral("work lost without a question: ");

// What the monkey or Qt's test library wrote when it stopped the run; empty
// when neither did.
QString HarnessStop(const QString& Errors)
{
  static const QRegularExpression OwnWords(QStringLiteral("^") + QRegularExpression::escape(OwnFault) + "(.*)$",
                                           QRegularExpression::MultilineOption);
  if (const QRegularExpressionMatch Match = OwnWords.match(Errors); Match.hasMatch())
    return Match.captured(1).trimmed();
  static const QRegularExpression TestLibraryAssert(QStringLiteral("^ASSERT[^\\n]*/testlib/[^\\n]*$"),
                                                    QRegularExpression::MultilineOption);
  if (const QRegularExpressionMatch Match = TestLibraryAssert.match(Errors); Match.hasMatch())
    return QStringLiteral("Qt's test library refused a step (%1)").arg(Match.captured(0).trimmed());
  return {};
}

} // namespace

QString MonkeyVerdict(const TMonkeyRunEnd& End)
{
  const bool Ended = End.Crashed || End.ExitCode != 0;
  if (const QString Stop = HarnessStop(QString::fromUtf8(End.Errors)); Ended && !Stop.isEmpty())
    return OwnFault + Stop;
  static const QRegularExpression LostWorkWords(QStringLiteral("^") + QRegularExpression::escape(LostWork) + ".*$",
                                                QRegularExpression::MultilineOption);
  if (const QRegularExpressionMatch Match = LostWorkWords.match(QString::fromUtf8(End.Errors));
      Ended && Match.hasMatch())
    return Match.captured(0).trimmed();
  if (End.Crashed)
    return QStringLiteral("the program crashed");
  if (End.ExitCode != 0)
    return QStringLiteral("the run ended with exit code %1").arg(End.ExitCode);
  if (!End.Output.contains("[  PASSED  ] 1 test"))
    return QStringLiteral("the run did not take its steps");
  if (End.Errors.contains("ERROR: AddressSanitizer") || End.Errors.contains("runtime error:") ||
      End.Errors.contains("ERROR: LeakSanitizer"))
    return QStringLiteral("a sanitizer reported a fault");
  return {};
}

void MonkeyOwnFault(const QString& What)
{
  qFatal("%s", qPrintable(OwnFault + What));
}

void MonkeyFoundLostWork(const QString& What)
{
  qFatal("%s", qPrintable(LostWork + What));
}
