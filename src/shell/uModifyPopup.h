#pragma once

#include "shell/KXCatalogueWriter.h"
#include "shell/KXStockCatalogueLists.h"

#include <QDialog>

class QListWidget;
class QListWidgetItem;
class QPushButton;

// The list editor of the catalogue editor: registers, renames and deletes the
// companies, the product types of a company or the stocks of a type. Each
// change is written at once.
class TfrmModifyPopup : public QDialog {
  Q_OBJECT
public:
  TfrmModifyPopup(QWidget* Owner, TKXCatalogueWriter& Writer, TKXCatalogueLevel Level, qint64 Parent,
                  const QList<TKXCatalogueEntry>& Entries);

  int mnParent;
  // The name of the current row when the window closed.
  QString mstrIDX;
  // "I" when a new row was registered, else empty.
  QString mstrDBState;

  QListWidget* gdView;
  QPushButton* btnReg;
  QPushButton* btnModi;
  QPushButton* btnDel;
  QPushButton* Button4;

  void btnRegClick(QPushButton* Sender);
  void done(int Result) override;

private:
  void ItemEdited(QListWidgetItem* Item);

  TKXCatalogueWriter& FWriter;
  TKXCatalogueLevel FLevel;
  qint64 FParent;
};
