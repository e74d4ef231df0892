#include "Platform/desktop/X11.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cstdlib>

namespace vantorel::X11 {
namespace {

constexpr uint32_t kOnBehalfOfUser = 2;

xcb_connection_t* connection()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

template <class Reply>
auto owned(Reply* reply)
{
    return std::unique_ptr<Reply, decltype(&std::free)>(reply, &std::free);
}

xcb_window_t root()
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection())).data->root;
}

/// Of a window that is shown, or about to be.
xcb_window_t idOf(const QWidget& window)
{
    return window.windowHandle()->winId();
}

xcb_atom_t atom(QByteArrayView name)
{
    const auto request = xcb_intern_atom(connection(), false, name.size(), name.data());
    const auto reply = owned(xcb_intern_atom_reply(connection(), request, nullptr));
    return reply ? reply->atom : XCB_ATOM_NONE;
}

void askWindowManager(QWidget& window, xcb_atom_t request, const xcb_client_message_data_t& data)
{
    const xcb_client_message_event_t event{.response_type = XCB_CLIENT_MESSAGE,
                                           .format = 32,
                                           .window = idOf(window),
                                           .type = request,
                                           .data = data};
    xcb_send_event(connection(), false, root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection());
}

/// Of the first screen, whose root the other calls use as well.
xcb_window_t trayOwner()
{
    if (!isInUse())
        return XCB_NONE;
    const auto owner = owned(xcb_get_selection_owner_reply(
        connection(), xcb_get_selection_owner(connection(), atom("_NET_SYSTEM_TRAY_S0")), nullptr));
    return owner ? owner->owner : XCB_NONE;
}

/// Calls its handler for each event of the display that it is after. Qt drops the filter along with it.
class EventMonitor : public QObject, public QAbstractNativeEventFilter {
public:
    explicit EventMonitor(std::function<void()> handler)
        : m_handler(std::move(handler))
    {
        qGuiApp->installNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray&, void* message, qintptr*) final
    {
        if (isWanted(*static_cast<const xcb_generic_event_t*>(message)))
            m_handler();
        return false;
    }

protected:
    /// The type without the bit that tells an event sent by another client.
    static uint8_t typeOf(const xcb_generic_event_t& event) { return event.response_type & ~0x80; }

    virtual bool isWanted(const xcb_generic_event_t& event) const = 0;

private:
    std::function<void()> m_handler;
};

class ClickMonitor : public EventMonitor {
public:
    explicit ClickMonitor(std::function<void()> handler)
        : EventMonitor(std::move(handler))
    {
        if (++count == 1)
            select(XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS);
    }

    ~ClickMonitor() override
    {
        if (--count == 0)
            select(0);
    }

    static const xcb_query_extension_reply_t& extension()
    {
        return *xcb_get_extension_data(connection(), &xcb_input_id);
    }

private:
    bool isWanted(const xcb_generic_event_t& header) const override
    {
        const auto& event = reinterpret_cast<const xcb_input_raw_button_press_event_t&>(header);
        return event.response_type == XCB_GE_GENERIC && event.extension == extension().major_opcode
               && event.event_type == XCB_INPUT_RAW_BUTTON_PRESS
               && event.detail <= XCB_BUTTON_INDEX_3; // The higher ones are the wheel.
    }

    static void select(uint32_t events)
    {
        const struct {
            xcb_input_event_mask_t head;
            uint32_t events;
        } mask{{.deviceid = XCB_INPUT_DEVICE_ALL_MASTER, .mask_len = 1}, events};
        xcb_input_xi_select_events(connection(), root(), 1, &mask.head);
        xcb_flush(connection());
    }

    static inline int count = 0;
};

class FocusMonitor : public EventMonitor {
public:
    FocusMonitor(xcb_window_t window, std::function<void()> handler)
        : EventMonitor(std::move(handler))
        , m_window(window)
        , m_start(xcb_no_operation(connection()).sequence)
    {}

private:
    bool isWanted(const xcb_generic_event_t& header) const override
    {
        if (header.response_type != XCB_FOCUS_OUT || static_cast<int32_t>(header.full_sequence - m_start) < 0)
            return false;
        const auto& event = reinterpret_cast<const xcb_focus_out_event_t&>(header);
        // A menu or a shortcut only borrows the keyboard.
        const bool isBorrowed = event.mode == XCB_NOTIFY_MODE_GRAB || event.mode == XCB_NOTIFY_MODE_UNGRAB;
        const bool isLeaving =
            event.detail != XCB_NOTIFY_DETAIL_INFERIOR && event.detail != XCB_NOTIFY_DETAIL_POINTER;
        return event.event == m_window && isLeaving && !isBorrowed;
    }

