#pragma once

#include "datamerge/KXFieldCheck.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class TKXDesigner;
class TKXFieldPlacing;

// The field-placement window: when the data manager hands records to a page
// whose objects do not print all of their fields, the user chooses the
// fields to print and places them on a copy of the label; "Confirm" links
// the records and gives the page the placed fields.
class TfrmSetFieldPos : public QDialog {
  Q_OBJECT
public:
  TfrmSetFieldPos(TKXDesigner& MainPage, QWidget* Owner);

  // The fields of the records, the table they come from and how the page's
  // fields met them; the window's guidance and "Confirm" follow the match.
  void Prepare(const QStringList& Fields, const QString& TableName, TKXFieldMatch Match, bool IsXLSOpen);

  QLabel* cxLabel11;
  QLabel* cxLabel1;
  QLabel* lbContent;
  QLabel* lbFieldInfo;
  TKXFieldPlacing* Placing;
  QPushButton* btnOk;
  QPushButton* btnCancel;

  QString mstrTableName;
  TKXFieldMatch mnBtnOkEbl = TKXFieldMatch::NoFields;
  bool mbIsXLSOpen = false;

  // Links the records as the main window's; told ClearDesign when the user
  // chose not to keep the design being edited. False keeps the window open.
  std::function<bool(bool ClearDesign)> ApplyToMain;

  void btnOkClick();

private:
  void UpdateConfirm();

  TKXDesigner& FMainPage;
};
