#pragma once

#include "printengine/KXPPrintQueue.h"

#include <QString>
#include <QStringList>

// The print jobs each design handed to the print system, kept for the user
// across print windows and runs of the program: a job the print system holds
// is this design's only when this design sent it, whatever its title says. A
// saved design is known by its full path, an unsaved one by an identity of
// its own, which stays with it once saved.
class TKXSentPrintJobs {
public:
  // The design known by Identities (its full path and its own identity, either may be empty).
  explicit TKXSentPrintJobs(QStringList Identities);

  void Add(const TKXPQueueJob& Job);
  // The newest of Jobs on Printer (a queue's held jobs) that this design
  // sent; none when it sent none of them. Jobs of Printer no longer in
  // Active are forgotten, whichever design sent them.
  TKXPQueueJob NewestOwn(const QString& Printer, const TKXPActiveJobs& Jobs) const;

private:
  QStringList FIdentities;
};
