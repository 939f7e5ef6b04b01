#include "platform/Fonts.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
  InstallFontSubstitutions();
  QApplication application(argc, argv);
  QApplication::setApplicationName("VantaMark9");
  QApplication::setOrganizationName("Quorvel");

  QMainWindow window;
  window.setObjectName("frmMain");
  window.setWindowTitle("Quorvel Vanta Mark 9");
  window.resize(1280, 800);
  window.show();
  return QApplication::exec();
}
