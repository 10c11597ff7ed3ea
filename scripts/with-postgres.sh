#!/usr/bin/env bash
# Runs a command beside a throwaway PostgreSQL cluster: initdb in a temporary folder, the server
# listening only on a Unix socket in that folder, a password made up for this run, and
# RINGBLADE_PG_URL naming its database. The cluster is stopped and its folder removed when the
# command ends, whatever way it ends. PostgreSQL refuses to run as root, so as root the cluster is
# run by the unprivileged "postgres" user (made by Debian's package), or "nobody" without it.
#   bash scripts/with-postgres.sh bash scripts/test.sh
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 COMMAND [ARGS...]" >&2; exit 2; }

bindir="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)"
if [ -z "$bindir" ] || [ ! -x "$bindir/initdb" ]; then
    echo "with-postgres: no PostgreSQL server found (scripts/install-deps.sh installs it)" >&2
    exit 1
fi

as_owner=()
if [ "$(id -u)" -eq 0 ]; then
    owner=postgres
    id -u "$owner" >/dev/null 2>&1 || owner=nobody
    as_owner=(runuser -u "$owner" --)
fi

folder="$(mktemp -d /tmp/ringblade-pg-XXXXXX)"
if [ ${#as_owner[@]} -gt 0 ]; then
    chown "$owner" "$folder"
fi
chmod 700 "$folder"
password="$(head -c 18 /dev/urandom | base64 | tr -d '/+=')"
started=0
cleanup() {
    if [ "$started" = 1 ]; then
        "${as_owner[@]}" "$bindir/pg_ctl" -D "$folder/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$folder"
}
trap cleanup EXIT

# The password reaches initdb through a file only its owner reads, never a command line.
(umask 077 && printf '%s\n' "$password" >"$folder/password")
if [ ${#as_owner[@]} -gt 0 ]; then
    chown "$owner" "$folder/password"
fi
"${as_owner[@]}" "$bindir/initdb" -D "$folder/data" -U ringblade --pwfile="$folder/password" \
    --auth-local=scram-sha-256 --auth-host=scram-sha-256 -E UTF8 --locale=C.UTF-8 >"$folder/initdb.log" 2>&1 ||
    { cat "$folder/initdb.log" >&2; exit 1; }
rm -f "$folder/password"
# A test server: no TCP, its socket in the folder; durability traded for speed, as nothing here is kept.
"${as_owner[@]}" "$bindir/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 60 \
    -o "-c listen_addresses='' -c unix_socket_directories='$folder' -c max_connections=400 -c shared_buffers=256MB -c fsync=off -c synchronous_commit=off -c full_page_writes=off" \
    start >/dev/null || { cat "$folder/server.log" >&2; exit 1; }
started=1
PGPASSWORD="$password" "$bindir/createdb" -h "$folder" -U ringblade ringblade

export RINGBLADE_PG_URL="postgresql://ringblade:${password}@/ringblade?host=${folder}"
echo "with-postgres: PostgreSQL $("$bindir/postgres" --version | awk '{print $3}') on ${folder} for: $*"
set +e
"$@"
status=$?
set -e
exit "$status"
