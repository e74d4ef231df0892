# sway with waybar, headless. sway refuses to run as root, so its session belongs to an ordinary user.
sway_packages=(sway waybar grim xwayland xvfb x11-xserver-utils util-linux qt6-wayland jq)

sway_user=nobody

sway_start() {
    cat >"$work/waybar.json" <<'JSON'
{"layer": "top", "position": "top", "height": 30, "modules-right": ["tray"], "tray": {"icon-size": 22, "spacing": 8}}
JSON
    echo 'window#waybar { background: #303030; } #tray { margin: 0 12px; }' >"$work/waybar.css"
    cat >"$work/sway.conf" <<CONF
output X11-1 resolution ${screen_width}x${screen_height} position 0 0
default_border none
xwayland force
CONF
    chown -R "$session_user" "$work/home" "$work/run"
    # Without input devices a seat has no pointer, and no client could be clicked; so sway runs in a window
    # of its own X server, which gives it a mouse and a keyboard to drive.
    start_xvfb
    screen=$display
    as_user
    launch sway "${as_user[@]}" env DISPLAY="$screen" WLR_BACKENDS=x11 WLR_X11_OUTPUTS=1 WLR_RENDERER=pixman \
        WLR_LIBINPUT_NO_DEVICES=1 sway --config "$work/sway.conf"
    # sway names its Xwayland's display on the command line of that server.
    await "the X display of sway" 30 eval 'display=$(pgrep --pgroup "${groups[-1]}" -a Xwayland | grep -o " :[0-9]*")'
    display=${display# }
    export DISPLAY=$display
    export SWAYSOCK=$(echo "$work"/run/sway-ipc.*.sock)
    export WAYLAND_DISPLAY=$(basename "$(echo "$work"/run/wayland-[0-9])")
    # Xwayland lets in only the user that runs it, and Vantorel runs as this script's user.
    await "the X server of sway" 30 sh -c "\"\$@\" >/dev/null" sh "${as_user[@]}" xdpyinfo -display "$display"
    "${as_user[@]}" DISPLAY="$display" xhost "+si:localuser:$(id -un)"
    panel_region="${screen_width}x30+0+0"
    program_env=(DISPLAY="$display" WAYLAND_DISPLAY="$WAYLAND_DISPLAY" XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=sway)
    click() { DISPLAY=$screen x_click "$@"; }
    press() { DISPLAY=$screen x_press "$@"; }
    type_text() { DISPLAY=$screen x_type "$@"; }
    screenshot() { grim "$1"; }
    # waybar is the tray's host and keeps the list of its icons too, so the script starts it and may restart it.
    start_host() {
        launch waybar "${as_user[@]}" env WAYLAND_DISPLAY="$WAYLAND_DISPLAY" SWAYSOCK="$SWAYSOCK" \
            waybar --config "$work/waybar.json" --style "$work/waybar.css"
        host=${groups[-1]}
    }
    stop_host() { stop_group "$host" && ! pgrep --pgroup "$host" >/dev/null; }
    own_checks() { sway_wayland_checks; }
    start_host
}

# The program's windows that show, as sway's own tree has them, one a line: "ID APP_ID SHELL FOCUSED X Y W H". A
# Wayland client's windows are known to the compositor alone, and a hidden one leaves the tree.
sway_windows() {
    swaymsg -t get_tree -r | jq -r --argjson pid "$program" 'recurse(.nodes[], .floating_nodes[]) |
        select(.pid == $pid and .visible) | [.id, .app_id, .shell, .focused, .rect.x, .rect.y, .rect.width,
        .rect.height] | map(tostring) | join(" ")'
}

# The one window of the program that shows now and did not before, by its id, which is all that stays of a
# window when another takes the focus: $1 lists those that did.
new_sway_window() {
    local id
    id=$(comm -13 <(echo "$1" | cut -d' ' -f1 | sort) <(sway_windows | cut -d' ' -f1 | sort) | grep -m1 .) &&
        sway_window "$id"
}
sway_window() { sway_windows | awk -v id="$1" '$1 == id'; }
sway_has_focus() { [[ $(sway_window "$1" | cut -d' ' -f4) == true ]]; }
sway_is_hidden() { [[ -z $(sway_window "$1") ]]; }

# Starts the program anew as a Wayland client, with env's options, and finds its icon once the old one has gone.
start_wayland_client() {
    stop_group "$program"
    await "the icon to go" 10 eval '! icon_place >/dev/null' || echo "The old icon stays" >&2
    # The program's runtime folder is the sandbox's, so the compositor's socket is named in full.
    local -a program_env=("${program_env[@]}" WAYLAND_DISPLAY="$work/run/$WAYLAND_DISPLAY" QT_QPA_PLATFORM=wayland)
    start_program "$@"
    await "the icon" 30 eval 'icon=$(settled_icon_place)' || return 1
    local -a i=($icon)
    icon_x=$((i[0] + i[2] / 2)) icon_y=$((i[1] + i[3] / 2))
}

# Opens the popover of the Wayland client and sets popover to its line of sway_windows.
open_wayland_popover() {
    local before
    before=$(sway_windows)
    click_icon 1
    popover=''
    await "the popover" 10 eval 'popover=$(new_sway_window "$before")'
}

close_wayland_popover() {
    local id=${popover%% *}
    await "the popover to have the keyboard" 5 sway_has_focus "$id" || return 1
    press Escape
    await "the popover to close" 5 sway_is_hidden "$id"
}

# With QT_QPA_PLATFORM=wayland the program is a Wayland client: sway is asked to move the popover to the icon,
# every window names the desktop entry, and Escape closes the popover. Without sway's socket, the log says once
# why the popover opens where sway puts it.
sway_wayland_checks() {
    ensure_closed
    if ! start_wayland_client; then
        row wayland-place "fail (the icon of the Wayland client never showed)"
        return
    fi
    screenshot "$logs/wayland-before.png"
    if ! open_wayland_popover; then
        row wayland-place "fail (the popover did not open)"
        dismiss
        return
    fi
    # sway moves the popover after it has shown, so it is judged once it is at the icon, or where it stays.
    local place fault id=${popover%% *}
    place_of() { sway_window "$id" | cut -d' ' -f5-; }
    await "the popover at the icon" 5 eval '[[ -z $(judge_place "$icon" "$(place_of)") ]]' || true
    place=$(place_of)
    fault=$(judge_place "$icon" "$place")
    row wayland-place "${fault:+fail (}${fault:-pass (}${fault:+; }popover $place, icon $icon)"
    await "the popover on the screen" 5 drawn "$place" "$output/$desktop-wayland.png" "$logs/wayland-before.png" ||
        echo "The screenshot may not show the popover yet" >&2
    local strays
    strays=$(sway_windows | awk '$2 != "com.vantorel.Vantorel" || $3 != "xdg_shell"')
    if [[ $strays ]]; then
        row wayland-app-id "fail (windows of another name: $(echo $strays))"
    else
        row wayland-app-id "pass ($(sway_windows | wc -l) windows)"
    fi
    if close_wayland_popover; then
        row wayland-escape pass
    else
        row wayland-escape "fail (the popover did not close)"
        dismiss
    fi

    local log earlier times
    log=$(program_log)
    times_said() { grep -c "opens where the Wayland compositor puts it" "$log" || true; }
    earlier=$(times_said)
    if ! start_wayland_client -u SWAYSOCK; then
        row wayland-no-ipc "fail (the icon of the Wayland client never showed)"
        return
    fi
    # Twice opened, once said.
    for _ in 1 2; do
        if ! open_wayland_popover || ! close_wayland_popover; then
            row wayland-no-ipc "fail (the popover did not open and close)"
            dismiss
            return
        fi
    done
    times=$(($(times_said) - earlier))
    if ((times == 1)); then
        row wayland-no-ipc pass
    else
        row wayland-no-ipc "fail (the log says why $times times)"
    fi
}
