# GNOME Shell 43 with the appindicator extension, on X11 (Xvfb) and as a headless Wayland compositor.
gnome_x11_packages=(gnome-shell gnome-shell-extension-appindicator xvfb util-linux)
gnome_wayland_packages=(gnome-shell gnome-shell-extension-appindicator xwayland util-linux)

shell_eval() {
    local answer
    answer=$(gdbus call --session -d org.gnome.Shell -o /org/gnome/Shell -m org.gnome.Shell.Eval "$1") || return 1
    [[ $answer == "(true, "* ]] || { echo "The shell said: $answer" >&2; return 1; }
    answer=${answer#"(true, '"}
    answer=${answer%"')"}
    echo "${answer//\"/}"
}

gnome_prepare() {
    local extensions=$HOME/.local/share/gnome-shell/extensions
    mkdir -p "$extensions" "$HOME/.config/glib-2.0/settings"
    cp -r scripts/sessions/gnome-extension "$extensions/desktop-check@vantorel"
    cat >"$HOME/.config/glib-2.0/settings/keyfile" <<'KEYFILE'
[org/gnome/shell]
enabled-extensions=['ubuntu-appindicators@ubuntu.com', 'desktop-check@vantorel']
welcome-dialog-last-shown-version='999'
KEYFILE
    export GSETTINGS_BACKEND=keyfile XDG_CURRENT_DESKTOP=GNOME
    session_env+=(GSETTINGS_BACKEND=keyfile XDG_CURRENT_DESKTOP=GNOME)
}

# The shell finds logind through /run/systemd and would then take this computer's seat: it gets a mount
# namespace in which that folder is empty.
without_systemd=(unshare -m sh -c 'mount -t tmpfs none /run/systemd && exec "$@"' sh)

gnome_started() {
    await "the shell" 60 shell_eval 'Main.layoutManager._startingUp ? null.x : "up"' || return 1
    shell_eval 'Main.overview.hide(); "hidden"' >/dev/null
    panel_region="${screen_width}x40+0+0"
    # The extension is the tray's host and keeps the list of its icons; turning it off and on restarts both.
    stop_host() {
        shell_eval "Main.extensionManager.disableExtension('$appindicator'); 'off'" >/dev/null &&
            await "the tray to go" 20 eval '! host_registered'
    }
    start_host() { shell_eval "Main.extensionManager.enableExtension('$appindicator'); 'on'" >/dev/null; }
}

gnome_x11_start() {
    gnome_prepare
    start_xvfb
    export DISPLAY=$display XDG_SESSION_TYPE=x11
    launch shell "${without_systemd[@]}" env XDG_SESSION_TYPE=x11 gnome-shell --x11 --replace -d "$display"
    gnome_started
    program_env=(DISPLAY="$display" XDG_SESSION_TYPE=x11 XDG_CURRENT_DESKTOP=GNOME)
    click() { x_click "$@"; }
    press() { x_press "$@"; }
    type_text() { x_type "$@"; }
    screenshot() { gnome_screenshot "$@"; }
    icon_place() { shell_icon_place; }
}

gnome_wayland_start() {
    gnome_prepare
    launch shell "${without_systemd[@]}" env -u DISPLAY XDG_SESSION_TYPE=wayland gnome-shell --headless \
        --virtual-monitor "${screen_width}x${screen_height}" --wayland-display=wayland-vantorel
    await "the X display of the shell" 60 grep -q 'Using public X11 display' "$logs/shell.log" || return 1
    display=$(sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$logs/shell.log")
    gnome_started
    # The shell makes Xwayland's credentials only once it runs.
    export DISPLAY=$display XAUTHORITY=$(echo "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.*)
    program_env=(DISPLAY="$display" XAUTHORITY="$XAUTHORITY" WAYLAND_DISPLAY=wayland-vantorel
        XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME)
    click() { shell_click "$@"; }
    press() { shell_press "$@"; }
    type_text() { shell_type "$@"; }
    screenshot() { gnome_screenshot "$@"; }
    icon_place() { shell_icon_place; }
}

appindicator=ubuntu-appindicators@ubuntu.com

shell_type() {
    shell_eval "const {Clutter, GLib} = imports.gi;
        global.checkKeyboard ??= Clutter.get_default_backend().get_default_seat()
            .create_virtual_device(Clutter.InputDeviceType.KEYBOARD_DEVICE);
        let t = GLib.get_monotonic_time();
        for (const c of '$1') {
            const key = Clutter.unicode_to_keysym(c.codePointAt(0));
            global.checkKeyboard.notify_keyval(t += 10000, key, Clutter.KeyState.PRESSED);
            global.checkKeyboard.notify_keyval(t += 10000, key, Clutter.KeyState.RELEASED);
        } 'typed'" >/dev/null
}

# Input goes through the shell's own virtual devices, as if from a mouse and a keyboard.
shell_click() {
    shell_eval "const {Clutter, GLib} = imports.gi;
        global.checkPointer ??= Clutter.get_default_backend().get_default_seat()
            .create_virtual_device(Clutter.InputDeviceType.POINTER_DEVICE);
        const t = GLib.get_monotonic_time();
        global.checkPointer.notify_absolute_motion(t, $1, $2);
        for (let click = 0; click < ${4:-1}; ++click) {
            global.checkPointer.notify_button(t + click * 80000 + 10000, $3, Clutter.ButtonState.PRESSED);
            global.checkPointer.notify_button(t + click * 80000 + 20000, $3, Clutter.ButtonState.RELEASED);
        } 'clicked'" >/dev/null
}

shell_press() {
    shell_eval "const {Clutter, GLib} = imports.gi;
        global.checkKeyboard ??= Clutter.get_default_backend().get_default_seat()
            .create_virtual_device(Clutter.InputDeviceType.KEYBOARD_DEVICE);
        const t = GLib.get_monotonic_time();
        global.checkKeyboard.notify_keyval(t, Clutter.KEY_$1, Clutter.KeyState.PRESSED);
        global.checkKeyboard.notify_keyval(t + 10000, Clutter.KEY_$1, Clutter.KeyState.RELEASED); 'pressed'" \
        >/dev/null
}

gnome_screenshot() {
    gdbus call --session -d org.gnome.Shell.Screenshot -o /org/gnome/Shell/Screenshot \
        -m org.gnome.Shell.Screenshot.Screenshot false false "$1" >/dev/null
}

# The extension puts each item into the top bar's status area, under a name of its own.
shell_icon_place() {
    local place
    place=$(shell_eval 'Object.entries(Main.panel.statusArea).filter(([name]) => name.startsWith("appindicator-"))
        .map(([, item]) => [...item.get_transformed_position(), ...item.get_transformed_size()]
        .map(Math.round).join(" ")).join(";")') || return 1
    [[ $place =~ ^[0-9]+\ [0-9]+\ [0-9]+\ [0-9]+$ ]] && echo "$place"
}
