#pragma once

#include <QByteArray>

#include <cstdint>

class QIODevice;

// Writes the little-endian fields of stored files to a device; a write the
// device does not take whole raises EWriteError.
class TLittleEndianWriter {
public:
  explicit TLittleEndianWriter(QIODevice& Device) : FDevice(Device) {}

  QIODevice& Device() const { return FDevice; }
  qint64 Pos() const;

  void WriteByte(uint8_t Value);
  void WriteUInt16(uint16_t Value);
  void WriteInt16(int16_t Value);
  void WriteUInt32(uint32_t Value);
  void WriteInt32(int32_t Value);
  void WriteExtended(long double Value);
  void WriteBytes(const QByteArray& Bytes);
  // Count zero bytes, for the areas a layout leaves unused.
  void WriteZeros(qint64 Count);

private:
  void WriteUnsigned(uint64_t Value, int Bytes);

  QIODevice& FDevice;
};
