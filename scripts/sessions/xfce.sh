# Xfce 4.18 on Xvfb: xfwm4 and a panel of one tray at the top, whose tray hosts status icons and embeds others.
xfce_packages=(xfce4-panel xfwm4 xfconf xvfb)

xfce_start() {
    local channel=$HOME/.config/xfce4/xfconf/xfce-perchannel-xml
    mkdir -p "$channel"
    # Without a configuration the panel asks which one to start with.
    cat >"$channel/xfce4-panel.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=6;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="30"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
        <value type="int" value="2"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="separator">
      <property name="expand" type="bool" value="true"/>
      <property name="style" type="uint" value="0"/>
    </property>
    <property name="plugin-2" type="string" value="systray"/>
  </property>
</channel>
XML
    start_xvfb
    export DISPLAY=$display XDG_CURRENT_DESKTOP=XFCE
    launch xfwm4 xfwm4 --compositor=off
    panel_region="${screen_width}x30+0+0"
    program_env=(DISPLAY="$display" XDG_SESSION_TYPE=x11 XDG_CURRENT_DESKTOP=XFCE)
    click() { x_click "$@"; }
    press() { x_press "$@"; }
    type_text() { x_type "$@"; }
    screenshot() { x_screenshot "$@"; }
    # The panel's tray is the host, and keeps the list of status icons as well.
    start_host() {
        launch panel xfce4-panel
        host=${groups[-1]}
    }
    stop_host() { stop_group "$host" && await "the tray to go" 20 eval '! host_registered'; }
    start_host
}
