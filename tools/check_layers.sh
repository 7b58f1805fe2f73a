#!/usr/bin/env bash
# Fails, printing the offending lines, when a folder of src/ includes a header from a folder above
# it: first the foundation against everything above it, then every folder against the folder order
# of docs/architecture.md ("Layers"), which also lists the upward includes allowed and why.
# Run from anywhere; takes the source tree from its own location.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
src=$top/src

foundation="runtime platform base graphics texts"
upper="app menu view sonar history sensors navstore nav chartsource chartengine vectorkit terrain lakechart
charttask navscreens livemap storage pilotbook accessory"
# A folder added to src/ later counts as upper as well.
for dir in "$src"/*/; do
    name=$(basename "$dir")
    case " $foundation " in *" $name "*) continue ;; esac
    case " $(echo $upper) " in *" $name "*) ;; *) upper="$upper $name" ;; esac
done

alternatives=$(echo $upper | tr ' ' '|')
pattern="^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<](\.\./)*($alternatives)/"

dirs=()
for name in $foundation; do
    [ -d "$src/$name" ] && dirs+=("$src/$name")
done
if [ ${#dirs[@]} -gt 0 ] && hits=$(grep -rnE --include='*.h' --include='*.hpp' --include='*.c' --include='*.cpp' --include='*.S' \
    --include='*.inc' "$pattern" "${dirs[@]}"); then
    echo "check_layers: the foundation (src/{${foundation// /,}}) includes from above it:" >&2
    echo "${hits//$top\//}" >&2
    exit 1
fi
echo "check_layers: foundation includes point down"
exec /usr/bin/python3 "$top/tools/include_graph.py" --check "$top/docs/architecture.md"
