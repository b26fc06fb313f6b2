#!/bin/sh
# Installs what building and testing need on a fresh Debian machine (run as root or with sudo);
# mmdebstrap makes the Wine 10 lab (scripts/lab.sh).
set -eu
packages="cmake g++-mingw-w64-i686 g++-mingw-w64-x86-64 wine64 xvfb xauth googletest liblnk-utils
          locales fonts-ipafont-gothic python3 osslsigncode openssl mmdebstrap fuse3 libfuse3-dev"
missing=""
for p in $packages; do
    dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"
done
SUDO=""
[ "$(id -u)" = 0 ] || SUDO=sudo
if [ -n "$missing" ]; then
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q $missing
fi
# The Japanese pass runs Wine with LANG=ja_JP.UTF-8 (code page 932).
if ! locale -a 2>/dev/null | grep -qi '^ja_JP.utf8$'; then
    grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null || echo 'ja_JP.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
    $SUDO locale-gen >/dev/null
fi
