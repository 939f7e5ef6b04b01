#pragma once

#include <QString>

// The parts of an address card; empty parts are left out.
struct T2DBusinessCard {
  QString Name;
  QString Company;
  QString Address;
  QString Phone1;
  QString Phone2;
  QString Email;
  QString Url;
  QString Note;

  bool operator==(const T2DBusinessCard&) const = default;
};

// "MECARD:" with each given part and a closing ";". Parts are escaped, so an
// address holding ";" or ":" never shifts the parts after it; a company goes
// in parentheses after the name and only with a name.
QString MeCardContent(const T2DBusinessCard& Card);
// The parts of a MECARD content, unescaped; false when Content is none.
bool ParseMeCard(const QString& Content, T2DBusinessCard& Card);

// "SMSTO:" number, and ":" message when one is given.
QString SmsContent(const QString& Number, const QString& Message);
