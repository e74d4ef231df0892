# What every desktop session of scripts/desktops shares: processes, private buses, the sandbox, the checks.
# A desktop's own file may name, as DESKTOP_user, the user that its session runs as when this script runs as
# root. It defines DESKTOP_start, which starts the session and sets:
#   display        the X display that Vantorel uses (Xvfb, or the compositor's Xwayland)
#   program_env    what Vantorel needs to find that display and the session
#   panel_region   WxH+X+Y, the part of the screen where the panel is
#   tray_region    optionally, the part of the panel where the tray is, if other parts change too
# and the functions click X Y BUTTON [COUNT], press KEY and screenshot FILE, as the desktop does them;
# icon_place may replace the default one, which finds the icon by what changed on the panel when it came. A
# desktop that defines start_host and stop_host has its tray's host restarted and started after the program, and
# host_drawn may tell when the host has drawn all of its screen. One that defines type_text TEXT has the program
# signed in, to see its icon follow the sync. One that defines own_checks has them run after all the others.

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
    # A restarted process adds to its first log, so that what its first run said is kept.
    echo "--- $(date +%T.%N) $*" >>"$logs/$name.log"
    setsid "$@" >>"$logs/$name.log" 2>&1 </dev/null &
    groups+=($!)
    echo "started $name as $!: $*"
}

