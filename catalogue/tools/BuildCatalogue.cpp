// Builds the catalogue database from the SQL files named on the command line,
// in order, into a new file (an older one is replaced).
#include "platform/ReadingOrder.h"

#include <sqlite3.h>

#include <cstddef>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

int ReadingOrder(void*, int LeftSize, const void* LeftData, int RightSize, const void* RightData)
{
  return CompareForReading({static_cast<const char*>(LeftData), static_cast<std::size_t>(LeftSize)},
                           {static_cast<const char*>(RightData), static_cast<std::size_t>(RightSize)});
}

} // namespace

int main(int argc, char** argv)
{
  if (argc < 3) {
    std::fprintf(stderr, "usage: build_catalogue <output.sqlite> <file.sql>...\n");
    return 2;
  }
  const std::string output = argv[1];
  const std::string building = output + ".part";
  std::remove(building.c_str());
  sqlite3* db = nullptr;
  if (sqlite3_open(building.c_str(), &db) != SQLITE_OK) {
    std::fprintf(stderr, "%s: %s\n", building.c_str(), sqlite3_errmsg(db));
    return 1;
  }
  sqlite3_create_collation(db, "READING", SQLITE_UTF8, nullptr, ReadingOrder);
  for (int i = 2; i < argc; ++i) {
    std::ifstream input(argv[i]);
    std::stringstream sql;
    sql << input.rdbuf();
    char* error = nullptr;
    if (!input || sqlite3_exec(db, sql.str().c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
      std::fprintf(stderr, "%s: %s\n", argv[i], error ? error : "cannot be read");
      sqlite3_free(error);
      sqlite3_close(db);
      return 1;
    }
  }
  sqlite3_exec(db, "VACUUM", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return std::rename(building.c_str(), output.c_str()) == 0 ? 0 : 1;
}
