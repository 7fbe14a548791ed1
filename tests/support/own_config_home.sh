#!/bin/sh
# Runs one test program with a configuration folder (XDG_CONFIG_HOME) and a data
# folder (XDG_DATA_HOME: presets, learned defaults) of its own, made for this run
# and removed after it: no test reads the user's settings or another test's, and
# two runs of one build at the same time never share one.
home=$(mktemp -d "${TMPDIR:-/tmp}/nolv-test-config.XXXXXX") || exit 1
XDG_CONFIG_HOME=$home XDG_DATA_HOME=$home/data "$@"
status=$?
rm -rf "$home"
exit "$status"
