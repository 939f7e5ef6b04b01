#pragma once

#include "document/KXDWordArtDialogs.h"
#include "platform/Colors.h"

#include <QFont>
#include <QString>
#include <QStringList>

// What the text dialog shows and gives back; the indexes are those of its
// radio groups and lists.
struct TKXLabelDialogFields {
  QString Caption;
  QFont Font;
  TColor FontColor = clBlack;
  TColor BackColor = clWhite;
  int Alignment = 0; // 0 left, 1 centre, 2 right
  int Layout = 0;    // TTextLayout
  bool Transparency = true;
  int WordWrapGubun = 1;   // 0 by character, 1 by word
  int WordWrapBase = 0;    // 0 minimum spacing, 1 fixed spacing
  long double RowDist = 0; // mm
};

// The serial and date dialog: the text settings and the numbering.
struct TKXFxLabelDialogFields : TKXLabelDialogFields {
  int StartNo = 1;
  int EndNo = 0;
  int StepNo = 1;
  QString TokenStr;
  int NumberWidth = 1;
  int FxRepeat = 1; // labels per number
};

// The data-field dialog: the text settings and the field the text shows.
struct TKXFieldDialogFields : TKXLabelDialogFields {
  // The fields offered, in the data set's order.
  QStringList FieldNames;
  // The field selected when the dialog opens (the first when it is not
  // offered), and the one chosen on OK.
  QString CurrentField;
};

// What the character editor shows and gives back; the text is RTF.
struct TKXCharacterEditFields {
  QString Caption;
  // A new text opens empty in Arial rather than in the user's font.
  bool NewText = false;
  // In: the text to edit. Out after OK: the whole RTF, or empty when the
  // editor held no text.
  QString Rtf;
  // Out after OK: the text without its formatting.
  QString RealText;
  // Justified paragraphs were chosen last; given back whatever the result.
  bool BothSide = false;
  // The background is transparent; otherwise FillColor fills it.
  bool FillTransparent = true;
  TColor FillColor = clWhite;
};

// The property dialogs of the text objects, shown modally; each answers true
// when it was closed with OK and then holds the chosen values.
class TKXTextDialogs {
public:
  virtual ~TKXTextDialogs() = default;
  virtual bool ShowLabelInfo(TKXLabelDialogFields& Fields) = 0;
  virtual bool ShowFxLabelInfo(TKXFxLabelDialogFields& Fields) = 0;
  virtual bool ShowFieldInfo(TKXFieldDialogFields& Fields) = 0;
  // Pages whose dialogs have no character editor open none.
  virtual bool ShowCharacterEdit(TKXCharacterEditFields&) { return false; }
  // Word art and the text on a circle; a page without these dialogs opens none.
  virtual bool ShowWordArtInfo(TKXWordArtDialogFields&) { return false; }
  virtual bool ShowCustomWordInfo(TKXCustomWordDialogFields&) { return false; }
};
