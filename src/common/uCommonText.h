#pragma once

#include <QString>
#include <QVariantList>

class QSqlQuery;

// Small stateless routines for address data, delimited texts and one-statement
// queries. "Digit" means '0' to '9' only, never other Unicode digits.

QString DigitsOnly(const QString& Text);
QString CutAddressAtSeparator(const QString& Text);
QString FormatPhoneNumber(const QString& Text);
QString InsertThousandsSeparators(const QString& Text);

// Every item ends with Delimiter, so the text after the last delimiter is
// never an item; items are counted from 0.
QString GetDelimitedItem(int N, const QString& Text, const QString& Delimiter);
// The empty text when item N is empty or missing, else Text with item N
// replaced in place.
QString ReplaceDelimitedItem(int N, const QString& Text, const QString& NewItem, const QString& Delimiter);

bool IsAllDigits(const QString& Text);
bool IsDigitText(const QString& Text);
QString RemoveSpaces(const QString& Text);
QString RemovePunctuation(const QString& Text);

// Both run SQL with its "?" placeholders bound to Values in order, and report
// any failure as false. OpenSqlQuery expects a result set and leaves Query
// closed when it gets none.
bool OpenSqlQuery(QSqlQuery& Query, const QString& SQL, const QVariantList& Values = {});
bool ExecSqlText(QSqlQuery& Query, const QString& SQL, const QVariantList& Values = {});
