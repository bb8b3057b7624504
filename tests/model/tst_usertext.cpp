// A text in English and in the user's language: the window's form goes
// through the installed translators, the English one never does, and the
// arguments go into both forms at once.
#include "model/UserText.h"

#include <QCoreApplication>
#include <QTest>
#include <QTranslator>

namespace {
// A language of its own: each of the "Test" context's texts in brackets.
class BracketTranslator : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override {
        if (qstrcmp(context, "Test") != 0)
            return {};
        return QStringLiteral("[%1]").arg(QString::fromUtf8(source));
    }
};
} // namespace

class TestUserText : public QObject {
    Q_OBJECT

    BracketTranslator m_translator;

private Q_SLOTS:
    void initTestCase() { QVERIFY(QCoreApplication::installTranslator(&m_translator)); }

    void bothForms() {
        const UserText cause = UserText::translated("Test", "disk full");
        const UserText text = UserText::translated("Test", "Failed to save %1: %2",
                                                   {QStringLiteral("100% %2 done"), cause});
        QCOMPARE(text.english(), QStringLiteral("Failed to save 100% %2 done: disk full"));
        QCOMPARE(text.localized(), QStringLiteral("[Failed to save 100% %2 done: [disk full]]"));
    }

    void aPlainTextIsTheSameInBoth() {
        const UserText plain(QStringLiteral("Permission denied"));
        QCOMPARE(plain.english(), plain.localized());
        QVERIFY(UserText().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestUserText)
#include "tst_usertext.moc"
