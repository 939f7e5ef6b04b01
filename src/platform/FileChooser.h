#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QWidget;

enum class TFileDialogKind {
  // Picks an existing file.
  Open,
  // Takes a new name or an existing file; the caller asks before replacing
  // one, once it has given the name the extension it will be written with.
  Save,
  // Picks an existing folder; the choice is the folder.
  Folder,
};

// One file dialog as the caller asks for it. Filter is written as pairs of
// text and patterns joined by "|": "Pictures(*.png)|*.png|All(*.*)|*.*".
// Callers name the fields they set (designated initializers), so that a
// dialog's kind is never taken from a position in a list.
struct TFileRequest {
  QWidget* Owner = nullptr;
  QString Title{};
  QString Filter{};
  QString Folder{};
  // The name the dialog starts with.
  QString FileName{};
  // The filter the dialog starts with, 1-based.
  int FilterIndex = 1;
  TFileDialogKind Kind = TFileDialogKind::Open;
};

struct TFileChoice {
  QString FileName;
  // 1-based, as the filter pairs are counted.
  int FilterIndex = 1;
};

// Every file dialog of the system goes through the installed chooser, so that
// tests can pick files as a user would instead of waiting on a modal window.
class TFileChooser {
public:
  virtual ~TFileChooser() = default;
  // The chosen file, or none when the user cancelled.
  virtual std::optional<TFileChoice> Choose(const TFileRequest& Request) = 0;
};

// Shows a QFileDialog and waits for the user.
class TDialogFileChooser : public TFileChooser {
public:
  std::optional<TFileChoice> Choose(const TFileRequest& Request) override;
};

TFileChooser& FileChooser();

// Installs Chooser and returns the one it replaces.
std::unique_ptr<TFileChooser> SetFileChooser(std::unique_ptr<TFileChooser> Chooser);

// The Qt name filters of a "|"-joined filter: each text kept as it is, with its
// patterns behind it in the form Qt reads, "Pictures(*.png) (*.png)".
QStringList NameFilters(const QString& Filter);
