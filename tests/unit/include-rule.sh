#!/bin/sh
# The engines depend only downwards: src/install and src/uninstall include nothing from
# src/ui and, of src/app, only the context record; the application object and the global
# context are reached only from src/app and the dialogs.
# Usage: include-rule.sh SRC_FOLDER
src=${1:?usage: include-rule.sh SRC_FOLDER}
status=0
includes=$(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*/)?(ui|app)/' "$src"/install/* "$src"/uninstall/* |
           grep -vE '"(\.\./)?app/SetupContext\.h"')
if [ -n "$includes" ]; then
    echo "engine includes above its layer:"
    echo "$includes"
    status=1
fi
calls=$(grep -nE '\b(AfxGetApp|TheSetupContext)[[:space:]]*\(' "$src"/install/* "$src"/uninstall/* "$src"/util/*)
if [ -n "$calls" ]; then
    echo "global application state used below src/app:"
    echo "$calls"
    status=1
fi
[ $status -eq 0 ] && echo "include rule holds"
exit $status
