/*
 * Registers the two search objects on the bus for as long as it lives and points both at the same
 * DesktopSearch.
 */
#include "platform/linux/bus/DesktopSearchObjects.h"

DesktopSearchObjects::DesktopSearchObjects(QDBusConnection bus) : m_bus(std::move(bus)) {
    if (!m_bus.isConnected())
        return;
    const bool provider = m_bus.registerObject(ShellSearchProvider::objectPath, &m_provider,
                                               QDBusConnection::ExportScriptableSlots);
    // Tried even if the first registration failed, so one object can be reachable while exported()
    // is false.
    const bool runner = m_bus.registerObject(PlasmaRunner::objectPath, &m_runner,
                                             QDBusConnection::ExportScriptableSlots);
    m_exported = provider && runner;
}

DesktopSearchObjects::~DesktopSearchObjects() {
    if (!m_bus.isConnected())
        return;
    m_bus.unregisterObject(ShellSearchProvider::objectPath);
    m_bus.unregisterObject(PlasmaRunner::objectPath);
}

void DesktopSearchObjects::setSearch(DesktopSearch* search) {
    m_provider.setSearch(search);
    m_runner.setSearch(search);
}
