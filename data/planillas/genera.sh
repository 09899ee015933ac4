#!/usr/bin/env bash
# Rebuilds the base templates of the payment spreadsheets (the .xlsx files of
# this folder) from GenPlanillasBase.cpp, over libxlsxwriter.
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
c++ -std=c++20 -O1 -o "$tmp/gen" GenPlanillasBase.cpp $(pkg-config --cflags --libs xlsxwriter)
"$tmp/gen" .
