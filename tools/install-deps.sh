#!/usr/bin/env bash
# Installs every Debian package that building, testing and running the designer needs.
# Idempotent: packages already present are skipped, so a second run only checks.
set -euo pipefail

PACKAGES=(
  # build
  build-essential cmake ninja-build ccache pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libqt6sql6-sqlite libgl-dev
  # the merged print's part writer reads the glyphs of Qt's shaped text
  qt6-base-private-dev
  # command icons: the Breeze theme and the SVG icon engine that reads it
  breeze-icon-theme libqt6svg6
  zlib1g-dev libpng-dev libjpeg-dev libopenjp2-7-dev libgif-dev
  libzip-dev libzint-dev libsqlite3-dev mdbtools-dev libtag1-dev
  libshp-dev pxlib-dev libxlsxwriter-dev libqpdf-dev
  # the fonts of a joined PDF are cut from their font files by HarfBuzz's subsetter
  libharfbuzz-dev
  # another program's X clipboard is measured before its text is read
  libxcb1-dev
  # update signatures: libsodium verifies Ed25519 with its checks of the key's point; OpenSSL's
  # command line makes release keys, signs, and makes the tests' HTTPS certificates
  libsodium-dev libssl-dev openssl
  # installing and packaging: the desktop's databases and Debian's dependency finder
  desktop-file-utils shared-mime-info dpkg-dev
  # the desktop's opener, whose exit status says whether a document such as the manual opened
  xdg-utils
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # fonts: Liberation for Arial metrics, Nanum for Korean texts; the PDF tests' fonts that Qt's
  # writer gets wrong: Droid Sans Fallback's tens of thousands of glyphs, Unifont's bitmaps,
  # DejaVu Sans's characters past U+FFFF
  fontconfig fonts-liberation2 fonts-nanum fonts-droid-fallback fonts-unifont fonts-dejavu-core
  # printing: Qt's CUPS print support (its plugin comes with libqt6printsupport6) and libcups, which
  # hands the program's jobs to the print system and says what became of them; the tests'
  # own print server with a CUPS-PDF queue, run in a mount namespace (unshare, mount)
  libqt6printsupport6 libcups2-dev cups cups-client printer-driver-cups-pdf util-linux mount
  # test oracles
  zbar-tools zxing-cpp-tools poppler-utils qpdf xvfb xauth imagemagick x11-utils unzip libxml2-utils
  # independent readers that workbooks and dBase tables other programs saved are compared with
  python3-xlrd python3-openpyxl python3-dbfread
  # fuzz targets
  clang libclang-rt-14-dev
  # formatting
  clang-format
)

missing=()
for package in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
