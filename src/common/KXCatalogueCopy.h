#pragma once

#include <QString>

class TDbConnection;

// The user's copy of the label-stock catalogue, made by the first edit in the
// catalogue editor, against the catalogue the program ships. A copy records
// the SHA-256 of the catalogue it was made from, so a newer shipped catalogue
// is told at start; the copy is then made again from it. A copy that cannot be
// read or written is set aside beside itself and made again the same way. The
// user's own entries (companies, types and stocks the shipped catalogue does
// not name, with their shapes) are carried over whenever they can be read.
class TKXCatalogueCopy {
public:
  TKXCatalogueCopy(QString UserCopy, QString Shipped);

  // The catalogue to open: the user's copy, brought up to date first, or the
  // shipped one when there is no copy or none can be made (the user is told why).
  QString Choose() const;

  // Makes UserCopy from Source, stamped with Source, with the user's own
  // entries of Previous (none when empty). UserCopy must not exist; it
  // appears whole or not at all. Throws EDatabaseError.
  static void Make(const QString& Source, const QString& UserCopy, const QString& Previous = QString());

  // Opens the shipped catalogue Shipped on Connection so that nothing can be
  // written through it: it belongs to the program and is only ever read.
  // Throws EDatabaseError.
  static void OpenShipped(TDbConnection& Connection, const QString& Shipped);

private:
  QString FUserCopy;
  QString FShipped;
};
