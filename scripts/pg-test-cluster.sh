#!/usr/bin/env bash
# Throw-away PostgreSQL clusters on loopback for the tests.
#
# Sourced by run-tests.sh: pg_cluster_start starts the shared test cluster and
# exports ZDR_TEST_PG ("host=127.0.0.1 port=N dbname=zdrtest user=zdr");
# pg_cluster_stop removes it.
#
# Run as a command by tests that need a cluster of their own (one they may
# stop, or one with another locale), so the shared one is never disturbed:
#   pg-test-cluster.sh start DIR [LOCALE]  makes and starts a cluster in DIR
#                                          (LOCALE default C.UTF-8; "C" for a
#                                          server without UTF-8 case rules) and
#                                          prints its conninfo
#   pg-test-cluster.sh stop DIR            stops the server, keeps DIR
#   pg-test-cluster.sh restart DIR         starts the server of DIR again
#   pg-test-cluster.sh remove DIR          stops the server and deletes DIR
# Exit code 3 when the server binaries are missing (the test then skips).
PG_TMP=""
PG_BIN=""

pg_find_bin() {
  PG_BIN=$(pg_config --bindir 2>/dev/null || true)
  if [ -z "$PG_BIN" ] || [ ! -x "$PG_BIN/initdb" ]; then
    PG_BIN=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n1)
  fi
  [ -n "$PG_BIN" ] && [ -x "$PG_BIN/initdb" ]
}

pg_run() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

pg_free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()'
}

# pg_cluster_make DIR LOCALE: a new cluster in DIR/data, started; sets PG_PORT.
pg_cluster_make() {
  local dir=$1 locale=${2:-C.UTF-8}
  if [ "$(id -u)" -eq 0 ]; then
    chown postgres:postgres "$dir"
    # The server's user must reach DIR through a private temporary folder.
    chmod a+x "$(dirname "$dir")"
  fi
  PG_PORT=$(pg_free_port)
  pg_run "$PG_BIN/initdb" -D "$dir/data" -A trust -U zdr -E UTF8 --locale="$locale" >"$dir/initdb.log" 2>&1 || return 1
  echo "$PG_PORT" >"$dir/port" 2>/dev/null || pg_run sh -c "echo $PG_PORT >'$dir/port'"
  pg_server_start "$dir" || return 1
  pg_run "$PG_BIN/createdb" -h 127.0.0.1 -p "$PG_PORT" -U zdr zdrtest || return 1
}

pg_server_start() {
  local dir=$1 port
  port=$(cat "$dir/port")
  pg_run "$PG_BIN/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
    -o "-h 127.0.0.1 -p $port -k $dir -c fsync=off -c full_page_writes=off -c max_connections=200" start >/dev/null
}

pg_server_stop() {
  pg_run "$PG_BIN/pg_ctl" -D "$1/data" -m fast -w stop >/dev/null 2>&1 || true
}

# Sets PG_FAIL_REASON (one line, with the end of the failing step's log) when
# the cluster cannot start.
pg_cluster_start() {
  PG_FAIL_REASON=""
  if ! pg_find_bin; then
    PG_FAIL_REASON="the PostgreSQL server binaries (initdb, pg_ctl) are not installed"
    return 1
  fi
  PG_TMP=$(mktemp -d /tmp/zdr-pg.XXXXXX) || { PG_FAIL_REASON="no temporary folder for the cluster"; return 1; }
  if ! pg_cluster_make "$PG_TMP" C.UTF-8; then
    local log
    for log in "$PG_TMP/server.log" "$PG_TMP/initdb.log"; do
      if [ -s "$log" ]; then
        PG_FAIL_REASON="$(basename "$log"): $(tail -n 3 "$log" | tr '\n' ' ')"
        break
      fi
    done
    [ -n "$PG_FAIL_REASON" ] || PG_FAIL_REASON="the cluster in $PG_TMP did not start (no log written)"
    pg_cluster_stop
    rm -rf "$PG_TMP"
    PG_TMP=""
    return 1
  fi
  export ZDR_TEST_PG="host=127.0.0.1 port=$PG_PORT dbname=zdrtest user=zdr"
  return 0
}

pg_cluster_stop() {
  if [ -n "$PG_TMP" ] && [ -d "$PG_TMP/data" ]; then
    pg_run "$PG_BIN/pg_ctl" -D "$PG_TMP/data" -m immediate stop >/dev/null 2>&1 || true
    rm -rf "$PG_TMP"
  fi
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -u
  pg_find_bin || exit 3
  cmd=${1:-}
  dir=${2:-}
  [ -n "$dir" ] || { echo "usage: $0 start|stop|restart|remove DIR [LOCALE]" >&2; exit 2; }
  case "$cmd" in
    start)
      mkdir -p "$dir" && pg_cluster_make "$dir" "${3:-C.UTF-8}" >&2 || exit 1
      echo "host=127.0.0.1 port=$PG_PORT dbname=zdrtest user=zdr"
      ;;
    stop) pg_server_stop "$dir" ;;
    restart) pg_server_start "$dir" ;;
    remove)
      [ -d "$dir/data" ] && pg_run "$PG_BIN/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1
      rm -rf "$dir"
      ;;
    *) echo "usage: $0 start|stop|restart|remove DIR [LOCALE]" >&2; exit 2 ;;
  esac
fi
