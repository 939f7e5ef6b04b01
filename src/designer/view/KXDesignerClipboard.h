#pragma once

#include <QBuffer>

#include <functional>

class QIODevice;
class TKXDesigner;

// Cut, copy and paste of a design surface's objects through an object list
// stream the host shares among its pages (the surface keeps one of its own
// while it is given none).
class TKXDesignerClipboard {
public:
  explicit TKXDesignerClipboard(TKXDesigner& Page);

  // The host's shared stream; none for the surface's own.
  QBuffer* KXMS = nullptr;
  void CopyToClipboard();
  void CopyToClipboardAll();
  void CutToClipboard();
  void PasteFromClipboard(bool isSelect);

private:
  QBuffer& ClipboardStream();
  // Replaces the clipboard's content with what Write puts into a stream.
  void FillClipboard(const std::function<void(QIODevice&)>& Write);

  TKXDesigner& FPage;
  QBuffer FOwnClipboard;
};
