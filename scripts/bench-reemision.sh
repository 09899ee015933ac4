#!/usr/bin/env bash
# Times the re-issue of one month's payslips for a fixture company of 1,000
# and of 10,000 employees on SQLite, on one core. Not a test: it prints the
# time per employee, the share of it spent in SQL and the statements run per
# employee. Build first (scripts/build.sh); ZDR_BENCH_CPU picks the core.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/tests/payroll/tests_payroll
[ -x "$bin" ] || { echo "build first: $bin is missing" >&2; exit 1; }
for n in ${ZDR_BENCH_SIZES:-1000 10000}; do
  ZDR_BENCH_N=$n QT_QPA_PLATFORM=offscreen taskset -c "${ZDR_BENCH_CPU:-0}" "$bin" --gtest_also_run_disabled_tests \
    --gtest_filter='Engines/BenchReEmision.DISABLED_Month/SQLite' | grep -E "^employees|FAILED|Failure" || true
done
