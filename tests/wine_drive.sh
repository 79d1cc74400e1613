#!/bin/sh
# usage: wine_drive.sh WINE LETTER: DIR
# Maps drive LETTER: of the wine prefix ($WINEPREFIX, or ~/.wine) to DIR, after wine
# has made the prefix if it was not there yet.
set -e
wine=$1 drive=$2 dir=$3
prefix=${WINEPREFIX:-$HOME/.wine}
if [ ! -f "$prefix/system.reg" ]; then
  "$wine" wineboot --init >/dev/null 2>&1
  "$(dirname "$wine")/wineserver" -w
fi
ln -sfn "$dir" "$prefix/dosdevices/$drive"
