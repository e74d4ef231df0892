// The shell answers Eval and takes screenshots for others only in unsafe mode. The session that enables this
// extension has a bus of its own, so no other program can reach it.
class Extension {
    enable() {
        global.context.unsafe_mode = true;
    }

    disable() {
        global.context.unsafe_mode = false;
    }
}

function init() {
    return new Extension();
}
