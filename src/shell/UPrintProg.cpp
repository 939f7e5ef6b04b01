#include "shell/UPrintProg.h"

#include "common/KXLanguageResource.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

TfrmPrintProg::TfrmPrintProg(QWidget* Owner)
    : QDialog(Owner), lbProgress(new QLabel(this)), pbProgress(new QProgressBar(this)),
      btAbort(new QPushButton(LanguageText(117), this))
{
  setObjectName(QStringLiteral("frmPrintProg"));
  setWindowTitle(LanguageText(116));
  setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
  setWindowModality(Qt::ApplicationModal);
  lbProgress->setObjectName(QStringLiteral("lbProgress"));
  lbProgress->setAlignment(Qt::AlignCenter);
  pbProgress->setObjectName(QStringLiteral("pbProgress"));
  btAbort->setObjectName(QStringLiteral("btAbort"));
  auto* Column = new QVBoxLayout(this);
  Column->addWidget(lbProgress);
  Column->addWidget(pbProgress);
  Column->addWidget(btAbort, 0, Qt::AlignCenter);
  // Wide enough for its title beside the title bar's buttons and for a long progress line.
  setMinimumWidth(std::max(360, fontMetrics().horizontalAdvance(windowTitle()) * 3));
  connect(btAbort, &QPushButton::clicked, this, [this] {
    FAborted = true;
    btAbort->setEnabled(false);
  });
}

void TfrmPrintProg::Show()
{
  show();
  repaint();
}

void TfrmPrintProg::SetProgress(int Pages, int Labels, int TotalLabels)
{
  pbProgress->hide();
  // The catalogue's texts carry C format marks.
  lbProgress->setText(TotalLabels < 0
                          ? QString::asprintf(LanguageText(118).toUtf8().constData(), Pages, Labels)
                          : QString::asprintf(LanguageText(119).toUtf8().constData(), Pages, Labels, TotalLabels));
  RepaintWhenDue();
}

void TfrmPrintProg::SetProgress(int Position, int Max)
{
  pbProgress->show();
  pbProgress->setMaximum(Max);
  pbProgress->setValue(Position);
  RepaintWhenDue();
}

void TfrmPrintProg::RepaintWhenDue()
{
  // A merge reports every sheet: painting each would cost the print more
  // than its labels do, and the eye sees no more than a few counts a second.
  constexpr qint64 RepaintEveryMs = 50;
  if (FLastRepaint.isValid() && FLastRepaint.elapsed() < RepaintEveryMs)
    return;
  repaint();
  FLastRepaint.start();
}

void TfrmPrintProg::WorkDone()
{
  FDone = true;
  close();
}

void TfrmPrintProg::closeEvent(QCloseEvent* Event)
{
  if (FDone)
    Event->accept();
  else
    Event->ignore();
}

void TfrmPrintProg::reject()
{
  // Escape is the user's close: refused while the work runs.
  if (FDone)
    QDialog::reject();
}
