#pragma once

#include <QByteArray>
#include <cstring>
#include <optional>
#include <sys/socket.h>
#include <sys/un.h>

// The address of the Unix socket at `path`, in the file system's encoding;
// none when the path is empty or longer than an address holds.
inline std::optional<sockaddr_un> unixSocketAddress(const QByteArray& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || size_t(path.size()) >= sizeof address.sun_path)
        return std::nullopt;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return address;
}
