#pragma once

#include <QDialog>
#include <QFont>

#include <memory>

class QCheckBox;
class QFontDialog;
class QPushButton;
class TKXColorBox;
class TKXTextLayoutControls;
struct TKXLabelDialogFields;

// The formatting of a plain or vertical text: font, background, alignment,
// wrapping and spacing. The text itself is typed on the page.
class TfrmLabelInfo : public QDialog {
  Q_OBJECT

public:
  explicit TfrmLabelInfo(QWidget* Parent = nullptr);
  ~TfrmLabelInfo() override;

  void Load(const TKXLabelDialogFields& Fields);
  void Save(TKXLabelDialogFields& Fields) const;

  QFontDialog* dlgFont;
  QPushButton* btnFont;
  TKXColorBox* cmbBGColor;
  QCheckBox* cbTransparency;
  std::unique_ptr<TKXTextLayoutControls> Layout;
  QPushButton* btnOk;
  QPushButton* btnCancel;

private:
  QFont FFont;
};