stop_group() {
    local signal
    for signal in TERM KILL; do
        kill -s $signal -- "-$1" 2>/dev/null || return 0
        for _ in {1..30}; do
            pgrep --pgroup "$1" >/dev/null || return 0
            sleep 0.1
        done
    done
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

# Each session has a sandbox of its own, in which nobody has signed in yet. The program finds the sandbox's sync
# extension in the runtime folder that both share, which the session's compositor does not write into.
start_sandbox() {
    local line
    sandbox_folder=$1 sandbox_runtime=$work/sandbox-run
    mkdir -m 700 "$sandbox_runtime"
    exec {announcement}< <(XDG_RUNTIME_DIR=$sandbox_runtime exec setsid build/release/bin/vantorel-sandbox up "$1" 2>"$1.log")
    groups+=($!)
    sandbox_env=()
    while IFS= read -r -u "$announcement" line || { echo "The sandbox did not start: see $1.log" >&2; exit 1; }; do
        [[ $line != Ready. ]] || break
        if [[ $line =~ ^[A-Z_]+= ]]; then
            sandbox_env+=("$line")
        elif [[ $line =~ ^Account:\ +(.*) && -z ${account:-} ]]; then
            account=${BASH_REMATCH[1]}
        elif [[ $line =~ ^Password:\ +(.*) && -z ${password:-} ]]; then
            password=${BASH_REMATCH[1]}
        elif [[ $line =~ ^Drive\ folder:\ +(.*) && -z ${drive_folder:-} ]]; then
            drive_folder=${BASH_REMATCH[1]}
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
    <allow user="$(id -un)"/>
    <allow user="$session_user"/>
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
    mkdir -p "$work/home/.config" "$work/home/.local/share" "$work/home/.cache" "$work/run"
    chmod 700 "$work/run"
    session_env=(HOME="$work/home" XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/home/.config"
        XDG_DATA_HOME="$work/home/.local/share" XDG_CACHE_HOME="$work/home/.cache"
        DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" DBUS_SYSTEM_BUS_ADDRESS="$DBUS_SYSTEM_BUS_ADDRESS"
        PATH="$PATH" LANG=C.UTF-8)
    export "${session_env[@]}"
}

# Finds a free X display and starts Xvfb on it, unix socket only. Its socket is open to every user of this
# computer, so it lets in only those who hold its cookie. The cookie's entry names no display, since the
# server picks that only as it starts.
start_xvfb() {
    local fd cookie
    cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
    echo "ffff 0000  0000  0012 $(printf MIT-MAGIC-COOKIE-1 | od -An -tx1 | tr -d ' \n') 0010 $cookie" |
        xauth -q -f "$work/xauthority" nmerge -
    chown "$session_user" "$work/xauthority"
    export XAUTHORITY=$work/xauthority
    session_env+=(XAUTHORITY="$XAUTHORITY")
    exec {fd}<> <(:)
    launch xvfb Xvfb -displayfd "$fd" -nolisten tcp -auth "$XAUTHORITY" -screen 0 "${screen_width}x${screen_height}x24"
    read -r -t 20 -u "$fd" display
    exec {fd}>&-
    display=:$display
    await "the X server" 10 eval 'xdpyinfo -display "$display" >/dev/null'
}

# Waiting for the pointer to arrive makes sure that the press lands where it should; a pointer that is
# already there would never arrive, so it comes from a pixel away.
# A fourth argument clicks that many times, as quickly as a hand would.
x_click() {
    xdotool mousemove "$(($1 - 1))" "$2" mousemove --sync "$1" "$2" click --repeat "${4:-1}" --delay 80 "$3"
}
x_press() { xdotool key "$1"; }
x_type() { xdotool type --delay 80 "$1"; }
x_screenshot() { import -display "$display" -window root "$1"; }

watcher() {
    gdbus call --session -d org.kde.StatusNotifierWatcher -o /StatusNotifierWatcher \
        -m org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher "$1"
}
host_registered() { [[ $(watcher IsStatusNotifierHostRegistered) == *true* ]]; }

# The panel is drawn once it shows more than one colour, and the same in two pictures a second apart: some
# panels fill their tray one item after another.
panel_drawn() {
    [[ -f $logs/before.png ]] && mv "$logs/before.png" "$logs/earlier.png" && sleep 1
    screenshot "$logs/before.png"
    [[ -f $logs/earlier.png ]] || return 1
    (($(convert "$logs/before.png" -crop "$panel_region" +repage -format '%k' info:) > 1)) &&
        [[ $(convert "$logs/earlier.png" "$logs/before.png" -crop "${tray_region:-$panel_region}" +repage -compose difference \
            -composite -colorspace gray -threshold 10% -format '%@' info:) == 0x0* ]]
}

# The bounding box of the largest part that differs between two pictures of the tray, as "X Y W H": a
# neighbour that redraws itself a little on the side is not the icon that came.
changed_box() {
    local crop=(${tray_region:-$panel_region}) box
    box=$(convert "$1" "$2" -crop "${crop[0]}" +repage -compose difference -composite -colorspace gray \
        -threshold 10% -define connected-components:verbose=true -connected-components 8 null: |
        awk '$NF == "gray(255)" && $4 > area {area = $4; box = $2} END {print box}')
    [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 1
    crop=(${crop//[x+]/ })
    ((BASH_REMATCH[1] < crop[0])) || return 1
    echo "$((BASH_REMATCH[3] + crop[2])) $((BASH_REMATCH[4] + crop[3])) ${BASH_REMATCH[1]} ${BASH_REMATCH[2]}"
}

# The icon is where the panel changed when it came, once two pictures in a row agree.
icon_place() {
    screenshot "$logs/after.png"
    changed_box "$logs/before.png" "$logs/after.png"
}

# The icon has found its place once looks for a second agree: a host that starts draws its tray in steps.
settled_icon_place() {
    local earlier="" place since=0
    for _ in {1..150}; do
        if ! place=$(icon_place) || [[ $place != "$earlier" ]]; then
            earlier=${place:-} since=$(date +%s.%N)
        elif (($(bc <<<"$(date +%s.%N) - $since >= 1"))); then
            echo "$place"
            return 0
        fi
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

# Whether WINDOW gets the keys. An X server gives them to the window that has its focus, which a window manager
# need not name as the active one; under Wayland the compositor gives them, to the window that it names so.
has_focus() {
    local active
    if [[ " ${program_env[*]} " != *" WAYLAND_DISPLAY="* ]]; then
        [[ $(xdotool getwindowfocus) == "$1" ]]
    else
        active=$(xprop -display "$display" -root _NET_ACTIVE_WINDOW)
        (($(printf '%d' "${active##* }") == $1))
    fi
}

is_shown() { xwininfo -display "$display" -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
is_hidden() { ! is_shown "$1"; }

failures=0
row() {
    printf '%-15s %-15s %s\n' "$desktop" "$1" "$2" >&3
    echo "== $(date +%T.%N | cut -c-12) $1: $2"
    [[ $2 == pass* ]] || failures=$((failures + 1))
}

# Takes a screenshot FILE that shows a window at "X Y W H": most of its place looks different from before the
# program came, or from the picture EARLIER. A compositor may show a window a little after it is mapped.
drawn() {
    local -a p=($1)
    local changed
    screenshot "$2"
    changed=$(compare -metric AE -fuzz 10% -extract "${p[2]}x${p[3]}+${p[0]}+${p[1]}" "${3:-$logs/before.png}" "$2" \
        null: 2>&1) || true
    ((${changed%%.*} * 2 > p[2] * p[3]))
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
    # A person presses a key once the popover shows, by when it must have the keyboard.
    if [[ $how == escape ]] && ! await "the popover to have the keyboard" 2 has_focus "$popover"; then
        row "$how" "fail (the popover did not get the keyboard)"
        press Escape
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

# Two clicks on the icon within the double-click time are a double click, which must leave the popover open.
check_double_click() {
    local before
    ensure_closed
    before=$(visible_windows)
    click_at "$icon_x" "$icon_y" 1 2
    popover=''
    if ! await "the popover" 10 eval 'popover=$(new_window "$before")'; then
        row double-click "fail (the popover did not open)"
        dismiss
        return
    fi
    # The host reports the second click within a double click's time, and by then the popover would close.
    sleep 1
    if is_shown "$popover"; then
        row double-click pass
    else
        row double-click "fail (the second click closed it)"
    fi
}

# A hand that goes straight from a click elsewhere to the icon finds that the popover opens again.
check_quick_return() {
    ensure_closed
    if ! open_popover; then
        row quick-return "fail (the popover did not open)"
        dismiss
        return
    fi
    click_at $((screen_width / 8)) $((screen_height / 2)) 1
    if ! await "the popover to close" 5 is_hidden "$popover"; then
        row quick-return "fail (a click elsewhere did not close it)"
        return
    fi
    # The popover may come back in a window of its own.
    local before
    before=$(visible_windows)
    click "$icon_x" "$icon_y" 1
    last_click=$(date +%s.%N)
    if await "the popover to open again" 5 eval 'popover=$(new_window "$before")'; then
        row quick-return pass
    else
        row quick-return "fail (the click on the icon was lost)"
    fi
}

# Starts the program, with env's options, if given, such as -u NAME to keep a setting of this script from it.
start_program() {
    launch vantorel env "$@" "${sandbox_env[@]}" "${program_env[@]}" \
        DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" XDG_RUNTIME_DIR="$sandbox_runtime" build/release/bin/Vantorel
    program=${groups[-1]}
}

# The program's log, in the home that the sandbox gave it.
program_log() {
    local setting
    for setting in "${sandbox_env[@]}"; do
        [[ $setting != VANTOREL_HOME=* ]] || echo "${setting#*=}/state/logs/Vantorel.log"
    done
}

# The window that the program opens at its start while nobody is signed in.
sign_in_window() {
    local window kind
    for window in $(xdotool search --onlyvisible --pid "$program" --name '^Vantorel$' 2>/dev/null); do
        kind=$(xprop -display "$display" -id "$window" _NET_WM_WINDOW_TYPE)
        [[ $kind != *NORMAL* ]] || { echo "$window"; return 0; }
    done
    return 1
}

# Once the host has gone, the icon comes back when it restarts or, with "late", when it starts after the program;
# it is found where it shows then, and it opens the popover there.
check_host() {
    local how=host-$1 place fault
    ensure_closed
    # The hand leaves the panel, whose host would otherwise light up what it finds under the pointer.
    click_at $((screen_width / 8)) $((screen_height / 2)) 1
    if ! stop_host; then
        row "$how" "fail (the host did not stop)"
        return
    fi
    if [[ $1 == late ]]; then
        stop_group "$program"
        start_program
        await "the program" 30 sign_in_window >/dev/null || echo "The program shows no window" >&2
    fi
    start_host
    if declare -F host_drawn >/dev/null; then
        await "the host to draw its screen" 60 host_drawn || echo "The host's screen looks unfinished" >&2
    fi
    if ! await "the host" 60 host_registered; then
        screenshot "$output/$desktop-$how.png"
        row "$how" "fail (the host did not come back)"
        return
    fi
    if ! await "the icon" 60 eval 'icon=$(settled_icon_place)'; then
        screenshot "$output/$desktop-$how.png"
        row "$how" "fail (the icon did not come back)"
        return
    fi
    local -a i=($icon)
    icon_x=$((i[0] + i[2] / 2)) icon_y=$((i[1] + i[3] / 2))
    if ! open_popover; then
        screenshot "$output/$desktop-$how.png"
        row "$how" "fail (the icon at $icon did not open the popover)"
        dismiss
        return
    fi
    place=$(window_geometry "$popover")
    fault=$(judge_place "$icon" "$place")
    row "$how" "${fault:+fail (}${fault:-pass (}${fault:+; }popover $place, icon $icon)"
}

# What the icon shows, as a picture of its place on the screen: FILE.
picture_icon() {
    local -a i=($icon)
    screenshot "$logs/screen.png"
    convert "$logs/screen.png" -crop "${i[2]}x${i[3]}+${i[0]}+${i[1]}" +repage "$1"
}

# Whether the icon shows what it showed in FILE, or with "not", something else; twice in a row, a second
# apart, for the icon of a sync turns.
icon_shows() {
    local expected=0 changed
    [[ $1 != not ]] || { expected=1; shift; }
    for _ in 1 2; do
        picture_icon "$logs/icon-now.png"
        changed=$(compare -metric AE -fuzz 10% "$1" "$logs/icon-now.png" null: 2>&1) || true
        (((${changed%%.*} > 0) == expected)) || return 1
        sleep 1
    done
}

# The user signs in, as a person would, and the icon follows: signed in, syncing a file, and done with it.
check_sync_icon() {
    local window
    ensure_closed
    if ! window=$(sign_in_window); then
        row sync-icon "fail (no sign-in window)"
        return
    fi
    picture_icon "$logs/icon-signed-out.png"
    local -a w=($(window_geometry "$window"))
    # Its top is bare, and a click there gives it the focus, which the account's field then has.
    click_at $((w[0] + w[2] / 2)) $((w[1] + 12)) 1
    type_text "$account"
    press Tab
    type_text "$password"
    press Return
    if ! await "the signed-in icon" 60 icon_shows not "$logs/icon-signed-out.png"; then
        screenshot "$output/$desktop-sign-in.png"
        row sync-icon "fail (the icon did not change with the sign-in)"
        return
    fi
    await "the icon to settle" 60 eval 'picture_icon "$logs/icon-signed-in.png" && icon_shows "$logs/icon-signed-in.png"'
    build/release/bin/vantorel-sandbox in "$sandbox_folder" hold '/upload/*' >/dev/null
    echo "A file to sync" >"$drive_folder/desktop-$desktop.txt"
    if ! await "the syncing icon" 30 icon_shows not "$logs/icon-signed-in.png"; then
        row sync-icon "fail (the icon did not change as a file synced)"
        build/release/bin/vantorel-sandbox in "$sandbox_folder" release >/dev/null
        return
    fi
    screenshot "$output/$desktop-syncing.png"
    build/release/bin/vantorel-sandbox in "$sandbox_folder" release >/dev/null
    # The turning icon of a sync stops at one that tells of its end.
    if await "the synced icon" 30 eval 'picture_icon "$logs/icon-synced.png" && icon_shows "$logs/icon-synced.png" &&
        icon_shows not "$logs/icon-signed-in.png"'; then
        row sync-icon pass
    else
        row sync-icon "fail (the icon did not show the end of the sync)"
    fi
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
    rm -rf "$logs"
    mkdir -p "$logs"
    work=$(mktemp -d /tmp/vantorel-desktop.XXXXXX)
    chmod 711 "$work"
    trap 'stop_all; rm -rf "$work"' EXIT
    panel_margin=16
    # The session's user is known before the buses start, which let in only that user and this script's.
    local own_user=${desktop//-/_}_user
    ((EUID != 0)) || session_user=${!own_user:-$session_user}
    # What the buses start, such as the settings daemons, runs in the session's home too.
    prepare_home
    start_buses
    [[ $mode == bench ]] || start_sandbox "$logs/sandbox"
    "${desktop//-/_}_start"
    await "the tray of the panel" 60 host_registered || { row start "fail (no tray came up)"; return 1; }
    if [[ $mode == bench ]]; then
        measure_opening
        return
    fi
    if declare -F host_drawn >/dev/null; then
        await "the host to draw its screen" 60 host_drawn || echo "The host's screen looks unfinished" >&2
    fi
    await "the panel to be drawn" 30 panel_drawn || true
    # What the host asks of the icon, and who keeps the list of icons, for when a check fails.
    launch item-calls dbus-monitor --session "interface='org.kde.StatusNotifierItem'" \
        "interface='org.kde.StatusNotifierWatcher'" "path='/StatusNotifierItem'" \
        "type='signal',member='NameOwnerChanged',arg0='org.kde.StatusNotifierWatcher'"

    start_program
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
        await "the popover on the screen" 5 drawn "$place" "$output/$desktop.png" ||
            echo "The screenshot may not show the popover yet" >&2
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
    check_double_click
    check_quick_return
    if declare -F start_host >/dev/null; then
        check_host restart
        check_host late
    fi
    ! declare -F type_text >/dev/null || check_sync_icon
    ! declare -F own_checks >/dev/null || own_checks
    ((failures == 0))
}
