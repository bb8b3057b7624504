#pragma once

#include "platform/linux/bus/PlasmaRunner.h"
#include "platform/linux/bus/ShellSearchProvider.h"

#include <QDBusConnection>

class DesktopSearch;

// The program's objects for the desktop's own search on a bus connection:
// GNOME Shell's search provider and KRunner's runner. Exported as soon as
// they are made, so that the call that started the program finds them once
// its name is claimed; they find nothing until setSearch() is called.
class DesktopSearchObjects {
public:
    explicit DesktopSearchObjects(QDBusConnection bus);
    ~DesktopSearchObjects();
    DesktopSearchObjects(const DesktopSearchObjects&) = delete;
    DesktopSearchObjects& operator=(const DesktopSearchObjects&) = delete;

    // False without a bus, or where another object holds their paths.
    bool exported() const { return m_exported; }
    void setSearch(DesktopSearch* search);

private:
    QDBusConnection m_bus;
    ShellSearchProvider m_provider;
    PlasmaRunner m_runner;
    bool m_exported = false;
};
