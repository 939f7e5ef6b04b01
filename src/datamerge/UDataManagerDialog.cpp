#include "datamerge/UDataManagerDialog.h"
#include "common/KXNamed.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

QWidget* Page(const char* Name, std::initializer_list<std::pair<QLabel*, QWidget*>> Rows)
{
  auto* page = new QWidget;
  page->setObjectName(QLatin1String(Name));
  auto* form = new QFormLayout(page);
  for (const auto& [label, box] : Rows)
    form->addRow(label, box);
  return page;
}

} // namespace

TfrmDataManagerDialog::TfrmDataManagerDialog(QWidget* Parent) : QDialog(Parent)
{
  setObjectName(QStringLiteral("frmDataManagerDialog"));
  cxLabel1 = Named(new QLabel(QStringLiteral("New group name")), "cxLabel1");
  cxLabel2 = Named(new QLabel(QStringLiteral("Target group")), "cxLabel2");
  cxLabel3 = Named(new QLabel(QStringLiteral("New group :")), "cxLabel3");
  cxLabel4 = Named(new QLabel(QStringLiteral("Format Selection")), "cxLabel4");
  cxLabel5 = Named(new QLabel(QStringLiteral("Select field")), "cxLabel5");
  cxLabel6 = Named(new QLabel(QStringLiteral("Find text :")), "cxLabel6");
  txtNewTableName = Named<QLineEdit>("txtNewTableName");
  txtOldTable = Named<QLineEdit>("txtOldTable");
  txtNewTable = Named<QLineEdit>("txtNewTable");
  txtFindContent = Named<QLineEdit>("txtFindContent");
  cbForm = Named<QComboBox>("cbForm");
  cbForm->addItems({"123-456", "1,234,567", "\\1,234,567", "$1,234,567", "123-1234-1234", "? Spacing substitution"});
  cbFindField = Named<QComboBox>("cbFindField");

  pgControl = Named<QStackedWidget>("pgControl");
  pgControl->addWidget(Page("tsGroupAdd", {{cxLabel1, txtNewTableName}}));
  pgControl->addWidget(Page("tsGroupCopy", {{cxLabel2, txtOldTable}, {cxLabel3, txtNewTable}}));
  pgControl->addWidget(Page("tsBatch", {{cxLabel4, cbForm}}));
  pgControl->addWidget(Page("tsMainFind", {{cxLabel5, cbFindField}, {cxLabel6, txtFindContent}}));

  btnOk = Named(new QPushButton(QStringLiteral("Confirm")), "btnOk");
  cxButton2 = Named(new QPushButton(QStringLiteral("Cancel")), "cxButton2");
  // Enter confirms only from the find text; elsewhere it does nothing.
  for (QPushButton* button : {btnOk, cxButton2}) {
    button->setAutoDefault(false);
    button->setDefault(false);
  }
  connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(cxButton2, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnOk);
  buttons->addWidget(cxButton2);
  auto* column = new QVBoxLayout(this);
  column->addWidget(pgControl);
  column->addLayout(buttons);
  for (QWidget* box : std::initializer_list<QWidget*>{txtNewTableName, txtOldTable, txtNewTable, txtFindContent})
    box->installEventFilter(this);
}

void TfrmDataManagerDialog::ShowPage(TPage Page)
{
  pgControl->setCurrentIndex(Page);
}

bool TfrmDataManagerDialog::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(Event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (Watched == txtFindContent)
        btnOk->click();
      return true;
    }
  }
  return QDialog::eventFilter(Watched, Event);
}
