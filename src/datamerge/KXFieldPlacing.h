#pragma once

#include <QWidget>

class QListWidget;
class QPushButton;
class TKXDesigner;

// The fields of a data file placed as merge-field texts on a small copy of
// the label: the list of fields not yet placed, the four move buttons and the
// surface. Placed fields stand one under the other from the label's corner;
// taking them back returns their names to the end of the list. The data
// wizard and the field-placement window share it.
class TKXFieldPlacing : public QWidget {
  Q_OBJECT
public:
  explicit TKXFieldPlacing(QWidget* Parent = nullptr);

  QListWidget* lstAllField;
  QPushButton* btnAddOne;
  QPushButton* btnAddAll;
  QPushButton* btnDeleteOne;
  QPushButton* btnDeleteAll;
  TKXDesigner* DesignerField;

  void SetFields(const QStringList& Fields);
  // Enables the move buttons for the list and the surface; "<" follows the selection.
  void UpdateButtons();
  // Objects are placed on the surface.
  bool HasPlacedFields() const;

  // Where the next field goes, in millimetres: below the lowest placed one,
  // else 1 mm inside the outline's corner; false when the outline is hidden.
  bool GetNextFieldPosition(long double& XMM, long double& YMM) const;
  // Places a merge-field text for FieldName; false when it cannot be placed.
  bool AddFieldObject(const QString& FieldName);
  // Takes back the selected objects (or all); their field names return to the list.
  bool RemoveFieldObjects(bool All);

  // The surface shows the main page's stock.
  void CopyStockFrom(const TKXDesigner& MainPage);
  // The main page, whose stock the surface shows, takes the placed objects
  // as one edit it can undo, without selecting them.
  void CopyToPage(TKXDesigner& MainPage) const;

signals:
  // The buttons were brought up to date; the owner sets its own.
  void ButtonsUpdated();

private:
  void btnAddOneClick();
  void btnAddAllClick();
};
