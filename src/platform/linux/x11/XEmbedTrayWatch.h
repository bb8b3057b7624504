#pragma once

#include <QObject>
#include <memory>
#include <xcb/xcb.h>

class QSocketNotifier;
class XcbConnection;

// An XEmbed tray on the X screen: the owner of the selection
// _NET_SYSTEM_TRAY_S<screen>, which announces itself with a MANAGER message
// to the root window when it takes the selection.
class XEmbedTrayWatch : public QObject {
    Q_OBJECT

public:
    explicit XEmbedTrayWatch(std::unique_ptr<XcbConnection> connection, QObject* parent = nullptr);
    ~XEmbedTrayWatch() override;

    // Whether the selection had an owner when the watch began.
    bool ownerAtStart() const { return m_ownerAtStart; }

Q_SIGNALS:
    void managerAppeared();

private:
    void readEvents();

    std::unique_ptr<XcbConnection> m_connection;
    QSocketNotifier* m_notifier = nullptr;
    xcb_atom_t m_selection = XCB_NONE;
    xcb_atom_t m_manager = XCB_NONE;
    bool m_ownerAtStart = false;
};
