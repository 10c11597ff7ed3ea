#!/usr/bin/env bash
# Checks an installed Ringblade tree: the layout, the desktop entry and metadata, the manual pages and
# the service unit, then runs the installed programs from a working folder of their own and checks
# they took their files from the tree, not from a source or build folder.
# Usage: scripts/check-installed.sh PREFIX    (PREFIX holds bin/, share/, lib/)
set -euo pipefail
prefix="$(cd "$1" && pwd -P)"
data="$prefix/share/ringblade"
app=com.ringblade.game
work="$(mktemp -d)"
service_pid=""
cleanup() {
    if [ -n "$service_pid" ]; then kill "$service_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "check-installed: $*" >&2; exit 1; }
need() { command -v "$1" >/dev/null || fail "$1 is missing (scripts/install-deps.sh installs it)"; }

echo "check-installed: layout of $prefix"
for f in bin/ringblade bin/ringblade-service; do
    [ -x "$prefix/$f" ] || fail "no executable $f"
done
for f in share/ringblade/assets/Scene/Physics.json share/ringblade/assets/Localization/English.json \
    share/ringblade/service/content/games.json share/ringblade/service/files/carvonixadproperties.txt \
    share/applications/$app.desktop share/metainfo/$app.metainfo.xml \
    share/icons/hicolor/scalable/apps/$app.svg share/man/man6/ringblade.6 share/man/man1/ringblade-service.1 \
    lib/systemd/system/ringblade-service.service; do
    [ -s "$prefix/$f" ] || fail "no $f"
done
ls "$data"/sounds/*.wav >/dev/null 2>&1 || fail "no generated sounds in share/ringblade/sounds"
for size in 16 22 24 32 48 64 128 256 512; do
    png="$prefix/share/icons/hicolor/${size}x${size}/apps/$app.png"
    [ -s "$png" ] || fail "no ${size}x${size} icon"
    # A PNG's width and height are the big-endian words at bytes 16 and 20.
    read -r w h < <(od -An -tu1 -j16 -N8 "$png" |
        awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
    [ "$w $h" = "$size $size" ] || fail "the ${size}x${size} icon is $w x $h"
done

echo "check-installed: desktop entry and metadata"
need desktop-file-validate
need appstreamcli
desktop-file-validate "$prefix/share/applications/$app.desktop"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$app.metainfo.xml"
# The tree as a software centre reads it: metadata, its desktop entry and its icon together.
appstreamcli validate-tree --no-net "$prefix"
version="$("$prefix/bin/ringblade" --version | awk '{print $2}')"
latest="$(grep -o '<release version="[^"]*"' "$prefix/share/metainfo/$app.metainfo.xml" | head -1 | cut -d'"' -f2)"
[ "$latest" = "$version" ] || fail "the metadata's latest release is $latest, the game is $version"
if command -v groff >/dev/null; then
    for page in "$prefix/share/man/man6/ringblade.6" "$prefix/share/man/man1/ringblade-service.1"; do
        warnings="$(groff -man -Tutf8 -ww -z "$page" 2>&1)"
        [ -z "$warnings" ] || fail "$page: $warnings"
    done
fi
if command -v systemd-analyze >/dev/null; then
    # Verified as installed, except that it runs the binary of this tree.
    unit="$work/ringblade-service.service"
    sed "s|^ExecStart=[^ ]*|ExecStart=$prefix/bin/ringblade-service|" \
        "$prefix/lib/systemd/system/ringblade-service.service" >"$unit"
    # It reports bad settings as warnings and still exits 0: any word from it is a failure.
    complaints="$(SYSTEMD_LOG_LEVEL=warning systemd-analyze verify --man=no "$unit" 2>&1)" ||
        fail "systemd-analyze verify: $complaints"
    [ -z "$complaints" ] || fail "systemd-analyze verify: $complaints"
else
    echo "check-installed: no systemd-analyze, the service unit is not verified"
fi

echo "check-installed: the game, headless, from another working folder"
cd "$work"
log="$work/game.log"
"$prefix/bin/ringblade" --headless --frames 300 --seed 3 --start ffa --data-dir "$work/data" \
    --screenshot "$work/shot.png" >"$log" 2>&1 || { cat "$log"; fail "the installed game failed"; }
grep -qxF "[info] assets from $data/assets" "$log" || { cat "$log"; fail "the game did not take its assets from $data/assets"; }
grep -q "run ended" "$log" || { cat "$log"; fail "the headless run did not end"; }
if grep -E '^\[(warning|error)\]' "$log"; then fail "the installed game logged problems"; fi
[ -s "$work/shot.png" ] || fail "no screenshot"

echo "check-installed: the service"
"$prefix/bin/ringblade-service" --help | grep -q "usage: ringblade-service" || fail "ringblade-service --help"
"$prefix/bin/ringblade-service" --port 0 --db "$work/service.db" >"$work/service.log" 2>&1 &
service_pid=$!
port=""
for _ in $(seq 100); do
    port="$(grep -o 'listening on 127.0.0.1:[0-9]*' "$work/service.log" | cut -d: -f2 || true)"
    [ -n "$port" ] && break
    sleep 0.1
done
[ -n "$port" ] || { cat "$work/service.log"; fail "the installed service did not start"; }
curl -fsS "http://127.0.0.1:$port/API/adConfig?appPackage=$app&versionCode=1" | grep -q '"enable"' ||
    fail "the installed service did not answer from its content folder"
curl -fsS "http://127.0.0.1:$port/files/carvonixadproperties.txt" >/dev/null ||
    fail "the installed service did not serve its files folder"
kill "$service_pid"
wait "$service_pid" || fail "the service did not stop cleanly"
service_pid=""
echo "check-installed: ok"
