#include "tests/support/VirtualScreen.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <span>

namespace vantorel::test {
namespace {

VirtualScreen* existing = nullptr;

/// Sends a request and waits for its reply, which is null if the window has gone meanwhile.
template <auto request, auto reply>
auto ask(const auto& connection, auto... arguments)
{
    auto* answer = reply(connection.get(), request(connection.get(), arguments...), nullptr);
    return std::shared_ptr<std::remove_pointer_t<decltype(answer)>>(answer, &std::free);
}

xcb_atom_t atom(const auto& connection, QByteArrayView name)
{
    return ask<xcb_intern_atom, xcb_intern_atom_reply>(connection, false, name.size(), name.data())->atom;
}

void atPosition(QPoint position, const QStringList& command)
{
    const QStringList move{"mousemove", QString::number(position.x()), QString::number(position.y())};
    ChildProcess::run("xdotool", move + command);
}

} // namespace

VirtualScreen::VirtualScreen(QSize size)
    : m_earlier(existing)
    , m_earlierDisplay(qgetenv("DISPLAY"))
    , m_size(size)
    , m_server({.program = "Xvfb",
                .arguments = {"-displayfd", "1", "-noreset", "-nolisten", "tcp", "-extension", "GLX",
                              "-screen", "0", QString("%1x%2x24").arg(size.width()).arg(size.height())},
                .stopSignal = SIGTERM})
    , m_connection(nullptr, &xcb_disconnect)
{
    m_server.await([this] { return m_server.output().endsWith('\n'); });
    qputenv("DISPLAY", ':' + m_server.output().trimmed());
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("NO_AT_BRIDGE", "1");

    m_connection.reset(xcb_connect(nullptr, nullptr));
    if (xcb_connection_has_error(m_connection.get()))
        throw std::runtime_error("Cannot connect to Xvfb");
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection.get())).data->root;

    m_windowManager.emplace(ChildProcess::Command{"openbox", {"--sm-disable", "--startup", "echo ready"}});
    m_windowManager->await([this] { return m_windowManager->output().contains("ready"); });
    existing = this;
}

VirtualScreen::~VirtualScreen()
{
    existing = m_earlier;
    if (m_earlier)
        qputenv("DISPLAY", m_earlierDisplay);
}

VirtualScreen& VirtualScreen::current()
{
    if (!existing)
        throw std::logic_error("There is no virtual screen");
    return *existing;
}

void VirtualScreen::click(QPoint position, Qt::MouseButton button) const
{
    atPosition(position, {"click", "--delay", "0", button == Qt::RightButton ? "3" : "1"});
}

void VirtualScreen::doubleClick(QPoint position) const
{
    atPosition(position, {"click", "--delay", "0", "--repeat", "2", "1"});
}

void VirtualScreen::movePointer(QPoint position) const
{
    atPosition(position, {});
}

void VirtualScreen::press(const QString& keys) const
{
    ChildProcess::run("xdotool", {"key", keys});
}

void VirtualScreen::type(const QString& text) const
{
    ChildProcess::run("xdotool", {"type", "--", text});
}

void VirtualScreen::awaitWindowManager() const
{
    // A window manager takes its events in turn, and answers this question about a window of nobody's by
    // writing a property on it: once that is there, whatever came before has had its effect.
    xcb_connection_t* const connection = m_connection.get();
    const xcb_window_t probe = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, probe, m_root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_client_message_event_t question{.response_type = XCB_CLIENT_MESSAGE,
                                        .format = 32,
                                        .window = probe,
                                        .type = atom(m_connection, "_NET_REQUEST_FRAME_EXTENTS")};
    xcb_send_event(connection, false, m_root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&question));
    xcb_flush(connection);
    blockUntil([&] { return !property(probe, "_NET_FRAME_EXTENTS").isEmpty(); },
               [] { return QString("The window manager answers nothing"); });
    xcb_destroy_window(connection, probe);
    xcb_flush(connection);
}

