#pragma once

#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <functional>

// How a generated user's sets are named, from their number; a name may draw on
// the generator that also picks the sets' applications.
using SetNamer = std::function<QString(int index, QRandomGenerator& random)>;

// What a generated user holds.
struct GeneratedUser {
    qsizetype apps = 0;
    qsizetype sets = 0;
    QStringList appIds; // of the applications, by name
};

// A user of its own below `root`: `appCount` generated applications, their
// catalogue cached and fresh so that the program starts without a scan, and
// `setCount` sets of two to nine of them. `environment` is pointed at it: its
// home, its XDG folders and the search path of the applications' programs.
GeneratedUser generateUser(const QString& root, int appCount, int setCount, const SetNamer& name,
                           QProcessEnvironment& environment);
