#pragma once

// A test main for window tests: Qt's offscreen platform unless another is set, a
// fixed DPI for stable metrics, and the program's own choice of a Japanese font.

#include "app/application.h"

#include <QApplication>
#include <QTest>

#define TAMIRESO_WINDOW_TEST_MAIN(TestObject)                                                                          \
    int main(int argc, char* argv[])                                                                                   \
    {                                                                                                                  \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                                            \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                                                   \
        qputenv("QT_FONT_DPI", "96");                                                                                  \
        qunsetenv("QT_SCALE_FACTOR");                                                                                  \
        QApplication app(argc, argv);                                                                                  \
        tamireso::preferJapaneseFont();                                                                                \
        TestObject test;                                                                                               \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
