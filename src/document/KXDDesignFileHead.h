#pragma once

#include <QByteArray>

#include <cstdint>

class TLittleEndianReader;
class TLittleEndianWriter;

// What the signature of a design file says it is.
enum class TDesignFileKind : uint8_t {
  NotDesign, // does not start with the maker word
  Version5,
  Version6,
  Container, // the current design container, whatever the file's extension
  OnePage,   // a one-page file of versions 7 to 9
};

// The head of a design file: a 46-byte signature area, two bytes (CR LF),
// the version word and the page's kind byte. Files of versions 6 to 9 have
// the whole head; version-5 files and containers only the signature here.
struct TDesignFileHead {
  static constexpr qint64 SignatureBytes = 46;

  QByteArray Signature;
  // Some version-7 files have no word: the two bytes that would hold it
  // begin the sheet header, and their value (below 100) is the version the
  // header is read at.
  bool HasVersionWord = true;
  uint16_t Version = 0;
  // Stored from version 200 on; 1 below it.
  uint8_t Kind = 1;

  TDesignFileKind FileKind() const;
  // Reads the signature and, for files of versions 6 to 9, the rest of the head.
  void Read(TLittleEndianReader& Reader);
  // The signature padded with blanks to its area, CR LF, the word and the kind byte.
  void Write(TLittleEndianWriter& Writer) const;
  bool operator==(const TDesignFileHead&) const = default;
};
