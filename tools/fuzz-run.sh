#!/bin/sh
# Runs one fuzz target: fuzz-run.sh TARGET CORPUS SEEDS [libFuzzer options].
# In `make sanitize` it goes briefly, from a fixed seed and a fresh corpus, so
# that every machine tries the same inputs and a finding is the same everywhere.
# With FUZZ_SECONDS set (make fuzz) it runs that long from a random seed and
# grows the kept corpus, where new findings come from.
set -eu
target=$1
corpus=$2
seeds=$3
shift 3
if [ -n "${FUZZ_SECONDS:-}" ]; then
  mkdir -p "$corpus"
  exec "$target" -max_total_time="$FUZZ_SECONDS" "$@" "$corpus" "$seeds"
fi
fresh=$(mktemp -d)
trap 'rm -rf "$fresh"' EXIT
"$target" -seed=1 -runs=4000 -max_total_time=6 "$@" "$fresh" "$seeds"
