/*
 * Shows how far a long piece of work has come while that work keeps the window's thread busy. The
 * work sets the maximum, reports positions and asks isAborted; a click on Stop gets through when
 * SetProgress processes events.
 */
#include "shell/uImageProgress.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TfrmImageProg::TfrmImageProg(QWidget* Owner)
    : QDialog(Owner, Qt::Dialog | Qt::WindowStaysOnTopHint),
      lbText(new QLabel(QStringLiteral("Creating Image Field Data..."), this)), pbProgress(new QProgressBar(this)),
      btnAbort(new QPushButton(QStringLiteral("Stop"), this))
{
  setObjectName(QStringLiteral("frmImageProg"));
  setWindowTitle(QStringLiteral("Creating Image Field Data..."));
  // The work lets events through for Stop; the rest of the program waits.
  setWindowModality(Qt::ApplicationModal);
  lbText->setObjectName(QStringLiteral("lbText"));
  pbProgress->setObjectName(QStringLiteral("pbProgress"));
  btnAbort->setObjectName(QStringLiteral("btnAbort"));
  auto* Column = new QVBoxLayout(this);
  Column->addWidget(lbText);
  Column->addWidget(pbProgress);
  Column->addWidget(btnAbort, 0, Qt::AlignRight);
  connect(btnAbort, &QPushButton::clicked, this, [this] {
    // The flag is set before close, because closeEvent refuses while it is false and the bar is
    // unfinished.
    FAborted = true;
    close();
  });
  // Minimum and maximum both 0 make Qt show a busy bar until SetProgressMax gives a length.
  pbProgress->setRange(0, 0);
}

void TfrmImageProg::Show()
{
  show();
  repaint();
}

void TfrmImageProg::SetProgressMax(int Max)
{
  pbProgress->setMaximum(Max);
}

void TfrmImageProg::SetProgress(int Position, bool AbProcessMessage)
{
  // A position past the end is cut to it: 53 of 50 becomes 50, which also lets the window close.
  pbProgress->setValue(std::min(Position, pbProgress->maximum()));
  repaint();
  if (AbProcessMessage)
    QApplication::processEvents();
}

void TfrmImageProg::SetText(const QString& Text)
{
  lbText->setText(Text);
}

void TfrmImageProg::closeEvent(QCloseEvent* Event)
{
  // The title-bar button does not end the work; Stop does.
  if (FAborted || pbProgress->value() >= pbProgress->maximum())
    Event->accept();
  else
    Event->ignore();
}

// Esc arrives here and not in closeEvent, so the same test is needed again.
void TfrmImageProg::reject()
{
  if (FAborted || pbProgress->value() >= pbProgress->maximum())
    QDialog::reject();
}
