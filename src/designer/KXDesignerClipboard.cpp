#include "designer/KXDesigner.h"

#include "platform/Exceptions.h"
#include "platform/LittleEndianWriter.h"

#include <QBuffer>

#include <algorithm>

namespace {

// The version word every object list writer puts first.
constexpr uint16_t SelectionStreamVersion = 430;

} // namespace

void TKXDesigner::WriteSelection(QIODevice& Stream, std::vector<TKXGraphic*>& Written) const
{
  std::vector<TKXGraphic*> Listed;
  for (auto Entry = fSelectedObjects.rbegin(); Entry != fSelectedObjects.rend(); ++Entry)
    AppendObjectsOf(*Entry, Listed);
  TLittleEndianWriter Writer(Stream);
  Writer.WriteUInt16(SelectionStreamVersion);
  // The page's stacking order, not the order of selection.
  for (const auto& Object : FPage->Objects()) {
    if (std::find(Listed.begin(), Listed.end(), Object.get()) == Listed.end())
      continue;
    TKXObjectStream::SaveObject(Writer, *Object);
    Written.push_back(Object.get());
  }
  for (const TObjectOrGroup& Entry : fSelectedObjects)
    if (const TGroupInfo* Group = AsGroup(Entry))
      TKXObjectStream::SaveGroupInfo(Writer, *Group);
  NoteObjectsWritten(static_cast<int>(Written.size()));
}

QBuffer& TKXDesigner::ClipboardStream()
{
  return KXMS != nullptr ? *KXMS : FOwnClipboard;
}

void TKXDesigner::CopyToClipboard()
{
  if (fSelectedObjects.empty() || FPropertyEditing)
    return;
  std::vector<TKXGraphic*> Written;
  FillClipboard([&](QIODevice& Stream) { WriteSelection(Stream, Written); });
}

void TKXDesigner::CopyToClipboardAll()
{
  FillClipboard([this](QIODevice& Stream) { SaveAllObjectToStream(Stream); });
}

void TKXDesigner::FillClipboard(const std::function<void(QIODevice&)>& Write)
{
  QByteArray Bytes;
  QBuffer Stream(&Bytes);
  Stream.open(QIODevice::WriteOnly);
  Write(Stream);
  // The host keeps its stream open; it stays so with the new content.
  QBuffer& Clipboard = ClipboardStream();
  const QIODevice::OpenMode Mode = Clipboard.openMode();
  Clipboard.close();
  Clipboard.setData(Bytes);
  if (Mode != QIODevice::NotOpen)
    Clipboard.open(Mode);
  if (FEvents.ChangeClipboard)
    FEvents.ChangeClipboard(this);
}

void TKXDesigner::CutToClipboard()
{
  if (fSelectedObjects.empty() || FPropertyEditing)
    return;
  CopyToClipboard();
  RemoveSelectedObject();
}

void TKXDesigner::PasteFromClipboard(bool isSelect)
{
  QBuffer& Clipboard = ClipboardStream();
  if (Clipboard.data().isEmpty())
    return;
  // A reading of its own, so that a page reading never moves another's position.
  QByteArray Bytes = Clipboard.data();
  QBuffer Stream(&Bytes);
  Stream.open(QIODevice::ReadOnly);
  const size_t Before = Objects().size();
  try {
    LoadObject(Stream, isSelect);
  } catch (const EKXError&) {
    // The objects read before the damage stay.
  }
  // A reading appends its objects: the paste is one step to undo.
  std::vector<TKXGraphic*> Pasted;
  for (size_t i = Before; i < Objects().size(); ++i)
    Pasted.push_back(Objects()[i].get());
  AddUndoCreate(Pasted);
}
