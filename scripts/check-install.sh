#!/usr/bin/env bash
# Installs a built tree into a temporary prefix with `cmake --install` and checks the result.
# Usage: scripts/check-install.sh BUILD_DIR
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$1" --prefix "$prefix" >/dev/null
bash "$root/scripts/check-installed.sh" "$prefix"
