#include "document/KXDPictureRecords.h"

#include "platform/LittleEndianReader.h"
#include "platform/LittleEndianWriter.h"

namespace {

constexpr uint16_t LastOneByteJPEGSettingsVersion = 420;

bool ClipArtFlagRead(const TDesignStreamContext& Context)
{
  const uint16_t Version = Context.DesignStreamVersion;
  return Context.IsKVOPage && ((Version >= 222 && Version <= 300) || Context.SourceStreamVersion == 222);
}

bool ClipArtFlagWritten(const TDesignStreamContext& Context)
{
  const uint16_t Version = Context.DesignStreamVersion;
  return Context.IsKVOPage && !Context.IsClipSave && Version >= 222 && Version <= 300;
}

} // namespace

void TJPEGSettings::Read(TLittleEndianReader& Reader, bool OneByteFields)
{
  const auto ReadNumber = [&] { return OneByteFields ? Reader.ReadByte() : Reader.ReadInt32(); };
  PixelFormat = ReadNumber();
  Scale = ReadNumber();
  Grayscale = Reader.ReadByte();
  Performance = ReadNumber();
  ProgressiveDisplay = Reader.ReadByte();
}

void TJPEGSettings::Write(TLittleEndianWriter& Writer) const
{
  Writer.WriteInt32(PixelFormat);
  Writer.WriteInt32(Scale);
  Writer.WriteByte(Grayscale);
  Writer.WriteInt32(Performance);
  Writer.WriteByte(ProgressiveDisplay);
}

void TPictureRecord::Read(TLittleEndianReader& Reader, const TDesignStreamContext& Context)
{
  Common.Read(Reader, Context);
  Picture.Kind = Reader.ReadByte();
  ImageAlign = Reader.ReadInt32();
  isClipArt = Reader.ReadByte();
  if (ClipArtFlagRead(Context))
    isCClipArt = Reader.ReadByte();
  Picture.Data = ReadPictureData(Reader, Picture.Kind);
  if (Picture.Kind == pkJPEG)
    JPEG.Read(Reader,
              Kind == TPictureRecordKind::Image && Context.DesignStreamVersion <= LastOneByteJPEGSettingsVersion);
}

void TPictureRecord::Write(TLittleEndianWriter& Writer, const TDesignStreamContext& Context) const
{
  Common.Write(Writer, Context);
  Writer.WriteByte(Picture.Kind);
  Writer.WriteInt32(ImageAlign);
  Writer.WriteByte(isClipArt);
  if (ClipArtFlagWritten(Context))
    Writer.WriteByte(isCClipArt);
  WritePictureData(Writer, Picture);
  if (Picture.Kind == pkJPEG)
    JPEG.Write(Writer);
}

void TImageDataRecord::ReadFields(TLittleEndianReader& Reader, const TDesignStreamContext&)
{
  Transparent = Reader.ReadByte();
  DataGubun = Reader.ReadByte();
  DataField = ReadAnsiText(Reader);
  ImageAlign = Reader.ReadInt32();
  Options.ImageAlign = Reader.ReadInt32();
  Options.Scale = Reader.ReadInt32();
  Options.PixelFormat = Reader.ReadInt32();
  Options.Grayscale = Reader.ReadByte();
  Options.Performance = Reader.ReadInt32();
  Options.ProgressiveDisplay = Reader.ReadByte();
}

void TImageDataRecord::WriteFields(TLittleEndianWriter& Writer, const TDesignStreamContext&) const
{
  Writer.WriteByte(Transparent);
  Writer.WriteByte(DataGubun);
  WriteAnsiText(Writer, DataField);
  Writer.WriteInt32(ImageAlign);
  Writer.WriteInt32(Options.ImageAlign);
  Writer.WriteInt32(Options.Scale);
  Writer.WriteInt32(Options.PixelFormat);
  Writer.WriteByte(Options.Grayscale);
  Writer.WriteInt32(Options.Performance);
  Writer.WriteByte(Options.ProgressiveDisplay);
}
