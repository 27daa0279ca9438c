#pragma once

// A test main for window tests: Qt's offscreen platform unless another is set, a
// fixed DPI for stable metrics, and the program's own choice of a Japanese font.
// The tests that write settings or a record use the second form, which also gives
// them a HOME and XDG folders of their own for as long as they run.

#include "app/start_up.h"
#include "support/private_home.h"

#include <QApplication>
#include <QTest>

namespace tamireso::testing {

template <typename TestObject> int runWindowTest(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_FONT_DPI", "96");
    qunsetenv("QT_SCALE_FACTOR");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tamireso"));
    preferJapaneseFont();
    TestObject test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace tamireso::testing

#define TAMIRESO_WINDOW_TEST_MAIN(TestObject)                                                                          \
    int main(int argc, char* argv[])                                                                                   \
    {                                                                                                                  \
        return tamireso::testing::runWindowTest<TestObject>(argc, argv);                                               \
    }

#define TAMIRESO_WINDOW_TEST_MAIN_WITH_PRIVATE_HOME(TestObject)                                                        \
    int main(int argc, char* argv[])                                                                                   \
    {                                                                                                                  \
        const tamireso::testing::PrivateHome privateHome;                                                              \
        return tamireso::testing::runWindowTest<TestObject>(argc, argv);                                               \
    }
