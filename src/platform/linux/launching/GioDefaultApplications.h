#pragma once

#include "platform/DefaultApplications.h"

// Default applications as GIO finds them (the MIME applications lists and
// mimeinfo.cache of the XDG folders).
class GioDefaultApplications final : public DefaultApplications {
public:
    std::optional<QString> defaultApplicationFor(const QString& mimeType) override;
};
