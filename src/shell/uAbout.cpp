/*
 * Builds the about box from the facts handed in: the initialiser list makes the labels, the
 * constructor's body lays them out, and three of them act on a click. TLinkLabel carries its
 * action as a callback, so it needs no signal of its own. The web and mail labels pass an address
 * to OpenWebAddress, the licence label opens TfrmLegal through lblLegalClick, and OK accepts the
 * dialog.
 */
#include "shell/uAbout.h"

#include "shell/KXWebAddress.h"
#include "shell/uLegal.h"

#include <QApplication>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace {

// A label that acts on a click, whatever text the English interface gives it.
class TLinkLabel : public QLabel {
public:
  TLinkLabel(QWidget* Owner, const char* Name, const QString& Text, std::function<void()> OnClick)
      : QLabel(Text, Owner), FOnClick(std::move(OnClick))
  {
    setObjectName(QString::fromLatin1(Name));
    setCursor(Qt::PointingHandCursor);
    QFont Underlined = font();
    Underlined.setUnderline(true);
    setFont(Underlined);
    setForegroundRole(QPalette::Link);
  }

protected:
  void mouseReleaseEvent(QMouseEvent* Event) override
  {
    // Acts on the release and only inside the label, so a user can still back out by dragging away
    // before letting go.
    if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint()))
      FOnClick();
  }

private:
  std::function<void()> FOnClick;
};

} // namespace

// The texts are taken from the parameter Facts because FFacts is initialised after the labels. The
// click callbacks read FFacts instead: they run once the box is built, when the caller's Facts may
// be gone.
TfrmAbout::TfrmAbout(QWidget* Owner, const TAboutFacts& Facts)
    : QDialog(Owner), cxLabel1(new QLabel(QStringLiteral("Copyright © 1998-%1 Quorvel. All rights reserved.")
                                              .arg(QDate::currentDate().toString(QStringLiteral("yyyy"))),
                                          this)),
      lblHomeLink(new TLinkLabel(
          this, "lblHomeLink", Facts.HomePage,
          [this] { OpenWebAddress(this, QUrl(FFacts.HomePage), QStringLiteral("the Quorvel website")); })),
      lblMailTo(new TLinkLabel(this, "lblMailTo", Facts.SupportMail,
                               [this] {
                                 OpenWebAddress(this, QUrl(QStringLiteral("mailto:") + FFacts.SupportMail),
                                                QStringLiteral("the support mail"));
                               })),
      lblPGVer(new QLabel(QStringLiteral("Build: ") + Facts.ProgramVersion, this)),
      lblDBVer(new QLabel(QStringLiteral(" - ") + Facts.CatalogueVersion +
                              (Facts.OldCatalogue ? QStringLiteral("(The old version)") : QString()),
                          this)),
      lblLegal(new TLinkLabel(this, "lblLegal", QString::fromUtf8("최종 사용자 사용권 계약 보기"),
                              [this] { lblLegalClick(); })),
      FFacts(Facts)
{
  setObjectName(QStringLiteral("frmAbout"));
  setWindowTitle(QStringLiteral("Quorvel Vanta Mark 9"));
  cxLabel1->setObjectName(QStringLiteral("cxLabel1"));
  lblPGVer->setObjectName(QStringLiteral("lblPGVer"));
  lblDBVer->setObjectName(QStringLiteral("lblDBVer"));

  auto* Logo = new QLabel(this);
  // A theme without this icon gives an empty pixmap, and the logo's place stays blank.
  Logo->setPixmap(QIcon::fromTheme(QStringLiteral("document-print")).pixmap(64, 64));
  auto* Title = new QLabel(QStringLiteral("<b>Quorvel Vanta Mark 9</b>"), this);
  auto* Slogan = new QLabel(QStringLiteral("Labels, cards and badges, designed and printed."), this);
  Slogan->setObjectName(QStringLiteral("lblSlogan"));

  auto* Versions = new QHBoxLayout;
  // The catalogue label brings its own " - ", so without spacing the two labels read as one line,
  // such as "Build: 9.1 - 42(The old version)".
  Versions->setSpacing(0);
  Versions->addWidget(lblPGVer);
  Versions->addWidget(lblDBVer);
  Versions->addStretch(1);
  auto* Close = new QPushButton(QStringLiteral("OK"), this);
  auto* Column = new QVBoxLayout;
  Column->addWidget(Title);
  Column->addWidget(Slogan);
  Column->addLayout(Versions);
  Column->addWidget(cxLabel1);
  Column->addWidget(lblHomeLink);
  Column->addWidget(lblMailTo);
  Column->addWidget(lblLegal);
  Column->addWidget(Close, 0, Qt::AlignRight);
  auto* Row = new QHBoxLayout(this);
  Row->addWidget(Logo, 0, Qt::AlignTop);
  Row->addLayout(Column, 1);

  connect(Close, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmAbout::lblLegalClick()
{
  // The window lives on the stack and exec blocks until it closes, so it is gone before its owner
  // can be.
  TfrmLegal Legal(this, FFacts.SupportMail);
  Legal.setFont(font());
  Legal.exec();
}
