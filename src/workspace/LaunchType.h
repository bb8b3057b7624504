#pragma once

#include <QString>
#include <array>

// The kind of launch configuration being edited: files, or web links.
enum class LaunchType { file, url };

inline constexpr std::array<LaunchType, 2> allLaunchTypes{LaunchType::file, LaunchType::url};

inline QString launchTypeText(LaunchType type) {
    return type == LaunchType::file ? QStringLiteral("File") : QStringLiteral("URL");
}
