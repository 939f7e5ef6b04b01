#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// Some tests check the program against something outside it: a poppler or
// zbar tool, a virtual X server, the built catalogue. On a
// developer's machine a missing oracle skips the test; with the environment
// variable CI set it fails it, so a build machine that lost a tool cannot turn
// those checks into silent passes.

// True when a missing oracle fails the test instead of skipping it.
bool MissingOracleFails();

// True when the program is found on the search path.
bool ProgramInstalled(const QString& Name);

// True when Debian's Python has every module named (the readers that other
// programs' files are compared with: xlrd, openpyxl, dbfread).
bool PythonModulesInstalled(const QStringList& Modules);

// What a Python oracle script of tests/data prints for Arguments, as UTF-8;
// empty with a test failure when it fails.
QString RunPythonOracle(const QString& Script, const QStringList& Arguments);

// The first page of the PDF file Pdf as poppler's pdftoppm draws it at Ppi;
// null when it cannot be drawn.
QImage PdfPageImage(const QString& Pdf, double Ppi);

// Leaves the test (or its SetUp) when Present is false: skipped locally,
// failed under CI. What names the missing oracle for the test's output.
#define REQUIRE_ORACLE(Present, What)                                                                                  \
  if (Present) {                                                                                                       \
  } else if (MissingOracleFails())                                                                                     \
    FAIL() << "missing, and CI is set: " << (What);                                                                    \
  else                                                                                                                 \
    GTEST_SKIP() << "missing: " << (What)

// The same for a program on the search path; Name and Package are literals.
#define REQUIRE_PROGRAM(Name, Package) REQUIRE_ORACLE(ProgramInstalled(Name), Name " (" Package ")")
