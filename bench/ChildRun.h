#pragma once

#include <QMap>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// One run of this benchmark's own program as a child: the time from its start
// to the line "painted", and every other "name value" line it printed.
struct ChildRun {
    double firstPaintMs = 0;
    QMap<QString, double> values;

    static ChildRun of(const QStringList& arguments, const QProcessEnvironment& environment);
};
