#!/usr/bin/env bash
# The trainer in a real window: its own Xvfb display and openbox, keys typed with xdotool, and
# what a user would see read from screenshots at known pixels. Every wait polls for a condition
# until a deadline.
#
#   tests/e2e/run.sh APP_DIR [E2E_PIXEL]
#
# APP_DIR is the built program's folder (build/app); E2E_PIXEL the pixel reader built beside the
# tests (default: APP_DIR/../tests/e2e_pixel). With E2E_SHOTS set to a folder, the screenshot of
# every checked state is kept there.
# shellcheck disable=SC2317  # the conditions are called through wait_for, cleanup through trap
set -uo pipefail

app_src=$(cd "${1:?usage: run.sh APP_DIR [E2E_PIXEL]}" && pwd) || exit 2
pixel=${2:-$app_src/../tests/e2e_pixel}
for tool in Xvfb openbox xdotool wmctrl xwininfo xprop /usr/bin/import "$pixel"; do
    command -v "$tool" >/dev/null || { echo "missing: $tool (run scripts/deps.sh)" >&2; exit 2; }
done

scratch=$(mktemp -d "${TMPDIR:-/tmp}/morvaunt-e2e.XXXXXX") || exit 2
xvfb_pid="" wm_pid="" app_pid=""

# Ends one process we started: TERM, a bounded wait, then KILL.
stop() {
    local pid=$1 i
    [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null || return 0
    kill "$pid" 2>/dev/null
    for ((i = 0; i < 300; i++)); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.01
    done
    kill -0 "$pid" 2>/dev/null && kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
}
cleanup() {
    stop "$app_pid"
    stop "$wm_pid"
    stop "$xvfb_pid"
    rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

passed=0 failed=0
pass() { echo "ok   - $1"; passed=$((passed + 1)); }
fail() { echo "FAIL - $1"; failed=$((failed + 1)); }
finish() {
    echo "$passed passed, $failed failed"
    [ "$failed" -eq 0 ]
    exit
}
# same_file EXPECTED ACTUAL CHECK: CHECK passes when ACTUAL holds exactly the bytes of EXPECTED;
# when it fails, it says what ACTUAL holds.
same_file() {
    if cmp -s "$1" "$2"; then
        pass "$3"
    else
        fail "$3, got: $(od -An -c "$2" 2>&1 | tr -s ' \n' ' ')"
    fi
}
# shown_at AREA MIN CHECK: CHECK passes when the last screenshot has at least MIN dark pixels in
# AREA (x,y,width,height): something is drawn there.
shown_at() {
    local dark
    dark=$("$pixel" "$shot" "$1")
    if [ "$dark" -ge "$2" ]; then
        pass "$3"
    else
        fail "$3: $dark dark pixels"
    fi
}
# A step without which the rest cannot run.
fatal() {
    fail "$1"
    finish
}

now_ms() { echo $(( ${EPOCHREALTIME/./} / 1000 )); }
# wait_for SECONDS COMMAND...: runs COMMAND every 10 ms until it succeeds or the time is up.
wait_for() {
    local deadline=$(( $(now_ms) + $1 * 1000 ))
    shift
    until "$@"; do
        [ "$(now_ms)" -lt "$deadline" ] || return 1
        sleep 0.01
    done
}

# The program's folder, with one syllable so that every expected key is known: niu is n and the
# key of the final iu, which the default scheme puts on Q. No settings file, as on a first run.
app="$scratch/app"
cp -a "$app_src" "$app" || fatal "copy $app_src"
rm -f "$app/Morvaunt.ini"
printf 'niu\r\n' >"$app/py.txt"
grep -aqE $'^iu=q\r?$' "$app/双拼方案/鹤氏双拼.txt" || fatal "the default scheme puts iu on Q"

# Picture coordinates of the keys' top-left corners, and a point on a key face that the two key
# pictures colour differently, away from the texts written on the key.
key_n=(430 148) key_q=(0 0) face=(60 60)
face_normal=$("$pixel" "$app/key0.bmp" "${face[0]},${face[1]}")
face_lit=$("$pixel" "$app/key1.bmp" "${face[0]},${face[1]}")
if [ -z "$face_lit" ] || [ "$face_normal" = "$face_lit" ]; then
    fatal "the key pictures differ at (${face[0]}, ${face[1]}): '$face_normal' '$face_lit'"
fi

# Display and window manager.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb_pid=$!
display_ready() { [ -s "$scratch/display" ] && grep -q '^[0-9]*$' "$scratch/display"; }
wait_for 10 display_ready || fatal "Xvfb gives a display number"
DISPLAY=":$(cat "$scratch/display")"
export DISPLAY
unset WAYLAND_DISPLAY
mkdir -m 700 "$scratch/runtime" && export XDG_RUNTIME_DIR="$scratch/runtime"

openbox --sm-disable >"$scratch/openbox.log" 2>&1 &
wm_pid=$!
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_for 10 wm_ready || fatal "openbox manages the display"

# The program and its window: sets wid and the client area's corner cx, cy and size cw, ch.
start_app() {
    (cd "$app" && QT_QPA_PLATFORM=xcb exec ./Morvaunt) >"$scratch/app.log" 2>&1 &
    app_pid=$!
    wid=""
    if wait_for 15 find_window && [ -n "$wid" ]; then pass "the window appears"; else
        cat "$scratch/app.log"
        fatal "the window appears"
    fi
    # Client area on the screen: xwininfo's absolute corner is the inside of the frame.
    read -r cx cy cw ch <<<"$(geometry_of "$wid")"
}
# A window's absolute corner and size: "X Y W H".
geometry_of() {
    local info
    info=$(xwininfo -id "$1")
    echo "$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")" \
        "$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")" \
        "$(sed -n 's/^ *Width: *//p' <<<"$info")" "$(sed -n 's/^ *Height: *//p' <<<"$info")"
}
# Stops early when the program has ended.
find_window() {
    wid=$(xdotool search --onlyvisible --name '^Morvaunt' 2>/dev/null | head -1)
    [ -n "$wid" ] || ! kill -0 "$app_pid" 2>/dev/null
}
start_app

title=$(xdotool getwindowname "$wid")
if [ "$title" = "Morvaunt - 鹤氏双拼" ]; then
    pass "caption '$title'"
else
    fail "caption 'Morvaunt - 鹤氏双拼', got '$title'"
fi

if [ "$cw" = 754 ] && [ "$ch" = 395 ]; then
    pass "client area 754 x 395 at ($cx, $cy)"
else
    fail "client area 754 x 395, got $cw x $ch"
fi
if ! { [ "$cx" -ge 0 ] && [ "$cy" -ge 0 ] && [ $((cx + 754)) -le 1024 ] && [ $((cy + 395)) -le 768 ]; }; then
    fatal "the client area lies on the screen"
fi

active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$wid" ]; }
xdotool windowactivate "$wid" 2>/dev/null
if wait_for 10 active; then pass "the window is active"; else fatal "the window is active"; fi

# Screen points: key faces (the picture sits at (8, 144)), the hint label's area at (140, 36),
# the syllable's area at (24, 16), and an empty spot of the window for its colour.
point() { echo "$((cx + 8 + $1 + face[0])),$((cy + 144 + $2 + face[1]))"; }
at_n=$(point "${key_n[@]}")
at_q=$(point "${key_q[@]}")
hint_area="$((cx + 140)),$((cy + 36)),20,16"
syllable_area="$((cx + 24)),$((cy + 16)),60,45"
background_at="$((cx + 700)),$((cy + 40))"

shot="$scratch/shot.png"
# A key face's colour by name.
name() {
    if [ "$1" = "$face_lit" ]; then echo lit; elif [ "$1" = "$face_normal" ]; then echo normal; else echo "$1"; fi
}
shots=0
# The two keys state_is reads, by name.
first_name=N second_name=Q
# state_is N Q HINT: key N's face and key Q's face (lit or normal) and the hint (shown or hidden),
# read from a new screenshot; leaves what it saw in $seen.
state_is() {
    /usr/bin/import -window root "$shot" 2>/dev/null || { seen="no screenshot"; return 1; }
    local out bg n q dark diff
    out=$("$pixel" "$shot" "$background_at") || { seen="unreadable screenshot"; return 1; }
    bg=$out
    out=$("$pixel" "$shot" "$at_n" "$at_q" "$hint_area" "$hint_area,$bg") || return 1
    read -r n q dark diff <<<"${out//$'\n'/ }"
    local hint=hidden
    [ "$diff" -gt 0 ] && hint="other($diff)"
    [ "$dark" -ge 4 ] && hint=shown
    seen="$first_name $(name "$n"), $second_name $(name "$q"), hint $hint"
    [ "$(name "$n")" = "$1" ] && [ "$(name "$q")" = "$2" ] && [ "$hint" = "$3" ]
}
# expect WHAT N Q HINT
expect() {
    local what=$1
    shift
    seen=""
    if wait_for 10 state_is "$@"; then
        pass "$what: $first_name $1, $second_name $2, hint $3"
    else
        fail "$what: $first_name $1, $second_name $2, hint $3; saw $seen"
    fi
    if [ -n "${E2E_SHOTS:-}" ]; then
        shots=$((shots + 1))
        mkdir -p "$E2E_SHOTS" && cp "$shot" "$E2E_SHOTS/$shots.png"
    fi
}
key() {
    active || xdotool windowactivate "$wid" 2>/dev/null
    xdotool key "$1"
}

expect "first key before typing" lit normal hidden
shown_at "$syllable_area" 50 "the syllable is shown"

key x
expect "wrong first key x" lit normal shown
key n
expect "right first key n" normal lit hidden
key x
expect "wrong second key x" normal lit shown
key q
expect "right second key q, the next syllable" lit normal hidden

# Closing through the window manager, as the close button does.
close_app() {
    wmctrl -i -c "$wid"
    gone() { ! kill -0 "$app_pid" 2>/dev/null; }
    if wait_for 10 gone; then
        wait "$app_pid"
        rc=$?
        app_pid=""
        if [ "$rc" -eq 0 ]; then
            pass "the program ends with exit code 0"
        else
            fail "the program ends with exit code 0, got $rc"
        fi
    else
        fail "the program ends after the window is closed"
        stop "$app_pid"
        app_pid=""
    fi
}
close_app

# A new settings file: "[常规]" CR LF "编码方案=鹤氏双拼" CR LF in GBK.
printf '[\xb3\xa3\xb9\xe6]\r\n\xb1\xe0\xc2\xeb\xb7\xbd\xb0\xb8=\xba\xd7\xca\xcf\xcb\xab\xc6\xb4\r\n' \
    >"$scratch/expected.ini"
same_file "$scratch/expected.ini" "$app/Morvaunt.ini" "Morvaunt.ini holds exactly the scheme's name"

# 专项练习… from the menu (F10, then F): the dialog opens on the keys, the first of them (Q)
# with the keys' focus; Space chooses it and Enter is 确定, which keeps 专项=q at once.
printf 'niu\r\nma\r\nqiu\r\n' >"$app/py.txt"
rm -f "$app/Morvaunt.ini" "$app"/Morvaunt.db*
start_app
xdotool windowactivate "$wid" 2>/dev/null
wait_for 10 active || fatal "the window is active for 专项练习"
key F10
key f
focus_wid=""
find_focus() { focus_wid=$(xdotool search --onlyvisible --name '^专项练习' 2>/dev/null | head -1); [ -n "$focus_wid" ]; }
if wait_for 10 find_focus; then pass "专项练习 opens from the menu"; else fatal "专项练习 opens from the menu"; fi
focus_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$focus_wid" ]; }
xdotool windowactivate "$focus_wid" 2>/dev/null
wait_for 10 focus_active || fail "专项练习 is the active window"
[ -n "${E2E_SHOTS:-}" ] && sleep 0.3 && /usr/bin/import -window root "$E2E_SHOTS/focus-dialog.png" 2>/dev/null
xdotool key space
xdotool key Return
focus_gone() { ! xdotool search --onlyvisible --name '^专项练习' >/dev/null 2>&1; }
if wait_for 10 focus_gone; then pass "Enter closes 专项练习"; else fail "Enter closes 专项练习"; fi
saved_focus() { grep -aq $'^\xd7\xa8\xcf\xee=q\r$' "$app/Morvaunt.ini" 2>/dev/null; }
if wait_for 5 saved_focus; then pass "专项=q is saved at once"; else fail "专项=q is saved at once"; fi
close_app
printf 'niu\r\n' >"$app/py.txt"
rm -f "$app/Morvaunt.ini" "$app"/Morvaunt.db*

# ---- From a folder whose name GBK cannot write: the program finds its files there, its frame
# stands in the centre of the screen, and a wrong second key leaves no second key lit.
odd="$scratch/Søren 한글 😀"
mkdir -p "$odd" && cp -a "$app" "$odd/" || fatal "copy into '$odd'"
(cd "$odd/app" && QT_QPA_PLATFORM=xcb exec ./Morvaunt) >"$scratch/app2.log" 2>&1 &
app_pid=$!
wid=""
if wait_for 15 find_window && [ -n "$wid" ]; then pass "started from '$odd/app'"; else
    cat "$scratch/app2.log"
    fatal "started from '$odd/app'"
fi
title=$(xdotool getwindowname "$wid")
[ "$title" = "Morvaunt - 鹤氏双拼" ] && pass "caption '$title' there" || fail "caption there: '$title'"

# The frame's centre (client area plus the extents openbox gives) at the screen's centre.
frame_centred() {
    local ext l r t b
    ext=$(xprop -id "$wid" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p')
    [ -n "$ext" ] || return 1
    IFS=', ' read -r l r t b <<<"$ext"
    info=$(xwininfo -id "$wid")
    cx=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
    cy=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
    frame="frame $((754 + l + r)) x $((395 + t + b)) at ($((cx - l)), $((cy - t)))"
    local mx=$((2 * (cx - l) + 754 + l + r - 1024)) my=$((2 * (cy - t) + 395 + t + b - 768))
    [ "${mx#-}" -le 2 ] && [ "${my#-}" -le 2 ]
}
frame=""
if wait_for 5 frame_centred; then pass "the frame is centred: $frame"; else fail "the frame is centred: $frame"; fi

xdotool windowactivate "$wid" 2>/dev/null
wait_for 10 active || fatal "the window is active"
at_n=$(point "${key_n[@]}")
at_q=$(point "${key_q[@]}")
at_x=$(point 134 148)
hint_area="$((cx + 140)),$((cy + 36)),20,16"
background_at="$((cx + 700)),$((cy + 40))"
expect "there, first key before typing" lit normal hidden
key n
expect "there, right first key n" normal lit hidden
key x
expect "there, wrong second key x" normal lit shown
x_face=$("$pixel" "$shot" "$at_x")
if [ "$(name "$x_face")" = normal ]; then
    pass "the wrong second key x is not left lit"
else
    fail "the wrong second key x is not left lit: $(name "$x_face")"
fi
key q
expect "there, right second key q, the next syllable" lit normal hidden

wmctrl -i -c "$wid"
if wait_for 10 gone; then
    wait "$app_pid"
    rc=$?
    app_pid=""
    [ "$rc" -eq 0 ] && pass "ends with exit code 0 there" || fail "ends with exit code 0 there, got $rc"
else
    fail "ends after the window is closed there"
    stop "$app_pid"
    app_pid=""
fi
same_file "$scratch/expected.ini" "$odd/app/Morvaunt.ini" "Morvaunt.ini there holds exactly the scheme's name"

# A second run with the next key lit only after a wrong key (提示方式=出错后), on a new record:
# three answers, one of them with a wrong key, read back from the command line after the close.
rm -f "$app"/Morvaunt.db*
printf '[\xb3\xa3\xb9\xe6]\r\n\xb1\xe0\xc2\xeb\xb7\xbd\xb0\xb8=\xba\xd7\xca\xcf\xcb\xab\xc6\xb4\r\n\xcc\xe1\xca\xbe\xb7\xbd\xca\xbd=\xb3\xf6\xb4\xed\xba\xf3\r\n' \
    >"$scratch/after-miss.ini"
cp "$scratch/after-miss.ini" "$app/Morvaunt.ini"
(cd "$app" && QT_QPA_PLATFORM=xcb exec ./Morvaunt) >"$scratch/app.log" 2>&1 &
app_pid=$!
wid=""
if wait_for 15 find_window && [ -n "$wid" ]; then pass "the window appears again"; else
    cat "$scratch/app.log"
    fatal "the window appears again"
fi
xdotool windowactivate "$wid" 2>/dev/null
wait_for 10 active || fatal "the window is active again"
info=$(xwininfo -id "$wid")
cx=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
cy=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
at_n=$(point "${key_n[@]}")
at_q=$(point "${key_q[@]}")
hint_area="$((cx + 140)),$((cy + 36)),20,16"
background_at="$((cx + 700)),$((cy + 40))"

expect "after a miss: nothing lit before typing" normal normal hidden
key n
expect "after a miss: the typed key stays lit" lit normal hidden
key q
expect "after a miss: the next syllable starts unlit" normal normal hidden
key x
expect "after a miss: a wrong key lights the first key" lit normal shown
key n
expect "after a miss: then the second" normal lit hidden
key q
expect "after a miss: the next syllable unlit again" normal normal hidden
key n
key q
expect "after a miss: a third answer" normal normal hidden
# The status line top right, clear of the hint.
shown_at "$((cx + 450)),$((cy + 6)),296,22" 20 "the status line is shown"

wmctrl -i -c "$wid"
if wait_for 10 gone; then
    wait "$app_pid"
    rc=$?
    app_pid=""
    [ "$rc" -eq 0 ] && pass "the second run ends with exit code 0" || fail "the second run ends with exit code 0, got $rc"
else
    fail "the second run ends after the window is closed"
    stop "$app_pid"
    app_pid=""
fi
same_file "$scratch/after-miss.ini" "$app/Morvaunt.ini" "Morvaunt.ini keeps its hint mode and scheme"

# The record, read with no display.
stats=$(cd "$app" && env -u DISPLAY ./Morvaunt --stats 鹤氏双拼 2>"$scratch/stats.err")
rc=$?
if [ "$rc" -eq 0 ] && [[ "$stats" =~ ^niu$'\t'3$'\t'1$'\t'[0-9]+$'\t'[01]\.[0-9]{3}$'\t'1\.000$ ]]; then
    pass "--stats reads back three answers with one miss: $stats"
else
    fail "--stats reads back three answers with one miss; rc $rc, got '$stats' $(cat "$scratch/stats.err")"
fi

# 微软双拼, as the menu leaves it chosen for the next start: xing is x, then ing on the ; key right
# of L, for which the picture and the window grow by one key's place.
printf 'xing\r\n' >"$app/py.txt"
printf '[\xb3\xa3\xb9\xe6]\r\n\xb1\xe0\xc2\xeb\xb7\xbd\xb0\xb8=\xce\xa2\xc8\xed\xcb\xab\xc6\xb4\r\n' \
    >"$app/Morvaunt.ini"
start_app
title=$(xdotool getwindowname "$wid")
if [ "$title" = "Morvaunt - 微软双拼" ]; then
    pass "caption '$title'"
else
    fail "caption 'Morvaunt - 微软双拼', got '$title'"
fi
if [ "$cw" = 784 ] && [ "$ch" = 395 ]; then
    pass "client area 784 x 395 with the ; key"
else
    fail "client area 784 x 395 with the ; key, got $cw x $ch"
fi
xdotool windowactivate "$wid" 2>/dev/null
if wait_for 10 active; then pass "the window is active"; else fatal "the window is active"; fi
key_x=(134 148) key_semicolon=(696 74)
at_n=$(point "${key_x[@]}")
at_q=$(point "${key_semicolon[@]}")
hint_area="$((cx + 140)),$((cy + 36)),20,16"
background_at="$((cx + 700)),$((cy + 40))"
first_name=X second_name=';'
expect "first key before typing" lit normal hidden
key x
expect "right first key x" normal lit hidden
key k
expect "wrong second key k" normal lit shown
key semicolon
expect "right second key ;, the next syllable" lit normal hidden
close_app

# 薄弱优先 on a new record, the next key lit at once: niu and ma come in turn (of two syllables
# only the last one shown is left out). niu gets a wrong first key each time, ma none; then
# --stats gives niu the largest pick weight and ma a smaller one.
rm -f "$app"/Morvaunt.db*
printf 'niu\r\nma\r\n' >"$app/py.txt"
printf '[\xb3\xa3\xb9\xe6]\r\n\xb1\xe0\xc2\xeb\xb7\xbd\xb0\xb8=\xba\xd7\xca\xcf\xcb\xab\xc6\xb4\r\n\xd1\xa1\xcc\xe2\xb7\xbd\xca\xbd=\xb1\xa1\xc8\xf5\xd3\xc5\xcf\xc8\r\n' \
    >"$app/Morvaunt.ini"
start_app
xdotool windowactivate "$wid" 2>/dev/null
if wait_for 10 active; then pass "the window is active"; else fatal "the window is active"; fi
key_m=(504 148)
at_n=$(point "${key_n[@]}")
at_q=$(point "${key_m[@]}")
hint_area="$((cx + 140)),$((cy + 36)),20,16"
background_at="$((cx + 700)),$((cy + 40))"
first_name=N second_name=M
# The first of the two is drawn; its first key is lit.
shown_now() {
    if state_is lit normal hidden; then now=niu; elif state_is normal lit hidden; then now=ma; else return 1; fi
}
now=""
if wait_for 10 shown_now; then pass "under 薄弱优先 the first syllable is $now"; else fail "a first syllable under 薄弱优先: saw $seen"; fi
for _ in 1 2 3 4 5 6 7 8; do
    if [ "$now" = niu ]; then
        key x
        expect "niu: a wrong first key lights N" lit normal shown
        key n
        key q
        expect "then ma" normal lit hidden
        now=ma
    else
        key m
        key a
        expect "ma answered, then niu" lit normal hidden
        now=niu
    fi
done
close_app
stats=$(cd "$app" && env -u DISPLAY ./Morvaunt --stats 鹤氏双拼 2>"$scratch/stats.err")
rc=$?
niu_line=$(sed -n 1p <<<"$stats") ma_line=$(sed -n 2p <<<"$stats")
if [ "$rc" -eq 0 ] && [[ "$niu_line" =~ ^niu$'\t'4$'\t'4$'\t'[0-9]*$'\t'0\.000$'\t'1\.000$ ]] &&
    [[ "$ma_line" =~ ^ma$'\t'4$'\t'0$'\t'[0-9]+$'\t'[01]\.[0-9]{3}$'\t'0\.[0-9]{3}$ ]]; then
    pass "--stats: niu, missed each time, weighs most: $niu_line / $ma_line"
else
    fail "--stats: niu, missed each time, weighs most; rc $rc, got '$stats' $(cat "$scratch/stats.err")"
fi

# 学习进度 from the menu (F10, then P): it opens centred over the trainer's window, and the real
# Escape key closes it while the trainer goes on.
start_app
xdotool windowactivate "$wid" 2>/dev/null
wait_for 10 active || fatal "the window is active for 学习进度"
main_wid=$wid
key F10
key p
progress_wid=""
find_progress() { progress_wid=$(xdotool search --onlyvisible --name '^学习进度' 2>/dev/null | head -1); [ -n "$progress_wid" ]; }
if wait_for 10 find_progress; then pass "学习进度 opens from the menu"; else fatal "学习进度 opens from the menu"; fi
# Centres of the two client areas (the frames of the two differ only by the title's height).
centre_of() {
    local info x y w h
    info=$(xwininfo -id "$1")
    x=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
    y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
    w=$(sed -n 's/^ *Width: *//p' <<<"$info")
    h=$(sed -n 's/^ *Height: *//p' <<<"$info")
    echo "$((x + w / 2)) $((y + h / 2)) $x $y $w $h"
}
progress_centred() {
    read -r px py pl pt pw ph <<<"$(centre_of "$progress_wid")"
    read -r mx my _ <<<"$(centre_of "$main_wid")"
    # Centred, unless the screen pushes it in: then it lies at the screen's edge.
    local dx=$((px - mx)) dy=$((py - my))
    { [ "${dx#-}" -le 3 ] || [ "$pl" -le 1 ] || [ $((pl + pw)) -ge 1023 ]; } &&
        { [ "${dy#-}" -le 30 ] || [ "$pt" -le 30 ] || [ $((pt + ph)) -ge 767 ]; }
}
if wait_for 5 progress_centred; then
    pass "学习进度 is centred over the trainer: $pw x $ph at ($pl, $pt), trainer's centre ($mx, $my)"
else
    fail "学习进度 is centred over the trainer: $pw x $ph at ($pl, $pt), trainer's centre ($mx, $my)"
fi
if [ -n "${E2E_SHOTS:-}" ]; then
    # Each tab once, for a person to look at: Ctrl+Tab steps through them.
    for tab in 1 2 3; do
        sleep 0.5
        /usr/bin/import -window root "$E2E_SHOTS/progress-$tab.png" 2>/dev/null
        xdotool key ctrl+Tab
    done
fi
progress_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$progress_wid" ]; }
xdotool windowactivate "$progress_wid" 2>/dev/null
wait_for 10 progress_active || fail "学习进度 is the active window"
xdotool key Escape
progress_gone() { ! xdotool search --onlyvisible --name '^学习进度' >/dev/null 2>&1; }
if wait_for 10 progress_gone; then pass "Escape closes 学习进度"; else fail "Escape closes 学习进度"; fi
if kill -0 "$app_pid" 2>/dev/null && xdotool search --onlyvisible --name '^Morvaunt' >/dev/null 2>&1; then
    pass "the trainer stays open"
else
    fail "the trainer stays open"
fi
close_app

# A chosen scheme whose file is gone: the window comes up at once with a bar under the keyboard
# that names the file and the scheme used instead (no box takes the keys), the drill goes on
# under 鹤氏双拼, and Morvaunt.ini keeps the choice byte for byte.
printf 'niu\r\n' >"$app/py.txt"
rm -f "$app/双拼方案/自然码.txt"
printf '[\xb3\xa3\xb9\xe6]\r\n\xb1\xe0\xc2\xeb\xb7\xbd\xb0\xb8=\xd7\xd4\xc8\xbb\xc2\xeb\r\n' >"$app/Morvaunt.ini"
cp "$app/Morvaunt.ini" "$scratch/chosen.ini"
(cd "$app" && QT_QPA_PLATFORM=xcb exec ./Morvaunt) >"$scratch/app.log" 2>&1 &
app_pid=$!
main_shown() {
    wid=$(xdotool search --onlyvisible --name '^Morvaunt - ' 2>/dev/null | head -1)
    [ -n "$wid" ] || ! kill -0 "$app_pid" 2>/dev/null
}
wid=""
if wait_for 15 main_shown && [ -n "$wid" ]; then pass "the window shows at once"; else fatal "the window shows at once"; fi
windows=$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | wc -l)
if [ "$windows" -eq 1 ]; then pass "no box opens at start-up"; else fail "no box opens at start-up: $windows windows"; fi
title=$(xdotool getwindowname "$wid")
if [ "$title" = "Morvaunt - 鹤氏双拼" ]; then pass "caption '$title' in place of 自然码"; else fail "caption 'Morvaunt - 鹤氏双拼', got '$title'"; fi
info=$(xwininfo -id "$wid")
cx=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
cy=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
height=$(sed -n 's/^ *Height: *//p' <<<"$info")
if [ "$height" -gt 400 ]; then pass "the window grew to hold the notice ($height px)"; else fail "the window grew to hold the notice ($height px)"; fi
/usr/bin/import -window root "$shot" 2>/dev/null
[ -n "${E2E_SHOTS:-}" ] && mkdir -p "$E2E_SHOTS" && cp "$shot" "$E2E_SHOTS/fallback-notice.png"
shown_at "$((cx + 12)),$((cy + 393)),700,$((height - 396))" 20 "the notice is written under the keyboard"
xdotool windowactivate "$wid" 2>/dev/null
if wait_for 10 active; then pass "the window is active"; else fatal "the window is active"; fi
at_n=$(point "${key_n[@]}")
at_q=$(point "${key_q[@]}")
hint_area="$((cx + 140)),$((cy + 36)),20,16"
background_at="$((cx + 700)),$((cy + 40))"
first_name=N second_name=Q
expect "the drill under 鹤氏双拼: first key lit" lit normal hidden
key n
expect "right first key n" normal lit hidden
key q
expect "right second key q, the next syllable" lit normal hidden
close_app
same_file "$scratch/chosen.ini" "$app/Morvaunt.ini" "Morvaunt.ini still names 自然码"
# ---- Keys that are not answers, with the real keys, on a first run: the status line names the
# menu; the Menu key in the answer box opens the program's menu there (the X server sends it as
# a context-menu event to the box, not only as a key), and the hint goes for good; Alt+P is
# nothing; Tab shows the answer and lights both keys; under Caps Lock a capital counts.
printf 'niu\r\n' >"$app/py.txt"
rm -f "$app/Morvaunt.ini"
# The points state_is reads for N and Q, and the status line's, in the client area at (cx, cy).
aim() {
    at_n=$(point "${key_n[@]}")
    at_q=$(point "${key_q[@]}")
    hint_area="$((cx + 140)),$((cy + 36)),20,16"
    background_at="$((cx + 700)),$((cy + 40))"
    status_area="$((cx + 450)),$((cy + 6)),296,22"
}
start_app
xdotool windowactivate "$wid" 2>/dev/null
if wait_for 10 active; then pass "the window is active"; else fatal "the window is active"; fi
aim
note_area="$((cx + 152)),$((cy + 96)),100,16"
first_name=N second_name=Q
expect "keys: first key before typing" lit normal hidden
shown_at "$status_area" 20 "the status line names the menu on a first run"

# A visible window of the program's other than the main one: its popup menu.
popup=""
find_popup() {
    popup=$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | grep -vx "$wid" | head -1)
    [ -n "$popup" ]
}
no_popup() { ! find_popup; }
popup_geometry() { read -r px py pw ph <<<"$(geometry_of "$popup")"; }
status_empty() {
    /usr/bin/import -window root "$shot" 2>/dev/null && [ "$("$pixel" "$shot" "$status_area")" -lt 4 ]
}
# The mouse far from the box: a menu opened at the mouse would stand there.
xdotool mousemove $((cx + 700)) $((cy + 380))
key Menu
if wait_for 10 find_popup; then
    popup_geometry
    pass "the Menu key in the answer box opens a menu: $pw x $ph at ($px, $py)"
    # Below the caret of the box (at (24, 72), 120 x 49), far from the mouse.
    if [ "$px" -ge $((cx + 14)) ] && [ "$px" -le $((cx + 144)) ] && [ "$py" -ge $((cy + 72)) ] &&
        [ "$py" -le $((cy + 150)) ]; then
        pass "it opens at the answer box"
    else
        fail "it opens at the answer box (client area at ($cx, $cy))"
    fi
    if wait_for 5 status_empty; then
        pass "it is the program's menu: the status line's word on the menu is gone"
    else
        fail "it is the program's menu: the status line's word on the menu is gone"
    fi
    if [ -n "${E2E_SHOTS:-}" ]; then
        mkdir -p "$E2E_SHOTS" && cp "$shot" "$E2E_SHOTS/menu-key.png"
    fi
    menu_size="$pw x $ph"
    key Escape
    if wait_for 10 no_popup; then pass "Escape closes the menu"; else fail "Escape closes the menu"; fi
    key F10
    if wait_for 10 find_popup; then
        popup_geometry
        [ "$pw x $ph" = "$menu_size" ] && pass "F10 opens the same menu: $pw x $ph" ||
            fail "F10 opens the same menu: $pw x $ph, the Menu key's $menu_size"
        key Escape
        wait_for 10 no_popup || fail "Escape closes the menu F10 opened"
    else
        fail "F10 opens the menu"
    fi
