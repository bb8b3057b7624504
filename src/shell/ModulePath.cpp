/*
 * Follows /proc/self/exe to the real binary and joins the given path to its folder, resolving `..`
 * steps.
 */
#include "ModulePath.h"

#include <QDir>
#include <QFileInfo>

namespace ModulePath {

QString of(const QString& relativeToBinary) {
    const QString binary = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (binary.isEmpty())
        return {};
    return QDir::cleanPath(QFileInfo(binary).absolutePath() + u'/' + relativeToBinary);
}

} // namespace ModulePath
