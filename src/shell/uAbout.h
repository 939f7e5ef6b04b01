#pragma once

#include <QDialog>

class QLabel;

// What the about box shows of this installation.
struct TAboutFacts {
  // The program's build, its file version text.
  QString ProgramVersion;
  // The catalogue's "Version" item.
  QString CatalogueVersion;
  // The catalogue predates the label-size columns.
  bool OldCatalogue = false;
  QString HomePage;
  QString SupportMail;
};

// The about box: the build and the catalogue's version, the rights from
// 1998 to this year, the maker's web and mail addresses and the licence.
class TfrmAbout : public QDialog {
  Q_OBJECT
public:
  TfrmAbout(QWidget* Owner, const TAboutFacts& Facts);

  QLabel* cxLabel1;
  QLabel* lblHomeLink;
  QLabel* lblMailTo;
  QLabel* lblPGVer;
  QLabel* lblDBVer;
  QLabel* lblLegal;

  // The licence window, shown modally.
  void lblLegalClick();

private:
  TAboutFacts FFacts;
};
