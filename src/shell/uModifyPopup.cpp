#include "shell/uModifyPopup.h"

#include "common/KXNamed.h"
#include "common/uCommonMessages.h"
#include "platform/db/DbError.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The catalogue number of a row; 0 for a row not yet registered.
constexpr int NumberRole = Qt::UserRole;
// The name the catalogue holds for the row.
constexpr int StoredNameRole = Qt::UserRole + 1;

} // namespace

TfrmModifyPopup::TfrmModifyPopup(QWidget* Owner, TKXCatalogueWriter& Writer, TKXCatalogueLevel Level, qint64 Parent,
                                 const QList<TKXCatalogueEntry>& Entries)
    : QDialog(Owner), mnParent(static_cast<int>(Level)), FWriter(Writer), FLevel(Level), FParent(Parent)
{
  setObjectName(QStringLiteral("frmModifyPopup"));
  auto* Main = new QVBoxLayout(this);
  gdView = Named(new QListWidget(this), "gdView");
  gdView->setMinimumWidth(380);
  gdView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (const TKXCatalogueEntry& Entry : Entries) {
    auto* Item = new QListWidgetItem(Entry.Name, gdView);
    Item->setData(NumberRole, Entry.Number);
    Item->setData(StoredNameRole, Entry.Name);
    Item->setFlags(Item->flags() | Qt::ItemIsEditable);
  }
  gdView->setCurrentRow(0);
  Main->addWidget(gdView, 1);
  auto* Buttons = new QHBoxLayout;
  btnReg = Named(new QPushButton(QString::fromUtf8("등록"), this), "btnReg");
  btnModi = Named(new QPushButton(QString::fromUtf8("수정"), this), "btnModi");
  btnDel = Named(new QPushButton(QString::fromUtf8("삭제"), this), "btnDel");
  Button4 = Named(new QPushButton(QString::fromUtf8("닫기"), this), "Button4");
  for (QPushButton* Button : {btnReg, btnModi, btnDel}) {
    Buttons->addWidget(Button);
    connect(Button, &QPushButton::clicked, this, [this, Button] { btnRegClick(Button); });
  }
  Buttons->addStretch(1);
  Buttons->addWidget(Button4);
  Main->addLayout(Buttons);
  connect(Button4, &QPushButton::clicked, this, &QDialog::accept);
  connect(gdView, &QListWidget::itemChanged, this, &TfrmModifyPopup::ItemEdited);
}

void TfrmModifyPopup::btnRegClick(QPushButton* Sender)
{
  if (Sender == btnReg) {
    auto* Item = new QListWidgetItem;
    Item->setData(NumberRole, 0);
    Item->setFlags(Item->flags() | Qt::ItemIsEditable);
    {
      // The row becomes an entry when its name is typed, not before.
      const QSignalBlocker Blocker(gdView);
      gdView->addItem(Item);
    }
    gdView->setCurrentItem(Item);
    gdView->editItem(Item);
    return;
  }
  QListWidgetItem* Current = gdView->currentItem();
  if (Current == nullptr)
    return;
  if (Sender == btnModi) {
    gdView->editItem(Current);
    return;
  }
  const qint64 Number = Current->data(NumberRole).toLongLong();
  if (Number == 0) {
    delete Current;
    return;
  }
  if (!QuestionBoxOwned(this, QString::fromUtf8("'%1'을(를) 삭제하시겠습니까?").arg(Current->text())))
    return;
  try {
    if (!FWriter.DeleteEntry(FLevel, Number)) {
      WarningBoxOwned(this,
                      QString::fromUtf8("'%1' 아래에 등록된 항목이 있어 삭제할 수 없습니다.").arg(Current->text()));
      return;
    }
    delete Current;
  } catch (const EDatabaseError& Error) {
    ErrorBoxOwned(this, Error.Message());
  }
}

void TfrmModifyPopup::ItemEdited(QListWidgetItem* Item)
{
  const QString Name = Item->text().trimmed();
  const qint64 Number = Item->data(NumberRole).toLongLong();
  const QSignalBlocker Blocker(gdView);
  if (Name.isEmpty() && Number == 0) {
    // An entry without a name is no entry.
    delete Item;
    return;
  }
  try {
    if (Name.isEmpty())
      throw EDatabaseError(TDbErrorKind::Statement, QString::fromUtf8("이름이 비어 있습니다."));
    if (Number == 0) {
      Item->setData(NumberRole, FWriter.AddEntry(FLevel, FParent, Name));
      mstrDBState = QStringLiteral("I");
    } else {
      FWriter.RenameEntry(FLevel, Number, Name);
    }
    Item->setData(StoredNameRole, Name);
    Item->setText(Name);
  } catch (const EDatabaseError& Error) {
    ErrorBoxOwned(this, Error.Message());
    // The row shows what the catalogue holds.
    if (Number == 0)
      delete Item;
    else
      Item->setText(Item->data(StoredNameRole).toString());
  }
}

void TfrmModifyPopup::done(int Result)
{
  if (const QListWidgetItem* Current = gdView->currentItem())
    mstrIDX = Current->text();
  QDialog::done(Result);
}
