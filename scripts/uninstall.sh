#!/usr/bin/env bash
# Removes what install.sh installed. The settings file Morvaunt.ini stays in the program's folder
# unless --purge is given.
set -euo pipefail
purge=0
case "${1:-}" in
    "") ;;
    --purge) purge=1 ;;
    *) echo "usage: $0 [--purge]" >&2; exit 2 ;;
esac
data_home=${XDG_DATA_HOME:-$HOME/.local/share}
dest=$data_home/morvaunt
desktop=$data_home/applications/morvaunt.desktop
icon=$data_home/icons/hicolor/scalable/apps/morvaunt.svg

remove() {
    if [ -e "$1" ]; then
        rm -rf -- "$1"
        echo "Removed $1"
    fi
}
remove "$desktop"
remove "$icon"
# Only what install.sh puts into the folder: the executable, the chart library and the data beside
# it, the scheme folder included (with any scheme added to it).
for name in Morvaunt libmorvaunt_charts.so py.txt freq.txt words.txt words-licence.txt 短文.txt \
        key0.bmp key1.bmp 双拼方案; do
    remove "$dest/$name"
done
if [ "$purge" -eq 1 ]; then
    remove "$dest/Morvaunt.ini"
elif [ -e "$dest/Morvaunt.ini" ]; then
    echo "Kept $dest/Morvaunt.ini (your chosen scheme); remove it with --purge"
fi
if [ -d "$dest" ]; then
    if rmdir "$dest" 2>/dev/null; then
        echo "Removed $dest"
    elif [ "$purge" -eq 1 ] || [ "$(ls -A "$dest")" != Morvaunt.ini ]; then
        echo "Left $dest in place: it holds other files"
    fi
fi
