#!/usr/bin/env bash
# Two accounts of a shared office working on one data root, set up exactly as
# the README tells: a common group, the folder given to that group with the
# set-group-id bit, and a umask of 007 for both accounts.
#
#   shared-office.sh <path of the built zdremu> [sqlite|postgresql]
#
# sqlite (the default): both work on the local database of the data root.
# postgresql: the data root's ZdRemu.cfg names a database of the test cluster
# (ZDR_TEST_PG, set by scripts/run-tests.sh); the first start stores the
# password in the file, and the second account must still be able to read it.
#
# Needs root (it makes two accounts and a group, and removes them at the end);
# without root, or without the test cluster for postgresql, it exits 77, which
# the test run reports as skipped.
set -euo pipefail

PROGRAM=${1:?usage: shared-office.sh <zdremu> [sqlite|postgresql]}
ENGINE=${2:-sqlite}
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIPPED: making the two accounts and their group needs root"
  exit 77
fi
for tool in groupadd useradd usermod userdel groupdel runuser timeout stat pgrep; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed"
    exit 77
  fi
done
PY=""
for p in /usr/bin/python3 /usr/local/bin/python3; do
  if [ -x "$p" ] && "$p" -c 'import sqlite3' 2>/dev/null; then PY=$p; break; fi
done
if [ -z "$PY" ]; then
  echo "SKIPPED: a system python3 with its sqlite3 module is needed to write as each account"
  exit 77
fi

if [ "$ENGINE" = postgresql ]; then
  if [ -z "${ZDR_TEST_PG:-}" ]; then
    echo "SKIPPED: no PostgreSQL test cluster (ZDR_TEST_PG is not set)"
    exit 77
  fi
  if ! command -v psql >/dev/null; then
    echo "SKIPPED: psql is not installed"
    exit 77
  fi
fi

TAG=$$
GROUP=zdrof$TAG
ANA=zdrana$TAG
BEA=zdrbea$TAG
WORK=$(mktemp -d /tmp/zdr-oficina.XXXXXX)
DATA=$WORK/srv/zdremu
PIDS=()
FAILED=0

# The program's own process, under the runuser that started it.
program_pid() { pgrep -u "$1" -x zdremu | head -1; }

# Ends what this script started: the programs of its two accounts, by their id.
stop_all() {
  for u in "$ANA" "$BEA"; do
    for pid in $(pgrep -u "$u" 2>/dev/null); do kill -KILL "$pid" 2>/dev/null || true; done
  done
  for pid in "${PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
  PIDS=()
}

# The conninfo's value of a key (host, port, user).
pg_key() { sed -n "s/.*\b$1=\([^ ]*\).*/\1/p" <<<"$ZDR_TEST_PG"; }
PGDB=zdrof$TAG

cleanup() {
  stop_all
  if [ "$ENGINE" = postgresql ]; then
    psql "$ZDR_TEST_PG" -q -c "DROP DATABASE IF EXISTS $PGDB" >/dev/null 2>&1 || true
  fi
  userdel "$ANA" 2>/dev/null || true
  userdel "$BEA" 2>/dev/null || true
  groupdel "$GROUP" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*"
  FAILED=1
}

# The accounts, without a home of their own: their settings go to a folder each.
groupadd "$GROUP"
useradd -M -N -s /bin/sh "$ANA"
useradd -M -N -s /bin/sh "$BEA"
chmod 755 "$WORK"
mkdir -p "$WORK/bin" "$DATA"
# A copy the accounts can run whatever the permissions of the build folder.
cp "$PROGRAM" "$WORK/bin/zdremu"
chmod 755 "$WORK/bin" "$WORK/bin/zdremu" "$WORK/srv"
for u in "$ANA" "$BEA"; do
  mkdir -p "$WORK/config-$u/Quorvel"
  printf '[Config]\r\nWord=/bin/true %%1\r\n' >"$WORK/config-$u/Quorvel/ZdRemu.ini"
  chown -R "$u" "$WORK/config-$u"
  chmod -R 700 "$WORK/config-$u"
done

if [ "$ENGINE" = postgresql ]; then
  # The office's connection file, written before the recipe as an
  # administrator would: the server, the database and the typed password.
  psql "$ZDR_TEST_PG" -q -c "CREATE DATABASE $PGDB" >/dev/null
  printf '[MS Sql]\r\nEngine=PostgreSQL\r\nHost=%s\r\nPort=%s\r\nDB=%s\r\nUser=%s\r\nPsw=clave-oficina\r\n' \
    "$(pg_key host)" "$(pg_key port)" "$PGDB" "$(pg_key user)" >"$DATA/ZdRemu.cfg"
fi

# The README's recipe.
usermod -aG "$GROUP" "$ANA"
usermod -aG "$GROUP" "$BEA"
chgrp -R "$GROUP" "$DATA"
chmod -R g+rwX,o-rwx "$DATA"
find "$DATA" -type d -exec chmod g+s {} +

# Runs a command as an account, with its profile's umask and data root.
as() {
  local u=$1
  shift
  runuser -u "$u" -- env -i PATH=/usr/bin:/bin HOME="$WORK/config-$u" USER="$u" ZDREMU_HOME="$DATA" \
    XDG_CONFIG_HOME="$WORK/config-$u" XDG_RUNTIME_DIR="$WORK/config-$u" QT_QPA_PLATFORM=offscreen \
    sh -c 'umask 007; exec "$@"' sh "$@"
}

# A start that ends once the main window would be up (the login is closed at once).
start() {
  as "$1" env ZDR_EXIT_AFTER_START=1 timeout 120 "$WORK/bin/zdremu"
}

