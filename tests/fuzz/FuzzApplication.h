#pragma once

#include <QImage>
#include <QPainter>
#include <QString>

#include <cstdlib>

// The application a fuzz target draws text with. libFuzzer gives no place to
// end it, and a static one would end after Qt's per-thread font caches: it
// then finds their storage gone, drops what they hold, and LeakSanitizer
// reports Qt's fonts as leaked at exit. Text drawn once here makes those
// caches first, so the application, ended at exit, ends before them, as the
// program's own does at the end of main.
template <typename TApplication> void StartFuzzApplication(int* Argc, char*** Argv)
{
  static TApplication* Application = new TApplication(*Argc, *Argv);
  {
    QImage Image(8, 8, QImage::Format_ARGB32_Premultiplied);
    QPainter Painter(&Image);
    Painter.drawText(0, 8, QStringLiteral("x"));
  }
  std::atexit([] { delete Application; });
}
