#!/usr/bin/env bash
# Builds and runs every test: SQLite always, PostgreSQL on a throw-away
# cluster when the server binaries are present. Under CI=true a cluster that
# cannot start fails the run, with the reason.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
scripts/build.sh

# shellcheck source=pg-test-cluster.sh
source scripts/pg-test-cluster.sh
if pg_cluster_start; then
  trap pg_cluster_stop EXIT
  echo "PostgreSQL test cluster: ${ZDR_TEST_PG}"
elif [ "${CI:-}" = "true" ]; then
  # CI never passes on SQLite alone.
  echo "PostgreSQL test cluster could not start: ${PG_FAIL_REASON}" >&2
  exit 1
else
  echo "PostgreSQL test cluster could not start (${PG_FAIL_REASON}): the PostgreSQL runs of the database tests are SKIPPED"
fi

export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$BUILD_DIR" --output-on-failure -j"${ZDR_JOBS:-$(nproc)}" --timeout 600

# The month benchmark at 1,000 employees, on the engines above: only to see
# that it runs (its figures are not checked).
ZDR_BENCH_SIZES=1000 BUILD_DIR="$BUILD_DIR" scripts/bench-month.sh
