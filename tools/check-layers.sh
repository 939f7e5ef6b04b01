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

# Checks every file under Folder (or the one file) against the includes layer Layer may make;
# Extra names further first components that are allowed (support/).
Check() {
  local Folder=$1 Layer=$2 Extra=$3 File Line Target
  [ -e "$Folder" ] || return 0
  while IFS=: read -r File Line Target; do
    [[ "$Layers" == *" $Target "* ]] || continue
    [[ " ${Allowed[$Layer]} $Extra " == *" $Target "* ]] && continue
    echo "$File:$Line: the $Layer layer includes \"$Target/...\" from above it" >&2
    Failures=$((Failures + 1))
  done < <(grep -rHnoE --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z]+/' "$Folder" |
             sed -E 's/^([^:]+):([0-9]+):.*"([a-z]+)\/$/\1:\2:\3/')
}

for Layer in ${!Allowed[*]}; do
  Check "src/$Layer" "$Layer" ""
  Check "tests/$Layer" "$Layer" "support"
done
for Support in tests/support/*.cpp; do
  Check "$Support" platform support
done
for Bench in bench/*_*.cpp; do
  [ -e "$Bench" ] || continue
  Layer=$(basename "$Bench" | sed -E 's/_.*//')
  [ -n "${Allowed[$Layer]:-}" ] && Check "$Bench" "$Layer" "support"
done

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
declare -A Reached=()
# Follows File's includes of our own from Start, telling each widget header met.
ReachWidgets() {
  local Start=$1 File=$2 Include
  [ -n "${Reached[$File]:-}" ] && return 0
  Reached[$File]=1
  while read -r Include; do
    case $Include in
    \"*)
      Include=${Include//\"/}
      if [ -f "src/$Include" ]; then ReachWidgets "$Start" "src/$Include"; fi
      ;;
    \<*)
      Include=${Include#<}
      Include=${Include%>}
      if [ -n "$WidgetHeaders" ] && [ -f "$WidgetHeaders/${Include#QtWidgets/}" ]; then
        echo "$Start: reaches the widget header <$Include> through $File" >&2
        Failures=$((Failures + 1))
      fi
      ;;
    esac
  done < <(grep -hoE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][^">]+[">]' "$File" | sed -E 's/.*include[[:space:]]*//')
}
for File in src/designer/page/*.cpp src/designer/page/*.h; do
  Reached=()
  ReachWidgets "$File" "$File"
done

if [ "$Failures" -gt 0 ]; then
  echo "$Failures include(s) point up the layers" >&2
  exit 1
fi
