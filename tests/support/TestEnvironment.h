#pragma once

#include <QString>

// Absolute path of a file under ../shared/fixtures, or an empty text when the
// fixtures are not on this machine (the caller then skips).
QString SharedFixturePath(const QString& RelativePath);

// A folder of test data kept in the repository under tests/data.
QString TestDataPath(const QString& RelativePath);

// The catalogue database of this build.
QString CatalogueFilePath();
