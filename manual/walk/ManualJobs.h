#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TManualWalk;

// The manual's jobs, step by step as its chapters tell them, on the files of
// TManualFiles. The picture tool takes the manual's pictures from these steps
// and the whole-program test follows the same steps to check what they make.

// The files the jobs work on, written afresh into Folder: nothing of a real
// user's is used or shown.
struct TManualFiles {
  explicit TManualFiles(const QString& Folder);

  // A file the jobs write into the folder: a print, a saved design.
  QString Output(const QString& Name) const;

  QString Folder;
  QString AddressBook;
  QString GuestList;
  QString Logo;
  QString Album;
};

// "Choosing a label stock": the maker, the kind and the product code from the
// stock page's lists, then Confirm; Picture, when given, shows the page.
void ChooseStock(TManualWalk& Walk, const QString& Type, const QString& Code, const char* Picture = nullptr);

// "Address labels": the address book linked through the data manager, all
// its fields placed, and a barcode of each address's postcode.
void MakeAddressLabels(TManualWalk& Walk, const TManualFiles& Files);

// "Name badges with pictures": name and company from the guest list, each
// guest's portrait and the logo on every badge.
void MakeNameBadges(TManualWalk& Walk, const TManualFiles& Files);

// "Business cards with QR codes": the card's texts and a QR code that holds
// its details, pasted onto every card of the sheet.
void MakeBusinessCards(TManualWalk& Walk);
// The details the business card's QR code holds.
QStringList BusinessCardDetails();

// "CD labels with track lists": the title round the disc and the album's
// track list read from its MP3 files, pasted onto the sheet's other disc.
void MakeCdLabel(TManualWalk& Walk, const TManualFiles& Files);

// "The data manager": a new address book by easy data creation, Records typed
// into its grid by the example table's field names (NAME, COMPANY, ...),
// saved as Book and handed to the design with all its fields.
void MakeAddressBook(TManualWalk& Walk, const QString& Book, const QList<QStringList>& Records);
// The fields MakeAddressBook types, in the order of a record's texts.
QStringList AddressBookFields();

// "Printing": every record, or a sheet of labels without data, into
// the PDF file Pdf; Picture, when given, shows the print window.
void PrintToPdf(TManualWalk& Walk, bool Records, const QString& Pdf, const char* Picture = nullptr);

// "Saving designs and packages": Save As the package Package, then Open it.
void SaveAndOpenAgain(TManualWalk& Walk, const QString& Package);
