#!/usr/bin/env bash
# Builds the Debian package with CPack (build-package/, installed under /usr), shows what it holds
# and depends on, unpacks it into a temporary root and checks the unpacked tree as an installed one:
# the game runs headless from another working folder, the service answers --help and requests.
# JOBS sets the build's parallel jobs (default: every core).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-package"
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
    -DRINGBLADE_TESTS=OFF -DRINGBLADE_BENCH=OFF -DRINGBLADE_WERROR="${RINGBLADE_WERROR:-ON}" >/dev/null
cmake --build "$build" -j"${JOBS:-$(nproc)}"
rm -f "$build"/ringblade_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb="$(ls "$build"/ringblade_*.deb)"
echo "package-check: $(basename "$deb"), $(du -k "$deb" | cut -f1) KiB"
dpkg-deb --field "$deb" Package Version Architecture Section Depends

depends="$(dpkg-deb --field "$deb" Depends)"
# Computed from the binaries: the libraries they link, and the font the game finds at run time.
for dep in libsdl2-2.0-0 libbox2d2 libsqlite3-0 libcurl4 librsvg2-2 fonts-noto-cjk; do
    grep -q "$dep" <<<"$depends" || { echo "package-check: Depends lacks $dep"; exit 1; }
done

unpacked="$(mktemp -d)"
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
bash "$root/scripts/check-installed.sh" "$unpacked/usr"
grep -q "^ExecStart=/usr/bin/ringblade-service " "$unpacked/usr/lib/systemd/system/ringblade-service.service" ||
    { echo "package-check: the unit does not run /usr/bin/ringblade-service"; exit 1; }
echo "package-check: ok"
