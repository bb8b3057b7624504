/*
 * Checks the reading of desktop entries from raw bytes up to the values a catalogue needs: file
 * structure, escapes, lists, booleans, preferred languages, the program in an Exec line and the
 * search for that program in folders. Most tests are tables, where a function ending in _data
 * supplies rows that the function of the same name without that ending fetches and compares. Two
 * readers work on the same texts: DesktopEntryFile, which parses a whole file for lookups, and
 * EntryFields::read, which goes straight from the text to the chosen fields. The tests hold them
 * to the same result, so a change to the rules of one has to be made in the other as well.
 */
#include "catalog/DesktopContext.h"
#include "catalog/DesktopEntryFile.h"
#include "catalog/EntryFields.h"
#include "catalog/ProgramLookup.h"
#include "catalog/ShellWords.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using Optional = std::optional<QString>;
// QTest stores table cells as QVariant, so the column types used with addColumn and QFETCH must be
// known to the meta-type system.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<QByteArray>)

namespace {

const char group[] = "Desktop Entry";

// For texts that a test takes for granted as valid. A refused text ends the whole run through
// qFatal instead of failing one test, so tests that expect a refusal must call
// DesktopEntryFile::parse themselves.
DesktopEntryFile parsed(const QByteArray& text) {
    auto file = DesktopEntryFile::parse(text);
    if (!file)
        qFatal("fixture text does not parse");
    return *file;
}

void writeExecutable(const QString& path) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("#!/bin/sh\n");
    file.close();
    // A file newly created by QFile has no execute permission, so it has to be added.
    // setPermissions replaces the whole set, which is why reading and writing are named again.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace

// QTest runs the private slots as tests and pairs them with their _data slots by name, so renaming
// one of a pair means renaming the other.
class TestDesktopEntryReader : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Rows give a text and whether it is accepted at all. One bad line is enough to refuse the
    // entire text; there is no partial result.
    void keyFileStructure_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("parses");
        QTest::newRow("groups, comments, blank lines")
            << QByteArray(
                   "# c\n\n[Desktop Entry]\nName=A\n  # indented comment\n[Desktop Action x]\n")
            << true;
        QTest::newRow("blank after the group bracket")
            << QByteArray("[Desktop Entry] \t\nA=b\n") << true;
        QTest::newRow("pair before any group") << QByteArray("Name=A\n[Desktop Entry]\n") << false;
        QTest::newRow("line that is nothing") << QByteArray("[Desktop Entry]\nName\n") << false;
        QTest::newRow("empty key") << QByteArray("[Desktop Entry]\n=x\n") << false;
        QTest::newRow("bracket in a group name") << QByteArray("[Desk[top]\n") << false;
        QTest::newRow("text after the group bracket") << QByteArray("[Desktop Entry]x\n") << false;
        QTest::newRow("bracket in a key") << QByteArray("[Desktop Entry]\nNa]me=x\n") << false;
        QTest::newRow("locale of letters, '_', '@', '.', '-'")
            << QByteArray("[Desktop Entry]\nName[sr_RS@latin.UTF-8]=x\nName[zh-Hant]=y\n") << true;
        QTest::newRow("blank in a locale")
            << QByteArray("[Desktop Entry]\nName[de DE]=x\n") << false;
        QTest::newRow("text after a locale")
            << QByteArray("[Desktop Entry]\nName[de]x=y\n") << false;
        QTest::newRow("legacy encoding")
            << QByteArray("[Desktop Entry]\nEncoding=Legacy-Mixed\n") << false;
        // GLib's blanks are space, tab, form feed and the line ends, not a vertical tab.
        QTest::newRow("line of a form feed") << QByteArray("[Desktop Entry]\n\f\n\fA=b\n") << true;
        QTest::newRow("line of a vertical tab") << QByteArray("[Desktop Entry]\n\v\n") << false;
        QTest::newRow("UTF-8 encoding, any case")
            << QByteArray("[Desktop Entry]\nEncoding=utf-8\n") << true;
        // The encoding check applies to the group that comes first in the text, whatever its name.
        // Here that is "Desktop Action a", so the Encoding value under "Desktop Entry" is not
        // looked at.
        QTest::newRow("legacy encoding outside the start group")
            << QByteArray("[Desktop Action a]\n[Desktop Entry]\nEncoding=Legacy-Mixed\n") << true;
        // Counterpart of the row above: the start group is reopened after [a], and a key in its
        // second part still belongs to it, so the encoding is refused.
        QTest::newRow("legacy encoding in the start group named again")
            << QByteArray("[Desktop Entry]\n[a]\n[Desktop Entry]\nEncoding=Legacy-Mixed\n")
            << false;
        // With a locale the key is "Encoding[de]", not "Encoding", so its value is not checked as
        // an encoding.
        QTest::newRow("translated encoding")
            << QByteArray("[Desktop Entry]\nEncoding[de]=x\n") << true;
        // Where a line ends, and what its key may hold.
        QTest::newRow("\"\\r\\n\" line ends")
            << QByteArray("[Desktop Entry]\r\nA=b\r\n\r\n") << true;
        QTest::newRow("last line without a line end") << QByteArray("[Desktop Entry]\nA=b") << true;
        // Without a '\n' after it, the '\r' is no line end but text after the bracket, and unlike
        // a space or tab it is not accepted there.
        QTest::newRow("group last, then '\\r'")
            << QByteArray("[Desktop Entry]\nA=b\n[g]\r") << false;
        // The blanks between a key or its locale and '=' are dropped, and a lone '\r' counts as
        // one of them.
        QTest::newRow("blanks before '='")
            << QByteArray("[Desktop Entry]\nName[de] \t=x\nA\r=b\n") << true;
        QTest::newRow("blank before a locale")
            << QByteArray("[Desktop Entry]\nName [de]=x\n") << false;
        QTest::newRow("empty locale") << QByteArray("[Desktop Entry]\nName[]=x\n") << true;
        QTest::newRow("locale left open") << QByteArray("[Desktop Entry]\nName[de=x\n") << false;
        // The bytes are the letters é and α in UTF-8, so a locale is judged by decoded characters
        // and not limited to ASCII. The next row has the euro sign, which is no letter and is
        // refused.
        QTest::newRow("locale of other letters")
            << QByteArray("[Desktop Entry]\nName[\xc3\xa9\xce\xb1]=x\n") << true;
        QTest::newRow("locale of a symbol")
            << QByteArray("[Desktop Entry]\nName[\xe2\x82\xac]=x\n") << false;
        // The search for '=' must stop at the line end. If it ran on, "Name" would wrongly take
        // the 'x' of the following line.
        QTest::newRow("'=' only on the next line")
            << QByteArray("[Desktop Entry]\nName\n=x\n") << false;
        QTest::newRow("no '=' on the last line")
            << QByteArray("[Desktop Entry]\nA=b\nName\r\n") << false;
        // A leading '[' makes the line a group header even though it contains '=', and as a header
        // it lacks its closing bracket.
        QTest::newRow("key line starting with '['")
            << QByteArray("[Desktop Entry]\n[x=y\n") << false;
        QTest::newRow("empty group name") << QByteArray("[]\nA=b\n") << false;
        QTest::newRow("control character in a group name")
            << QByteArray("[Desk\ttop]\nA=b\n") << false;
    }
    void keyFileStructure() {
        QFETCH(QByteArray, text);
        QFETCH(bool, parses);
        const auto file = DesktopEntryFile::parse(text);
        QCOMPARE(file.has_value(), parses);
        // The scan's single pass refuses the same texts and finds the same values.
        const QList<QByteArray> languages{"de", "sr@latin", "de"};
        // "de" is listed twice on purpose, so that both ways of getting the fields also have to
        // agree when a language is repeated.
        const auto fields = EntryFields::read(text, languages);
        QCOMPARE(fields.has_value(), parses);
        // A failed QCOMPARE leaves the function, so reaching this point with a parsed file means
        // that fields holds a value too and may be dereferenced.
        if (file)
            QVERIFY(*fields == EntryFields::of(*file, languages));
    }

    // Both groups occur twice, with the action group first, so one text covers merging, order of
    // groups and the choice of the last value.
    void groupsAndLookups() {
        const QByteArray text("[Desktop Action new]\nName=New\n"
                              "[Desktop Entry]\r\n"
                              "Exec = first\n"
                              "Type=Application\n"
                              "[Desktop Action new]\nExec=tool --new\n"
                              "[Desktop Entry]\n"
                              "Exec=  second  \n");
        const DesktopEntryFile file = parsed(text);
        // Groups are listed once, in the order of their first appearance, although the text has
        // four headers.
        QCOMPARE(file.groups(), (QList<QByteArray>{"Desktop Action new", "Desktop Entry"}));
        QCOMPARE(file.startGroup(), QByteArrayView("Desktop Action new"));
        // A group named again is the same group; the last value of a key counts;
        // blanks around '=' go, blanks at the end stay.
        QCOMPARE(file.string(group, "Exec"), Optional(QStringLiteral("second  ")));
        QCOMPARE(file.string("Desktop Action new", "Exec"), Optional(QStringLiteral("tool --new")));
        QCOMPARE(file.string(group, "Type"), Optional(QStringLiteral("Application")));
        // "Name" is set in the action group alone. A lookup does not fall back to another group,
        // and a missing key or group gives no value rather than an empty text.
        QCOMPARE(file.string(group, "Name"), Optional());
        QCOMPARE(file.string("No Group", "Exec"), Optional());
        const auto fields = EntryFields::read(text);
        QVERIFY(fields && *fields == EntryFields::of(file));
        // The flag is about position: the text does contain "Desktop Entry", but another group
        // precedes it.
        QVERIFY(!fields->startsWithDesktopGroup);
        QCOMPARE(fields->exec, QByteArrayView("second  "));
        QCOMPARE(fields->name, std::nullopt);

        // As GLib, and so GIO's launch, has it: a vertical tab is part of a key.
        const DesktopEntryFile tabbed = parsed("[Desktop Entry]\nExec=good\n\vExec=other\n");
        QCOMPARE(tabbed.string(group, "Exec"), Optional(QStringLiteral("good")));
        QCOMPARE(tabbed.string(group, "\vExec"), Optional(QStringLiteral("other")));
    }

    // The backslashes are doubled for C++, so "\\s" is the two characters of the escape as a file
    // would hold them.
    void escapes_data() {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<Optional>("text");
        QTest::newRow("plain") << QByteArray("Text Editor") << Optional("Text Editor");
        QTest::newRow("known escapes")
            << QByteArray("\\sa\\tb\\nc\\rd\\\\e") << Optional(" a\tb\nc\rd\\e");
        QTest::newRow("unknown escape kept") << QByteArray("a\\qb") << Optional("a\\qb");
        // A text has no separators, so "\;" is an unknown escape here and keeps its backslash. The
        // list reading below turns the same bytes into a plain ';'.
        QTest::newRow("escaped separator kept in a text")
            << QByteArray("a\\;b") << Optional("a\\;b");
        QTest::newRow("final backslash dropped") << QByteArray("back\\") << Optional("back");
        QTest::newRow("UTF-8") << QByteArray("Caf\xc3\xa9") << Optional(QStringLiteral("Café"));
        // Bytes that are not valid UTF-8 give no value at all, not a text with replacement
        // characters.
        QTest::newRow("not UTF-8") << QByteArray("Caf\xe9") << Optional();
    }
    void escapes() {
        QFETCH(QByteArray, raw);
        QFETCH(Optional, text);
        QCOMPARE(DesktopEntryFile::unescapeString(raw), text);
    }

    void lists_data() {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<std::optional<QStringList>>("items");
        using L = std::optional<QStringList>;
        // An empty value is a valid list of no items, which differs from the missing value that a
        // refused list gives.
        QTest::newRow("empty") << QByteArray("") << L(QStringList{});
        // A final ';' closes the last item and does not open an empty one, so this row and the
        // next give the same two items. An empty item in the middle, as in "a;;b", does count.
        QTest::newRow("closing separator") << QByteArray("GNOME;KDE;") << L({"GNOME", "KDE"});
        QTest::newRow("no closing separator") << QByteArray("GNOME;KDE") << L({"GNOME", "KDE"});
        QTest::newRow("empty item kept") << QByteArray("a;;b") << L({"a", "", "b"});
        QTest::newRow("escaped separator") << QByteArray("a\\;b;c\\s;") << L({"a;b", "c "});
        // Stricter than a single text, where an unknown escape is kept: here one bad escape
        // discards the whole list, "KDE" included.
        QTest::newRow("unknown escape refuses the list") << QByteArray("KDE\\q;") << L();
    }
    void lists() {
        QFETCH(QByteArray, raw);
        QFETCH(std::optional<QStringList>, items);
        QCOMPARE(DesktopEntryFile::unescapeList(raw), items);
    }

    void booleans_data() {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<std::optional<bool>>("value");
        QTest::newRow("true") << QByteArray("true") << std::optional<bool>(true);
        // Blanks are allowed after the word, but the word itself must match exactly. Other
        // spellings give no value, which callers can tell apart from false.
        QTest::newRow("1, blanks after") << QByteArray("1  ") << std::optional<bool>(true);
        QTest::newRow("false") << QByteArray("false") << std::optional<bool>(false);
        QTest::newRow("0") << QByteArray("0") << std::optional<bool>(false);
        QTest::newRow("upper case") << QByteArray("TRUE") << std::optional<bool>();
        QTest::newRow("yes") << QByteArray("yes") << std::optional<bool>();
    }
    void booleans() {
        QFETCH(QByteArray, raw);
        QFETCH(std::optional<bool>, value);
        QCOMPARE(DesktopEntryFile::parseBoolean(raw), value);
    }

    void languageNames_data() {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QList<QByteArray>>("names");
        // Names run from the most specific to the least: the country is dropped before the
        // codeset, so "de.UTF-8" comes after "de_DE" and before "de". "C" closes the list.
        QTest::newRow("LANG with codeset")
            << QStringList{"LANG=de_DE.UTF-8"}
            << QList<QByteArray>{"de_DE.UTF-8", "de_DE", "de.UTF-8", "de", "C"};
        QTest::newRow("modifier") << QStringList{"LANG=sr_RS@latin"}
                                  << QList<QByteArray>{"sr_RS@latin", "sr@latin", "sr_RS", "sr",
                                                       "C"};
        // LANGUAGE wins even over LC_ALL. Its entries are expanded one by one in their order, so
        // "pt" is tried before "fr".
        QTest::newRow("LANGUAGE list first")
            << QStringList{"LANGUAGE=pt_BR:fr", "LC_ALL=de_DE", "LANG=en_US"}
            << QList<QByteArray>{"pt_BR", "pt", "fr", "C"};
        QTest::newRow("LC_ALL over LC_MESSAGES over LANG")
            << QStringList{"LC_ALL=fr_CA", "LC_MESSAGES=de_DE", "LANG=en_US"}
            << QList<QByteArray>{"fr_CA", "fr", "C"};
        // An empty LANGUAGE counts as not set, and the choice passes on to the next variable.
        QTest::newRow("LC_MESSAGES over LANG")
            << QStringList{"LANGUAGE=", "LC_MESSAGES=de_DE", "LANG=en_US"}
            << QList<QByteArray>{"de_DE", "de", "C"};
        QTest::newRow("nothing set") << QStringList{} << QList<QByteArray>{"C"};
    }
    void languageNames() {
        QFETCH(QStringList, environment);
        QFETCH(QList<QByteArray>, names);
        QProcessEnvironment env;
        // Splits at the first '=' and keeps everything after it as the value. The environment is
        // built by hand, so the settings of the machine running the test have no influence.
        for (const QString& pair : environment)
            env.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
        QCOMPARE(DesktopContext::languageNames(env), names);
    }

    void localizedNames_data() {
        QTest::addColumn<QList<QByteArray>>("languages");
        QTest::addColumn<Optional>("name");
        QTest::newRow("country first")
            << QList<QByteArray>{"de_DE", "de", "C"} << Optional("Deutschland");
        QTest::newRow("language") << QList<QByteArray>{"de_AT", "de", "C"} << Optional("Deutsch");
        // The "it" translation is the byte 0xff, which is not UTF-8. It is passed over and the
        // search goes on to "fr" instead of giving up.
        QTest::newRow("later language")
            << QList<QByteArray>{"it", "fr", "C"} << Optional("Français");
        // "ja" appears only on GenericName and in the action group. Neither may serve as the
        // entry's Name, so the untranslated value is used.
        QTest::newRow("untranslated") << QList<QByteArray>{"ja", "C"} << Optional("Plain");
        QTest::newRow("a language named twice")
            << QList<QByteArray>{"de", "it", "de"} << Optional("Deutsch");
    }
    void localizedNames() {
        QFETCH(QList<QByteArray>, languages);
        QFETCH(Optional, name);
        // The literal is broken after "\xa7" because a hex escape takes in as many hex digits as
        // follow, and the 'a' of "ais" would become part of it.
        const QByteArray text("[Desktop Entry]\nName=Plain\nName[de]=Deutsch\n"
                              "Name[de_DE]=Deutschland\nName[fr]=Fran\xc3\xa7"
                              "ais\nName[it]=\xff\nGenericName[ja]=x\n[Desktop Action a]\n"
                              "Name[ja]=Action\n");
        QCOMPARE(parsed(text).localeString(group, "Name", languages), name);
        QCOMPARE(EntryFields::read(text, languages)->localizedName(), name);
    }

    // No value means that the line names no program or that it cannot be split into words. The
    // whole line has to be well formed, not just its first word.
    void execPrograms_data() {
        QTest::addColumn<QByteArray>("exec");
        QTest::addColumn<std::optional<QByteArray>>("program");
        using P = std::optional<QByteArray>;
        QTest::newRow("first word") << QByteArray("gedit %U") << P("gedit");
        QTest::newRow("leading blanks") << QByteArray("  \tgedit") << P("gedit");
        QTest::newRow("double quotes")
            << QByteArray("\"/opt/My App/run\" --x") << P("/opt/My App/run");
        QTest::newRow("single quotes") << QByteArray("'my tool' %f") << P("my tool");
        QTest::newRow("escaped blank") << QByteArray("my\\ tool %f") << P("my tool");
        QTest::newRow("escaped quote in quotes") << QByteArray("\"a\\\"b\" x") << P("a\"b");
        // Quoted and bare pieces without a blank between them form one word: ab, then 'c d', then
        // "e" give "abc de".
        QTest::newRow("joined quoting") << QByteArray("ab'c d'\"e\"") << P("abc de");
        QTest::newRow("hash inside a word") << QByteArray("a#b c") << P("a#b");
        QTest::newRow("comment") << QByteArray("#tool") << P();
        // A '#' that begins a word opens a comment; one at the very end leaves it open.
        QTest::newRow("comment after the program") << QByteArray("true # note") << P("true");
        QTest::newRow("'#' last, after a blank") << QByteArray("true #") << P();
        QTest::newRow("'#' alone") << QByteArray("#") << P();
        QTest::newRow("'#' last, after a line break") << QByteArray("true\n#") << P();
        QTest::newRow("'##' last") << QByteArray("true ##") << P("true");
        QTest::newRow("'#' last, after a tab: a word") << QByteArray("true\t#") << P("true");
        QTest::newRow("'#' last, inside a word") << QByteArray("true a#") << P("true");
        QTest::newRow("comment ended by a line break") << QByteArray("true #\nx") << P("true");
        QTest::newRow("comment first, program after") << QByteArray("#c\ntrue") << P("true");
        QTest::newRow("blank") << QByteArray("   ") << P();
        QTest::newRow("open double quote") << QByteArray("\"tool --x") << P();
        // The first word "tool" is already complete, yet the quote left open further on refuses
        // the line. The final backslash in the next row does the same.
        QTest::newRow("open single quote") << QByteArray("tool 'x") << P();
        QTest::newRow("final backslash") << QByteArray("tool \\") << P();
    }
    void execPrograms() {
        QFETCH(QByteArray, exec);
        QFETCH(std::optional<QByteArray>, program);
        QCOMPARE(ShellWords::program(exec), program);
    }

    // The first folder holds only things that must not count as programs, while the real one sits
    // in the second, so finding "tool" also shows that the search moves on past the first.
    void programLookup() {
        QTemporaryDir first;
        QTemporaryDir second;
        writeExecutable(second.filePath("tool"));
        QFile plain(first.filePath("plain"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        QVERIFY(QDir(first.path()).mkdir("folder"));

        ProgramLookup programs(QFile::encodeName(first.path() + u':' + second.path()));
        QVERIFY(programs.exists("tool"));
        // A full path is accepted as well as a bare name.
        QVERIFY(programs.exists(QFile::encodeName(second.filePath("tool"))));
        QVERIFY(!programs.exists("plain"));
        // A folder usually has its execute bits set, so checking permissions alone would take it
        // for a program.
        QVERIFY(!programs.exists("folder"));
        QVERIFY(!programs.exists("missing"));
        QVERIFY(!programs.exists(""));

        // Each folder is listed once per lookup: a program added later is seen
        // by the next scan's lookup, not this one.
        writeExecutable(second.filePath("later"));
        // The earlier lookups have already listed the second folder. Without them the listing
        // could happen here and would include the new file.
        QVERIFY(!programs.exists("later"));
        QVERIFY(ProgramLookup(QFile::encodeName(second.path())).exists("later"));
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc file is included below because
// the class with Q_OBJECT is defined in a source file, not in a header.
QTEST_GUILESS_MAIN(TestDesktopEntryReader)
#include "tst_desktopentryreader.moc"
