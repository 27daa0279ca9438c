#include "ui/quiz_window/answer_field.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

namespace tamireso {

int digitOf(QChar character)
{
    const char16_t c = character.unicode();
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'０' && c <= u'９')
        return c - u'０';
    return -1;
}

QuizAnswerField::QuizAnswerField(QWidget* parent) : QLineEdit(parent)
{
    setAccessibleName(QStringLiteral("こたえ"));
    setAlignment(Qt::AlignCenter);
    setDragEnabled(false);
    setAcceptDrops(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    // A Japanese input method stays on for the field, so that its full-width digits
    // come in; they are taken one by one as they are committed.
    setAttribute(Qt::WA_InputMethodEnabled, true);
    setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhNoPredictiveText);
}

void QuizAnswerField::appendDigit(int digit)
{
    if (digit < 0 || digit > 9 || m_digits.size() >= kMaxDigits)
        return;
    display(m_digits + QChar(u'0' + digit));
}

void QuizAnswerField::deleteDigit()
{
    if (!m_digits.isEmpty())
        display(m_digits.chopped(1));
}

void QuizAnswerField::clearDigits()
{
    display(QString());
}

void QuizAnswerField::submit()
{
    if (!m_digits.isEmpty())
        emit submitted(m_digits.toInt());
}

void QuizAnswerField::display(const QString& digits)
{
    m_digits = digits;
    QString fullWidth;
    for (const QChar digit : digits)
        fullWidth += QChar(u'０' + digitOf(digit));
    setText(fullWidth);
}

void QuizAnswerField::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Tab and Shift+Tab move on as anywhere; the window's own keys (Esc, F11) reach it.
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Escape || key == Qt::Key_F11) {
        event->ignore();
        return;
    }
    event->accept();
    // A held key types once: a child resting on a key gets no 77 and skips nothing.
    if (event->isAutoRepeat())
        return;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        submit();
    } else if (key == Qt::Key_Backspace) {
        deleteDigit();
    } else if (event->text().size() == 1 &&
               (event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) == Qt::NoModifier) {
        appendDigit(digitOf(event->text().front()));
    }
}

void QuizAnswerField::inputMethodEvent(QInputMethodEvent* event)
{
    // What is being composed stays with the input method; what it commits counts, one
    // digit at a time, and anything else in it is dropped.
    for (const QChar character : event->commitString())
        appendDigit(digitOf(character));
    event->accept();
}

void QuizAnswerField::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
}

// A click only gives the field the focus: no selection to drag, no middle-click paste.
void QuizAnswerField::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    event->accept();
}

void QuizAnswerField::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

} // namespace tamireso
