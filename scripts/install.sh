#!/usr/bin/env bash
# Builds the program and installs it for the current user: its folder where the user can write
# (the settings file is kept beside the executable), a desktop entry and an icon.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
data_home=${XDG_DATA_HOME:-$HOME/.local/share}
dest=$data_home/morvaunt
desktop=$data_home/applications/morvaunt.desktop
icon=$data_home/icons/hicolor/scalable/apps/morvaunt.svg

bash "$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" --target Morvaunt morvaunt_data

# Everything of the built folder but its settings file, so that a reinstall keeps the user's.
# Files are replaced rather than written over, which also works while the program runs.
app=$root/build/app
mkdir -p "$dest"
for entry in "$app"/*; do
    [ "${entry##*/}" = Morvaunt.ini ] && continue
    cp -R --remove-destination "$entry" "$dest/"
done

# Exec quoting of the desktop entry format, for a path with blanks or special characters.
exec_path=$dest/Morvaunt
if [[ ! $exec_path =~ ^[A-Za-z0-9/._+-]+$ ]]; then
    exec_path=${exec_path//\\/\\\\\\\\}
    exec_path=${exec_path//\"/\\\\\"}
    exec_path=${exec_path//\`/\\\\\`}
    exec_path=${exec_path//\$/\\\\\$}
    exec_path=\"${exec_path//%/%%}\"
fi
mkdir -p "${desktop%/*}" "${icon%/*}"
cat >"$desktop" <<ENTRY
[Desktop Entry]
Type=Application
Name=Morvaunt
Name[zh_CN]=双拼练习
Comment=Learn the keys of a Shuangpin (double pinyin) scheme
Comment[zh_CN]=练习双拼方案的键位
Exec=$exec_path
Icon=morvaunt
Terminal=false
Categories=Education;
ENTRY
cp "$root/packaging/morvaunt.svg" "$icon"
touch "$data_home/icons/hicolor" # tells icon caches to look again

echo "Installed $dest"
echo "          $desktop"
echo "          $icon"
echo "Start it from the application menu (Morvaunt), or run $dest/Morvaunt."
