/*
 * Holds the fixture builders that compute something: the length in front of a text and the shifted
 * count marks of an appended fixture.
 */
#include "StreamFixture.h"

THexFixture& THexFixture::AnsiText(const char* Hex)
{
  const QByteArray Text = QByteArray::fromHex(Hex);
  // Only the low byte is computed, so five letters give 05 00 00 00 and Text must stay below 256
  // bytes.
  const QByteArray Length = QByteArray::number(static_cast<qlonglong>(Text.size()), 16).rightJustified(2, '0');
  return Count((Length + " 00 00 00").constData()).Field(Hex);
}

THexFixture& THexFixture::Append(const THexFixture& Other)
{
  // Offsets are shifted by the size before Other's bytes are added.
  for (qsizetype Offset : Other.FCountOffsets)
    FCountOffsets.push_back(FBytes.size() + Offset);
  FBytes += Other.FBytes;
  return *this;
}

THexFixture& THexFixture::OldText(const char* Hex)
{
  const QByteArray Text = QByteArray::fromHex(Hex);
  const QByteArray Length = QByteArray::number(static_cast<qlonglong>(Text.size() + 1), 16).rightJustified(2, '0');
  return Count((Length + " 00 00 00").constData()).Field(Hex).Field("00");
}
