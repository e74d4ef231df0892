# sway with waybar, headless. sway refuses to run as root, so its session belongs to an ordinary user.
sway_packages=(sway waybar grim xwayland xvfb x11-xserver-utils util-linux)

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
    start_host
}
