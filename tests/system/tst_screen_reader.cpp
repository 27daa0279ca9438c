// What a screen reader hears during a drill: every change of a label's text reaches
// the accessibility bridge as a name change carrying the new text. Runs under a live
// AT-SPI bus (tests/system/with_atspi.sh); Qt sends these notices only to a live bridge.

#include "ui/drill_window/tform1.h"
#include "support/window_test_main.h"

#include <QAccessible>

using namespace tamireso;

namespace {

struct Announcement {
    QString label;
    QString name;
    bool operator==(const Announcement&) const = default;
};

QList<Announcement> announcements;

void recordNameChange(QAccessibleEvent* event)
{
    if (event->type() != QAccessible::NameChanged)
        return;
    QObject* source = event->object();
    if (qobject_cast<DrillLabel*>(source) != nullptr || qobject_cast<BlankDisplay*>(source) != nullptr)
        announcements.append({source->objectName(), event->accessibleInterface()->text(QAccessible::Name)});
}

} // namespace

namespace QTest {
template <> char* toString(const Announcement& announcement)
{
    return qstrdup(qPrintable(announcement.label + ": " + announcement.name));
}
} // namespace QTest

class TestScreenReader : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != "xcb")
            QSKIP("needs the xcb platform and a live AT-SPI bus: run it through tests/system/with_atspi.sh");
        QTRY_VERIFY2_WITH_TIMEOUT(QAccessible::isActive(), "the accessibility bridge did not come up", 5000);
    }

    void everyShownTextIsAnnounced()
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        announcements.clear();
        const auto previous = QAccessible::installUpdateHandler(recordNameChange);

        form.button(CommandButton::Step)->click(); // question 1×1
        form.button(CommandButton::Step)->click(); // its answer
        form.button(CommandButton::Step)->click(); // question 1×2
        QAccessible::installUpdateHandler(previous);

        // Once each, and only what changed: the answer label is empty already when
        // the first question comes.
        // clang-format off
        const QList<Announcement> expected{
            {"Label2", "＝"},
            {"Label1", "１×１"},
            {"Label4", ""},
            {"Label3", "１"},
            {"Label4", "いんいちが　いち"},
            {"Label3", ""},
            {"Label1", "１×２"},
            {"Label4", ""},
        };
        // clang-format on
        QCOMPARE(announcements, expected);
    }

    // The black screen is heard as "まっくら", and the labels under it are hidden from
    // the screen reader, not read as if they showed; B again brings them back.
    void blankIsNamedAndHidesTheLabels()
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.button(CommandButton::Step)->click();
        form.button(CommandButton::Step)->click();
        announcements.clear();
        const auto previous = QAccessible::installUpdateHandler(recordNameChange);
        QTest::keyClick(&form, Qt::Key_B);
        QAccessible::installUpdateHandler(previous);

        QCOMPARE(announcements, (QList<Announcement>{{"BlankDisplay", "まっくら"}}));
        const QList<DisplayLabel> shown{DisplayLabel::Question, DisplayLabel::Equals, DisplayLabel::Answer,
                                        DisplayLabel::Message};
        for (DisplayLabel which : shown)
            QVERIFY(QAccessible::queryAccessibleInterface(form.label(which))->state().invisible);
        QTest::keyClick(&form, Qt::Key_B);
        for (DisplayLabel which : shown)
            QVERIFY(!QAccessible::queryAccessibleInterface(form.label(which))->state().invisible);
        QCOMPARE(QAccessible::queryAccessibleInterface(form.label(DisplayLabel::Message))->text(QAccessible::Name),
                 "いんいちが　いち");
    }
};

TAMIRESO_WINDOW_TEST_MAIN(TestScreenReader)
#include "tst_screen_reader.moc"