    xcb_window_t m_window;
    uint32_t m_start;
};

/// A tray that takes the screen tells every client through the root window.
class TrayArrivalMonitor : public EventMonitor {
public:
    explicit TrayArrivalMonitor(std::function<void()> handler)
        : EventMonitor(std::move(handler))
        , m_manager(atom("MANAGER"))
        , m_selection(atom("_NET_SYSTEM_TRAY_S0"))
    {
        // Added to what Qt listens for on the root, and left there: Qt may change its own mask meanwhile,
        // and the root's own changes of shape are rare.
        const auto attributes = owned(xcb_get_window_attributes_reply(
            connection(), xcb_get_window_attributes(connection(), root()), nullptr));
        const uint32_t mask =
            (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection(), root(), XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection());
    }

private:
    bool isWanted(const xcb_generic_event_t& header) const override
    {
        const auto& event = reinterpret_cast<const xcb_client_message_event_t&>(header);
        return typeOf(header) == XCB_CLIENT_MESSAGE && event.type == m_manager && event.format == 32
               && event.data.data32[1] == m_selection;
    }

    xcb_atom_t m_manager;
    xcb_atom_t m_selection;
};

/// The tray takes a window in by making it its own child.
class DockingMonitor : public EventMonitor {
public:
    DockingMonitor(xcb_window_t window, std::function<void()> handler)
        : EventMonitor(std::move(handler))
        , m_window(window)
    {}

private:
    bool isWanted(const xcb_generic_event_t& header) const override
    {
        const auto& event = reinterpret_cast<const xcb_reparent_notify_event_t&>(header);
        return typeOf(header) == XCB_REPARENT_NOTIFY && event.window == m_window && event.parent != root();
    }

    xcb_window_t m_window;
};

/// A visual whose pixels carry an alpha, with which a window is clear where nothing is drawn.
xcb_visualid_t clearVisual()
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection())).data;
    for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem; xcb_depth_next(&depths)) {
        if (depths.data->depth != 32)
            continue;
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
             xcb_visualtype_next(&visuals)) {
            if (visuals.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR)
                return visuals.data->visual_id;
        }
    }
    return XCB_NONE;
}

/// A clear window over the whole screen, of the desktop's kind, which lies under every other and is listed
/// nowhere. The X server keeps its picture, and nothing in this process draws it.
class DesktopCover : public QObject {
public:
    explicit DesktopCover(xcb_visualid_t visual)
        : m_window(xcb_generate_id(connection()))
        , m_colormap(xcb_generate_id(connection()))
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection())).data;
        xcb_create_colormap(connection(), XCB_COLORMAP_ALLOC_NONE, m_colormap, root(), visual);
        const uint32_t clear = 0;
        const uint32_t attributes[] = {clear, clear, m_colormap};
        xcb_create_window(connection(), 32, m_window, root(), 0, 0, screen->width_in_pixels,
                          screen->height_in_pixels, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_COLORMAP, attributes);
        const xcb_atom_t kind = atom("_NET_WM_WINDOW_TYPE_DESKTOP");
        xcb_change_property(connection(), XCB_PROP_MODE_REPLACE, m_window, atom("_NET_WM_WINDOW_TYPE"),
                            XCB_ATOM_ATOM, 32, 1, &kind);
        // It takes no focus: the popover above keeps the keyboard.
        constexpr uint32_t kInputHint = 1;
        const uint32_t hints[9] = {kInputHint, 0};
        xcb_change_property(connection(), XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_HINTS,
                            XCB_ATOM_WM_HINTS, 32, 9, hints);
        xcb_map_window(connection(), m_window);
        xcb_flush(connection());
    }

    ~DesktopCover() override
    {
        xcb_destroy_window(connection(), m_window);
        xcb_free_colormap(connection(), m_colormap);
        xcb_flush(connection());
    }

private:
    xcb_window_t m_window;
    xcb_colormap_t m_colormap;
};

} // namespace

bool isInUse()
{
    return connection() != nullptr;
}

