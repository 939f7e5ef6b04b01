/*
 * Copies a text object's settings to and from the stored record, with one function each way for
 * attributes, line wrap and font. ApplyTextRecord runs the reading side between BeginRecordRead
 * and the EndRecordRead inside FinishTextObject, so the two calls must stay paired.
 */
#include "document/KXDTextBinding.h"

void ApplyTextAttributes(TKXCustomLabel& Label, const TTextAttributes& Attributes, TStoredAutoSize Rule)
{
  // Only a stored 1 depends on the rule: OneIsOff turns it off and AsStored leaves it on. A 0 is
  // off and a 2 is on under both.
  const bool StoredOneIsOff = Rule == TStoredAutoSize::OneIsOff && Attributes.AutoSize == 1;
  Label.SetAutoSize(Attributes.AutoSize != 0 && !StoredOneIsOff);
  Label.SetWordWrap(Attributes.WordWrap != 0);
  // Alignment and layout are stored as enum ordinals, so reordering either enum would change how
  // existing designs read.
  Label.SetAlignment(static_cast<TAlignment>(Attributes.Alignment));
  Label.SetTransparent(Attributes.Transparent != 0);
  Label.SetColor(static_cast<TColor>(Attributes.Color));
  Label.SetLayout(static_cast<TTextLayout>(Attributes.Layout));
}

void ApplyLineWrap(TKXCustomLabel& Label, const TLineWrap& Wrap)
{
  Label.SetWordWrapGubun(Wrap.WordWrapGubun != 0);
  Label.SetWordWrapBase(Wrap.WordWrapBase);
  Label.SetRowDist(StoredLength(Wrap.RowDist));
}

void ApplyDesignFont(TKXCustomLabel& Label, const TDesignFont& Font)
{
  Label.SetFontName(Font.Name);
  Label.SetFontSize(Font.Size);
  Label.SetFontColor(static_cast<TColor>(Font.Color));
  Label.SetFontStyle(TFontStyles(Font.Style));
}

void FinishTextObject(TKXCustomLabel& Label, const TCommonPart& Common, TRecordReadContext& Context)
{
  ApplyCommonPart(Label, Common, Context);
  Label.EndRecordRead();
}

TTextAttributes TextAttributesOf(const TKXCustomLabel& Label)
{
  // The braces fill TTextAttributes by position, so the values must follow the order of its
  // members.
  return {static_cast<uint8_t>(Label.AutoSize()),  static_cast<uint8_t>(Label.WordWrap()),
          static_cast<uint8_t>(Label.Alignment()), static_cast<uint8_t>(Label.Transparent()),
          static_cast<uint32_t>(Label.Color()),    static_cast<uint8_t>(Label.Layout())};
}

TLineWrap LineWrapOf(const TKXCustomLabel& Label)
{
  return {static_cast<uint8_t>(Label.WordWrapGubun()), Label.WordWrapBase(), Label.RowDist()};
}

TDesignFont DesignFontOf(const TKXCustomLabel& Label)
{
  return {Label.FontName(), Label.FontSize(), static_cast<uint32_t>(Label.FontColor()), Label.FontStyle().Bits()};
}

TTextRecord TextRecordOf(const TKXCustomLabel& Label, TTextRecordKind Kind)
{
  TTextRecord Record;
  Record.Kind = Kind;
  Record.Common = CommonPartOf(Label);
  Record.Text = Label.Caption();
  Record.Attributes = TextAttributesOf(Label);
  Record.Wrap = LineWrapOf(Label);
  Record.Font = DesignFontOf(Label);
  Record.KXFontStyle = static_cast<uint8_t>(Label.KXFontStyle());
  return Record;
}

void ApplyTextRecord(TKXCustomLabel& Label, const TTextRecord& Record, TStoredAutoSize Rule,
                     TRecordReadContext& Context)
{
  Label.BeginRecordRead();
  Label.SetCaption(Record.Text);
  ApplyTextAttributes(Label, Record.Attributes, Rule);
  ApplyLineWrap(Label, Record.Wrap);
  ApplyDesignFont(Label, Record.Font);
  Label.SetKXFontStyle(static_cast<TKXFontStyle>(Record.KXFontStyle));
  // Must stay last, since the display lines are laid out here from the caption, wrap, font and box
  // set by then.
  FinishTextObject(Label, Record.Common, Context);
}
