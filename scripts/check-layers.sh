#!/usr/bin/env bash
# Fails when a source file under src/ includes a header from a layer to its right
# (or from a peer of its own layer), naming file and line. Run by `make test`.
#
# Usage: check-layers.sh SRC_DIR
set -euo pipefail

if [[ $# -ne 1 || ! -d "$1" ]]; then
    echo "usage: $0 SRC_DIR" >&2
    exit 2
fi
root=${1%/}

# Layer of each folder, left to right. A folder may include only its own files and
# layers with a smaller number; folders sharing a number are peers and may not
# include each other. The platform stand-ins come first, in their own order.
layers='
platform            0    headers at the top of platform/ (ErrorResult)
platform/helper     1
platform/registry   1
engine-model        2    platform/engine without its view-side files
engine-view         3    platform/engine view*, overlay*, renderer*, output*, ... files
platform/pdf        4
platform/zip        4
platform/transfer   4
platform/printers   4
core                10
document            20
canvas-records      20   the figures Label/url records: canvas/figurerecords.*
canvas              30
editing             40
plan                50
libraries           60
inventory           60
properties          70
background          80
reports             80
output              80
inventorywindows    80
mainwindow          90
app                 100
'

# Steps against the order that the layout needs, as "from-unit to-unit reason".
exceptions='
document canvas-records every layer reads the figures Label/url records; they live in canvas but are their own small library that includes nothing above document
'

filelist=$(mktemp)
trap 'rm -f "$filelist"' EXIT
find "$root" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' \) -printf '%P\n' >"$filelist"

# grep prints "path:line:text"; awk classifies both ends of each include.
(cd "$root" && grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' . || true) |
    awk -v root="$root" -v layers="$layers" -v exceptions="$exceptions" \
        -v filelist="$filelist" '
function basename(p) { sub(/.*\//, "", p); return p }
function dirname(p) { if (p !~ /\//) return ""; sub(/\/[^\/]*$/, "", p); return p }
# Collapses "a/./b" and "a/x/../b".
function normalize(p,    n, parts, out, i, k) {
    n = split(p, parts, "/"); k = 0
    for (i = 1; i <= n; i++) {
        if (parts[i] == "" || parts[i] == ".") continue
        if (parts[i] == ".." && k > 0) { k--; continue }
        out[++k] = parts[i]
    }
    p = ""
    for (i = 1; i <= k; i++) p = p (i > 1 ? "/" : "") out[i]
    return p
}
# The unit (a row of the layer table) a path under src/ belongs to, or "?" if none.
function unit(p,    top, part, base) {
    top = p; sub(/\/.*/, "", top)
    if (top != "platform") {
        if (p ~ /^canvas\/figurerecords\.[a-z]+$/) return "canvas-records"
        return (top in rank) ? top : "?"
    }
    if (p !~ /^platform\/[^\/]+\//) return "platform"
    part = p; sub(/^platform\//, "", part); sub(/\/.*/, "", part)
    if (part == "engineview") return "engine-view"
    if (part == "engine") {
        base = basename(p)
        if (base ~ /^(view|overlay|renderer|output|hatchpatterns|gifwriter|emfwriter)/) return "engine-view"
        return "engine-model"
    }
    return (("platform/" part) in rank) ? "platform/" part : "?"
}
BEGIN {
    n = split(layers, rows, "\n")
    for (i = 1; i <= n; i++) if (split(rows[i], f, " ") >= 2) rank[f[1]] = f[2] + 0
    n = split(exceptions, rows, "\n")
    for (i = 1; i <= n; i++) if (split(rows[i], f, " ") >= 2) allowed[f[1] " " f[2]] = 1
    while ((getline line < filelist) > 0) exists[line] = 1
    bad = 0
}
{
    # "./core/startup.cpp:12:#include \"document/x.h\""
    file = $0; sub(/^\.\//, "", file)
    lineno = file; sub(/^[^:]*:/, "", lineno); sub(/:.*/, "", lineno)
    sub(/:.*/, "", file)
    inc = $0; sub(/^[^"]*"/, "", inc); sub(/".*/, "", inc)

    # As the compiler looks: beside the including file first, then from src/.
    target = normalize(dirname(file) "/" inc)
    if (!(target in exists)) {
        if (inc ~ /^\.\.?\//) target = normalize(dirname(file) "/" inc)
        else target = normalize(inc)
        if (!(target in exists) && inc !~ /\//) next   # generated file (moc, ui) beside the source
    }

    from = unit(file); to = unit(target)
    where = root "/" file ":" lineno
    if (from == "?") { print where ": " file " is in a folder missing from the layer table of check-layers.sh"; bad++; next }
    if (to == "?") {
        if (!(target in exists)) next                  # not ours (a quoted system header)
        print where ": includes \"" inc "\" from a folder missing from the layer table"; bad++; next
    }
    if (from == to || rank[to] < rank[from] || ((from " " to) in allowed)) next
    how = (rank[to] == rank[from]) ? " is a peer of " : " is to the right of "
    print where ": includes \"" inc "\" (" to how from ")"
    bad++
}
END {
    if (bad > 0) {
        print bad " include(s) against the layer order; reach higher layers through a hook or interface filled by src/app"
        exit 1
    }
}'
