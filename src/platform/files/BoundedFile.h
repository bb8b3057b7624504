#pragma once

#include "UniqueFd.h"

#include <QByteArray>
#include <QString>
#include <optional>

// Reads a file whose contents come from outside (an application folder, a file
// the user names): only a regular file of bounded size, opened without
// blocking, so that neither a FIFO nor a device nor a huge file can hold the
// program.
namespace BoundedFile {

enum class Refusal { none, cannotOpen, folder, notRegular, tooLarge, readFailed };

struct Contents {
    std::optional<QByteArray> bytes; // none when refused
    Refusal refusal = Refusal::none;
    int errorNumber = 0; // errno of a failed open or read
};

struct Opened {
    UniqueFd descriptor; // invalid when refused
    qint64 size = 0;
    Refusal refusal = Refusal::none;
    int errorNumber = 0;
};

// `name` relative to the folder descriptor `folder` (AT_FDCWD for a path), links followed.
Opened open(int folder, const char* name, qint64 maxSize);
Contents read(int folder, const char* name, qint64 maxSize);

struct Outcome {
    Refusal refusal = Refusal::none;
    int errorNumber = 0;
};
// The same reading into `bytes`, whose storage is kept from one file to the
// next: a scan of many files allocates once, not once a file. `bytes` holds
// the contents where nothing was refused.
Outcome read(int folder, const char* name, qint64 maxSize, QByteArray& bytes);

// A sentence for the user: why the file was not read.
QString refusalText(const Contents& contents, qint64 maxSize);

} // namespace BoundedFile
