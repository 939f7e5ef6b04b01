#include "document/KXDDesignFileHead.h"

#include "platform/LittleEndianReader.h"
#include "platform/LittleEndianWriter.h"

#include <QtEndian>

#include <algorithm>

namespace {

constexpr qint64 LineBreakBytes = 2;
constexpr qint64 ComparedBytes = 32;
constexpr uint16_t FirstVersionWord = 100;
constexpr uint16_t FirstKindVersion = 200;

const QByteArray MakerWord = QByteArrayLiteral("QUORVEL");
const QByteArray Version5Signature = QByteArrayLiteral("QuorvelVantaMark 5.0 Design File");
const QByteArray Version6Signature = QByteArrayLiteral("QUORVEL VANTA MARK 6 DESIGN FILE");
const QByteArray ContainerSignature = QByteArrayLiteral("Quorvel Vanta Mark 9 Design File");

} // namespace

TDesignFileKind TDesignFileHead::FileKind() const
{
  const QByteArray Compared = Signature.left(ComparedBytes);
  if (Signature.left(MakerWord.size()).toUpper() != MakerWord)
    return TDesignFileKind::NotDesign;
  if (Compared == Version5Signature)
    return TDesignFileKind::Version5;
  if (Compared.toUpper() == Version6Signature)
    return TDesignFileKind::Version6;
  if (Compared == ContainerSignature)
    return TDesignFileKind::Container;
  return TDesignFileKind::OnePage;
}

void TDesignFileHead::Read(TLittleEndianReader& Reader)
{
  Signature = Reader.ReadBytes(std::min(SignatureBytes, Reader.Remaining()));
  const TDesignFileKind Found = FileKind();
  if (Found != TDesignFileKind::OnePage && Found != TDesignFileKind::Version6)
    return;
  Reader.Skip(LineBreakBytes);
  Version = qFromLittleEndian<uint16_t>(Reader.PeekBytes(2).constData());
  HasVersionWord = Version >= FirstVersionWord;
  if (HasVersionWord)
    Reader.Skip(2);
  Kind = Version >= FirstKindVersion ? Reader.ReadByte() : 1;
}

void TDesignFileHead::Write(TLittleEndianWriter& Writer) const
{
  Writer.WriteBytes(Signature.leftJustified(SignatureBytes, ' ', true));
  Writer.WriteBytes(QByteArrayLiteral("\r\n"));
  if (HasVersionWord)
    Writer.WriteUInt16(Version);
  if (Version >= FirstKindVersion)
    Writer.WriteByte(Kind);
}
