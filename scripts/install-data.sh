#!/usr/bin/env bash
# Installs the generated shipped files (blank project, templates, sample project, the starter
# inventory of the Database folder, symbol drawings, symbol libraries and organizers) into the
# user's application-data and documents folders. A file that already exists is never
# replaced; the library files go only as a whole set into a libraries folder that holds none,
# and drawings added beside kept libraries set "Rebuild Libraries Flag", so the program
# rebuilds them at its next start.
set -euo pipefail
build_dir=${1:-build/release}
QT_QPA_PLATFORM=offscreen "$build_dir/datagen" --install "$build_dir/data"
