/*
 * Draws a start-up picture in code and shows it in a borderless window. BeginLoading and
 * EndLoadion share the pointer frmSplash: the first fills it and the second empties it, so calling
 * either twice in a row does nothing the second time.
 */
#include "shell/uSplash.h"

#include <QApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

TfrmSplash* frmSplash = nullptr;

namespace {

constexpr int SplashWidth = 570;
constexpr int SplashHeight = 328;

QPixmap SplashPicture()
{
  QPixmap Picture(SplashWidth, SplashHeight);
  QPainter Painter(&Picture);
  QLinearGradient Background(0, 0, 0, SplashHeight);
  Background.setColorAt(0, QColor(0x2b, 0x57, 0x9a));
  Background.setColorAt(1, QColor(0x16, 0x2e, 0x52));
  Painter.fillRect(Picture.rect(), Background);
  Painter.setPen(Qt::white);
  QFont Title(QStringLiteral("Arial"), 26, QFont::Bold);
  Painter.setFont(Title);
  Painter.drawText(QRect(0, 90, SplashWidth, 60), Qt::AlignCenter, QStringLiteral("Quorvel Vanta Mark 9"));
  Painter.setFont(QFont(QStringLiteral("Arial"), 11));
  Painter.drawText(QRect(0, 160, SplashWidth, 30), Qt::AlignCenter, QStringLiteral("Label designer"));
  Painter.drawText(QRect(0, SplashHeight - 50, SplashWidth, 30), Qt::AlignCenter, QStringLiteral("Loading..."));
  return Picture;
}

} // namespace

TfrmSplash::TfrmSplash(QWidget* Parent)
    : QWidget(Parent, Qt::SplashScreen | Qt::FramelessWindowHint), Image1(new QLabel(this))
{
  setObjectName(QStringLiteral("frmSplash"));
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setPixmap(SplashPicture());
  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->addWidget(Image1);
  setFixedSize(SplashWidth, SplashHeight);
  // Without a primary screen the window stays at its default position.
  if (const QScreen* Screen = QGuiApplication::primaryScreen())
    move(Screen->availableGeometry().center() - rect().center());
}

void TfrmSplash::BeginLoading()
{
  if (frmSplash)
    return;
  frmSplash = new TfrmSplash;
  frmSplash->show();
  // Painted and flushed here because the picture must appear before control returns to the event
  // loop; user input is left waiting meanwhile.
  frmSplash->repaint();
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmSplash::EndLoadion()
{
  if (!frmSplash)
    return;
  frmSplash->hide();
  // Deletion waits for the event loop, but the pointer is cleared now, so a later BeginLoading
  // makes a new window.
  frmSplash->deleteLater();
  frmSplash = nullptr;
}
