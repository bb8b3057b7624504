#pragma once

#include "platform/LineSink.h"

#include <QStringList>

// Keeps the diagnostic lines written, for a test to read.
class RecordedLines final : public LineSink {
public:
    void writeLine(const QString& line) override { lines.append(line); }
    QStringList lines;
};
