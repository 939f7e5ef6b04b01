#include "document/KXDTextRecords.h"

#include "platform/LittleEndianReader.h"
#include "platform/LittleEndianWriter.h"

namespace {

// When a reader takes the closing KXFontStyle byte.
enum class TStyleByteRule {
  // From version 302 on, while the stream has bytes left.
  WhileBytesLeft,
  // From version 303 on; at 302 only while the stream has bytes left.
  From303,
  // From version 303 on; never at 302.
  Only303,
};

bool StyleByteStored(TStyleByteRule Rule, const TLittleEndianReader& Reader, const TDesignStreamContext& Context)
{
  const uint16_t Version = Context.DesignStreamVersion;
  switch (Rule) {
  case TStyleByteRule::WhileBytesLeft:
    return Version >= 302 && !Reader.AtEnd();
  case TStyleByteRule::From303:
    return Version >= 303 || (Version == 302 && !Reader.AtEnd());
  case TStyleByteRule::Only303:
    return Version >= 303;
  }
  return false;
}

uint8_t ReadStyleByte(TStyleByteRule Rule, TLittleEndianReader& Reader, const TDesignStreamContext& Context)
{
  return StyleByteStored(Rule, Reader, Context) ? Reader.ReadByte() : 0;
}

} // namespace

void TTextAttributes::Read(TLittleEndianReader& Reader)
{
  AutoSize = Reader.ReadByte();
  WordWrap = Reader.ReadByte();
  Alignment = Reader.ReadByte();
  Transparent = Reader.ReadByte();
  Color = Reader.ReadUInt32();
  Layout = Reader.ReadByte();
}

void TTextAttributes::Write(TLittleEndianWriter& Writer) const
{
  Writer.WriteByte(AutoSize);
  Writer.WriteByte(WordWrap);
  Writer.WriteByte(Alignment);
  Writer.WriteByte(Transparent);
  Writer.WriteUInt32(Color);
  Writer.WriteByte(Layout);
}

void TLineWrap::Read(TLittleEndianReader& Reader)
{
  WordWrapGubun = Reader.ReadByte();
  WordWrapBase = Reader.ReadInt32();
  RowDist = Reader.ReadExtended();
}

void TLineWrap::Write(TLittleEndianWriter& Writer) const
{
  Writer.WriteByte(WordWrapGubun);
  Writer.WriteInt32(WordWrapBase);
  Writer.WriteExtended(RowDist);
}

void TTextRecord::Read(TLittleEndianReader& Reader, const TDesignStreamContext& Context)
{
  Common.Read(Reader, Context);
  Text = Kind == TTextRecordKind::RichLabel ? ReadAnsiText(Reader) : ReadDesignText(Reader, Context);
  Attributes.Read(Reader);
  Wrap.Read(Reader);
  Font = ReadDesignFont(Reader);
  const TStyleByteRule Rule =
      Kind == TTextRecordKind::VLabel ? TStyleByteRule::Only303 : TStyleByteRule::WhileBytesLeft;
  KXFontStyle = ReadStyleByte(Rule, Reader, Context);
}

void TTextRecord::Write(TLittleEndianWriter& Writer, const TDesignStreamContext& Context) const
{
  Common.Write(Writer, Context);
  if (Kind == TTextRecordKind::RichLabel)
    WriteAnsiText(Writer, Text);
  else
    WriteWideText(Writer, Text);
  Attributes.Write(Writer);
  Wrap.Write(Writer);
  WriteDesignFont(Writer, Font, Context);
  Writer.WriteByte(KXFontStyle);
}

void TFxLabelRecord::Read(TLittleEndianReader& Reader, const TDesignStreamContext& Context)
{
  Common.Read(Reader, Context);
  Attributes.Read(Reader);
  Wrap.Read(Reader);
  Font = ReadDesignFont(Reader);
  TokenStr = ReadDesignText(Reader, Context);
  StartNo = Reader.ReadInt32();
  EndNo = Reader.ReadInt32();
  StepNo = Reader.ReadInt32();
  NumberWidth = Reader.ReadInt32();
  PaddingZero = Reader.ReadByte();
  KXFontStyle = ReadStyleByte(TStyleByteRule::WhileBytesLeft, Reader, Context);
}

