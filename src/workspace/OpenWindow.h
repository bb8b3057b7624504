#pragma once

#include "model/AppPlacement.h"

#include <QString>
#include <QStringList>

// A window open now, as capturing a set sees it.
struct OpenWindow {
    QString title;
    // What may name its application, strongest sign first: the application ID
    // the toolkit set, the entry its launcher recorded, its window class.
    QStringList names;
    AppPlacement placement; // its workspace and place; bundleId left empty
    int left = 0;           // where it starts on screen, for the order left to right
};
