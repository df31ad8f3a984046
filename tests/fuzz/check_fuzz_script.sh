#!/usr/bin/env bash
# scripts/fuzz runs every fuzz target by default: its list equals the targets the build knows
# (given as arguments), none left out to be named by hand.
set -euo pipefail
source_dir="$1"
shift
expected="$(printf '%s\n' "$@" | sort)"
listed="$(bash "$source_dir/scripts/fuzz" --list | sort)"
if [ "$listed" != "$expected" ]; then
  echo "scripts/fuzz runs by default:"; echo "$listed"
  echo "the build's fuzz targets:"; echo "$expected"
  exit 1
fi
