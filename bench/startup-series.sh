#!/usr/bin/env bash
# The program's start-up against the bare window (morvaunt_floor): each round starts, in turn,
# the bare window, the program as on a first run (its status line names the menu) and the program
# once the menu has been opened (no Chinese on the window before the first answer), each on a
# display, window manager and HOME of its own. Prints each start, then the medians of the time to
# the mapped window and of the peak memory, and the ratios to the bare window taken round by round.
#
#   bench/startup-series.sh [ROUNDS] [GUI-STARTUP]      (from the top of the tree, after a build)
#
# ROUNDS defaults to 12, after one round that is not counted (page cache); GUI-STARTUP is the
# measuring script, by default ../shared/tools/gui-startup.sh. BUILD names the build folder.
set -eu
rounds=${1:-12}
tool=${2:-../shared/tools/gui-startup.sh}
build=${BUILD:-build}
[ -f "$tool" ] || { echo "no measuring script at $tool" >&2; exit 1; }
[ -x "$build/bench/morvaunt_floor" ] && [ -x "$build/app/Morvaunt" ] ||
    { echo "build $build first (the program and bench/morvaunt_floor)" >&2; exit 1; }

first=$(mktemp -d) opened=$(mktemp -d) results=$(mktemp)
trap 'rm -rf "$first" "$opened" "$results"' EXIT
cp -r "$build/app/." "$first/"
rm -f "$first/Morvaunt.ini" "$first"/Morvaunt.db*
cp -r "$first/." "$opened/"
# The settings file is GBK, as the program writes it.
printf '[常规]\r\n已打开菜单=1\r\n' | iconv -f UTF-8 -t GB18030 >"$opened/Morvaunt.ini"

declare -A command=([floor]="$build/bench/morvaunt_floor" [first]="$first/Morvaunt"
                    [opened]="$opened/Morvaunt")
for round in $(seq 0 "$rounds"); do
    for name in floor first opened; do
        line=$(bash "$tool" -w -H -r 1 -u 0 -q -n '^Morvaunt' -- "${command[$name]}" 2>&1 | tail -1)
        ms=$(sed -n 's/.*startup_ms=\([0-9.]*\).*/\1/p' <<<"$line")
        kb=$(sed -n 's/.*hwm_kib=\([0-9]*\).*/\1/p' <<<"$line")
        [ -n "$ms" ] && [ -n "$kb" ] || { echo "round $round, $name: $line" >&2; exit 1; }
        [ "$round" -eq 0 ] && continue
        echo "$round $name $ms $kb" | tee -a "$results"
    done
done

awk '
function median(list,   n, a, i, j, t) {
    n = split(list, a, " ")
    for (i = 2; i <= n; i++)
        for (j = i; j > 1 && a[j - 1] + 0 > a[j] + 0; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
}
function low(list,   n, a, i, m) { n = split(list, a, " "); m = a[1]; for (i = 2; i <= n; i++) if (a[i] + 0 < m + 0) m = a[i]; return m }
function high(list,   n, a, i, m) { n = split(list, a, " "); m = a[1]; for (i = 2; i <= n; i++) if (a[i] + 0 > m + 0) m = a[i]; return m }
{ ms[$1, $2] = $3; kb[$1, $2] = $4; times[$2] = times[$2] " " $3; mems[$2] = mems[$2] " " $4; last = $1 }
END {
    split("floor first opened", names, " ")
    for (r = 1; r <= last; r++)
        for (k = 2; k <= 3; k++) {
            name = names[k]
            tr[name] = tr[name] " " ms[r, name] / ms[r, "floor"]
            mr[name] = mr[name] " " kb[r, name] / kb[r, "floor"]
        }
    printf "\n%-7s %-22s %s\n", "", "start-up, median (min-max)", "VmHWM, median"
    for (k = 1; k <= 3; k++) {
        name = names[k]
        printf "%-7s %4.0f ms (%.0f-%.0f)          %d KB", name, median(times[name]), low(times[name]),
               high(times[name]), median(mems[name])
        if (name != "floor")
            printf "   vs floor: time %.3f (%.2f-%.2f), memory %.3f", median(tr[name]), low(tr[name]),
                   high(tr[name]), median(mr[name])
        printf "\n"
    }
}' "$results"
