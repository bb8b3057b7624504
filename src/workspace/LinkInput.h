#pragma once

#include <QString>

// The rules for a link typed into a launch configuration.
namespace LinkInput {

// Trimmed; returned as it is when the URL parser accepts it (absolute, or a
// relative reference such as a bare host) or it contains "://"; otherwise
// with "https://" in front.
QString normalizedLinkInput(const QString& text);

// Not empty after trimming, and the normalised text parses as a URL.
bool isValidLinkInput(const QString& text);

} // namespace LinkInput
