#!/usr/bin/env bash
# The layer check against plantings: it passes on a copy of the tree and fails
# on each kind of wrong dependency planted into such a copy.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
check="$root/scripts/check-layers.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A fresh copy of what the check reads: the table and the program's folders.
fresh_copy() {
    rm -rf "$work/tree"
    mkdir -p "$work/tree"
    cp "$root/ARCHITECTURE.md" "$work/tree/"
    for folder in $(grep -oE '^\| `[a-z_]+` \|' "$root/ARCHITECTURE.md" | tr -d '|` '); do
        cp -r "$root/$folder" "$work/tree/$folder"
    done
}

failures=0
expect() {  # expect pass|fail DESCRIPTION
    local wanted=$1 description=$2 outcome=pass
    "$check" "$work/tree" >"$work/log" 2>&1 || outcome=fail
    if [ "$outcome" = "$wanted" ]; then
        echo "ok: $description"
    else
        echo "FAILED: $description (the check said $outcome)"
        cat "$work/log"
        failures=$((failures + 1))
    fi
}

fresh_copy
expect pass "the tree as it is"

fresh_copy
sed -i '0,/#include "/s//#include "app\/main_dialog.h"\n#include "/' "$work/tree/inventory/uninstall_entry.cpp"
expect fail "an upward include (inventory includes app)"

fresh_copy
echo '#include "tests/e2e/scenario.h"' >>"$work/tree/registry/key_reading.h"
expect fail "an include of a folder outside the table"

fresh_copy
sed -i 's/target_link_libraries(inventory PUBLIC text framework registry)/target_link_libraries(inventory PUBLIC text framework registry views)/' \
    "$work/tree/inventory/CMakeLists.txt"
expect fail "a library linked against a layer above it"

fresh_copy
sed -i 's/  uninstall_source.cpp/  uninstall_source.cpp\n  ${CMAKE_SOURCE_DIR}\/views\/view_mode.cpp/' \
    "$work/tree/inventory/CMakeLists.txt"
expect fail "a folder's build naming another folder's source"

fresh_copy
sed -i 's/^| `controls` | `framework` |/| `controls` | `framework`, `text` |/' "$work/tree/ARCHITECTURE.md"
expect fail "a table that names a dependency the code does not have"

((failures == 0)) || { echo "check_layers_test: $failures failure(s)"; exit 1; }
echo "check_layers_test: the check catches every planting"
