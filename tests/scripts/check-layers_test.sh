#!/usr/bin/env bash
# Runs the include-order check on small made-up source trees: each case writes a few
# files, then expects the check to pass, or to fail naming the offending file and line.
#
# Usage: check-layers_test.sh PATH/TO/check-layers.sh
set -uo pipefail

checker=${1:?usage: $0 PATH/TO/check-layers.sh}
# Without a temporary folder (a full disk) the cases would be written to the current folder.
work=$(mktemp -d) && [ -d "$work" ] || { echo "check-layers_test: no temporary folder" >&2; exit 1; }
trap 'rm -rf "$work"' EXIT
failures=0

# put FILE LINE...: writes the lines into $tree/FILE.
put() {
    local file=$tree/$1
    shift
    mkdir -p "$(dirname "$file")"
    printf '%s\n' "$@" >"$file"
}

# expect pass|fail [FILE:LINE]: runs the check on $tree and compares.
expect() {
    local want=$1 where=${2:-} out rc
    out=$(bash "$checker" "$tree" 2>&1)
    rc=$?
    if [[ $want == pass && $rc -ne 0 ]]; then
        echo "FAIL $case: expected a pass, got exit $rc:"$'\n'"$out"
        failures=$((failures + 1))
    elif [[ $want == fail && $rc -ne 1 ]]; then
        echo "FAIL $case: expected exit 1, got $rc:"$'\n'"$out"
        failures=$((failures + 1))
    elif [[ -n $where && $out != *"$tree/$where:"* ]]; then
        echo "FAIL $case: output does not name $where:"$'\n'"$out"
        failures=$((failures + 1))
    else
        echo "ok   $case"
    fi
}

# start NAME: a fresh, clean tree that every case builds on.
start() {
    case=$1
    tree=$work/$case/src
    put platform/errorresult.h '#pragma once'
    put platform/helper/klvdll.h '#include "platform/errorresult.h"'
    put platform/engine/figure.h '#include "platform/errorresult.h"' '#include "platform/helper/klvdll.h"'
    put platform/engine/view.h '#include "platform/engine/figure.h"'
    put core/settings.h '#pragma once' '#include "platform/engine/figure.h"'
    put canvas/figurerecords.h '#include "core/settings.h"'
    put document/categorylayers.cpp '#include "document/categorylayers.h"' '#include "canvas/figurerecords.h"'
    put document/categorylayers.h '#pragma once'
    put canvas/canvasviews.cpp '#include "canvasviews.h"' '#include "canvasviews.moc"' \
        '#include "platform/engine/view.h"'
    put canvas/canvasviews.h '#include "canvas/figurerecords.h"' '#include "document/categorylayers.h"'
    put inventory/stock.cpp '#include "canvas/figurerecords.h"' '// #include "mainwindow/frmmain.h"'
    put mainwindow/frmmain.cpp '#include "inventory/stock.h"' '#include "../canvas/canvasviews.h"'
    put app/main.cpp '#include "mainwindow/frmmain.h"' '#include "config.h"'
}

start clean_tree
expect pass

start missing_folder_argument
out=$(bash "$checker" "$work/nowhere" 2>&1)
if [[ $? -eq 2 ]]; then echo "ok   $case"; else echo "FAIL $case: $out"; failures=$((failures + 1)); fi

start core_includes_document
put core/startup.cpp '// Start-up.' '' '#include "document/projectfiles.h"'
expect fail core/startup.cpp:3

start header_includes_upward
put core/settings.h '#pragma once' '#include "document/versioninfo.h"'
expect fail core/settings.h:2

start relative_path_upward
put core/globals.cpp '#include "../plan/wallsnaptable.h"'
put plan/wallsnaptable.h '#pragma once'
expect fail core/globals.cpp:1

start relative_path_to_missing_file
put core/globals.cpp '#include "../plan/wallsnaptable.h"'
expect fail core/globals.cpp:1

start spaces_in_directive
put document/pagemodel.cpp '  #  include "canvas/canvasviews.h"'
expect fail document/pagemodel.cpp:1

start peers_include_each_other
put libraries/librarypanels.cpp '#include "inventory/stock.h"'
expect fail libraries/librarypanels.cpp:1

start platform_includes_subsystem
put platform/helper/klvdll.cpp '#include "platform/helper/klvdll.h"' '#include "core/settings.h"'
expect fail platform/helper/klvdll.cpp:2

start engine_model_includes_view
put platform/engine/document.cpp '#include "platform/engine/figure.h"' '#include "platform/engine/renderer.h"'
expect fail platform/engine/document.cpp:2

start engine_model_includes_view_folder
put platform/engine/figure.cpp '#include "platform/engineview/view.h"'
expect fail platform/engine/figure.cpp:1

start helper_includes_engine
put platform/helper/tables.cpp '#include "platform/engine/figure.h"'
expect fail platform/helper/tables.cpp:1

start document_includes_canvas_beyond_records
put document/projectopen.cpp '#include "canvas/figurerecords.h"' '#include "canvas/textboxmaintenance.h"'
expect fail document/projectopen.cpp:2

start records_include_canvas
put canvas/figurerecords.cpp '#include "canvas/figurerecords.h"' '#include "canvas/canvasviews.h"'
expect fail canvas/figurerecords.cpp:2

start folder_not_in_order
put newthing/widget.cpp '#include "core/settings.h"'
expect fail newthing/widget.cpp:1

if [[ $failures -gt 0 ]]; then
    echo "$failures case(s) failed"
    exit 1
fi
