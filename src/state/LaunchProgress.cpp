#include "LaunchProgress.h"

#include <algorithm>

int LaunchProgress::begin() {
    const int key = m_nextKey++;
    m_running.prepend({key, std::nullopt});
    return key;
}

void LaunchProgress::show(int launch, const QString& name) {
    m_running.removeIf([launch](const Running& r) { return r.launch == launch; });
    m_running.append({launch, name});
    m_current = name;
}

void LaunchProgress::end(int launch) {
    m_running.removeIf([launch](const Running& r) { return r.launch == launch; });
    if (m_running.isEmpty()) {
        m_current.reset();
        return;
    }
    // The latest name of those still running; none has shown one yet: the
    // name stays as it was.
    const auto latest = std::find_if(m_running.crbegin(), m_running.crend(),
                                     [](const Running& r) { return r.name.has_value(); });
    if (latest != m_running.crend())
        m_current = latest->name;
}

void LaunchProgress::clear() {
    m_running.clear();
    m_current.reset();
}
