#pragma once

#include <QByteArray>
#include <QString>

// How the process of one run ended.
struct TMonkeyRunEnd {
  bool Crashed = false;
  int ExitCode = 0;
  QByteArray Output;
  QByteArray Errors;
};

// What a run's end says about it: empty when the run ended as it should.
// A run the monkey itself stopped - by its own check, or by asking Qt's test
// library for something it refuses - is named "the monkey's own fault", so
// that no one takes it for a fault of the program; the rest are the program's.
QString MonkeyVerdict(const TMonkeyRunEnd& End);

// Stops the run as the monkey's own fault, saying What.
[[noreturn]] void MonkeyOwnFault(const QString& What);

// Stops the run as the program's fault of throwing work away unasked,
// saying What.
[[noreturn]] void MonkeyFoundLostWork(const QString& What);
