#pragma once

// What the tests of the real window share: the four labels' texts, a click in the
// middle of a control, and the window shown and active, as its keys need it.

#include "ui/drill_window/tform1.h"

#include <QStringList>
#include <QTest>

namespace tamireso::testing {

// Label1 … Label4.
inline QStringList labelTexts(const TForm1& form)
{
    return {form.label(DisplayLabel::Question)->text(), form.label(DisplayLabel::Equals)->text(),
            form.label(DisplayLabel::Answer)->text(), form.label(DisplayLabel::Message)->text()};
}

inline void click(QWidget* control)
{
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(control->width() / 2, control->height() / 2));
}

inline void showActive(QWidget& window)
{
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

} // namespace tamireso::testing
