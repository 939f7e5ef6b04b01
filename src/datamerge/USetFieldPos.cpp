/*
 * Builds and runs the window in which the user picks fields and places them before records are
 * linked to a page. The constructor lays out the controls and copies the page's stock into the
 * placing area. Prepare must then supply the fields and the match, which decide the guidance text
 * and whether "Confirm" is available. Confirming passes the decision to ApplyToMain, and the
 * window closes only if that succeeds.
 */
#include "datamerge/USetFieldPos.h"

#include "common/KXNamed.h"
#include "common/uCommonMessages.h"
#include "datamerge/KXFieldPlacing.h"
#include "designer/view/KXDesigner.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* NamedLabel(const char* Name, const QString& Text, QWidget* Parent)
{
  return Named(new QLabel(Text, Parent), Name);
}

QPushButton* NamedButton(const char* Name, const char* Caption, QWidget* Parent)
{
  auto* Button = Named(new QPushButton(QString::fromLatin1(Caption), Parent), Name);
  // In a dialog, push buttons are auto-default, so Enter could press one by accident; this turns
  // that off.
  Button->setAutoDefault(false);
  return Button;
}

// Only two kinds of match need advice; for others the text is empty and the label stays blank.
QString Guidance(TKXFieldMatch Match)
{
  switch (Match) {
  case TKXFieldMatch::SomeFound:
    return QStringLiteral("The fields on the design screen and the fields on the material are some of the same.\r\n"
                          "If you want to add an object, add a field in the'Select items'");
  case TKXFieldMatch::NoFields:
    return QStringLiteral("Add fields in the'Select Items'field to add objects.");
  default:
    return QString();
  }
}

} // namespace

// The page is held by reference and must outlive the window. The controls are created with the
// window as parent, so Qt deletes them along with it.
TfrmSetFieldPos::TfrmSetFieldPos(TKXDesigner& MainPage, QWidget* Owner)
    : QDialog(Owner), cxLabel11(NamedLabel("cxLabel11", QStringLiteral("Select item :"), this)),
      cxLabel1(NamedLabel("cxLabel1", QStringLiteral("Selected item :"), this)),
      lbContent(
          NamedLabel("lbContent", QStringLiteral("Select items to be printed by  >, >> or by double click."), this)),
      lbFieldInfo(NamedLabel("lbFieldInfo", QString(), this)), Placing(new TKXFieldPlacing(this)),
      btnOk(NamedButton("btnOk", "Confirm", this)), btnCancel(NamedButton("btnCancel", "Cancel", this)),
      FMainPage(MainPage)
{
  setObjectName(QStringLiteral("frmSetFieldPos"));
  setWindowTitle(QStringLiteral("Select print item"));
  auto* Heads = new QHBoxLayout;
  Heads->addWidget(cxLabel11);
  Heads->addStretch();
  Heads->addWidget(cxLabel1);
  Heads->addStretch(3);
  auto* Buttons = new QHBoxLayout;
  Buttons->addWidget(lbContent, 1);
  Buttons->addWidget(btnOk);
  Buttons->addWidget(btnCancel);
  auto* Layout = new QVBoxLayout(this);
  Layout->addWidget(lbFieldInfo);
  Layout->addLayout(Heads);
  Layout->addWidget(Placing, 1);
  Layout->addLayout(Buttons);
  resize(760, 480);

  Placing->CopyStockFrom(MainPage);
  // Whether "Confirm" is enabled is worked out anew each time the placing area reports a change.
  connect(Placing, &TKXFieldPlacing::ButtonsUpdated, this, &TfrmSetFieldPos::UpdateConfirm);
  connect(btnOk, &QPushButton::clicked, this, &TfrmSetFieldPos::btnOkClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Can be called again for other records, since it overwrites the table name, match, guidance and
// fields of the previous call.
void TfrmSetFieldPos::Prepare(const QStringList& Fields, const QString& TableName, TKXFieldMatch Match, bool IsXLSOpen)
{
  mstrTableName = TableName;
  mnBtnOkEbl = Match;
  mbIsXLSOpen = IsXLSOpen;
  lbFieldInfo->setText(Guidance(Match));
  // The fields go in last: an update raised by the placing area makes UpdateConfirm read
  // mnBtnOkEbl, which must already hold the new match.
  Placing->SetFields(Fields);
}

// With a match of NoFields and nothing placed, "Confirm" is disabled; placing one field enables
// it.
void TfrmSetFieldPos::UpdateConfirm()
{
  // Some of the page's fields are found: the records may be linked as they are.
  btnOk->setEnabled(mnBtnOkEbl == TKXFieldMatch::SomeFound || Placing->HasPlacedFields());
}

void TfrmSetFieldPos::btnOkClick()
{
  // The question is asked only when the design has unsaved changes, and answer 1 keeps it. An
  // unmodified page gives false without asking, so ApplyToMain is not told to clear it.
  const bool ClearDesign = FMainPage.Modified() && ShowCatalogMessage(60, this) != 1;
  // If no callback is set or it returns false, the window stays open with the placed fields
  // intact.
  if (ApplyToMain && ApplyToMain(ClearDesign))
    accept();
}
