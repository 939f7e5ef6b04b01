#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class TKXCustomLabel;
class TKXDesigner;

// Symbols and letters that are hard to type, in six tabbed grids. Each one
// taken is added to the input box and, while "Apply to current selected
// object" is chosen, to the selected text's text; with "Save to clip board"
// the box's text goes to the clipboard when the window is closed.
class TfrmJSpecialCharacter : public QDialog {
  Q_OBJECT
public:
  explicit TfrmJSpecialCharacter(QWidget* Owner);

  // Remembers the page and its selected text and shows the window modally.
  void ShowSpeicalFontInput(TKXDesigner* Designer, TKXCustomLabel* objSelect);

  QRadioButton* radObj;
  QRadioButton* radClipboard;
  QTableWidget* SgFontDo;
  QTableWidget* SgFontKi;
  QTableWidget* SgFontSu;
  QTableWidget* SgFontWon;
  QTableWidget* SgFontHira;
  QTableWidget* SgFontChina1;
  QLabel* pSample;
  QLineEdit* SelChar;
  QPushButton* btnInput;
  QPushButton* btnClose;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  QTableWidget* AddGrid(QTabWidget* Tabs, const char* PageName, const char* GridName, const char16_t* Characters,
                        int Columns, int Rows, const QString& Hint);
  // Adds the character the sample shows (double click, Enter or Input).
  void SgFontDoClick();
  void SgFontDoSelectCell(const QTableWidget* Grid, int Row, int Column);
  void btnCloseClick();

  TKXDesigner* CurrDesigner = nullptr;
  TKXCustomLabel* objCurrSelect = nullptr;
};