else
    fail "the Menu key in the answer box opens a menu"
fi

key alt+p
expect "Alt+P is no answer" lit normal hidden
key Tab
expect "Tab shows the answer and lights both keys" lit lit shown
key n
expect "after Tab, the focus stayed: the first key" normal lit shown
key q
expect "after Tab, the pair: the next syllable" lit normal hidden
key Caps_Lock
key n
expect "under Caps Lock, N counts as n" normal lit hidden
shown_at "$note_area" 4 "the Caps Lock note shows"
key q
expect "under Caps Lock, the pair" lit normal hidden
key Caps_Lock
close_app
# The settings: the scheme, and that the menu was opened.
printf '[常规]\r\n已打开菜单=1\r\n编码方案=鹤氏双拼\r\n' | iconv -f UTF-8 -t GBK >"$scratch/menu-opened.ini"
same_file "$scratch/menu-opened.ini" "$app/Morvaunt.ini" "Morvaunt.ini keeps that the menu was opened"
start_app
xdotool windowactivate "$wid" 2>/dev/null
wait_for 10 active || fatal "the window is active again"
aim
expect "the next start: first key lit" lit normal hidden
if [ "$("$pixel" "$shot" "$status_area")" -lt 4 ]; then
    pass "the next start names the menu no more"
else
    fail "the next start names the menu no more"
