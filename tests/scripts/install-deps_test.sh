#!/usr/bin/env bash
# Runs the dependency script on a machine where it has already run: every package it names
# must then count as installed, so it calls no package manager (and asks for no password).
#
# Usage: install-deps_test.sh PATH/TO/install-deps.sh
set -uo pipefail

script=${1:?usage: $0 PATH/TO/install-deps.sh}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Stand-ins for the package manager that only note that they were called.
for tool in sudo apt-get apt; do
    printf '#!/bin/sh\necho "%s $*" >>"%s/called"\n' "$tool" "$work" >"$work/$tool"
    chmod +x "$work/$tool"
done
PATH="$work:$PATH" bash "$script" >"$work/out" 2>&1
rc=$?
if [[ $rc -ne 0 || -e $work/called ]]; then
    echo "FAIL: the script wanted to install packages that are installed (exit $rc):"
    cat "$work/out" "$work/called" 2>/dev/null
    exit 1
fi
echo "install-deps: nothing to install"
