#pragma once

#include <QDialog>

#include <functional>
#include <memory>

class QPrinter;
class QPushButton;
class QTextEdit;

// The end-user licence agreement with Print and Confirm.
class TfrmLegal : public QDialog {
  Q_OBJECT
public:
  TfrmLegal(QWidget* Owner, QString SupportMail);

  // The printer the licence goes to, chosen by the user; none cancels.
  std::function<std::unique_ptr<QPrinter>()> ChosenPrinter;

  QTextEdit* memLegal;
  QPushButton* btnPrint;
  QPushButton* btnOk;

  void btnPrintClick();

private:
  QString FSupportMail;
};

// The title the licence is printed under.
extern const QString LicenceTitle;
