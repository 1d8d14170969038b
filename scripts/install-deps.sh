#!/usr/bin/env bash
# Installs every Debian package that building, testing and benchmarking Kelvane needs.
# Safe to run again: when everything is present it does nothing.
# With "bench" it also installs what only `make bench` uses: LibreCAD, whose "librecad dxf2pdf"
# the PDF export is compared with (scripts/compare-dxf2pdf.py).
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6opengl6-dev
  qt6-image-formats-plugins qt6-qpa-plugins libgl-dev libglx-dev
  libpoppler-qt6-dev libzip-dev libcurl4-openssl-dev
  libdeflate-dev libharfbuzz-dev libhpdf-dev
  libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev
  clang libclang-rt-dev
  fonts-liberation2 fontconfig xvfb xauth
  python3 python3-pyftpdlib
  libcups2-dev cups-daemon cups-client printer-driver-cups-pdf
)
if [ "${1:-}" = "bench" ]; then
  PACKAGES+=(librecad)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
