#pragma once

#include <QByteArray>

#include <cstdint>

class QIODevice;

// Reads the little-endian fields of stored files from a device. It knows how
// many bytes are left, so a count read from the stream is checked against
// them before anything is allocated; a stream that ends inside a field raises
// EReadError and never yields a partial value.
class TLittleEndianReader {
public:
  explicit TLittleEndianReader(QIODevice& Device);
  // Reads stop at the absolute device position End as if the stream ended
  // there, for a record that must stay inside its given extent.
  TLittleEndianReader(QIODevice& Device, qint64 End);

  QIODevice& Device() const { return FDevice; }
  qint64 Pos() const;
  qint64 Remaining() const;
  bool AtEnd() const { return Remaining() <= 0; }

  uint8_t ReadByte();
  uint16_t ReadUInt16();
  int16_t ReadInt16();
  uint32_t ReadUInt32();
  int32_t ReadInt32();
  long double ReadExtended();
  QByteArray ReadBytes(qint64 Count);
  // The next Count bytes without moving on.
  QByteArray PeekBytes(qint64 Count);
  void Skip(qint64 Count);
  // Moves forward to the absolute position Pos inside what is left; a
  // position behind the current one is damage.
  void SkipTo(qint64 Pos);

  // Throws EReadError unless Count items of ItemBytes each fit in what is left.
  void RequireRemaining(qint64 Count, qint64 ItemBytes = 1) const;

private:
  uint64_t ReadUnsigned(int Bytes);

  QIODevice& FDevice;
  qint64 FEnd;
};
