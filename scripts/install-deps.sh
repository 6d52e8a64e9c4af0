#!/bin/sh
# Installs what the builds and the Wine test bed need, and only what is missing.
set -e
need=""
for p in cmake make g++ clang wine wine64 g++-mingw-w64-i686 g++-mingw-w64-x86-64 libz-mingw-w64-dev \
         xvfb xauth googletest fonts-ipafont imagemagick libssl-dev libclang-rt-14-dev nsis python3 clang-format; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need="$need $p"
done
if [ -n "$need" ]; then
  echo "installing:$need"
  SUDO=""; [ "$(id -u)" = 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $need
fi
