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

// The content kinds of a QR Code, in the order the dialog lists them.
enum class T2DContentKind { Text, Url, Email, Phone, Sms, BusinessCard };

// What is typed for a content kind; each kind reads only its own parts.
struct T2DTypedContent {
  QString Text;
  // The URL, e-mail address or telephone number.
  QString Address;
  QString SmsNumber;
  QString SmsMessage;
  T2DBusinessCard Card;

  bool operator==(const T2DTypedContent&) const = default;
};

// The content a kind builds from what is typed: text as lines each ended by
// CR LF, "URL:", "MAILTO:" or "TEL:" and the address, SMS and MECARD as above.
QString TypedContent(T2DContentKind Kind, const T2DTypedContent& Typed);
// What was typed for Content of Kind; nothing for content of another kind.
T2DTypedContent ParseTypedContent(T2DContentKind Kind, const QString& Content);
