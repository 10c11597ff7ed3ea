#!/usr/bin/env bash
# Installs the Debian packages Ringblade builds and tests with. Installs only what is missing,
# through sudo when not root, and does nothing when everything is present.
set -euo pipefail

packages=(
    build-essential cmake pkg-config git
    libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
    fontconfig libfontconfig-dev fonts-noto-cjk
    librsvg2-dev libcairo2-dev
    libbox2d-dev libglm-dev nlohmann-json3-dev
    libcurl4-openssl-dev libcpp-httplib-dev libsqlite3-dev nettle-dev libgif-dev libfmt-dev libxml2-dev
    libpq-dev postgresql
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth curl clang-format clang-tidy
    desktop-file-utils appstream dpkg-dev file groff-base
    clang libclang-rt-dev
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
