#!/usr/bin/env bash
# Every test CTest knows has a name a person can read and that stays the same from build to build:
# no parameter printed as the bytes of its object (which carry pointers), nothing after the name.
# Usage: test_names.sh BUILD_DIR CTEST
set -euo pipefail
build=$1
ctest=$2
names=$("$ctest" --test-dir "$build" -N | sed -n 's/^ *Test *#[0-9]*: //p')
[[ -n "$names" ]] || { echo "test names: ctest -N listed no tests" >&2; exit 1; }
bad=$(grep -E '#|GetParam|[0-9]+-byte object|[[:space:]]' <<<"$names" || true)
if [[ -n "$bad" ]]; then
  echo "test names: these names are not plain names (give the parameters a name generator):" >&2
  head -20 <<<"$bad" >&2
  exit 1
fi
echo "test names: $(wc -l <<<"$names") tests, every name plain"
