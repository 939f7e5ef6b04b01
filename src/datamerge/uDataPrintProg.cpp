/*
 * Reports the progress of a drawing loop and collects the user's wish to stop. The loop calls
 * SetProgress, which runs pending events so that a click on the button can arrive, and then reads
 * isAborted. The button only sets that flag and disables itself; ending the work is up to the
 * loop, and the flag is not reset, so each drawing needs a new window.
 */
#include "datamerge/uDataPrintProg.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmDataPrintProg::TfrmDataPrintProg(QWidget* Owner)
    : QDialog(Owner), lbProgress(new QLabel(QStringLiteral("페이지: 0, 레코드: 0/0 작업중..."), this)),
      btnAbort(new QPushButton(QStringLiteral("중단"), this))
{
  setObjectName(QStringLiteral("frmDataPrintProg"));
  setWindowTitle(QStringLiteral("미리보기"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  // While the report draws, only Stop takes input: the data behind it stays still.
  setWindowModality(Qt::ApplicationModal);
  lbProgress->setObjectName(QStringLiteral("lbProgress"));
  lbProgress->setAlignment(Qt::AlignCenter);
  lbProgress->setMinimumWidth(260);
  btnAbort->setObjectName(QStringLiteral("btnAbort"));
  btnAbort->setAutoDefault(false);
  auto* column = new QVBoxLayout(this);
  column->addWidget(lbProgress);
  column->addWidget(btnAbort, 0, Qt::AlignCenter);
  connect(btnAbort, &QPushButton::clicked, this, [this] {
    FAborted = true;
    btnAbort->setEnabled(false);
  });
}

// The events run after the text is set, so the label is repainted as well. Without them a busy
// loop would leave the window frozen and the button dead.
void TfrmDataPrintProg::SetProgress(int Pages, int RecNo, int TotalRecNo)
{
  lbProgress->setText(QString::asprintf("Page: %d,  Record: %d/%d Processing...", Pages, RecNo, TotalRecNo));
  QCoreApplication::processEvents();
}

// Refuses a close request sent to the window.
void TfrmDataPrintProg::closeEvent(QCloseEvent* Event)
{
  Event->ignore();
}

void TfrmDataPrintProg::reject()
{
  // Escape would close the window under the drawing: only Stop ends it.
}
