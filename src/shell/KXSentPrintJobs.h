#pragma once

#include "printengine/KXPPrintQueue.h"

#include <QString>
#include <QStringList>

// The print jobs each design handed to the print system, kept for the user
// across print windows and runs of the program: a job the print system holds
// is this design's only when this design sent it, whatever its title says. A
// design is known by an identity of its own, made with it and kept through
// Save As, and once saved by its full path as well, which the next run of
// the program knows it by.
class TKXSentPrintJobs {
public:
  // The design known by Identities (its own identity and its full path, either may be empty).
  explicit TKXSentPrintJobs(QStringList Identities);

  void Add(const TKXPQueueJob& Job);
  // The jobs this design sent name it as it is known now: a design saved
  // under a new name keeps its jobs in this run and the next.
  void FollowRename() const;
  // The newest of Jobs on Printer (a queue's held jobs) that this design
  // sent; none when it sent none of them. Jobs of Printer no longer in
  // Active are forgotten, whichever design sent them.
  TKXPQueueJob NewestOwn(const QString& Printer, const TKXPActiveJobs& Jobs) const;

private:
  // Sender, a job's record of the design that sent it, names this design.
  bool SentByThis(const QStringList& Sender) const;

  QStringList FIdentities;
};
