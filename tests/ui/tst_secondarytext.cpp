// Secondary text reads in every palette: at least 4.5:1 against the window
// and a view's base, measured on the welcome page and the controls that use
// it. Run twice: offscreen, and under X11 with Plasma's Breeze Dark colours
// read by Qt from a kdeglobals file (XDG_CURRENT_DESKTOP=KDE).
#include "DarkPalette.h"
#include "ui/app/WelcomePage.h"
#include "ui/controls/EmptyStateView.h"
#include "ui/controls/UiStyle.h"

#include <QApplication>
#include <QLabel>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <memory>

class TestSecondaryText : public QObject {
    Q_OBJECT

    QPalette m_platform;

    static bool underPlasma() { return qgetenv("XDG_CURRENT_DESKTOP") == "KDE"; }

    // Every label in `page` drawn in a colour other than the text colour.
    static void checkSecondaryLabels(QWidget* page) {
        const QList<QLabel*> labels = page->findChildren<QLabel*>();
        int measured = 0;
        for (QLabel* label : labels) {
            const QPalette palette = label->palette();
            const QColor colour = palette.color(QPalette::WindowText);
            if (colour == QApplication::palette().color(QPalette::WindowText) ||
                label->text().isEmpty())
                continue;
            ++measured;
            const double ratio = UiStyle::contrast(colour, palette.color(QPalette::Window));
            QVERIFY2(ratio >= UiStyle::minimumContrast,
                     qPrintable(QStringLiteral("\"%1\": %2:1").arg(label->text()).arg(ratio)));
        }
        QVERIFY(measured > 0);
    }

private Q_SLOTS:
    void initTestCase() {
        m_platform = QApplication::palette();
        if (underPlasma()) {
            // Qt took the fixture's colours: Breeze Dark's window and view.
            QCOMPARE(m_platform.color(QPalette::Window), QColor(49, 54, 59));
            QCOMPARE(m_platform.color(QPalette::Base), QColor(35, 38, 41));
        }
    }

    void secondaryTextReads_data() {
        QTest::addColumn<QPalette>("palette");
        if (underPlasma()) {
            QTest::newRow("Plasma, Breeze Dark") << m_platform;
            return;
        }
        std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        QTest::newRow("Fusion light") << fusion->standardPalette();
        QTest::newRow("dark") << darkPalette();
        // A dark scheme that leaves the placeholder colour black at half strength.
        QPalette unreadable = darkPalette();
        unreadable.setColor(QPalette::PlaceholderText, QColor(0, 0, 0, 128));
        QTest::newRow("dark, black placeholder") << unreadable;
    }
    void secondaryTextReads() {
        QFETCH(QPalette, palette);
        QApplication::setPalette(palette);
        qInfo("placeholder colour on window: %.2f:1",
              UiStyle::contrast(palette.color(QPalette::PlaceholderText),
                                palette.color(QPalette::Window)));
        const QColor secondary = UiStyle::secondary(palette);
        for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base}) {
            const double ratio = UiStyle::contrast(secondary, palette.color(role));
            qInfo("secondary text on %s: %.2f:1", role == QPalette::Window ? "window" : "base",
                  ratio);
            QVERIFY(ratio >= UiStyle::minimumContrast);
        }
        // Still secondary: less contrast than the text itself.
        QVERIFY(UiStyle::contrast(secondary, palette.color(QPalette::Window)) <
                UiStyle::contrast(palette.color(QPalette::WindowText),
                                  palette.color(QPalette::Window)));

        WelcomePage welcome;
        checkSecondaryLabels(&welcome);
        EmptyStateView empty(QStringLiteral("No Apps Added"), QStringLiteral("square.stack.3d.up"),
                             QStringLiteral("Add apps to this set to get started."));
        checkSecondaryLabels(&empty);
    }
};

QTEST_MAIN(TestSecondaryText)
#include "tst_secondarytext.moc"
