#!/usr/bin/env bash
# Installs every Debian 12 package the project needs to build, run and test.
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libqcustomplot-dev
  libfftw3-dev libminizip-dev zlib1g-dev libgsl-dev libxlsxwriter-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libisospec++-dev  # the reference of the isotope-pattern benchmark only
  xvfb xauth unzip libwmf-bin fonts-urw-base35 python3-numpy
  # The panels are laid out for DejaVu Sans, the desktop's usual sans-serif face; the layout
  # tests measure their texts in it (the metafile converter's fonts alone are wider).
  fonts-dejavu-core fontconfig
  libexpat1-dev libfreexl-dev python3-openpyxl
  clang-14 libclang-rt-14-dev llvm-14
  # The daemon's lock tests make a btrfs image where they may mount one (as root).
  btrfs-progs
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
