#pragma once

#include <QString>
#include <cstdio>

// Where one-line diagnostics go that the user need not see.
class LineSink {
public:
    virtual ~LineSink() = default;
    virtual void writeLine(const QString& line) = 0;
};

// The real sink: standard output, flushed per line.
class StandardOutputLines final : public LineSink {
public:
    void writeLine(const QString& line) override {
        const QByteArray bytes = line.toLocal8Bit() + '\n';
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        std::fflush(stdout);
    }
};
