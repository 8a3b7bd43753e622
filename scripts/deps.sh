#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing; packages named
# as arguments (what one script alone needs) are installed along.
set -euo pipefail
packages=(
  "$@"
  build-essential clang libclang-rt-14-dev lld cmake ninja-build pkg-config ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev sqlite3 libcurl4-openssl-dev libpugixml-dev libexpat1-dev libzip-dev libxlsxwriter-dev zlib1g-dev libdeflate-dev
  libgraphicsmagick++1-dev libjpeg-dev liblcms2-dev
  libcairo2-dev libpango1.0-dev libpoppler-glib-dev fonts-noto-cjk poppler-utils
  fonts-crosextra-carlito fonts-crosextra-caladea fonts-liberation2 fonts-liberation
  libicu-dev libboost-dev
  libgsf-1-dev libssl-dev
  python3 python3-openpyxl python3-docx python3-pil python3-aiosmtpd python3-msoffcrypto-tool python3-gi gir1.2-gsf-1
  libreoffice-calc-nogui python3-uno libreoffice-writer-nogui libreofficekit-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
