#pragma once

#include "MainWindowPage.h"

#include <QByteArray>
#include <QString>

// Two designs over two lists, as a user keeps them: address labels over
// addresses.csv saved as addresses.kvf from a window of their own, then a
// window started afresh on a new page linked to cards.csv, where the test
// places its card design.
class TAddressesThenCards : public TMainWindowPage {
protected:
  void SaveAddressesThenLinkCards(const QByteArray& Addresses, const QByteArray& Cards);
  // Saves the design under File, as a save does once the design has a name.
  void SaveAs(const QString& File);
};
