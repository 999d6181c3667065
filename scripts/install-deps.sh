#!/usr/bin/env bash
# Installs the Debian packages the suite builds and tests with. Safe to run again:
# apt-get is only called when a package is missing.
set -euo pipefail

# What the installed programs need at run time. The Debian package (make package) declares exactly these as its
# dependencies; keep one package per line.
runtime_packages=(
  libc6 libstdc++6 libgcc-s1
  libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6
  qt6-qpa-plugins       # the windows' platform plugins
  libsqlite3-0
  libsodium23
  libcurl4
  sqlite3               # the database repair's .recover
)

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev          # Qt Core, Gui, Widgets, PrintSupport
  libgl-dev             # needed by Qt6Gui's CMake package
  libsqlitecpp-dev libsqlite3-dev
  libsodium-dev         # Argon2id password hashes
  libgtest-dev libgmock-dev
  libbenchmark-dev
  libcurl4-openssl-dev  # FTP transfers of the agents, HTTP POST of the SMS client
  poppler-utils         # pdftotext, for checking rendered PDFs in tests
  python3 python3-pyftpdlib  # the real FTP server the agent tests run on 127.0.0.1
  clang-tidy            # make lint
  lintian               # checks the Debian package of make package
  xvfb                  # the acceptance day's display (make acceptance, tests/acceptance)
  openbox               # its window manager
  xdotool               # its keys, clicks and window names
  imagemagick           # its screenshots (import)
  clang libclang-rt-14-dev llvm   # make fuzz: libFuzzer, the sanitizers' runtimes and llvm-symbolizer
  # Add new packages above this line, one per line, with what uses them.
)

missing=()
for p in "${packages[@]}" "${runtime_packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
