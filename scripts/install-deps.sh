#!/usr/bin/env bash
# Installs what building and testing need on Debian 12, when it is missing.
# wine64 beside wine32:i386 lets the tests make a 64-bit prefix, where the
# 32-bit programs run under WOW64; msitools' wixl builds the scenarios'
# Windows Installer packages.
set -euo pipefail

need=()
have() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
  updated=0
fi
for p in cmake make g++ g++-mingw-w64-i686-posix binutils-mingw-w64-i686 wine wine32:i386 wine64 \
         xvfb xauth fonts-wine imagemagick googletest clang clang-format libclang-rt-14-dev \
         fp-utils-3.2.2 msitools wixl; do
  have "$p" || need+=("$p")
done
if ((${#need[@]})); then
  echo "installing: ${need[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi
