#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need (with "fuzz", also those of
# tools/fuzz.sh). Quiet when everything is present; uses sudo only when not running as root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libbullet-dev libsqlite3-dev sqlite3 nlohmann-json3-dev libfmt-dev libcli11-dev
  libcurl4-openssl-dev libpugixml-dev libstb-dev libpng-dev libjpeg62-turbo-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libimgui-dev libglm-dev libepoxy-dev fonts-dejavu-core libgl1-mesa-dri xvfb xauth
)
# `tools/setup.sh fuzz` adds the compiler and runtime of the libFuzzer build (tools/fuzz.sh).
if [ "${1:-}" = fuzz ]; then
  packages+=(clang libclang-rt-dev)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
