#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks to build, run and test zdremu.
set -euo pipefail
PKGS=(
  build-essential cmake ninja-build ccache pkg-config git lld
  qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql libgl-dev
  libgtest-dev libgmock-dev googletest
  libhpdf-dev libfreeimage-dev libssl-dev libmcrypt-dev nlohmann-json3-dev libzip-dev
  libcurl4-openssl-dev libpugixml-dev libxlsxwriter-dev mdbtools mdbtools-dev libsqlite3-dev
  postgresql postgresql-contrib
  fonts-dejavu-core fonts-liberation2 xvfb xauth poppler-utils python3 python3-aiosmtpd
  libreoffice-writer libreoffice-calc qt6-translations-l10n
)
# LibreOffice Writer opens the documents (contracts, certificates: .rtf) and
# Calc the payment spreadsheets (.xls, .xlsx); both as a desktop user sees
# them (their .desktop files declare the types), and Calc also converts the
# workbooks in the tests. qt6-translations-l10n puts Qt's own dialogs
# (printing, files) in Spanish.
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
