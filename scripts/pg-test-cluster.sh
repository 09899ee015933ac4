# Sourced by run-tests.sh: starts a throw-away PostgreSQL cluster on loopback
# and exports ZDR_TEST_PG ("host=127.0.0.1 port=N dbname=zdrtest user=zdr").
PG_TMP=""
PG_BIN=""

pg_cluster_start() {
  PG_BIN=$(pg_config --bindir 2>/dev/null || true)
  if [ -z "$PG_BIN" ] || [ ! -x "$PG_BIN/initdb" ]; then
    PG_BIN=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n1)
  fi
  [ -n "$PG_BIN" ] && [ -x "$PG_BIN/initdb" ] || return 1
  PG_TMP=$(mktemp -d /tmp/zdr-pg.XXXXXX)
  local port
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()')
  local RUN=()
  if [ "$(id -u)" -eq 0 ]; then
    chown postgres:postgres "$PG_TMP"
    RUN=(runuser -u postgres --)
  fi
  "${RUN[@]}" "$PG_BIN/initdb" -D "$PG_TMP/data" -A trust -U zdr -E UTF8 --locale=C.UTF-8 >"$PG_TMP/initdb.log" 2>&1 || return 1
  "${RUN[@]}" "$PG_BIN/pg_ctl" -D "$PG_TMP/data" -l "$PG_TMP/server.log" -w -t 60 \
    -o "-h 127.0.0.1 -p $port -k $PG_TMP -c fsync=off -c full_page_writes=off -c max_connections=200" start >/dev/null || return 1
  "${RUN[@]}" "$PG_BIN/createdb" -h 127.0.0.1 -p "$port" -U zdr zdrtest || return 1
  export ZDR_TEST_PG="host=127.0.0.1 port=$port dbname=zdrtest user=zdr"
  return 0
}

pg_cluster_stop() {
  if [ -n "$PG_TMP" ] && [ -d "$PG_TMP/data" ]; then
    local RUN=()
    [ "$(id -u)" -eq 0 ] && RUN=(runuser -u postgres --)
    "${RUN[@]}" "$PG_BIN/pg_ctl" -D "$PG_TMP/data" -m immediate stop >/dev/null 2>&1 || true
    rm -rf "$PG_TMP"
  fi
}
