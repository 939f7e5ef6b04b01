#include "datamerge/UDataManagerDialog.h"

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

template <typename T> T* Named(const char* Name, const QString& Text = QString())
{
  auto* widget = new T;
  widget->setObjectName(QLatin1String(Name));
  if constexpr (std::is_same_v<T, QLabel> || std::is_same_v<T, QPushButton>)
    widget->setText(Text);
  return widget;
}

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
  cxLabel1 = Named<QLabel>("cxLabel1", QStringLiteral("New group name"));
  cxLabel2 = Named<QLabel>("cxLabel2", QStringLiteral("Target group"));
  cxLabel3 = Named<QLabel>("cxLabel3", QStringLiteral("New group :"));
  cxLabel4 = Named<QLabel>("cxLabel4", QStringLiteral("Format Selection"));
  cxLabel5 = Named<QLabel>("cxLabel5", QStringLiteral("Select field"));
  cxLabel6 = Named<QLabel>("cxLabel6", QStringLiteral("Find text :"));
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

  btnOk = Named<QPushButton>("btnOk", QStringLiteral("Confirm"));
  cxButton2 = Named<QPushButton>("cxButton2", QStringLiteral("Cancel"));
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
