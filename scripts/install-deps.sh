#!/usr/bin/env bash
# Brings every Debian package the build, the tests, the benchmarks and the fuzz targets need.
# Safe to run again: when everything is there already it only checks and returns.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  qtbase5-dev qtbase5-dev-tools qttools5-dev qttools5-dev-tools libqt5svg5-dev qtchooser
  portaudio19-dev libsndfile1-dev libmpg123-dev libsoundtouch-dev libgpiod-dev
  libasound2-dev libasound2-plugins jackd2
  sox libsox-fmt-mp3 mpg123 python3
  fonts-roboto-unhinted
  xvfb xauth imagemagick xdotool procps
  libbenchmark-dev clang libclang-rt-dev ccache
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
# jackd2 asks a debconf question about real-time priority without this.
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
