#pragma once

#include <QString>
#include <optional>

// Which application opens a kind of file by default (mimeapps.list and the
// desktop's own lists).
class DefaultApplications {
public:
    virtual ~DefaultApplications() = default;
    // The desktop file ID of the default application for `mimeType`, if any.
    virtual std::optional<QString> defaultApplicationFor(const QString& mimeType) = 0;
};
