#pragma once

#include "Platform/desktop/StatusMenu.h"
#include "Platform/system/Folders.h"
#include "Platform/system/Subject.h"

#include <QGuiApplication>
#include <QIcon>

#include <optional>

namespace vantorel {

struct IconPixmap {
    int width = 0;
    int height = 0;
    QByteArray argb;
    BUS_FIELDS(width, height, argb)
};

struct ItemToolTip {
    QString iconName;
    QList<IconPixmap> icon;
    QString title;
    QString description;
    BUS_FIELDS(iconName, icon, title, description)
};

enum class TrayHost {
    none,
    statusNotifier,
    /// GNOME Shell draws StatusNotifier items but opens their menu on a primary click, and it keeps a tray
    /// of the older kind that passes each click on as it is. Its item stays unregistered, or it would show
    /// twice.
    shell,
};

/// The status item as an object on the bus. The properties, scriptable slots and signals are the protocol's.
class StatusNotifierItem : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category CONSTANT)
    Q_PROPERTY(QString Id READ id CONSTANT)
    Q_PROPERTY(QString Title READ title CONSTANT)
    Q_PROPERTY(QString Status READ status CONSTANT)
    Q_PROPERTY(QString IconName READ iconName CONSTANT)
    Q_PROPERTY(QString IconThemePath READ iconThemePath CONSTANT)
    Q_PROPERTY(QString IconAccessibleDesc READ iconAccessibleDesc NOTIFY NewToolTip)
    Q_PROPERTY(QList<vantorel::IconPixmap> IconPixmap READ pixmaps NOTIFY NewIcon)
    // The item never asks for attention and has no overlay, which hosts still read.
    Q_PROPERTY(QString AttentionIconName READ noIconName CONSTANT)
    Q_PROPERTY(QList<vantorel::IconPixmap> AttentionIconPixmap READ noPixmaps CONSTANT)
    Q_PROPERTY(QString OverlayIconName READ noIconName CONSTANT)
    Q_PROPERTY(QList<vantorel::IconPixmap> OverlayIconPixmap READ noPixmaps CONSTANT)
    Q_PROPERTY(vantorel::ItemToolTip ToolTip READ toolTip NOTIFY NewToolTip)
    Q_PROPERTY(bool ItemIsMenu READ isMenu CONSTANT)
    Q_PROPERTY(QDBusObjectPath Menu READ menuPath CONSTANT)
public:
    StatusNotifierItem();
    StatusNotifierItem(const StatusNotifierItem&) = delete;
    StatusNotifierItem& operator=(const StatusNotifierItem&) = delete;
    ~StatusNotifierItem() override;

    /// Registers with the panel, now and whenever one starts or ends. `hosted` tells the outcome each time.
    void start();

    void setIcon(const QIcon& icon);
    void setToolTip(const QString& text);

    StatusMenu menu;
    Subject<TrayHost> hosted;
    /// With the position that the panel gives, which is only a hint: panels disagree on what it means.
    Subject<Qt::MouseButton, QPoint> clicked;

public Q_SLOTS:
    Q_SCRIPTABLE void Activate(int x, int y) { clicked.send(Qt::LeftButton, {x, y}); }
    Q_SCRIPTABLE void ContextMenu(int x, int y) { clicked.send(Qt::RightButton, {x, y}); }

Q_SIGNALS:
    Q_SCRIPTABLE void NewIcon();
    Q_SCRIPTABLE void NewToolTip();

private Q_SLOTS:
    void hostsChanged();
    void hostRegistered();

private:
    static QString category() { return "ApplicationStatus"; }
    static QString id() { return Folders::instanceName(); }
    static QString title() { return QGuiApplication::applicationDisplayName(); }
    static QString status() { return "Active"; }
    static QString iconName() { return {}; }
    static QString iconThemePath();
    QString iconAccessibleDesc() const { return m_toolTip.isEmpty() ? title() : m_toolTip; }
    static QString noIconName() { return {}; }
    static QList<IconPixmap> noPixmaps() { return {}; }
    static bool isMenu() { return false; }
    static QDBusObjectPath menuPath() { return QDBusObjectPath(StatusMenu::kPath); }
    QList<IconPixmap> pixmaps() const;
    ItemToolTip toolTip() const { return {.title = m_toolTip}; }

    Task<> findHosts();
    Task<> findHost();
    void connectAnew();

    /// The name of the item's connection to the bus.
    QString m_connection;
    QIcon m_icon;
    mutable std::optional<QList<IconPixmap>> m_pixmaps;
    QString m_toolTip;
    bool m_isRegistered = false;
    /// A host has come since the item registered.
    bool m_mustRegisterAgain = false;
    /// The hosts have changed since the search under way began.
    bool m_isStale = false;
    TaskScope m_search;
};

} // namespace vantorel
