#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
  QApplication application(argc, argv);
  QApplication::setApplicationName("VantaMark9_Launcher");
  QApplication::setOrganizationName("Quorvel");

  QLabel window(QStringLiteral("Vanta Mark 9 업데이트 확인 중..."));
  window.setObjectName("frmLauncher");
  window.setWindowTitle(QStringLiteral("Vanta Mark 9"));
  window.setMinimumSize(360, 120);
  window.setAlignment(Qt::AlignCenter);
  window.show();
  return QApplication::exec();
}