PlatformChoice::PlatformChoice()
    : m_isChosen(qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
{
    if (m_isChosen)
        qputenv("QT_QPA_PLATFORM", "xcb");
}

PlatformChoice::~PlatformChoice()
{
    if (m_isChosen)
        qunsetenv("QT_QPA_PLATFORM");
}

bool isUnderWayland()
{
    return isInUse()
           && (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
               || qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland"));
}

bool supportsTranslucency()
{
    if (!isInUse())
        return true;
    const auto request = xcb_get_selection_owner(connection(), atom("_NET_WM_CM_S0"));
    const auto reply = owned(xcb_get_selection_owner_reply(connection(), request, nullptr));
    return reply && reply->owner != XCB_NONE;
}

void activate(QWidget& window)
{
    window.raise();
    window.activateWindow();
    if (isInUse())
        askWindowManager(window, atom("_NET_ACTIVE_WINDOW"), {.data32 = {kOnBehalfOfUser, XCB_CURRENT_TIME}});
}

void setShownInTaskBar(QWidget& window, bool isShown)
{
    if (!isInUse())
        return;
    const xcb_atom_t state = atom("_NET_WM_STATE");
    const xcb_atom_t skip = atom("_NET_WM_STATE_SKIP_TASKBAR");
    const xcb_window_t id = idOf(window);
    // The property is ours until the window is shown, and the window manager's from then on.
    if (window.windowHandle()->isVisible())
        askWindowManager(window, state, {.data32 = {!isShown, skip, XCB_ATOM_NONE, kOnBehalfOfUser}});
    else
        xcb_change_property(connection(), XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                            isShown ? 0 : 1, &skip);
}

bool hasTray()
{
    return trayOwner() != XCB_NONE;
}

std::unique_ptr<QObject> monitorTrayArrival(std::function<void()> handler)
{
    if (!isInUse())
        return std::make_unique<QObject>();
    return std::make_unique<TrayArrivalMonitor>(std::move(handler));
}

std::unique_ptr<QObject> dockInTray(QWidget& icon, std::function<void()> docked)
{
    const xcb_window_t tray = trayOwner();
    if (tray == XCB_NONE)
        return nullptr;
    icon.winId();
    auto docking = std::make_unique<DockingMonitor>(idOf(icon), std::move(docked));

    constexpr uint32_t kProtocolVersion = 0;
    constexpr uint32_t kMapped = 1;
    const uint32_t info[] = {kProtocolVersion, kMapped};
    const xcb_atom_t infoAtom = atom("_XEMBED_INFO");
    xcb_change_property(connection(), XCB_PROP_MODE_REPLACE, idOf(icon), infoAtom, infoAtom, 32, 2, info);

    constexpr uint32_t kRequestDock = 0;
    const xcb_client_message_event_t request{
        .response_type = XCB_CLIENT_MESSAGE,
        .format = 32,
        .window = tray,
        .type = atom("_NET_SYSTEM_TRAY_OPCODE"),
        .data = {.data32 = {XCB_CURRENT_TIME, kRequestDock, static_cast<uint32_t>(idOf(icon)), 0, 0}}};
    xcb_send_event(connection(), false, tray, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(connection());
    return docking;
}

bool isPointerButtonDown()
{
    if (!isInUse())
        return QGuiApplication::mouseButtons() != Qt::NoButton;
    constexpr uint16_t kButtons = XCB_KEY_BUT_MASK_BUTTON_1 | XCB_KEY_BUT_MASK_BUTTON_2
                                  | XCB_KEY_BUT_MASK_BUTTON_3 | XCB_KEY_BUT_MASK_BUTTON_4
                                  | XCB_KEY_BUT_MASK_BUTTON_5;
    const auto reply =
        owned(xcb_query_pointer_reply(connection(), xcb_query_pointer(connection(), root()), nullptr));
    return reply && (reply->mask & kButtons) != 0;
}

std::unique_ptr<QObject> coverDesktop()
{
    // The other Wayland compositors move the focus to the desktop's own window, or have none, so that a
    // desktop window of ours would stand in their way; and a window that is not clear would hide the desktop.
    const QStringList desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':');
    if (!isUnderWayland() || !desktops.contains(QLatin1String("GNOME"), Qt::CaseInsensitive)
        || !supportsTranslucency())
        return nullptr;
    const xcb_visualid_t visual = clearVisual();
    return visual == XCB_NONE ? nullptr : std::make_unique<DesktopCover>(visual);
}

std::unique_ptr<QObject> monitorClicks(std::function<void()> handler)
{
    if (!isInUse() || !ClickMonitor::extension().present)
        return nullptr;
    return std::make_unique<ClickMonitor>(std::move(handler));
}

std::unique_ptr<QObject> monitorFocusLoss(const QWidget& window, std::function<void()> handler)
{
    if (!isInUse())
        return nullptr;
    return std::make_unique<FocusMonitor>(idOf(window), std::move(handler));
}

} // namespace vantorel::X11
