#pragma once

#include <QSize>
#include <QString>
#include <optional>

// The window's own state between starts (its size), in
// $XDG_STATE_HOME/vantorelle/state.conf: never in the settings of the sets,
// so that a resize touches neither their file nor its lock. The size is all
// it holds; it is written as QSettings writes it.
class WindowStateFile {
public:
    static QString defaultPath();
    explicit WindowStateFile(QString path = defaultPath());

    std::optional<QSize> windowSize() const;
    void setWindowSize(const QSize& size);

private:
    QString m_path;
};
