#include "WindowStateFile.h"

#include <QDir>
#include <QSettings>

namespace {
const QString sizeKey = QStringLiteral("window/size");
}

QString WindowStateFile::defaultPath() {
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/vantorelle/state.conf");
}

WindowStateFile::WindowStateFile(QString path) : m_path(std::move(path)) {}

std::optional<QSize> WindowStateFile::windowSize() const {
    const QSettings state(m_path, QSettings::IniFormat);
    const QSize size = state.value(sizeKey).toSize();
    if (!size.isValid() || size.isEmpty())
        return std::nullopt;
    return size;
}

void WindowStateFile::setWindowSize(const QSize& size) {
    QSettings state(m_path, QSettings::IniFormat);
    state.setValue(sizeKey, size);
    state.sync();
}
