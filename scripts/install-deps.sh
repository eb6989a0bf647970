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
  libpolyclipping-dev
  # GL on Mesa for the scene layer
  libgl-dev libgl1-mesa-dri libegl-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev libssl-dev
  libprotobuf-dev protobuf-compiler
  xvfb xauth x11-utils imagemagick python3
  # fonts: Noto fallbacks of the design system's type
  fonts-noto-core fonts-noto-cjk
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
# npm fetches the font files below; a Node.js from elsewhere that brings its own npm is fine.
if ! command -v npm >/dev/null 2>&1; then missing+=(npm); fi

if [ "${#missing[@]}" -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  echo "Installing ${#missing[@]} packages: ${missing[*]}"
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Font files of the design system (OFL), published as TTF files in the npm registry. They land
# in OSTREL_FONTS_DIR, where the build and the app look for them; a missing font only falls back.
FONTS_DIR="${OSTREL_FONTS_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/ostrel/fonts}"
fetch_font() {  # <npm package@version> <file prefix>
  local spec="$1" prefix="$2"
  if ls "$FONTS_DIR/$prefix"_*.ttf >/dev/null 2>&1; then return 0; fi
  local tmp
  tmp="$(mktemp -d)"
  if (cd "$tmp" && npm pack --silent "$spec" >/dev/null 2>&1); then
    mkdir -p "$FONTS_DIR"
    tar -xzf "$tmp"/*.tgz -C "$tmp"
    find "$tmp/package" -name "${prefix}_*.ttf" ! -name '*Italic*' -exec cp {} "$FONTS_DIR/" \;
  else
    echo "warning: could not fetch $spec; the app falls back to the Noto fonts" >&2
  fi
  rm -rf "$tmp"
}
if command -v npm >/dev/null 2>&1; then
  fetch_font "@expo-google-fonts/lexend-deca@0.4.1" LexendDeca
  fetch_font "@expo-google-fonts/roboto-mono@0.4.2" RobotoMono
fi
