#pragma once

#include "platform/Colors.h"

#include <QDialog>
#include <QString>

class QColorDialog;
class QComboBox;
class QFontComboBox;
class QPushButton;
class QTextCharFormat;
class QTextEdit;
class QToolButton;
struct TKXCharacterEditFields;

// The editor of a rich text: a text area with a toolbar for font, size,
// styles, text colour, background fill and paragraph alignment. The text
// comes in and goes out as RTF.
class TfrmCharacterEdit : public QDialog {
  Q_OBJECT

public:
  explicit TfrmCharacterEdit(QWidget* Parent = nullptr);

  void Load(const TKXCharacterEditFields& Fields);
  // Justification is given back whatever the result; the text and the fill
  // only after OK.
  void Save(TKXCharacterEditFields& Fields) const;

  // The colour the text area is painted in.
  TColor EditColor() const { return FEditColor; }

  QTextEdit* RichEdit;
  QFontComboBox* CBFontName;
  QComboBox* CBFontSize;
  QToolButton* btnBold;
  QToolButton* btnItalic;
  QToolButton* btnUnderLine;
  QToolButton* btnStrikeOut;
  QToolButton* btnFontColor;
  QColorDialog* ColorDialog;
  QToolButton* btnFillColor;
  QToolButton* btnLeft;
  QToolButton* btnCenter;
  QToolButton* btnRight;
  QToolButton* btnBothSides;
  QPushButton* btnDesignerDEL;

  // After OK: the whole RTF of the text area, empty when it held no text.
  QString RtfFileName;
  // OK was pressed.
  bool RtfIntName = false;
  // After OK: the text without formatting.
  QString rtfRealText;
  // The background is transparent.
  bool RtfFillChk = true;
  // The fill dialog chose transparency.
  bool RtfTransparent = false;
  // The alignment chosen last: 0 left, 2 centre, 1 right.
  int chkAlign = 0;
  bool mbBothSide = false;
  // Set while the toolbar shows the selection, so the font boxes do not
  // apply what they are only showing.
  bool FUpdate = false;

protected:
  void showEvent(QShowEvent* Event) override;

private:
  QToolButton* NewToolButton(const char* Name, int TextId);
  void BuildToolbar();
  void SetEditorFont(const QString& Name);
  void RichEditSelectionChange();
  void MergeFormat(const QTextCharFormat& Format);
  void StyleButtonClick(QToolButton* Button, bool Down);
  void AlignButtonClick(QToolButton* Button);
  void btnBothSidesClick();
  void btnFontColorClick();
  void btnFillColorClick();
  void btnDesignerDELClick();
  void SetEditColor(TColor Color);

  TColor FEditColor = clWindow;
};
