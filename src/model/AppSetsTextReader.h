#pragma once

#include "AppSet.h"

#include <QByteArray>
#include <QList>
#include <optional>
#include <vector>

// Reads the stored sets' document in the one form AppSetsText writes for
// plain sets (compact, keys in order, no arrangement, known launch orders,
// dates and ids as written), straight from its text; none for a document in
// any other form, which then goes to the JSON reader. What it reads is what
// the JSON reader and RecordJson make of the same text, several times faster:
// a start with thousands of sets spent most of its time there.
namespace AppSetsTextReader {
// Where one set's text is in the document.
struct SetSpan {
    qsizetype at;
    qsizetype size;
};
// `spans`, when given, receives where each set read is in `text`.
std::optional<QList<AppSet>> read(const QByteArray& text, std::vector<SetSpan>* spans = nullptr);
} // namespace AppSetsTextReader