fi
close_app

# A focus on Q (专项=q, as 专项练习… saves it): of niu, ma and qiu only niu (n, iu on Q) and qiu
# (q, q) are asked, Q has a thin frame, and Morvaunt.ini keeps 专项=q.
printf 'niu\r\nma\r\nqiu\r\n' >"$app/py.txt"
rm -f "$app"/Morvaunt.db*
printf '[\xb3\xa3\xb9\xe6]\r\n\xd7\xa8\xcf\xee=q\r\n' >"$app/Morvaunt.ini"
start_app
xdotool windowactivate "$wid" 2>/dev/null
wait_for 10 active || fatal "the window is active under 专项"
key_m=(504 148)
at_n=$(point "${key_n[@]}")
at_q=$(point "${key_q[@]}")
at_m=$(point "${key_m[@]}")
hint_area="$((cx + 140)),$((cy + 36)),20,16"
background_at="$((cx + 700)),$((cy + 40))"
first_name=N second_name=Q
# niu lights N, qiu lights Q; ma would light M.
focus_now() {
    now=""
    if state_is lit normal hidden; then now=niu; elif state_is normal lit hidden; then now=qiu; else return 1; fi
    [ "$(name "$("$pixel" "$shot" "$at_m")")" = normal ] || { now=ma; return 1; }
}
asked=""
for _ in 1 2 3 4 5 6 7 8; do
    now=""
    if ! wait_for 10 focus_now; then fail "under 专项 Q: niu or qiu is asked; saw $seen ${now}"; break; fi
    asked="$asked $now"
    if [ "$now" = niu ]; then key n; key q; else key q; key q; fi
