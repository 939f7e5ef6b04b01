#include "printengine/KXPStream.h"

#include "platform/Exceptions.h"
#include "platform/LittleEndianReader.h"
#include "platform/LittleEndianWriter.h"

#include <QBuffer>
#include <QtEndian>

#include <limits>

namespace {

enum : int32_t { ExtRecordTag = 1000, IntRecordTag = 1001, StrRecordTag = 1002 };

constexpr long double BrushColorKey = 20;
constexpr long double BrushStyleKey = 20.01L;
constexpr long double FontNameKey = 30;
constexpr long double FontSizeKey = 30.01L;
constexpr long double FontStyleKey = 30.02L;
constexpr long double FontColorKey = 30.03L;
constexpr long double PenColorKey = 40;
constexpr long double PenStyleKey = 40.01L;
constexpr long double PenWidthKey = 40.02L;

struct TStyleLetter {
  TFontStyle Style;
  QChar Letter;
};
constexpr TStyleLetter StyleLetters[] = {{fsBold, u'B'}, {fsItalic, u'I'}, {fsUnderline, u'U'}, {fsStrikeOut, u'S'}};

} // namespace

void ThrowDamagedPreview(const QString& What)
{
  throw EReadError(QStringLiteral("The preview document is damaged: %1").arg(What));
}

void WriteKXPString(TLittleEndianWriter& Writer, const QString& Text)
{
  Writer.WriteInt32(static_cast<int32_t>(Text.size()));
  QByteArray Units(Text.size() * 2, Qt::Uninitialized);
  for (qsizetype I = 0; I < Text.size(); ++I)
    qToLittleEndian<uint16_t>(Text.at(I).unicode(), Units.data() + 2 * I);
  Writer.WriteBytes(Units);
}

QString ReadKXPString(TLittleEndianReader& Reader)
{
  const int32_t Count = Reader.ReadInt32();
  if (Count < 0)
    ThrowDamagedPreview(QStringLiteral("text length %1").arg(Count));
  const QByteArray Units = Reader.ReadBytes(static_cast<qint64>(Count) * 2);
  QString Text(Count, Qt::Uninitialized);
  for (qsizetype I = 0; I < Count; ++I)
    Text[I] = QChar(qFromLittleEndian<uint16_t>(Units.constData() + 2 * I));
  return Text;
}

template <typename T> T TKXPExtValueList::Find(const std::vector<TRecord<T>>& List, long double Key, T Absent)
{
  for (const TRecord<T>& Record : List) {
    if (Record.ID == Key)
      return Record.Value;
  }
  return Absent;
}

long double TKXPExtValueList::GetExt(long double Key) const
{
  return Find<long double>(FExtList, Key, 0);
}

int TKXPExtValueList::GetInt(long double Key) const
{
  return Find<int>(FIntList, Key, 0);
}

QString TKXPExtValueList::GetStr(long double Key) const
{
  return Find<QString>(FStrList, Key, QString());
}

void TKXPExtValueList::AddMcBrush(const TKXPBrush& Brush)
{
  AddInt(BrushColorKey, Brush.Color);
  AddInt(BrushStyleKey, Brush.Style);
}

void TKXPExtValueList::AddMcFont(const TKXPFont& Font)
{
  AddStr(FontNameKey, Font.Name);
  AddInt(FontSizeKey, Font.Size);
  QString Letters;
  for (const TStyleLetter& Entry : StyleLetters) {
    if (Font.Style.Contains(Entry.Style))
      Letters.append(Entry.Letter);
  }
  AddStr(FontStyleKey, Letters);
  AddInt(FontColorKey, Font.Color);
}

void TKXPExtValueList::AddMcPen(const TKXPPen& Pen)
{
  AddInt(PenColorKey, Pen.Color);
  AddInt(PenStyleKey, Pen.Style);
  AddInt(PenWidthKey, Pen.Width);
}

TKXPBrush TKXPExtValueList::GeTKXPBrush() const
{
  return {GetInt(BrushColorKey), CheckedOrdinal(GetInt(BrushStyleKey), bsDiagCross, "brush style")};
}

TKXPFont TKXPExtValueList::GeTKXPFont() const
{
  TKXPFont Font;
  Font.Name = GetStr(FontNameKey);
  Font.Size = GetInt(FontSizeKey);
  const QString Letters = GetStr(FontStyleKey);
  for (const TStyleLetter& Entry : StyleLetters) {
    if (Letters.contains(Entry.Letter))
      Font.Style = Font.Style.With(Entry.Style);
  }
  Font.Color = GetInt(FontColorKey);
  return Font;
}

TKXPPen TKXPExtValueList::GeTKXPPen() const
{
  return {GetInt(PenColorKey), CheckedOrdinal(GetInt(PenStyleKey), psAlternate, "pen style"), GetInt(PenWidthKey)};
}

void TKXPExtValueList::Clear()
{
  FExtList.clear();
  FIntList.clear();
  FStrList.clear();
}

void TKXPExtValueList::SaveToStream(TLittleEndianWriter& Writer)
{
  QByteArray Records;
  QBuffer Buffer(&Records);
  Buffer.open(QIODevice::WriteOnly);
  TLittleEndianWriter Block(Buffer);
  for (const auto& Record : FExtList) {
    Block.WriteInt32(ExtRecordTag);
    Block.WriteExtended(Record.ID);
    Block.WriteExtended(Record.Value);
  }
  for (const auto& Record : FIntList) {
    Block.WriteInt32(IntRecordTag);
    Block.WriteExtended(Record.ID);
    Block.WriteInt32(Record.Value);
  }
  for (const auto& Record : FStrList) {
    Block.WriteInt32(StrRecordTag);
    Block.WriteExtended(Record.ID);
    WriteKXPString(Block, Record.Value);
  }
  Buffer.close();
  if (Records.size() > std::numeric_limits<int32_t>::max())
    throw EWriteError(QStringLiteral("A block of the preview document is too large"));
  Writer.WriteInt32(static_cast<int32_t>(Records.size()));
  Writer.WriteBytes(Records);
  Clear();
}

void TKXPExtValueList::LoadFromStream(TLittleEndianReader& Reader)
{
  Clear();
  const int32_t Size = Reader.ReadInt32();
  if (Size < 0)
    ThrowDamagedPreview(QStringLiteral("block size %1").arg(Size));
  QByteArray Records = Reader.ReadBytes(Size);
  QBuffer Buffer(&Records);
  Buffer.open(QIODevice::ReadOnly);
  TLittleEndianReader Block(Buffer);
  while (!Block.AtEnd()) {
    const int32_t Tag = Block.ReadInt32();
    const long double Key = Block.ReadExtended();
    switch (Tag) {
    case ExtRecordTag:
      AddExt(Key, Block.ReadExtended());
      break;
    case IntRecordTag:
      AddInt(Key, Block.ReadInt32());
      break;
    case StrRecordTag:
      AddStr(Key, ReadKXPString(Block));
      break;
    default:
      ThrowDamagedPreview(QStringLiteral("record kind %1").arg(Tag));
    }
  }
}
