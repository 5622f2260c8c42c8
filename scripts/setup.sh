#!/usr/bin/env bash
# Installs the Debian packages Dexaro needs to build, run and test.
# This is the one list of system packages; the Makefile calls it before
# every build, and it only talks to apt when something is missing.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config ccache clang-format
  # fuzzing harnesses: clang with libFuzzer and the sanitizer runtimes
  clang libclang-rt-14-dev
  # Qt 6 and image plug-ins (WebP, TIFF, ICO, TGA readers)
  qt6-base-dev qt6-svg-dev qt6-image-formats-plugins qt6-wayland
  # libraries used by the tools
  libicu-dev libcmark-gfm-dev libcmark-gfm-extensions-dev libqrencode-dev libstb-dev libgif-dev
  libssl-dev libfyaml-dev libxml2-dev zlib1g-dev
  # fonts: icons, text, emoji
  fonts-material-design-icons-iconfont fonts-dejavu-core fonts-noto-color-emoji
  # headless display, screenshots and reference tools used by tests
  xvfb xauth imagemagick zbar-tools unzip python3 nodejs jq
  # desktop integration checks: AppStream metadata validator
  appstream
  # Windows host: cross compiler and wine to run its tests
  mingw-w64 g++-mingw-w64-x86-64-posix wine wine64
)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done

if [[ ${#missing[@]} -eq 0 ]]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
if [[ $(id -u) -ne 0 ]]; then
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq -o DPkg::Lock::Timeout=600 --no-install-recommends "${missing[@]}"
