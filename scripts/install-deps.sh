#!/usr/bin/env bash
# Installs every Debian package the build, the tests, the benchmarks and the app need.
# Idempotent and quiet: packages already present are skipped, apt-get update runs at most once.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build ccache pkg-config clang libclang-rt-14-dev lld
  # Qt 6 and coroutines
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-svg-dev qt6-charts-dev
  qcoro-qt6-dev qtkeychain-qt6-dev
  # formats, maths, text
  nlohmann-json3-dev zlib1g-dev liblz4-dev libzstd-dev libeigen3-dev libicu-dev
  libmd4c-dev libphonenumber-dev libtinyobjloader-dev libmpv-dev
  # GL on Mesa for the scene layer
  libgl-dev libgl1-mesa-dri libegl-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev libssl-dev
  libprotobuf-dev protobuf-compiler
  xvfb xauth x11-utils imagemagick python3
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
echo "Installing ${#missing[@]} packages: ${missing[*]}"
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
