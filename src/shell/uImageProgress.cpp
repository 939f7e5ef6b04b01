#include "shell/uImageProgress.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TfrmImageProg::TfrmImageProg(QWidget* Owner) : QDialog(Owner), FBar(new QProgressBar(this))
{
  setObjectName(QStringLiteral("frmImageProg"));
  setWindowTitle(QStringLiteral("Creating Image Field Data..."));
  auto* Column = new QVBoxLayout(this);
  Column->addWidget(new QLabel(QStringLiteral("Creating Image Field Data..."), this));
  Column->addWidget(FBar);
  auto* Stop = new QPushButton(QStringLiteral("Stop"), this);
  connect(Stop, &QPushButton::clicked, this, [this] { isAborted = true; });
  Column->addWidget(Stop, 0, Qt::AlignRight);
  FBar->setRange(0, 0);
}

void TfrmImageProg::Show()
{
  show();
}

void TfrmImageProg::SetProgressMax(int Max)
{
  FBar->setMaximum(Max);
}

void TfrmImageProg::SetProgress(int Position, bool AbProcessMessage)
{
  FBar->setValue(std::min(Position, FBar->maximum()));
  repaint();
  if (AbProcessMessage)
    QApplication::processEvents();
}
