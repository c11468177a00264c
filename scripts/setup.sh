#!/usr/bin/env bash
# Installs what building and testing need on a Debian 12 machine, skipping
# what is already there. Run as root, or as a user with sudo. With --clang,
# also Clang, libFuzzer and clang-format, for scripts/clang_build.sh, the
# fuzz smoke and the format check.
#
#   bash scripts/setup.sh [--clang]
set -euo pipefail

packages=(locales cmake make g++ pkg-config qt6-base-dev qt6-qpa-plugins qt6-charts-dev qt6-svg-dev libgl-dev libgtest-dev libgmock-dev libbenchmark-dev libboost-dev libtbb-dev libcli11-dev nlohmann-json3-dev libnlopt-cxx-dev fonts-dejavu-core libqt6opengl6-dev)
[ "${1:-}" = --clang ] && packages+=(clang libclang-rt-dev clang-format)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# A German locale lets the tests check that the result files keep a full
# stop whatever the user's decimal separator is.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen || true
  "${sudo_cmd[@]}" locale-gen >/dev/null || echo "German locale not generated; the locale test will be skipped"
fi
