#pragma once

#include <QString>

#include <vector>

enum class TTokenKind { Space, Word, Name, String, Number, Parameter, Symbol };

// One piece of an Access SQL text. A Name is a bracketed or back-quoted
// identifier and a String a quoted or #date# literal, both with their plain
// text (quotes removed, doubled quotes undone, dates as stored text).
struct TToken {
  TTokenKind Kind;
  QString Text;
};

// Throws EDatabaseError for an unterminated quote or bracket, or a bad date.
std::vector<TToken> TokenizeSql(const QString& Sql);

bool IsWord(const TToken& Token, const char* Word);
bool IsSymbol(const TToken& Token, const char* Symbol);
