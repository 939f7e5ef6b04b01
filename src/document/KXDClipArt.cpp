#include "document/KXDClipArt.h"

#include "common/KXLanguageResource.h"
#include "document/KXDPictureDialogs.h"
#include "document/KXDPictureRecords.h"
#include "document/KXDRecordBinding.h"
#include "document/KXDSurface.h"

TKXClipArtN::TKXClipArtN(TKXDesignSurface& AOwner) : TKXPictureGraphic(AOwner, 1)
{
  SetObjectType(TObjectType::otClipArtN);
  SetObjectName(LanguageText(9));
}

void TKXClipArtN::SetPixelBox(const TRect& ARect, const TKXPixelGrid& Grid)
{
  TRect R = NormalizeRect(ARect);
  // Moves and resizes end here too: the box keeps following the picture.
  if (HasPicture() && ImageAlign() == 0)
    R = AtNaturalSize(R, Grid.Zoom);
  else if (HasPicture() && ImageAlign() == 1)
    R = FittedToRatio(R);
  TKXGraphic::SetPixelBox(R, Grid);
}

void TKXClipArtN::SetEqualToLabelSize()
{
  SetImageAlign(2);
  TKXGraphic::SetEqualToLabelSize();
}

bool TKXClipArtN::ShowPropertyEditor(int mode)
{
  if (mode != 1)
    return TKXPictureGraphic::ShowPropertyEditor(mode);
  TKXPictureDialogs* Dialogs = Designer().PictureDialogs();
  QString FileName;
  if (Dialogs == nullptr ||
      !Dialogs->ChooseClipArtFile(ObjectName() + LanguageText(15), Designer().LocalClipArt(), FileName) ||
      FileName.isEmpty())
    return false;
  return LoadPictureFromFile(FileName);
}

namespace {

std::unique_ptr<TKXGraphic> ReadClipArtRecord(TLittleEndianReader& Reader, TRecordReadContext& Context)
{
  TPictureRecord Record;
  Record.Kind = TPictureRecordKind::ClipArt;
  Record.Read(Reader, Context.Stream);
  auto ClipArt = std::make_unique<TKXClipArtN>(Context.Surface);
  ApplyPictureRecord(*ClipArt, Record, Context);
  return ClipArt;
}

void WriteClipArtRecord(TLittleEndianWriter& Writer, const TKXGraphic& Object)
{
  PictureRecordOf(dynamic_cast<const TKXClipArtN&>(Object)).Write(Writer, {});
}

} // namespace

const TKXRecordBinding& ClipArtRecordBinding()
{
  static const TKXRecordBinding Row{
      TObjectType::otClipArtN, ReadClipArtRecord, WriteClipArtRecord, nullptr, {}, nullptr};
  return Row;
}
