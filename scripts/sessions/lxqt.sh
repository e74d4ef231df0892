# LXQt 1.2 on Xvfb: openbox and a panel at the bottom with the status notifier widget; the legacy tray widget
# shows no embedded icon of any program.
lxqt_packages=(lxqt-panel openbox xvfb)

lxqt_start() {
    mkdir -p "$HOME/.config/lxqt"
    cat >"$HOME/.config/lxqt/panel.conf" <<'CONF'
[General]
__userfile__=true
panels=panel1

[panel1]
alignment=-1
panelSize=32
position=Bottom
plugins=spacer, statusnotifier

[spacer]
type=spacer

[statusnotifier]
type=statusnotifier
CONF
    start_xvfb
    export DISPLAY=$display XDG_CURRENT_DESKTOP=LXQt
    launch openbox openbox
    panel_region="${screen_width}x32+0+$((screen_height - 32))"
    program_env=(DISPLAY="$display" XDG_SESSION_TYPE=x11 XDG_CURRENT_DESKTOP=LXQt)
    click() { x_click "$@"; }
    press() { x_press "$@"; }
    type_text() { x_type "$@"; }
    screenshot() { x_screenshot "$@"; }
    # The panel's widget is the host, and keeps the list of status icons as well.
    start_host() {
        # The panel finds its default settings, without which it draws nothing, only in the usual folders.
        launch panel env XDG_CONFIG_DIRS=/etc:/etc/xdg:/usr/share lxqt-panel
        host=${groups[-1]}
    }
    stop_host() { stop_group "$host" && await "the tray to go" 20 eval '! host_registered'; }
    start_host
}
