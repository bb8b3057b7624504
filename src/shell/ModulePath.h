#pragma once

#include <QString>

namespace ModulePath {

// A module of the program, by its path relative to the binary itself (not to
// the link or the name it was started by), the same in the build tree and
// where it is installed; empty when the binary's own folder is not known.
QString of(const QString& relativeToBinary);

} // namespace ModulePath