# One saved change, made by an account with the engine itself.
write() {
  as "$1" "$PY" - "$DATA/Datos/zdremu.db" "$1" <<'EOF'
import sqlite3, sys
c = sqlite3.connect(sys.argv[1], timeout=10)
c.execute("INSERT INTO Param (idEmpresa, Tipo, Codigo, Valor) "
          "VALUES (-1, 'OFICINA', (SELECT COUNT(*) FROM Param WHERE Tipo = 'OFICINA'), ?)", (sys.argv[2],))
c.commit()
c.close()
EOF
}

month_log() { ls "$DATA"/Log/ZDR*.log 2>/dev/null | head -1; }

check_modes() {
  local what=$1
  shift
  for f in "$@"; do
    if [ ! -e "$f" ]; then
      fail "$what: $f is missing"
      continue
    fi
    local mode group
    mode=$(stat -c %a "$f")
    group=$(stat -c %G "$f")
    if [ "$mode" != 660 ] || [ "$group" != "$GROUP" ]; then
      fail "$what: $f is $mode, group $group (expected 660, group $GROUP)"
    fi
  done
}

if [ "$ENGINE" = postgresql ]; then
  # 1. Ana's first start makes the database and stores the password in the
  #    connection file, which stays the group's to read and write.
  start "$ANA" >"$WORK/ana.out" 2>&1 || fail "Ana's first start ended with an error: $(cat "$WORK/ana.out")"
  grep -q "^Pswk=[^[:space:]]" "$DATA/ZdRemu.cfg" || fail "the password was not stored in the connection file"
  if grep -q "^Psw=[^[:space:]]" "$DATA/ZdRemu.cfg"; then fail "the typed password was left in the connection file"; fi
  check_modes "the connection file after Ana's start" "$DATA/ZdRemu.cfg"
  # 2. Bea starts on the same data root with the stored password; then Ana again.
  start "$BEA" >"$WORK/bea.out" 2>&1 || fail "Bea's start ended with an error: $(cat "$WORK/bea.out")"
  if grep -q "archivo de conexi" "$(month_log)"; then
    fail "Bea's start: $(grep "archivo de conexi" "$(month_log)")"
  fi
  start "$ANA" >"$WORK/ana2.out" 2>&1 || fail "Ana's second start ended with an error: $(cat "$WORK/ana2.out")"
  mapfile -t made < <(find "$DATA" -type f)
  check_modes "the files after both accounts" "${made[@]}"
  if [ "$FAILED" -ne 0 ]; then
    echo "--- month's log"
    cat "$(month_log)" 2>/dev/null || true
    exit 1
  fi
  echo "Two accounts of a shared office work on one PostgreSQL database through one connection file."
  exit 0
fi

# 1. Ana's first start makes the database; while her program is open the
#    database and the engine's log and index files can be written by the group.
as "$ANA" "$WORK/bin/zdremu" >"$WORK/ana.out" 2>&1 &
PIDS+=($!)
for _ in $(seq 1 120); do
  [ -e "$DATA/Datos/zdremu.db-shm" ] && [ -e "$DATA/Datos/zdremu.db-wal" ] && break
  sleep 0.5
done
sleep 1
check_modes "Ana's open program" "$DATA/Datos/zdremu.db" "$DATA/Datos/zdremu.db-wal" "$DATA/Datos/zdremu.db-shm"
# Her program ends without closing the database (as a power cut would): the
# engine's files stay behind for the next account.
pid=$(program_pid "$ANA")
[ -n "$pid" ] && kill -KILL "$pid"
stop_all
[ -e "$DATA/Datos/zdremu.db-wal" ] || fail "the engine's log of Ana's run was not left behind"
mapfile -t made < <(find "$DATA" -type f)
check_modes "what Ana's start made" "${made[@]}"

# 2. Bea starts on the same data root and saves; then Ana again.
if ! start "$BEA" >"$WORK/bea.out" 2>&1; then
  fail "Bea's start ended with an error: $(cat "$WORK/bea.out")"
fi
if grep -q -i "readonly\|solo lectura\|no puede escribir" "$(month_log)"; then
  fail "Bea's start: $(grep -i "readonly\|solo lectura\|no puede escribir" "$(month_log)")"
fi
write "$BEA" || fail "Bea cannot save in the database Ana made"
write "$ANA" || fail "Ana cannot save after Bea"
start "$ANA" >"$WORK/ana2.out" 2>&1 || fail "Ana's second start ended with an error: $(cat "$WORK/ana2.out")"
mapfile -t made < <(find "$DATA" -type f)
check_modes "the files after both accounts" "${made[@]}"

# 3. A database the group may not write is told at start, naming the file and
#    its owner; nothing is opened.
chmod g-w "$DATA/Datos/zdremu.db"
rm -f "$DATA/Datos/zdremu.db-wal" "$DATA/Datos/zdremu.db-shm"
as "$BEA" env ZDR_EXIT_AFTER_START=1 "$WORK/bin/zdremu" >"$WORK/bea2.out" 2>&1 &
PIDS+=($!)
told=""
for _ in $(seq 1 60); do
  told=$(grep "no puede escribir en el archivo de la base de datos" "$(month_log)" || true)
  [ -n "$told" ] && break
  sleep 0.5
done
stop_all
if [ -z "$told" ]; then
  fail "an unwritable database was not told at start"
elif ! grep -q "zdremu.db (pertenece a $ANA, grupo $GROUP" <<<"$told"; then
  fail "the message does not name the file and its owner: $told"
fi

if [ "$FAILED" -ne 0 ]; then
  echo "--- month's log"
  cat "$(month_log)" 2>/dev/null || true
  exit 1
fi
echo "Two accounts of a shared office work on one SQLite data root."
