#pragma once

#include <QString>

// The user's private runtime folder ($XDG_RUNTIME_DIR, or the one Qt keeps
// when that is not set), for sockets and locks that no other user may reach
// or put in place: a folder owned by the user that no one else can enter.
namespace RuntimeFolder {

// Its absolute path, or empty with `why` saying what is wrong.
QString privatePath(QString& why);

} // namespace RuntimeFolder
