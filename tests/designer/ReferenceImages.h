#pragma once

#include "support/TestEnvironment.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>

// The share of pixels whose colour differs by more than a little, so that
// font rasterisation and anti-aliasing leave room.
inline double DifferingShare(const QImage& A, const QImage& B)
{
  if (A.size() != B.size())
    return 1;
  int Differing = 0;
  for (int y = 0; y < A.height(); ++y)
    for (int x = 0; x < A.width(); ++x) {
      const QColor Ca = A.pixelColor(x, y);
      const QColor Cb = B.pixelColor(x, y);
      if (std::abs(Ca.red() - Cb.red()) + std::abs(Ca.green() - Cb.green()) + std::abs(Ca.blue() - Cb.blue()) > 24)
        ++Differing;
    }
  return static_cast<double>(Differing) / (A.width() * A.height());
}

// The share of Image differing from its kept picture <Folder>/<Name>.png in the
// test data, which VM_WRITE_REFERENCES=1 writes first; a missing picture fails the test.
inline double DifferingFromReferenceIn(const QImage& Image, const QString& Folder, const QString& Name)
{
  const QString Reference = TestDataPath(QStringLiteral("%1/%2.png").arg(Folder, Name));
  if (qEnvironmentVariableIsSet("VM_WRITE_REFERENCES")) {
    QDir().mkpath(QFileInfo(Reference).path());
    Image.save(Reference);
  }
  const QImage Expected(Reference);
  if (Expected.isNull()) {
    ADD_FAILURE() << "no reference image " << Reference.toStdString();
    return 1;
  }
  return DifferingShare(Image, Expected.convertToFormat(QImage::Format_RGB32));
}

// The same for the designer's pictures, kept in designer/.
inline double DifferingFromReference(const QImage& Image, const QString& Name)
{
  return DifferingFromReferenceIn(Image, QStringLiteral("designer"), Name);
}
