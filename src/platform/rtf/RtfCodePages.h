#pragma once

#include <QByteArray>
#include <QString>

// The Windows code page that an RTF font's \fcharset number stands for, or 0
// when the character set names none (default, symbol, OEM).
int CodePageOfCharset(int Charset);

// The \fcharset number a writer gives fonts of a document in CodePage.
int CharsetOfCodePage(int CodePage);

// True when texts in CodePage can be decoded here.
bool IsSupportedCodePage(int CodePage);

// Text of one run or one font name as it arrives: characters, and bytes of a
// code page that are decoded together so double-byte pairs stay whole.
class TCodePageText {
public:
  void AddChar(QChar Char);
  void AddByte(unsigned char Byte, int CodePage);
  // True when the bytes so far end with the first byte of a pair.
  bool WantsTrailByte() const { return FWantsTrailByte; }
  void FlushBytes();
  QString Take();
  bool IsEmpty() const { return FText.isEmpty() && FBytes.isEmpty(); }

private:
  QString FText;
  QByteArray FBytes;
  int FCodePage = 0;
  // Kept as the bytes arrive, so a long run of pairs is not walked again per byte.
  bool FWantsTrailByte = false;
};