QImage VirtualScreen::capture(const QRect& area) const
{
    const auto pixels =
        ask<xcb_get_image, xcb_get_image_reply>(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, area.x(),
                                                area.y(), area.width(), area.height(), ~0U);
    if (!pixels)
        throw std::out_of_range("That lies outside the screen");
    return QImage(xcb_get_image_data(pixels.get()), area.width(), area.height(), QImage::Format_RGB32)
        .convertedTo(QImage::Format_RGB888);
}

QRect VirtualScreen::dockedIcon() const
{
    for (const xcb_window_t panel : descendants(m_root)) {
        if (!property(panel, "WM_CLASS").contains("trayer"))
            continue;
        for (const xcb_window_t icon : descendants(panel)) {
            if (property(icon, "_XEMBED_INFO").isEmpty())
                continue;
            const auto state =
                ask<xcb_get_window_attributes, xcb_get_window_attributes_reply>(m_connection, icon);
            const auto size = ask<xcb_get_geometry, xcb_get_geometry_reply>(m_connection, icon);
            const auto origin = ask<xcb_translate_coordinates, xcb_translate_coordinates_reply>(
                m_connection, icon, m_root, 0, 0);
            if (state && size && origin && state->map_state == XCB_MAP_STATE_VIEWABLE && size->width > 1)
                return {origin->dst_x, origin->dst_y, size->width, size->height};
        }
    }
    return {};
}

QStringList VirtualScreen::windowTitles() const
{
    return titlesIn("_NET_CLIENT_LIST");
}

QString VirtualScreen::activeWindowTitle() const
{
    return titlesIn("_NET_ACTIVE_WINDOW").value(0);
}

bool VirtualScreen::isActiveWindowFocused() const
{
    const quintptr active = activeWindow();
    return active != 0 && active == focusedWindow();
}

quintptr VirtualScreen::activeWindow() const
{
    const QByteArray active = property(m_root, "_NET_ACTIVE_WINDOW");
    return active.size() >= qsizetype(sizeof(xcb_window_t))
               ? *reinterpret_cast<const xcb_window_t*>(active.data())
               : 0;
}

QStringList VirtualScreen::titlesIn(QByteArrayView windowList) const
{
    const QByteArray list = property(m_root, windowList);
    QStringList titles;
    for (const xcb_window_t window :
         std::span(reinterpret_cast<const xcb_window_t*>(list.data()), list.size() / sizeof(xcb_window_t)))
        titles << QString::fromUtf8(property(window, "_NET_WM_NAME"));
    return titles;
}

bool VirtualScreen::hasState(quintptr window, QByteArrayView state) const
{
    return lists(window, "_NET_WM_STATE", atom(m_connection, state));
}

quintptr VirtualScreen::focusedWindow() const
{
    return ask<xcb_get_input_focus, xcb_get_input_focus_reply>(m_connection)->focus;
}

bool VirtualScreen::lists(quint32 window, QByteArrayView name, quint32 value) const
{
    const QByteArray bytes = property(window, name);
    const std::span values(reinterpret_cast<const quint32*>(bytes.data()), bytes.size() / sizeof(quint32));
    return std::ranges::count(values, value) > 0;
}

QByteArray VirtualScreen::property(quint32 window, QByteArrayView name) const
{
    const auto value = ask<xcb_get_property, xcb_get_property_reply>(
        m_connection, false, window, atom(m_connection, name), XCB_ATOM_ANY, 0, 256);
    if (!value)
        return {};
    return {static_cast<const char*>(xcb_get_property_value(value.get())),
            xcb_get_property_value_length(value.get())};
}

QList<quint32> VirtualScreen::descendants(quint32 window) const
{
    QList<quint32> found;
    if (const auto tree = ask<xcb_query_tree, xcb_query_tree_reply>(m_connection, window)) {
        for (const xcb_window_t child : std::span(xcb_query_tree_children(tree.get()), tree->children_len))
            found << child << descendants(child);
    }
    return found;
}

Panel::Panel()
    : ChildProcess(
          {"trayer", {"--edge", "top", "--align", "left", "--height", "28", "--SetPartialStrut", "true"}})
{}

} // namespace vantorel::test
