/*
 * Saves an address design over its own list, then leaves a restarted window whose new page is
 * linked to the card list.
 */
#include "AddressesThenCards.h"

#include "support/TestFiles.h"

void TAddressesThenCards::SaveAddressesThenLinkCards(const QByteArray& Addresses, const QByteArray& Cards)
{
  WriteTestFile(Folders.Path("addresses.csv"), Addresses);
  WriteTestFile(Folders.Path("cards.csv"), Cards);
  AddPage(AddressStock());
  LinkDataFile(Folders.Path("addresses.csv"));
  SaveAs(Folders.Path("addresses.kvf"));

  Restart();
  AddPage(AddressStock());
  LinkDataFile(Folders.Path("cards.csv"));
}

void TAddressesThenCards::SaveAs(const QString& File)
{
  // The name goes in first, so the save button has a file to write to.
  Window->Document().SetFileName(File);
  ASSERT_TRUE(Window->btnFileSaveClick());
}
