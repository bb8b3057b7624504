/*
 * Holds one list of strings tagged as files or links. The constructor is private, so an action is
 * built through files() or urls(), and equality and hash both cover tag and list, so equal actions
 * hash alike.
 */
#pragma once

#include <QHashFunctions>
#include <QStringList>

// What an application is handed at launch: files (paths) or web links.
class LaunchAction {
public:
    enum class Kind { files, urls };

    static LaunchAction files(QStringList paths) { return {Kind::files, std::move(paths)}; }
    static LaunchAction urls(QStringList links) { return {Kind::urls, std::move(links)}; }

    Kind kind() const { return m_kind; }
    const QStringList& items() const { return m_items; }

    friend bool operator==(const LaunchAction&, const LaunchAction&) = default;

private:
    LaunchAction(Kind kind, QStringList items) : m_kind(kind), m_items(std::move(items)) {}

    Kind m_kind;
    QStringList m_items;
};

inline size_t qHash(const LaunchAction& action, size_t seed = 0) {
    return qHashMulti(seed, static_cast<int>(action.kind()), action.items());
}
