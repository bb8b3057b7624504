#pragma once

#include <QIcon>

// The program's own icon, from its resources.
namespace ProgramIcon {
QIcon icon();
} // namespace ProgramIcon
