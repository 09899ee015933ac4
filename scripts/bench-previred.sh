#!/usr/bin/env bash
# Times the Previred file of one month for a fixture company of 10,000
# employees (ZDR_BENCH_SIZES sets the sizes) on SQLite, on one core. Not a
# test: it prints the CPU time of reading the month's rows alone and of the
# whole file run, and the time per employee. Build first (scripts/build.sh);
# ZDR_BENCH_CPU picks the core; with ZDR_BENCH_PG set and ZDR_TEST_PG naming a
# server (scripts/pg-test-cluster.sh) it also times PostgreSQL.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/tests/filings/tests_filings
[ -x "$bin" ] || { echo "build first: $bin is missing" >&2; exit 1; }
filter='Engines/GenPreviredTest.DISABLED_BenchMonth/SQLite'
[ -n "${ZDR_BENCH_PG:-}" ] && filter="Engines/GenPreviredTest.DISABLED_BenchMonth/*"
for n in ${ZDR_BENCH_SIZES:-10000}; do
  ZDR_BENCH_N=$n QT_QPA_PLATFORM=offscreen taskset -c "${ZDR_BENCH_CPU:-0}" "$bin" --gtest_also_run_disabled_tests \
    --gtest_filter="$filter" | grep -E "^employees|FAILED|Failure" || true
done
