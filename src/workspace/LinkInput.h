#pragma once

#include <QString>

// The rules for a link typed into a launch configuration.
namespace LinkInput {

// Trimmed; returned as it is when the URL parser accepts it (absolute, or a
// relative reference such as a bare host) or it contains "://"; otherwise,
// and for a host with a port, with "https://" in front.
QString normalizedLinkInput(const QString& text);

// Not empty after trimming, and the normalised text parses as a URL.
bool isValidLinkInput(const QString& text);

// host:port, then a path, query or fragment or nothing: "localhost:8080",
// "192.168.1.2:8080/x", "[::1]:8080", "www.example.com:443/x". The URL syntax
// reads the host there as a scheme; a host is localhost, an IP address or a
// name with a dot, the port 1 to 65535 in digits. "mailto:a@b" is a scheme.
bool isHostAndPort(const QString& text);

} // namespace LinkInput
