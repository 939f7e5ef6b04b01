/*
 * Serialises objects into a byte buffer and pastes them back through the page's edits. Copying
 * writes to a temporary buffer first, then puts its bytes into the host's stream or, without one,
 * into the private buffer. Cutting is a copy followed by removal of the selection.
 */
#include "designer/view/KXDesignerClipboard.h"

#include "designer/page/KXDPageEdits.h"
#include "designer/view/KXDesigner.h"

#include <QBuffer>

TKXDesignerClipboard::TKXDesignerClipboard(TKXDesigner& Page) : FPage(Page) {}

QBuffer& TKXDesignerClipboard::ClipboardStream()
{
  return KXMS != nullptr ? *KXMS : FOwnClipboard;
}

void TKXDesignerClipboard::CopyToClipboard()
{
  if (FPage.SelectedObjects().empty() || FPage.PropertyEditing())
    return;
  std::vector<TKXGraphic*> Written;
  FillClipboard([&](QIODevice& Stream) { FPage.WriteSelection(Stream, Written); });
}

void TKXDesignerClipboard::CopyToClipboardAll()
{
  FillClipboard([this](QIODevice& Stream) { FPage.Page().LabelFiles().SaveAllObjectToStream(Stream); });
}

void TKXDesignerClipboard::FillClipboard(const std::function<void(QIODevice&)>& Write)
{
  QByteArray Bytes;
  QBuffer Stream(&Bytes);
  Stream.open(QIODevice::WriteOnly);
  Write(Stream);
  // The host keeps its stream open; it stays so with the new content.
  QBuffer& Clipboard = ClipboardStream();
  const QIODevice::OpenMode Mode = Clipboard.openMode();
  // QBuffer ignores setData while it is open, so the stream is closed first and then reopened in
  // its earlier mode.
  Clipboard.close();
  Clipboard.setData(Bytes);
  if (Mode != QIODevice::NotOpen)
    Clipboard.open(Mode);
  if (FPage.Events().ChangeClipboard)
    FPage.Events().ChangeClipboard(&FPage);
}

void TKXDesignerClipboard::CutToClipboard()
{
  if (FPage.SelectedObjects().empty() || FPage.PropertyEditing())
    return;
  // The copy must come first, since it writes the selection that the next call removes.
  CopyToClipboard();
  FPage.RemoveSelectedObject();
}

void TKXDesignerClipboard::PasteFromClipboard(bool isSelect)
{
  QBuffer& Clipboard = ClipboardStream();
  if (Clipboard.data().isEmpty())
    return;
  // A reading of its own, so that a page reading never moves another's position.
  QByteArray Bytes = Clipboard.data();
  QBuffer Stream(&Bytes);
  Stream.open(QIODevice::ReadOnly);
  FPage.Page().Edits().PasteObjects(Stream, isSelect);
}
