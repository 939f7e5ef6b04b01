/*
 * Pulls integers, byte runs and extended floats out of a QIODevice, lowest byte first. The integer
 * readers go through ReadUnsigned, which like ReadExtended gets its data from ReadBytes, where the
 * count is checked before the device is asked. The position is the device's own, so readers
 * sharing a device move each other, while the end is fixed when a reader is built.
 */
#include "platform/LittleEndianReader.h"

#include "platform/Exceptions.h"
#include "platform/ExtendedFloat.h"

#include <QIODevice>

#include <algorithm>
#include <limits>

namespace {

[[noreturn]] void ThrowShortStream()
{
  throw EReadError(QStringLiteral("Stream read error"));
}

// Where a device's data ends: its size, or for a sequential device what it holds now.
qint64 DeviceEnd(const QIODevice& Device)
{
  return Device.isSequential() ? Device.pos() + Device.bytesAvailable() : Device.size();
}

} // namespace

TLittleEndianReader::TLittleEndianReader(QIODevice& Device) : FDevice(Device), FEnd(DeviceEnd(Device)) {}

TLittleEndianReader::TLittleEndianReader(QIODevice& Device, qint64 End)
    : FDevice(Device), FEnd(std::min(End, DeviceEnd(Device)))
{
}

qint64 TLittleEndianReader::Pos() const
{
  return FDevice.pos();
}

qint64 TLittleEndianReader::Remaining() const
{
  // The device can stand beyond FEnd, since others may move it; that counts as nothing left.
  return std::max<qint64>(FEnd - FDevice.pos(), 0);
}

void TLittleEndianReader::RequireRemaining(qint64 Count, qint64 ItemBytes) const
{
  if (Count < 0 || ItemBytes < 0)
    ThrowShortStream();
  // Dividing avoids the overflow that Count * ItemBytes could have: with 10 bytes left and items
  // of 4, 10 / 4 is 2, so a count of 3 throws.
  if (ItemBytes != 0 && Count > Remaining() / ItemBytes)
    ThrowShortStream();
}

QByteArray TLittleEndianReader::ReadBytes(qint64 Count)
{
  RequireRemaining(Count);
  QByteArray Bytes = FDevice.read(Count);
  if (Bytes.size() != Count)
    ThrowShortStream();
  return Bytes;
}

QByteArray TLittleEndianReader::PeekBytes(qint64 Count)
{
  RequireRemaining(Count);
  QByteArray Bytes = FDevice.peek(Count);
  if (Bytes.size() != Count)
    ThrowShortStream();
  return Bytes;
}

void TLittleEndianReader::Skip(qint64 Count)
{
  RequireRemaining(Count);
  if (FDevice.skip(Count) != Count)
    ThrowShortStream();
}

void TLittleEndianReader::SkipTo(qint64 Pos)
{
  if (Pos < FDevice.pos())
    ThrowShortStream();
  Skip(Pos - FDevice.pos());
}

uint64_t TLittleEndianReader::ReadUnsigned(int Bytes)
{
  const QByteArray Data = ReadBytes(Bytes);
  uint64_t Value = 0;
  // The last byte is the most significant, so it goes in first: 34 12 gives 0x12, then 0x1234.
  // Without the cast a byte from 0x80 up could be sign-extended over the higher bits.
  for (int I = Bytes - 1; I >= 0; --I)
    Value = (Value << 8) | static_cast<uint8_t>(Data[I]);
  return Value;
}

uint8_t TLittleEndianReader::ReadByte()
{
  return static_cast<uint8_t>(ReadUnsigned(1));
}

uint16_t TLittleEndianReader::ReadUInt16()
{
  return static_cast<uint16_t>(ReadUnsigned(2));
}

int16_t TLittleEndianReader::ReadInt16()
{
  return static_cast<int16_t>(ReadUInt16());
}

uint32_t TLittleEndianReader::ReadUInt32()
{
  return static_cast<uint32_t>(ReadUnsigned(4));
}

int32_t TLittleEndianReader::ReadInt32()
{
  return static_cast<int32_t>(ReadUInt32());
}

long double TLittleEndianReader::ReadExtended()
{
  TExtendedBytes Bytes;
  const QByteArray Data = ReadBytes(static_cast<qint64>(Bytes.size()));
  std::copy(Data.begin(), Data.end(), Bytes.begin());
  return DecodeExtended(Bytes);
}