done
[ -n "${E2E_SHOTS:-}" ] && /usr/bin/import -window root "$E2E_SHOTS/focus-drill.png" 2>/dev/null
if [[ "$asked" =~ niu ]] && [[ "$asked" =~ qiu ]] && ! [[ "$asked" =~ ma ]]; then
    pass "under 专项 Q only niu and qiu are asked:$asked"
else
    fail "under 专项 Q only niu and qiu are asked:$asked"
fi
/usr/bin/import -window root "$shot" 2>/dev/null
q_edge=$("$pixel" "$shot" "$((cx + 8 + key_q[0])),$((cy + 144 + key_q[1] + 35))")
n_edge=$("$pixel" "$shot" "$((cx + 8 + key_n[0])),$((cy + 144 + key_n[1] + 35))")
if [ "$q_edge" = "#1f4e9f" ] && [ "$n_edge" != "#1f4e9f" ]; then
    pass "Q has the focus's frame, N none"
else
    fail "Q has the focus's frame, N none: Q $q_edge, N $n_edge"
fi
shown_at "$((cx + 450)),$((cy + 6)),296,22" 20 "the status line is shown"
close_app
# "[常规]" CR LF "专项=q" CR LF "编码方案=鹤氏双拼" CR LF in GBK.
printf '[\xb3\xa3\xb9\xe6]\r\n\xd7\xa8\xcf\xee=q\r\n\xb1\xe0\xc2\xeb\xb7\xbd\xb0\xb8=\xba\xd7\xca\xcf\xcb\xab\xc6\xb4\r\n' \
    >"$scratch/focus.ini"
