# Every third-party library the layers use; all come from Debian's packages
# (tools/install-deps.sh installs them).
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets Network Sql PrintSupport Test)
find_package(PkgConfig REQUIRED)

pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(LIBMDB REQUIRED IMPORTED_TARGET libmdb)
pkg_check_modules(TAGLIB REQUIRED IMPORTED_TARGET taglib)
pkg_check_modules(PXLIB REQUIRED IMPORTED_TARGET pxlib)
pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
pkg_check_modules(OPENJP2 REQUIRED IMPORTED_TARGET libopenjp2)
# The manual's bookmarks and contents links are written into its PDF with libqpdf.
pkg_check_modules(QPDF REQUIRED IMPORTED_TARGET libqpdf)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
# Each font of a joined PDF is cut from its font file once, keeping its glyph numbers.
pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz harfbuzz-subset)
# Another program's X clipboard is measured before its text is read, on a connection of our own.
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)

find_library(ZINT_LIBRARY NAMES zint REQUIRED)
find_path(ZINT_INCLUDE_DIR NAMES zint.h REQUIRED)
add_library(Zint::Zint UNKNOWN IMPORTED)
set_target_properties(Zint::Zint PROPERTIES IMPORTED_LOCATION ${ZINT_LIBRARY}
                                            INTERFACE_INCLUDE_DIRECTORIES ${ZINT_INCLUDE_DIR})

find_library(SHP_LIBRARY NAMES shp REQUIRED)
find_path(SHP_INCLUDE_DIR NAMES shapefil.h REQUIRED)
add_library(Shapelib::Shp UNKNOWN IMPORTED)
set_target_properties(Shapelib::Shp PROPERTIES IMPORTED_LOCATION ${SHP_LIBRARY}
                                               INTERFACE_INCLUDE_DIRECTORIES ${SHP_INCLUDE_DIR})

find_package(GIF REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(ZLIB REQUIRED)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
# Jobs go to the print system through libcups, which answers whether a queue
# takes them and what became of each.
find_package(Cups REQUIRED)
