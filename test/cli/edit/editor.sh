#!/bin/sh
# A scripted editor for the case files: copies the form it is given to $EDIT_SAVE, applies the
# sed script in $EDIT_SED to it, and exits with $EDIT_EXIT (0 when unset).
[ -n "$EDIT_SAVE" ] && cp "$1" "$EDIT_SAVE"
if [ -n "$EDIT_SED" ]; then
  sed -e "$EDIT_SED" "$1" > "$1.new" && cat "$1.new" > "$1" && rm -f "$1.new"
fi
exit "${EDIT_EXIT:-0}"
