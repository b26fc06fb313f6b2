#!/bin/sh
# The engines depend only downwards: src/install and src/uninstall include nothing from
# src/ui or src/app (the context record lives in src/context, below them); the transaction
# (src/transaction: journal, recovery, run lock), which both engines use, includes neither
# engine; the application object and the global context are reached only from src/app and the
# dialogs.
# Usage: include-rule.sh SRC_FOLDER
src=${1:?usage: include-rule.sh SRC_FOLDER}
status=0
includes=$(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*/)?(ui|app)/' "$src"/install/* "$src"/uninstall/*)
if [ -n "$includes" ]; then
    echo "engine includes above its layer:"
    echo "$includes"
    status=1
fi
transaction=$(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*/)?(ui|app|install|uninstall)/' "$src"/transaction/*)
if [ -n "$transaction" ]; then
    echo "the transaction includes an engine or a layer above it:"
    echo "$transaction"
    status=1
fi
below=$(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*/)?(ui|app|transaction|install|uninstall)/' "$src"/context/* "$src"/util/*/* "$src"/framework/*)
if [ -n "$below" ]; then
    echo "lower layer includes an upper one:"
    echo "$below"
    status=1
fi
calls=$(grep -nE '\b(AfxGetApp|TheSetupContext)[[:space:]]*\(' "$src"/transaction/* "$src"/install/* "$src"/uninstall/* "$src"/util/*/* "$src"/context/*)
if [ -n "$calls" ]; then
    echo "global application state used below src/app:"
    echo "$calls"
    status=1
fi
[ $status -eq 0 ] && echo "include rule holds"
exit $status
