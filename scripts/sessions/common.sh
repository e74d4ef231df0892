# What every desktop session of scripts/desktops shares: processes, private buses, the sandbox, the checks.
# A desktop's own file defines DESKTOP_start, which starts the session and sets:
#   display        the X display that Vantorel uses (Xvfb, or the compositor's Xwayland)
#   program_env    what Vantorel needs to find that display and the session
#   panel_region   WxH+X+Y, the part of the screen where the panel shows the icon
# and the functions click X Y BUTTON, press KEY and screenshot FILE, as the desktop does them; icon_place may
# replace the default one, which finds the icon by what changed on the panel when it came.

screen_width=1280 screen_height=800
session_user=$(id -un)

install_packages() {
    local package missing=() elevate=()
    for package in $(printf '%s\n' "$@" | sort -u); do
        [[ $(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || missing+=("$package")
    done
    ((${#missing[@]})) || return 0
    echo "Installing ${missing[*]}" >&2
    ((EUID == 0)) || elevate=(sudo)
    "${elevate[@]}" apt-get update -qq
    "${elevate[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >&2
}

# Waits until a command succeeds: DESCRIPTION SECONDS COMMAND...
await() {
    local what=$1 deadline=$((SECONDS + $2))
    shift 2
    until "$@" 2>/dev/null; do
        if ((SECONDS >= deadline)); then
            echo "Gave up waiting for $what" >&2
            return 1
        fi
        sleep 0.1
    done
}

# Every process that a session starts leads a process group, so that stopping it stops its children too.
groups=()
launch() {
    local name=$1
    shift
    setsid "$@" >"$logs/$name.log" 2>&1 </dev/null &
    groups+=($!)
    echo "started $name as $!: $*"
}

stop_all() {
    local group signal
    for signal in TERM KILL; do
        for group in "${groups[@]}"; do kill -s $signal -- "-$group" 2>/dev/null || true; done
        for _ in {1..30}; do
            for group in "${groups[@]}"; do pgrep --pgroup "$group" >/dev/null && break; done || return 0
            sleep 0.1
        done
    done
}

# The start of a command line that runs as the session's user; compositors that refuse root get one of their own.
as_user() {
    as_user=()
    [[ $session_user == "$(id -un)" ]] ||
        as_user=(setpriv --reuid="$session_user" --regid="$(id -g "$session_user")" --clear-groups --reset-env --
            env "${session_env[@]}")
}

start_sandbox() {
    local line
    exec {announcement}< <(exec setsid build/release/bin/vantorel-sandbox up "$1" 2>"$1.log")
    sandbox=$!
    trap 'kill -- "-$sandbox" 2>/dev/null || true' EXIT
    sandbox_env=()
    while IFS= read -r -u "$announcement" line || { echo "The sandbox did not start: see $1.log" >&2; exit 1; }; do
        [[ $line != Ready. ]] || break
        if [[ $line =~ ^[A-Z_]+= ]]; then
            sandbox_env+=("$line")
        elif [[ $line =~ ^Password:\ +(.*) && -z ${password:-} ]]; then
            password=${BASH_REMATCH[1]}
        fi
    done
}

start_buses() {
    local kind
    for kind in session system; do
        cat >"$work/$kind.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>$kind</type>
  <listen>unix:path=$work/$kind.bus</listen>
  <auth>EXTERNAL</auth>
  $([[ $kind == session ]] && echo '<standard_session_servicedirs/>')
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
  </policy>
</busconfig>
EOF
        launch "$kind-bus" dbus-daemon --nofork --nopidfile --config-file="$work/$kind.conf"
        await "the $kind bus" 10 test -S "$work/$kind.bus"
    done
}

# The home, runtime folder and settings of the session's user, in the session's own folder.
prepare_home() {
    export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/session.bus DBUS_SYSTEM_BUS_ADDRESS=unix:path=$work/system.bus
    mkdir -p "$work/home/.config" "$work/home/.local/share" "$work/home/.cache" "$work/run" "$work/program-run"
    chmod 700 "$work/run" "$work/program-run"
    session_env=(HOME="$work/home" XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/home/.config"
        XDG_DATA_HOME="$work/home/.local/share" XDG_CACHE_HOME="$work/home/.cache"
        DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" DBUS_SYSTEM_BUS_ADDRESS="$DBUS_SYSTEM_BUS_ADDRESS"
        PATH="$PATH" LANG=C.UTF-8)
    export "${session_env[@]}"
}

# Finds a free X display and starts Xvfb on it, unix socket only.
start_xvfb() {
    local fd
    exec {fd}<> <(:)
    launch xvfb Xvfb -displayfd "$fd" -nolisten tcp -screen 0 "${screen_width}x${screen_height}x24"
    read -r -t 20 -u "$fd" display
    exec {fd}>&-
    display=:$display
    await "the X server" 10 eval 'xdpyinfo -display "$display" >/dev/null'
}

# Waiting for the pointer to arrive makes sure that the press lands where it should; a pointer that is
# already there would never arrive, so it comes from a pixel away.
x_click() { xdotool mousemove "$(($1 - 1))" "$2" mousemove --sync "$1" "$2" click "$3"; }
x_press() { xdotool key "$1"; }
x_screenshot() { import -display "$display" -window root "$1"; }

watcher() {
    gdbus call --session -d org.kde.StatusNotifierWatcher -o /StatusNotifierWatcher \
        -m org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher "$1"
}
host_registered() { [[ $(watcher IsStatusNotifierHostRegistered) == *true* ]]; }

# The panel is drawn once it shows more than one colour, and the same in two pictures in a row.
panel_drawn() {
    [[ -f $logs/before.png ]] && mv "$logs/before.png" "$logs/earlier.png"
    screenshot "$logs/before.png"
    [[ -f $logs/earlier.png ]] || return 1
    (($(convert "$logs/before.png" -crop "$panel_region" +repage -format '%k' info:) > 1)) &&
        [[ $(convert "$logs/earlier.png" "$logs/before.png" -crop "$panel_region" +repage -compose difference \
            -composite -colorspace gray -threshold 10% -format '%@' info:) == 0x0* ]]
}

# The bounding box of what differs between two pictures of the panel, as "X Y W H".
changed_box() {
    local box
    box=$(convert "$1" "$2" -crop "$panel_region" +repage -compose difference -composite -colorspace gray \
        -threshold 10% -format '%@' info:)
    [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 1
    local crop=(${panel_region//[x+]/ })
    ((BASH_REMATCH[1] > 0 && BASH_REMATCH[1] < crop[0])) || return 1
    echo "$((BASH_REMATCH[3] + crop[2])) $((BASH_REMATCH[4] + crop[3])) ${BASH_REMATCH[1]} ${BASH_REMATCH[2]}"
}

# The icon is where the panel changed when it came, once two pictures in a row agree.
icon_place() {
    screenshot "$logs/after.png"
    changed_box "$logs/before.png" "$logs/after.png"
}

# The icon has found its place once two looks in a row agree.
settled_icon_place() {
    local earlier='' place
    for _ in {1..100}; do
        if place=$(icon_place) && [[ $place == "$earlier" ]]; then
            echo "$place"
            return 0
        fi
        earlier=${place:-}
        sleep 0.2
    done
    return 1
}

# The program's windows that show and might be the popover, which is neither an ordinary window nor a dialog,
# a menu or a tooltip; or with "menus", its menus alone.
visible_windows() {
    local window kind
    for window in $(xdotool search --onlyvisible --pid "$program" 2>/dev/null); do
        # The first of the types is the one meant; the others are for window managers that do not know it.
        kind=$(xprop -display "$display" -id "$window" _NET_WM_WINDOW_TYPE)
        kind=${kind#*= }
        kind=${kind%%,*}
        if [[ ${1:-} == menus ]]; then
            [[ $kind != *MENU* ]] || echo "$window"
        else
            [[ $kind =~ MENU|TOOLTIP|NORMAL|DIALOG ]] || echo "$window"
        fi
    done | sort
}

# The one window that shows now and did not before: $1 lists those that did.
new_window() { comm -13 <(echo "$1") <(visible_windows) | grep -m1 .; }

window_geometry() {
    xwininfo -display "$display" -id "$1" |
        awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} /Width:/ {w=$NF} /Height:/ {h=$NF}
             END {print x, y, w, h}'
}

is_shown() { xwininfo -display "$display" -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
is_hidden() { ! is_shown "$1"; }

failures=0
row() {
    printf '%-15s %-15s %s\n' "$desktop" "$1" "$2" >&3
    echo "== $(date +%T.%N | cut -c-12) $1: $2"
    [[ $2 == pass* ]] || failures=$((failures + 1))
}

# What is wrong, if anything, with where the popover is: it touches the panel's edge on the icon's side, lies fully
# on screen and is at the icon.
judge_place() {
    local -a i=($1) p=($2) panel=(${panel_region//[x+]/ })
    local gap along centre low high
    if ((p[0] < 0 || p[1] < 0 || p[0] + p[2] > screen_width || p[1] + p[3] > screen_height)); then
        echo "off screen"
        return
    fi
    # A panel as wide as the screen lies along its top or bottom edge, any other along its left or right.
    if ((panel[0] == screen_width && panel[3] == 0)); then
        gap=$((p[1] - i[1] - i[3])) along=x
    elif ((panel[0] == screen_width)); then
        gap=$((i[1] - p[1] - p[3])) along=x
    elif ((panel[2] == 0)); then
        gap=$((p[0] - i[0] - i[2])) along=y
    else
        gap=$((i[0] - p[0] - p[2])) along=y
    fi
    # The icon sits inside the panel, so the panel's edge lies a little beyond the icon.
    ((gap >= -2 && gap <= panel_margin)) || { echo "not at the panel's edge but ${gap} px from the icon"; return; }
    if [[ $along == x ]]; then
        centre=$((i[0] + i[2] / 2)) low=${p[0]} high=$((p[0] + p[2]))
    else
        centre=$((i[1] + i[3] / 2)) low=${p[1]} high=$((p[1] + p[3]))
    fi
    ((centre >= low - 8 && centre <= high + 8)) || echo "not beside the icon"
}

# Clicks come at a person's pace: two on the icon within the double-click time would be one double click
# to the host, and a hand takes longer than that to go from the desktop to the icon.
last_click=0
click_at() {
    local wait
    wait=$(echo "$last_click + 0.7 - $(date +%s.%N)" | bc)
    [[ $wait == -* ]] || sleep "$wait"
    click "$@"
    last_click=$(date +%s.%N)
}
click_icon() { click_at "$icon_x" "$icon_y" "$1"; }

open_popover() {
    local before
    before=$(visible_windows)
    click_icon 1
    popover=''
    await "the popover" 10 eval 'popover=$(new_window "$before")' || return 1
    await "the popover to be drawn" 10 is_shown "$popover"
}

# Closes whatever the host may have opened instead of the popover.
dismiss() { press Escape; }

# Each check starts with the popover closed, however the one before ended.
ensure_closed() {
    [[ ${popover:-} ]] && is_shown "$popover" || return 0
    press Escape
    await "the popover to close" 3 is_hidden "$popover" && return
    click_icon 1
    await "the popover to close" 3 is_hidden "$popover" || echo "The popover stays open" >&2
}

check_closes() {
    local how=$1
    shift
    ensure_closed
    if ! open_popover; then
        row "$how" "fail (the popover did not open)"
        dismiss
        return
    fi
    "$@"
    if await "the popover to close" 5 is_hidden "$popover"; then
        row "$how" pass
    else
        row "$how" "fail (the popover stays open)"
        press Escape
    fi
}

check_menu() {
    local monitor before menus
    ensure_closed
    before=$(visible_windows) menus=$(visible_windows menus)
    launch menu-monitor dbus-monitor --session "interface='com.canonical.dbusmenu'"
    monitor=$logs/menu-monitor.log
    await "the monitor" 5 grep -q NameAcquired "$monitor" || true
    click_icon 3
    # A host of status icons draws the menu itself, after asking for it; a tray of embedded icons leaves the
    # menu to the program, as a menu or a popover of its own.
    if await "the menu" 10 eval 'grep -Eq "member=(AboutToShow|AboutToShowGroup)|\"opened\"" "$monitor" ||
        new_window "$before" || [[ $(visible_windows menus) != "$menus" ]]'; then
        # The host draws the menu after it has asked for it.
        sleep 1
        row menu pass
    else
        row menu "fail (no menu opened)"
    fi
    screenshot "$output/$desktop-menu.png"
    press Escape
}

# How long the tray takes to open on this desktop's display, in scripts/bench's terms.
measure_opening() {
    local name value unit
    env "${program_env[@]}" QT_QPA_PLATFORM=xcb build/release/bench/tray --on-desktop |
        while read -r name value unit; do
            [[ $name != popover_open ]] || echo "popover_open_${desktop//-/_} $value $unit" >&3
        done
}

check_desktop() {
    desktop=$1
    logs=$output/$desktop
    mkdir -p "$logs"
    work=$(mktemp -d /tmp/vantorel-desktop.XXXXXX)
    chmod 711 "$work"
    trap 'stop_all; rm -rf "$work"' EXIT
    panel_margin=16
    # What the buses start, such as the settings daemons, runs in the session's home too.
    prepare_home
    start_buses
    "${desktop//-/_}_start"
    await "the tray of the panel" 60 host_registered || { row start "fail (no tray came up)"; return 1; }
    if [[ $mode == bench ]]; then
        measure_opening
        return
    fi
    await "the panel to be drawn" 30 panel_drawn || true
    # What the host asks of the icon, for when a check fails.
    launch item-calls dbus-monitor --session "interface='org.kde.StatusNotifierItem'"

    launch vantorel env "${sandbox_env[@]}" "${program_env[@]}" DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" \
        XDG_RUNTIME_DIR="$work/program-run" build/release/bin/Vantorel
    program=${groups[-1]}
    if ! await "the icon" 30 eval 'icon=$(settled_icon_place)'; then
        screenshot "$output/$desktop.png"
        row icon "fail (the icon never showed)"
        return 1
    fi
    local -a i=($icon)
    icon_x=$((i[0] + i[2] / 2)) icon_y=$((i[1] + i[3] / 2))
    row icon "pass ($icon)"

    if open_popover; then
        local place
        place=$(window_geometry "$popover")
        screenshot "$output/$desktop.png"
        local fault
        fault=$(judge_place "$icon" "$place")
        row place "${fault:+fail (}${fault:-pass (}${fault:+; }popover $place, icon $icon)"
    else
        screenshot "$output/$desktop.png"
        row place "fail (the popover did not open)"
        dismiss
    fi
    check_closes escape press Escape
    check_closes click-elsewhere click_at $((screen_width / 8)) $((screen_height / 2)) 1
    check_closes click-again click_icon 1
    check_menu
    ((failures == 0))
}
