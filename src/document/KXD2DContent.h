#pragma once

#include <QString>

#include <array>
#include <functional>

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

// The fields chosen in the twelve lists of the data pages, in order: text;
// link, e-mail or telephone; message number; message text; name; company;
// address; telephone 1; telephone 2; e-mail; link; note. Empty where none.
using T2DFieldChoice = std::array<QString, 12>;
// The positions chosen in the twelve lists when none holds a choice.
constexpr std::array<int, 12> No2DFieldPositions = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
// The first data page; the data pages 4 to 7 follow the typed pages' order.
constexpr int First2DDataPage = 4;

// The content data page Page builds from the chosen fields, ValueOf giving a
// field's value in the current record, Kind telling link, e-mail and
// telephone apart. A text or address whose value is empty gives one blank.
QString RecordContent(int Page, int Kind, const T2DFieldChoice& Fields,
                      const std::function<QString(const QString&)>& ValueOf);
// What the create button shows for content from fields: the same shapes with
// the field names in place of their values, a text as "TEXT:" and its name.
QString FieldTemplateContent(int Page, int Kind, const T2DFieldChoice& Fields);
// The field a data page's content starts from: the one the object binds.
QString LeadField(int Page, const T2DFieldChoice& Fields);
// Whether data page Page builds its content from the field of list List.
bool PageReadsList(int Page, std::size_t List);
