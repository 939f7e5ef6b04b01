/*
 * Cuts integers into bytes, lowest first, and hands them to a QIODevice. Zero runs and extended
 * floats take the same way out through WriteBytes, the one place where a short write is noticed.
 */
#include "platform/LittleEndianWriter.h"

#include "platform/Exceptions.h"
#include "platform/ExtendedFloat.h"

#include <QIODevice>

qint64 TLittleEndianWriter::Pos() const
{
  return FDevice.pos();
}

void TLittleEndianWriter::WriteBytes(const QByteArray& Bytes)
{
  if (FDevice.write(Bytes) != Bytes.size())
    throw EWriteError(QStringLiteral("Stream write error"));
}

void TLittleEndianWriter::WriteZeros(qint64 Count)
{
  WriteBytes(QByteArray(Count, '\0'));
}

void TLittleEndianWriter::WriteUnsigned(uint64_t Value, int Bytes)
{
  QByteArray Data(Bytes, Qt::Uninitialized);
  for (int I = 0; I < Bytes; ++I)
    Data[I] = static_cast<char>(Value >> (8 * I));
  WriteBytes(Data);
}

void TLittleEndianWriter::WriteByte(uint8_t Value)
{
  WriteUnsigned(Value, 1);
}

void TLittleEndianWriter::WriteUInt16(uint16_t Value)
{
  WriteUnsigned(Value, 2);
}

void TLittleEndianWriter::WriteInt16(int16_t Value)
{
  // The cast keeps the bit pattern, so -2 is stored as FE FF.
  WriteUInt16(static_cast<uint16_t>(Value));
}

void TLittleEndianWriter::WriteUInt32(uint32_t Value)
{
  WriteUnsigned(Value, 4);
}

void TLittleEndianWriter::WriteInt32(int32_t Value)
{
  WriteUInt32(static_cast<uint32_t>(Value));
}

void TLittleEndianWriter::WriteExtended(long double Value)
{
  const TExtendedBytes Bytes = EncodeExtended(Value);
  WriteBytes(QByteArray(reinterpret_cast<const char*>(Bytes.data()), static_cast<qsizetype>(Bytes.size())));
}
