#!/usr/bin/env bash
# Fails when a file includes a layer above its own. Layers point one way:
#   platform <- common <- printengine <- document <- designer <- editors, datamerge <- shell
#   common <- launcher
# A test or benchmark may include its own layer, the layers below it and the
# shared test support. The support library links the platform only, so its
# sources include nothing higher; its header-only helpers serve higher tests.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

# The layers each layer may include, itself among them.
declare -A Allowed=(
  [platform]="platform"
  [common]="platform common"
  [printengine]="platform common printengine"
  [document]="platform common printengine document"
  [designer]="platform common printengine document designer"
  [editors]="platform common printengine document designer editors"
  [datamerge]="platform common printengine document designer datamerge"
  [shell]="platform common printengine document designer editors datamerge shell"
  [launcher]="platform common launcher"
)
Layers=" ${!Allowed[*]} "

Failures=0

# Checks every file under the Paths given (folders or single files) against
# the includes layer Layer may make; Extra names further first components
# that are allowed (support/).
Check() {
  local Layer=$1 Extra=$2 File Line Target
  shift 2
  local Paths=()
  for File in "$@"; do [ -e "$File" ] && Paths+=("$File"); done
  [ ${#Paths[@]} -gt 0 ] || return 0
  while IFS=: read -r File Line Target; do
    [[ "$Layers" == *" $Target "* ]] || continue
    [[ " ${Allowed[$Layer]} $Extra " == *" $Target "* ]] && continue
    echo "$File:$Line: the $Layer layer includes \"$Target/...\" from above it" >&2
    Failures=$((Failures + 1))
  done < <(grep -rHnoE --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z]+/' "${Paths[@]}" |
             sed -E 's/^([^:]+):([0-9]+):.*"([a-z]+)\/$/\1:\2:\3/')
}

# A benchmark belongs to the layer its name begins with.
for Layer in ${!Allowed[*]}; do
  Check "$Layer" "" "src/$Layer"
  Check "$Layer" support "tests/$Layer" bench/"${Layer}"_*.cpp
done
Check platform support tests/support/*.cpp

# The design surface is a view of its page model: only the view's own files
# use it. Pages are read, printed and stored through the model.
SurfaceViewFiles=" KXDSheet KXDPaintBox KXDGrabHandles KXDObjectCreation KXDPvLabel KXDPvLabelOperations "
while IFS=: read -r File Line _; do
  Unit=$(basename "$File" | sed -E 's/\.(cpp|h)$//')
  [[ "$SurfaceViewFiles" == *" $Unit "* || "$Unit" == KXDesigner* ]] && continue
  echo "$File:$Line: only the design surface's own files include designer/view/KXDesigner.h" >&2
  Failures=$((Failures + 1))
done < <(grep -rHnE --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"designer/view/KXDesigner\.h"' \
           src/designer src/document src/printengine src/platform src/common)

# The designer's own folders point one way too: a page model prints and shows
# nothing, the print pipeline works on page models without a view, and only
# the view includes both.
declare -A DesignerAllowed=([page]="page" [print]="page print" [view]="page print view")
for Part in ${!DesignerAllowed[*]}; do
  while IFS=: read -r File Line Target; do
    [[ " ${DesignerAllowed[$Part]} " == *" $Target "* ]] && continue
    echo "$File:$Line: the designer's $Part folder includes \"designer/$Target/...\"" >&2
    Failures=$((Failures + 1))
  done < <(grep -rHnoE --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"designer/[a-z]+/' "src/designer/$Part" |
             sed -E 's/^([^:]+):([0-9]+):.*"designer\/([a-z]+)\/$/\1:\2:\3/')
done

# A page model, the design document and the pages it stages are read, saved
# and printed without a window: no header of Qt's widgets is reachable from
# their folder, through any header of ours.
WidgetHeaders=$(ls -d /usr/include/*/qt6/QtWidgets /usr/include/qt6/QtWidgets 2>/dev/null | head -1 || true)
if [ -z "$WidgetHeaders" ]; then
  echo "Qt's widget headers are not found: which headers are widgets' cannot be told" >&2
  Failures=$((Failures + 1))
fi
# Every include of our sources is read once into a graph, and each file's reach
# is walked in memory and kept, so a header many files include is followed once.
WidgetReaches=$(
  { [ -n "$WidgetHeaders" ] && ls "$WidgetHeaders" | sed 's/^/W /'
    grep -rHoE --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][^">]+[">]' src |
      sed -E 's/^([^:]+):.*include[[:space:]]*(.*)$/I \1 \2/'
  } | awk '
    $1 == "W" { Widget[$2] = 1; next }
    $1 == "I" {
      File = $2; Include = $3
      if (!(File in Includes)) Order[++Files] = File
      Includes[File] = Includes[File] " " Include
    }
    # The widget headers File reaches, each as "header through file", tab-separated.
    # A file met again while its own walk is under way adds nothing there; what
    # a file inside such a loop found is kept only once the loop is walked whole.
    function Reach(File,    Found, Count, Parts, i, Include, Name, Depth, Outer) {
      if (File in Reaches) return Reaches[File]
      if (File in Walking) {
        if (Walking[File] < Loop) Loop = Walking[File]
        return ""
      }
      Depth = ++Walked
      Walking[File] = Depth
      Outer = Loop
      Loop = Depth
      Found = ""
      Count = split(Includes[File], Parts, " ")
      for (i = 1; i <= Count; ++i) {
        Include = Parts[i]
        if (Include ~ /^"/) {
          gsub(/"/, "", Include)
          Found = Found Reach("src/" Include)
        } else {
          Name = substr(Include, 2, length(Include) - 2)
          sub(/^QtWidgets\//, "", Name)
          if (Name in Widget) Found = Found "<" substr(Include, 2, length(Include) - 2) "> through " File "\t"
        }
      }
      delete Walking[File]
      --Walked
      if (Loop >= Depth) Reaches[File] = Found
      if (Outer < Loop) Loop = Outer
      return Found
    }
    END {
      for (i = 1; i <= Files; ++i) {
        if (Order[i] !~ /^src\/designer\/page\//) continue
        Count = split(Reach(Order[i]), Met, "\t")
        delete Told
        for (j = 1; j < Count; ++j)
          if (!(Met[j] in Told)) { Told[Met[j]] = 1; print Order[i] ": reaches the widget header " Met[j] }
      }
    }'
)
if [ -n "$WidgetReaches" ]; then
  echo "$WidgetReaches" >&2
  Failures=$((Failures + $(wc -l <<<"$WidgetReaches")))
fi

if [ "$Failures" -gt 0 ]; then
  echo "$Failures include(s) point up the layers" >&2
  exit 1
fi