void TFxLabelRecord::Write(TLittleEndianWriter& Writer, const TDesignStreamContext& Context) const
{
  Common.Write(Writer, Context);
  Attributes.Write(Writer);
  Wrap.Write(Writer);
  WriteDesignFont(Writer, Font, Context);
  WriteWideText(Writer, TokenStr);
  Writer.WriteInt32(StartNo);
  Writer.WriteInt32(EndNo);
  Writer.WriteInt32(StepNo);
  Writer.WriteInt32(NumberWidth);
  Writer.WriteByte(PaddingZero);
  Writer.WriteByte(KXFontStyle);
}

void TCustomWordRecord::Read(TLittleEndianReader& Reader, const TDesignStreamContext& Context)
{
  Common.Read(Reader, Context);
  CustomWordType = Reader.ReadByte();
  Text = ReadDesignText(Reader, Context);
  Attributes.Read(Reader);
  Font = ReadDesignFont(Reader);
  ReadArc(Reader);
  KXFontStyle = ReadStyleByte(TStyleByteRule::WhileBytesLeft, Reader, Context);
}

void TCustomWordRecord::Write(TLittleEndianWriter& Writer, const TDesignStreamContext& Context) const
{
  Common.Write(Writer, Context);
  Writer.WriteByte(CustomWordType);
  WriteWideText(Writer, Text);
  Attributes.Write(Writer);
  WriteDesignFont(Writer, Font, Context);
  WriteArc(Writer);
  Writer.WriteByte(KXFontStyle);
}

void TCustomWordRecord::ReadArc(TLittleEndianReader& Reader)
{
  Angle = Reader.ReadInt32();
  RotateAngle = Reader.ReadInt32();
  CWArcDirection = Reader.ReadByte();
  ShowGuide = Reader.ReadByte();
}

void TCustomWordRecord::WriteArc(TLittleEndianWriter& Writer) const
{
  Writer.WriteInt32(Angle);
  Writer.WriteInt32(RotateAngle);
  Writer.WriteByte(CWArcDirection);
  Writer.WriteByte(ShowGuide);
}

void TWordArtRecord::Read(TLittleEndianReader& Reader, const TDesignStreamContext& Context)
{
  Common.Read(Reader, Context);
  WordartType = Reader.ReadByte();
  Text = ReadDesignText(Reader, Context);
  Attributes.Read(Reader);
  Font = ReadDesignFont(Reader);
  ReadEffects(Reader);
  KXFontStyle = ReadStyleByte(TStyleByteRule::From303, Reader, Context);
}

void TWordArtRecord::Write(TLittleEndianWriter& Writer, const TDesignStreamContext& Context) const
{
  Common.Write(Writer, Context);
  Writer.WriteByte(WordartType);
  WriteWideText(Writer, Text);
  Attributes.Write(Writer);
  WriteDesignFont(Writer, Font, Context);
  WriteEffects(Writer);
  Writer.WriteByte(KXFontStyle);
}

void TWordArtRecord::ReadEffects(TLittleEndianReader& Reader)
{
  Angle = Reader.ReadInt32();
  RotateAngle = Reader.ReadInt32();
  ArcDirection = Reader.ReadByte();
  ShowGuide = Reader.ReadByte();
  ShowShadow = Reader.ReadByte();
  ShadowColor = Reader.ReadUInt32();
  ShadowAngle = Reader.ReadInt32();
  ShadowDistance = Reader.ReadExtended();
  Shadow3D = Reader.ReadByte();
  Shadow3DColor = Reader.ReadUInt32();
  Total3DStep = Reader.ReadInt32();
}

void TWordArtRecord::WriteEffects(TLittleEndianWriter& Writer) const
{
  Writer.WriteInt32(Angle);
  Writer.WriteInt32(RotateAngle);
  Writer.WriteByte(ArcDirection);
  Writer.WriteByte(ShowGuide);
  Writer.WriteByte(ShowShadow);
  Writer.WriteUInt32(ShadowColor);
  Writer.WriteInt32(ShadowAngle);
  Writer.WriteExtended(ShadowDistance);
  Writer.WriteByte(Shadow3D);
  Writer.WriteUInt32(Shadow3DColor);
  Writer.WriteInt32(Total3DStep);
}
