#pragma once

#include <QString>

// Text bound for a terminal. Names come from the user, from desktop entries
// and from file names, so each character a terminal would act on instead of
// showing is written as an escape: the C0 controls, DEL, the C1 controls (a
// terminal reads U+009B as CSI) and the bidirectional embeddings, overrides
// and isolates (which reorder the rest of the line).
namespace TerminalText {

// One line of text: \t \n \r \e and \\ as such, the other C0 controls and DEL
// as \xHH, the rest as \uHHHH.
QString escaped(const QString& text);

// A JSON document: the same characters as \uHHHH, which is what they mean in
// a JSON string; tab, line feed and carriage return, the white space allowed
// between values, stay as they are.
QString escapedJson(const QString& json);

} // namespace TerminalText
