#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

// Asks for one or two texts: a new group's name, the group to copy or move
// and its new name, or the field and text of a record search.
class TfrmDataManagerDialog : public QDialog {
  Q_OBJECT
public:
  enum TPage { tsGroupAdd, tsGroupCopy, tsBatch, tsMainFind };

  explicit TfrmDataManagerDialog(QWidget* Parent = nullptr);

  void ShowPage(TPage Page);

  QStackedWidget* pgControl;
  QLabel *cxLabel1, *cxLabel2, *cxLabel3, *cxLabel4, *cxLabel5, *cxLabel6;
  QLineEdit *txtNewTableName, *txtOldTable, *txtNewTable, *txtFindContent;
  QComboBox *cbForm, *cbFindField;
  QPushButton *btnOk, *cxButton2;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
};
