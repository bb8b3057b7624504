#include "ShellWords.h"

#include <algorithm>

namespace ShellWords {

namespace {

// Removes the quoting of one word: outside quotes a backslash takes the next
// character literally (a backslash-newline vanishes); inside "..." only
// \" \\ \` \$ and backslash-newline are escapes; '...' takes everything.
QByteArray unquoted(QByteArrayView word) {
    QByteArray out;
    out.reserve(word.size());
    qsizetype i = 0;
    while (i < word.size()) {
        const char c = word[i];
        if (c == '\\') {
            if (++i < word.size()) {
                if (word[i] != '\n')
                    out.append(word[i]);
                ++i;
            }
        } else if (c == '\'') {
            for (++i; i < word.size() && word[i] != '\''; ++i)
                out.append(word[i]);
            ++i;
        } else if (c == '"') {
            for (++i; i < word.size() && word[i] != '"'; ++i) {
                if (word[i] == '\\' && i + 1 < word.size()) {
                    const char next = word[i + 1];
                    if (next == '"' || next == '\\' || next == '`' || next == '$' || next == '\n') {
                        out.append(next);
                        ++i;
                        continue;
                    }
                }
                out.append(word[i]);
            }
            ++i;
        } else {
            out.append(c);
            ++i;
        }
    }
    return out;
}

} // namespace

std::optional<QByteArray> program(QByteArrayView line) {
    // Most lines quote, escape and comment nothing: the first word is the program.
    const auto special = [](char c) {
        return c == '\'' || c == '"' || c == '\\' || c == '#' || c == '\n';
    };
    if (std::none_of(line.begin(), line.end(), special)) {
        const auto blank = [](char c) { return c == ' ' || c == '\t'; };
        const auto start = std::find_if_not(line.begin(), line.end(), blank);
        if (start == line.end())
            return std::nullopt;
        return QByteArray(start, std::find_if(start, line.end(), blank) - start);
    }
    // Splits into words as GLib's tokenizer does, keeping the quoting for unquoted().
    std::optional<QByteArray> first;
    QByteArray current;
    bool inWord = false;
    char quote = '\0'; // '\'', '"', '\\' (after a backslash) or '#' (in a comment)
    bool escapedByOddBackslashes = false;
    auto endWord = [&] {
        if (inWord && !first)
            first = current;
        current.clear();
        inWord = false;
    };
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quote == '\\') {
            if (c != '\n') {
                inWord = true;
                current.append('\\').append(c);
            }
            quote = '\0';
        } else if (quote == '#') {
            while (i < line.size() && line[i] != '\n')
                ++i;
            quote = '\0';
            if (i == line.size())
                break;
        } else if (quote) {
            if (c == quote && !(quote == '"' && escapedByOddBackslashes))
                quote = '\0';
            inWord = true;
            current.append(c);
        } else {
            switch (c) {
            case '\n':
                endWord();
                break;
            case ' ':
            case '\t':
                if (!current.isEmpty())
                    endWord();
                break;
            case '\'':
            case '"':
                inWord = true;
                current.append(c);
                quote = c;
                break;
            case '\\':
                quote = c;
                break;
            case '#':
                if (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\n') {
                    quote = c;
                } else {
                    inWord = true;
                    current.append(c);
                }
                break;
            default:
                inWord = true;
                current.append(c);
                break;
            }
        }
        escapedByOddBackslashes = c == '\\' ? !escapedByOddBackslashes : false;
    }
    endWord();
    // A quote, an escape or a comment still open at the end is an error: GLib
    // reads a '#' that begins a word as the last character as an open comment.
    if (quote || !first)
        return std::nullopt;
    return unquoted(*first);
}

} // namespace ShellWords
