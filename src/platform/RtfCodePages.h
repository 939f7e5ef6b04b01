#pragma once

#include <QByteArray>
#include <QString>

// The Windows code page that an RTF font's \fcharset number stands for, or 0
// when the character set names none (default, symbol, OEM).
int CodePageOfCharset(int Charset);

// The \fcharset number a writer gives fonts of a document in CodePage.
int CharsetOfCodePage(int CodePage);

// Decodes what it can: a byte or pair the code page cannot carry becomes
// U+FFFD instead of failing the whole text, so damaged RTF still shows.
QString DecodeCodePageLeniently(const QByteArray& Bytes, int CodePage);

// True when texts in CodePage can be decoded here.
bool IsSupportedCodePage(int CodePage);

// True when Byte starts a two-byte character in a double-byte code page.
bool IsLeadByte(unsigned char Byte, int CodePage);

// Text of one run or one font name as it arrives: characters, and bytes of a
// code page that are decoded together so double-byte pairs stay whole.
class TCodePageText {
public:
  void AddChar(QChar Char);
  void AddByte(unsigned char Byte, int CodePage);
  // True when the bytes so far end with the first byte of a pair.
  bool WantsTrailByte() const;
  void FlushBytes();
  QString Take();
  bool IsEmpty() const { return FText.isEmpty() && FBytes.isEmpty(); }

private:
  QString FText;
  QByteArray FBytes;
  int FCodePage = 0;
};
