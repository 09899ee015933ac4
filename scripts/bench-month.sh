#!/usr/bin/env bash
# Times a month of 1,000, 10,000 and 30,000 employees (ZDR_BENCH_SIZES), each
# with a year of history, run from the windows (build/bench/bench_month)
# against the floor program (build/bench/piso_mes: the same reads and writes
# on the raw engine API, prepared, one transaction per employee), on SQLite
# and on PostgreSQL: the server ZDR_TEST_PG names, or a throw-away cluster
# (scripts/pg-test-cluster.sh; ZDR_BENCH_PG=0 skips PostgreSQL). Everything
# runs on one core (ZDR_BENCH_CPU, the server too when the script starts it).
# Not a test: it prints the figures, their ratios and the growth per employee
# from one size to the next; it fails only when a run fails. Build first
# (scripts/build.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
bin=$BUILD_DIR/bench/bench_month
[ -x "$bin" ] || { echo "build first: $bin is missing" >&2; exit 1; }
sizes=${ZDR_BENCH_SIZES:-1000 10000 30000}
taskset -cp "${ZDR_BENCH_CPU:-0}" $$ >/dev/null

engines=(SQLite)
if [ "${ZDR_BENCH_PG:-1}" != 0 ]; then
  if [ -z "${ZDR_TEST_PG:-}" ]; then
    # shellcheck source=pg-test-cluster.sh
    source scripts/pg-test-cluster.sh
    if ! pg_cluster_start; then
      echo "PostgreSQL skipped: ${PG_FAIL_REASON}"
    fi
  fi
  [ -n "${ZDR_TEST_PG:-}" ] && engines+=(PostgreSQL)
fi

out=$(mktemp)
trap 'rm -f "$out"; [ -n "${PG_TMP:-}" ] && pg_cluster_stop' EXIT
echo "load: $(uptime | sed 's/.*load average/load average/')"
declare -A prev
for engine in "${engines[@]}"; do
  for n in $sizes; do
    if ! ZDR_BENCH_N=$n QT_QPA_PLATFORM=offscreen "$bin" --gtest_filter="Engines/CorridaMes.Run/$engine" >"$out" 2>&1 ||
      grep -qE "FAILED|Failure" "$out"; then
      cat "$out"
      echo "bench-month: the $engine run of $n employees failed" >&2
      exit 1
    fi
    grep -E '^(== |.{34} +[0-9.]+ )' "$out" || true
    # Growth of the time per employee from the size before.
    for key in '"Generar" (window run)' 'floor (same reads and writes)'; do
      v=$(grep -F "$key" "$out" | awk '{print $(NF-1)}')
      k="$engine|$key"
      if [ -n "${prev[$k]:-}" ]; then
        read -r n0 v0 <<<"${prev[$k]}"
        awk -v a="$v" -v b="$v0" -v k="$key" -v n="$n" -v n0="$n0" \
          'BEGIN { printf "growth %s %d -> %d: %.2fx per employee, total time %.2fx for %.1fx employees\n", k, n0, n, a / b, a * n / (b * n0), n / n0 }'
      fi
      prev[$k]="$n $v"
    done
  done
done
echo "load: $(uptime | sed 's/.*load average/load average/')"
