#pragma once

#include <QString>

// The files the manual's pictures are made from, written afresh for each
// build: nothing of a real user's is shown.

// An address book of four addresses in the group "Customers".
void WriteAddressBook(const QString& File);
// A guest list in the group "Guests": name, company and the file of a
// portrait of each guest, written beside the list.
void WriteGuestList(const QString& File);
// A round logo with the maker's initials.
void WriteLogo(const QString& File);
// Three tagged MP3 files of silence of an album, a few minutes each.
void WriteAlbum(const QString& Folder);
