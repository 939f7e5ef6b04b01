#pragma once

#include "document/KXDLabel.h"

struct TKXCharacterEditFields;
struct TKXRecordBinding;

// The text object whose text is RTF: several fonts, sizes, colours and
// paragraph alignments in one box. The RTF names its own fonts, so the
// object's font settings only stand for text that names none.
class TKXRichLabel : public TKXCustomLabel {
public:
  explicit TKXRichLabel(TKXDesignSurface& AOwner);

  // 2 edits the text in the character editor; 3 fills a new object from an
  // empty editor and sizes it to the text. Every mode answers true.
  bool ShowPropertyEditor(int mode) override;
  // Rich text shows no text-border marks.
  void PaintScreenMarks(QPainter&) const override {}
  // Records the RTF as a rich-text box.
  void Print(TKXPPreview& Preview, long double OriginLeft, long double OriginTop, long double ClipAdjX,
             long double ClipAdjY) override;

  // Justified paragraphs were chosen last in the editor; its next opening
  // starts with them.
  bool mbBothSide = false;

private:
  void EditText();
  void EnterNewText();
  // The editor's fields for this object; false when the page has no editor.
  bool RunCharacterEdit(TKXCharacterEditFields& Fields);
  void ApplyEditedText(const TKXCharacterEditFields& Fields);
};

// How rich texts are stored: the text record with its RTF as ANSI text.
const TKXRecordBinding& RichLabelRecordBinding();
