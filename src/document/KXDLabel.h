#pragma once

#include "document/KXDObject.h"
#include "printengine/KXPTypes.h"

#include <QString>
#include <QStringList>

#include <optional>

struct TKXLabelDialogFields;
struct TKXRecordBinding;

// The text dialogs' alignment index (0 left, 1 centre, 2 right) and back.
int AlignmentIndex(TAlignment Alignment);
TAlignment AlignmentOfIndex(int Index);

// The base of every text object: text, font, colours, alignment, layout and
// line spacing. Its lines are laid out by the print engine's text box, so the
// page, thumbnails and paper break them in the same places at every zoom.
class TKXCustomLabel : public TKXGraphic {
public:
  explicit TKXCustomLabel(TKXDesignSurface& AOwner);
  // A text deleted while typed in place closes its editor first.
  ~TKXCustomLabel() override;

  const QString& Caption() const { return FCaption; }
  // A text change marks the design modified.
  void SetCaption(const QString& Value);
  // The background colour, shown when the object is not transparent.
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TColor FontColor() const { return FFontColor; }
  void SetFontColor(TColor Value);
  QString FontName() const { return Font().family(); }
  void SetFontName(const QString& Value);
  int FontSize() const { return Font().pointSize(); }
  void SetFontSize(int Value);
  TFontStyles FontStyle() const;
  void SetFontStyle(TFontStyles Value);

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  bool AutoSize() const { return FAutoSize; }
  virtual void SetAutoSize(bool Value);
  TTextLayout Layout() const { return FLayout; }
  void SetLayout(TTextLayout Value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  bool ShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool Value) { FShowAccelChar = Value; }
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  long double RowDist() const { return FRowDist; } // mm
  void SetRowDist(long double Value);
  // Wrapping unit: true by word, false by character.
  bool WordWrapGubun() const { return FWordWrapGubun; }
  void SetWordWrapGubun(bool Value);
  // 1: the pitch is a line's height plus RowDist; 2: RowDist alone.
  int WordWrapBase() const { return FWordWrapBase; }
  void SetWordWrapBase(int Value);
  TKXFontStyle KXFontStyle() const { return ExFontStyle; }
  void SetKXFontStyle(TKXFontStyle Value);

  // The text laid out and drawn; kinds that generate their text return it.
  virtual QString GetLabelText() const;
  // The font as the print engine records it.
  TKXPFont PrintFont() const;
  // The display lines: the text wrapped at the object's width as it stood at
  // the last StripWordWrapText or AdjustBounds. Wrapping measures every
  // character, so they are laid out only when asked for.
  const QStringList& DisplayLines() const;
  void StripWordWrapText();
  // With AutoSize on, takes the size of the text block.
  void AdjustBounds();
  // A box that keeps its own size grows downwards until its wrapped lines
  // fit, so a larger font never cuts its letters off; it never shrinks.
  void GrowToHoldText();
  // A reader sets the fields one by one and the stored box last, so sizing
  // the object to its text on the way would only be overwritten. Between
  // BeginRecordRead and EndRecordRead AdjustBounds does nothing and no
  // setting marks the design modified: reading a label file to draw its
  // picture changes nothing, and a reading onto the page marks it itself.
  // EndRecordRead takes the display lines from the fields as read.
  void BeginRecordRead() { FReadingRecord = true; }
  void EndRecordRead();

  bool SetProperty(const TKXGraphic* obj, int cmd) override;
  // The page's text-border marks at the corners, while the page shows them.
  void PaintScreenMarks(QPainter& Painter) const override;
  // Records the text box of GetLabelText.
  void Print(TKXPPreview& Preview, long double OriginLeft, long double OriginTop, long double ClipAdjX,
             long double ClipAdjY) override;
  // A text sized by its handles lays its lines out again in the new box.
  void SetHandleBox(const TKXHandleBox& Box, const TKXPixelGrid* Grid) override;
  bool SizeBy(int X, int Y, const TKXPixelGrid& Grid) override;
  void SetEqualToLabelSize() override;

  // In-place editing is running.
  bool Editing = false;
  TKXFontStyle ExFontStyle = TKXFontStyle::kxfsNone;

protected:
  // Records Text as the object's text box on Preview's canvas.
  void PrintText(TKXPPreview& Preview, long double OriginLeft, long double OriginTop, long double ClipAdjX,
                 long double ClipAdjY, const QString& Text);
  // The text dialog fields filled from the object, and the object from them.
  TKXLabelDialogFields LabelDialogFields() const;
  void ApplyLabelDialogFields(const TKXLabelDialogFields& Fields);
  // The label dialog of plain and vertical texts; true on OK.
  bool RunLabelDialog();
  // The editor modes of the texts typed in place: 1 accepts a new object, 2
  // opens the text dialog, 3 starts in-place editing and 4 ends it; only 1
  // answers true.
  bool ShowTextEditor(int mode, bool CtrlASelectsAll);
  // Lays the view's editor over the object; false when the view has none.
  // The text starts selected when SelectAll is set or it is a new text's.
  bool BeginInPlaceEditing(bool CtrlASelectsAll, bool SelectAll = false);
  void EndInPlaceEditing();
  // The text a new object starts with; the design stays unmodified.
  void SetInitialCaption(const QString& Value) { FCaption = Value; }
  // Shows a text the object derives rather than one the user typed, sized
  // and drawn afresh; the design stays unmodified.
  void ShowCaption(const QString& Value);
  void SetInitialAlignment(TAlignment Value) { FAlignment = Value; }
  // Marks the design modified and records the ink again.
  void TextSettingChanged();

private:
  QString FCaption;
  TColor FColor = clWhite;
  TColor FFontColor = clBlack;
  TAlignment FAlignment = taLeftJustify;
  bool FAutoSize = false;
  TTextLayout FLayout = tlTop;
  bool FWordWrap = false;
  bool FShowAccelChar = false;
  bool FTransparent = true;
  long double FRowDist = 0;
  bool FWordWrapGubun = true;
  int FWordWrapBase = 1;
  // Marks the design modified unless a record is being read.
  void MarkDesignModified();

  bool FReadingRecord = false;
  // What the display lines are wrapped from, kept until they are first read.
  struct TLineLayout {
    QString Text;
    TKXPFont Font;
    bool ByWord = true;
    int WidthHundredthsMM = 0;
    long double RowDistMM = 0;
    int WordWrapBase = 1;
    int Ppi = 0;
  };
  mutable std::optional<TLineLayout> FPendingLines;
  mutable QStringList FdesStrList;
};

// The plain text object, typed in place on the page.
class TKXLabel : public TKXCustomLabel {
public:
  explicit TKXLabel(TKXDesignSurface& AOwner);

  bool ShowPropertyEditor(int mode) override;
};

// A text object that leaves no trace on paper.
class TKXMemo : public TKXCustomLabel {
public:
  explicit TKXMemo(TKXDesignSurface& AOwner);

  void Print(TKXPPreview& Preview, long double OriginLeft, long double OriginTop, long double ClipAdjX,
             long double ClipAdjY) override;
};

// How plain texts and memos are stored.
const TKXRecordBinding& LabelRecordBinding();
const TKXRecordBinding& MemoRecordBinding();
