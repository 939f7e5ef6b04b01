#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QPushButton;

// The guidance window shown when a data file cannot be read because a
// reader of this installation is missing: the creator puts the guidance into
// lbTitle and the address of a help page into btnDetail's hint.
class TfrmDetailInfo : public QDialog {
  Q_OBJECT

public:
  explicit TfrmDetailInfo(QWidget* Owner);

  QLabel* lbTitle;
  QPushButton* btnDetail;
  QPushButton* btnOk;

  // Opens the help page named by btnDetail's hint in the user's browser.
  void btnDetailClick();
};

// The data readers this installation lacks, each named with the Debian
// package that brings it; empty when every reader is there.
QStringList MissingDataReaders();

// What the data module can read, for messages about a file it cannot.
QString ReadableDataFileKinds();

// The guidance for FileName when the readers Missing are not installed.
QString DataReaderGuidance(const QString& FileName, const QStringList& Missing);
