/*
 * Writes the diary to standard output and flushes each line; steps are numbered, notes are
 * indented below them.
 */
#include "MonkeyChoices.h"

#include <cstdio>

void TMonkeyChoices::Step(const QString& What)
{
  ++FSteps;
  std::printf("step %d: %s\n", FSteps, What.toUtf8().constData());
  std::fflush(stdout);
}

void TMonkeyChoices::Note(const QString& What)
{
  std::printf("  %s\n", What.toUtf8().constData());
  std::fflush(stdout);
}
