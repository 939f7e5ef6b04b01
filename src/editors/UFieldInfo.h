#pragma once

#include <QDialog>
#include <QFont>

#include <memory>

class QCheckBox;
class QComboBox;
class QFontDialog;
class QPushButton;
class TKXColorBox;
class TKXTextLayoutControls;
struct TKXFieldDialogFields;

// The merge-field text: which field of the linked records it shows, and its
// formatting. The object only opens it while data is linked.
class TfrmFieldInfo : public QDialog {
  Q_OBJECT

public:
  explicit TfrmFieldInfo(QWidget* Parent = nullptr);
  ~TfrmFieldInfo() override;

  // Lists the offered fields and selects the current one, else the first.
  void Load(const TKXFieldDialogFields& Fields);
  void Save(TKXFieldDialogFields& Fields) const;

  QComboBox* cbFields;
  QFontDialog* dlgFont;
  QPushButton* btnFont;
  TKXColorBox* cmbBackColor;
  QCheckBox* cbTransparency;
  std::unique_ptr<TKXTextLayoutControls> Layout;
  QPushButton* btnOk;
  QPushButton* btnCancel;

private:
  QFont FFont;
};
