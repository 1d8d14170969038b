#!/usr/bin/env bash
# Installs the generated shipped files (blank project, templates, sample project) into the
# user's application-data and documents folders. A file that already exists is never replaced.
set -euo pipefail
build_dir=${1:-build/release}
src="$build_dir/data"
data_home=${XDG_DATA_HOME:-$HOME/.local/share}
docs_dir=$(xdg-user-dir DOCUMENTS 2>/dev/null || true)
if [ -z "$docs_dir" ] || [ "$docs_dir" = "$HOME" ]; then
  docs_dir="$HOME/Documents"
fi
install_tree() {
  local from=$1 to=$2
  [ -d "$from" ] || return 0
  (cd "$from" && find . -type f -print0) | while IFS= read -r -d '' f; do
    if [ ! -e "$to/$f" ]; then
      mkdir -p "$(dirname "$to/$f")"
      cp "$from/$f" "$to/$f"
      echo "installed $to/${f#./}"
    fi
  done
}
install_tree "$src/appdata" "$data_home"
install_tree "$src/documents" "$docs_dir"