same_file "$scratch/focus.ini" "$app/Morvaunt.ini" "Morvaunt.ini keeps 专项=q"
# A text typed through: 文章 practice with a text of the learner's, 牛，牛。 (niu niu: N then Q,
# twice). The row shows the characters with their pinyin; each syllable is one answer in the
# record, marked as coming from a text.
printf '牛，牛。\r\n' >"$scratch/text.txt"
printf '[常规]\r\n练习内容=文章\r\n文章=%s\r\n' "$scratch/text.txt" | iconv -f UTF-8 -t GBK >"$app/Morvaunt.ini"
rm -f "$app/Morvaunt.db" "$app/Morvaunt.db-wal" "$app/Morvaunt.db-shm"
start_app
xdotool windowactivate "$wid" 2>/dev/null
if wait_for 10 active; then pass "the window is active for the text"; else fatal "the window is active for the text"; fi
first_name=N second_name=Q
# The hint stands under the row, right of the answer box.
hint_area="$((cx + 152)),$((cy + 76)),20,16"
expect "the text's first syllable: first key lit" lit normal hidden
shown_at "$((cx + 16)),$((cy + 24)),200,46" 50 "the text's row is shown"
key n
expect "the text: right first key n" normal lit hidden
key q
expect "the text: right second key q, the second syllable" lit normal hidden
key x
expect "the text: wrong first key x of the second syllable" lit normal shown
key n
key q
expect "the text typed through, from the start again" lit normal hidden
close_app
rows=$(sqlite3 "$app/Morvaunt.db" "SELECT syllable || ':' || practice FROM attempt ORDER BY id" 2>&1 | tr '\n' ' ')
if [ "$rows" = "niu:2 niu:2 " ]; then
    pass "the record holds each syllable of the text as an answer from a text"
else
    fail "the record holds each syllable of the text as an answer from a text, got: $rows"
fi
if grep -aq '文章位置' <(iconv -f GBK -t UTF-8 "$app/Morvaunt.ini"); then
    fail "the text typed round to its start needs no place in the file, got: $(iconv -f GBK -t UTF-8 "$app/Morvaunt.ini")"
else
    pass "the text typed round to its start needs no place in the file"
fi
finish
