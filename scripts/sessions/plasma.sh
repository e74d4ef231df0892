# KDE Plasma 5.27 on X11 (Xvfb) and on Wayland. The session's starter hangs waiting for its Wayland wrapper,
# so kded5, which keeps the list of status icons, and plasmashell are started by hand.
plasma_x11_packages=(kwin-x11 plasma-desktop plasma-workspace kded5 xvfb)
plasma_wayland_packages=(kwin-wayland plasma-desktop plasma-workspace kded5 qtwayland5 xwayland xvfb)

host_on_bus() {
    gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus -m org.freedesktop.DBus.ListNames |
        grep -q "'org.kde.StatusNotifierHost-"
}

plasma_shell() {
    export XDG_CURRENT_DESKTOP=KDE KDE_FULL_SESSION=true KDE_SESSION_VERSION=5
    launch kded kded5
    # The shell will not load without the activities, whose daemon the bus cannot start without systemd.
    launch activities /usr/lib/x86_64-linux-gnu/libexec/kactivitymanagerd
    await "the activities" 30 gdbus call --session -d org.kde.ActivityManager -o /ActivityManager/Activities \
        -m org.kde.ActivityManager.Activities.CurrentActivity >/dev/null
    await "the list of status icons" 60 watcher RegisteredStatusNotifierItems >/dev/null || return 1
    # The shell's tray is the host; the list of icons stays with kded.
    start_host() {
        launch plasmashell plasmashell --no-respawn
        host=${groups[-1]}
    }
    # kded goes on saying that a host is there for a while after the shell has gone; the shell's own name
    # on the bus goes with it.
    stop_host() { stop_group "$host" && await "the tray to go" 20 eval '! host_on_bus'; }
    # The shell draws the wallpaper after the panel, and the panel is translucent: pictures of the panel are
    # alike only once the band above it shows the wallpaper.
    host_drawn() {
        local band="${screen_width}x40+0+$((screen_height - 84))"
        screenshot "$logs/host.png"
        (($(convert "$logs/host.png" -crop "$band" +repage -format '%k' info:) > 1))
    }
    start_host
    panel_region="${screen_width}x44+0+$((screen_height - 44))"
    # The tasks at the left of the panel and the clock at its right change as well.
    tray_region="300x44+$((screen_width - 450))+$((screen_height - 44))"
    panel_margin=24
}

plasma_x11_start() {
    start_xvfb
    export DISPLAY=$display
    launch kwin kwin_x11 --replace
    plasma_shell
    program_env=(DISPLAY="$display" XDG_SESSION_TYPE=x11 XDG_CURRENT_DESKTOP=KDE)
    click() { x_click "$@"; }
    press() { x_press "$@"; }
    type_text() { x_type "$@"; }
    screenshot() { x_screenshot "$@"; }
}

plasma_wayland_start() {
    local server
    # KWin runs in a window of an X server of its own, which gives it a mouse and a keyboard to drive. The
    # compositor carries a file capability that a container refuses to grant; a copy carries none.
    start_xvfb
    screen=$display
    cp /usr/bin/kwin_wayland "$work/kwin_wayland"
    launch kwin env DISPLAY="$screen" KWIN_COMPOSE=Q "$work/kwin_wayland" --x11-display "$screen" \
        --width "$screen_width" --height "$screen_height" --xwayland --socket wayland-vantorel --no-lockscreen
    # KWin names its Xwayland's display and credentials on the command line of that server.
    await "the X display of KWin" 60 eval 'server=$(pgrep --pgroup "${groups[-1]}" -a Xwayland)' || return 1
    display=$(grep -o ' :[0-9]*' <<<"$server") display=${display# }
    export DISPLAY=$display XAUTHORITY=$(grep -o -- '-auth [^ ]*' <<<"$server" | cut -d' ' -f2)
    export WAYLAND_DISPLAY=wayland-vantorel QT_QPA_PLATFORM=wayland XDG_SESSION_TYPE=wayland
    plasma_shell
    unset QT_QPA_PLATFORM
    program_env=(DISPLAY="$display" XAUTHORITY="$XAUTHORITY" WAYLAND_DISPLAY=wayland-vantorel
        XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=KDE)
    click() { DISPLAY=$screen XAUTHORITY=$work/xauthority x_click "$@"; }
    press() { DISPLAY=$screen XAUTHORITY=$work/xauthority x_press "$@"; }
    # Keys sent through KWin's window get lost now and then; the sign-in window is Xwayland's, and its server
    # hands them to it directly.
    type_text() { x_type "$@"; }
    screenshot() { XAUTHORITY=$work/xauthority import -display "$screen" -window root "$1"; }
}
