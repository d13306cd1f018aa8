#!/usr/bin/env bash
# Holds the tree to the table of layers in ARCHITECTURE.md, so that the
# document cannot drift from the code:
# - each folder of the table includes (#include "folder/...") exactly the
#   folders its row names, and no folder outside the table;
# - a folder that builds a library of its name links exactly the folders of
#   its row that build libraries;
# - no folder's CMakeLists.txt names a source file of another folder.
# Usage: check-layers.sh [ROOT] [--print]   (--print also prints the graphs)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
print=
for argument in "$@"; do
    case "$argument" in
        --print) print=1 ;;
        *) root=$argument ;;
    esac
done
table="$root/ARCHITECTURE.md"
[ -f "$table" ] || { echo "check-layers: no $table" >&2; exit 2; }

# Rows such as: | `views` | `text`, `framework`, `inventory` |
declare -A allowed=()
folders=()
while IFS= read -r row; do
    folder=$(sed -E 's/^\| `([a-z_]+)` \|.*/\1/' <<<"$row")
    names=$(sed -E 's/^\| `[a-z_]+` \|([^|]*)\|.*/\1/' <<<"$row" | grep -o '`[a-z_]*`' | tr -d '`' |
        sort -u | tr '\n' ' ' || true)
    allowed[$folder]=$names
    folders+=("$folder")
done < <(grep -E '^\| `[a-z_]+` \|' "$table")
((${#folders[@]})) || { echo "check-layers: no table of layers in $table" >&2; exit 2; }

words() { tr ' ' '\n' <<<"$1" | grep -v '^$' | sort -u | tr '\n' ' ' || true; }
has_library() { grep -qE "add_library\($1[ )]" "$root/$1/CMakeLists.txt" 2>/dev/null; }

failures=0
fail() {
    echo "check-layers: $*" >&2
    failures=$((failures + 1))
}

for folder in "${folders[@]}"; do
    [ -d "$root/$folder" ] || { fail "$folder: the table names a folder that does not exist"; continue; }
    expected=$(words "${allowed[$folder]}")

    # What the folder's sources include, file by file for the messages.
    included=
    while IFS=: read -r file target; do
        [ "$target" = "$folder" ] && continue
        if [ -z "${allowed[$target]+set}" ]; then
            fail "$folder/${file##*/} includes $target/, a folder outside the table"
        elif ! grep -qw "$target" <<<"$expected"; then
            fail "$folder/${file##*/} includes $target/, which its layer may not use"
        fi
        included="$included $target"
    done < <(find "$root/$folder" -maxdepth 1 -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.c' -o -name '*.rc' \) \
        -exec grep -HoE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z_]+/' {} + |
        sed -E 's/^([^:]*):.*"([a-z_]+)\/$/\1:\2/')
    included=$(words "$included")
    for target in $expected; do
        grep -qw "$target" <<<"$included" ||
            fail "$folder: the table says it includes $target/, but nothing in it does"
    done

    cmake_file="$root/$folder/CMakeLists.txt"
    [ -f "$cmake_file" ] || continue
    if grep -nE '(\$\{(CMAKE|PROJECT)_SOURCE_DIR\}|\$\{CMAKE_CURRENT_SOURCE_DIR\}/\.\.|\.\.)/[^ )"]*\.(c|cpp|h|rc)\b' \
        "$cmake_file" >/dev/null; then
        fail "$folder/CMakeLists.txt names a source file of another folder"
    fi
    if has_library "$folder"; then
        # Every name given to target_link_libraries(<folder> ...), across lines.
        linked=$(awk -v target="$folder" '
            !inside && $0 ~ "target_link_libraries\\(" target "[ )]" { inside = 1 }
            inside { gsub(/target_link_libraries\(/, ""); line = $0; gsub(/[()]/, " ", line); print line;
                     if ($0 ~ /\)/) inside = 0 }' "$cmake_file" | tr -s ' \t' '\n' | grep -v '^$' || true)
        linked_folders=
        for name in $linked; do
            [ "$name" = "$folder" ] && continue
            [ -n "${allowed[$name]+set}" ] && linked_folders="$linked_folders $name"
        done
        linked_folders=$(words "$linked_folders")
        expected_links=
        for target in $expected; do has_library "$target" && expected_links="$expected_links $target"; done
        expected_links=$(words "$expected_links")
        [ "$linked_folders" = "$expected_links" ] ||
            fail "$folder's library links [${linked_folders% }], the table says [${expected_links% }]"
        if [ -n "$print" ]; then echo "links     $folder: ${linked_folders:-nothing}"; fi
    fi
    if [ -n "$print" ]; then echo "includes  $folder: ${included:-nothing}"; fi
done

if ((failures)); then
    echo "check-layers: $failures finding(s); ARCHITECTURE.md's table is the rule" >&2
    exit 1
fi
echo "check-layers: every folder includes and links as ARCHITECTURE.md's table says"
