#include "designer/KXDesigner.h"

#include "common/KXLanguageResource.h"
#include "platform/LittleEndianReader.h"
#include "platform/LittleEndianWriter.h"
#include "platform/MessagePresenter.h"

namespace {

// Runs the reading and selects what it read, also when it fails.
template <typename TReading> void ReadSelecting(TKXDesigner& Designer, bool isSelect, TReading Reading)
{
  std::vector<TKXGraphic*> Objects;
  const auto Select = [&] {
    if (!isSelect)
      return;
    Designer.UnselectAll();
    for (TKXGraphic* Object : Objects)
      Designer.AddSelectedObject(Object);
  };
  try {
    Reading(Objects);
  } catch (...) {
    Select();
    throw;
  }
  Select();
}

} // namespace

TObjectListSettings TKXDesigner::StreamSettings() const
{
  TObjectListSettings Settings;
  Settings.Context = StreamContext;
  Settings.Old6KvoNumbering = Old6KvoNumbering;
  Settings.ConfirmNewerVersion = [this] {
    return PresentMessage(parentWidget(), LanguageText(3), LanguageText(2), TMessageIcon::Question,
                          TMessageButtons::YesNo) == TMessageAnswer::Yes;
  };
  return Settings;
}

void TKXDesigner::SaveObject(QIODevice& Stream, const TKXGraphic& obj)
{
  TLittleEndianWriter Writer(Stream);
  TKXObjectStream::SaveObject(Writer, obj);
}

void TKXDesigner::SaveAllObjectToStream(QIODevice& Stream)
{
  TLittleEndianWriter Writer(Stream);
  TKXObjectStream(Page()).SaveAllObjectToStream(Writer);
}

void TKXDesigner::LoadObject(QIODevice& Stream, bool isSelect)
{
  TLittleEndianReader Reader(Stream);
  ReadSelecting(*this, isSelect, [&](std::vector<TKXGraphic*>& Read) {
    TKXObjectStream(Page()).LoadObject(Reader, StreamSettings(), Read);
  });
}

void TKXDesigner::LoadObject(QIODevice& Stream, std::vector<std::unique_ptr<TKXGraphic>>& Objs)
{
  TLittleEndianReader Reader(Stream);
  for (auto& Object : TKXObjectStream(Page()).LoadObjectList(Reader, StreamSettings()))
    Objs.push_back(std::move(Object));
}

void TKXDesigner::LoadObject6(QIODevice& Stream, bool isSelect)
{
  TLittleEndianReader Reader(Stream);
  ReadSelecting(*this, isSelect, [&](std::vector<TKXGraphic*>& Read) {
    TKXObjectStream(Page()).LoadObject6(Reader, StreamSettings(), Read);
  });
}

void TKXDesigner::LoadObject6(QIODevice& Stream, std::vector<std::unique_ptr<TKXGraphic>>& Objs)
{
  TLittleEndianReader Reader(Stream);
  for (auto& Object : TKXObjectStream(Page()).LoadObject6List(Reader, StreamSettings()))
    Objs.push_back(std::move(Object));
}
