#pragma once

#include <QLineEdit>

namespace tamireso {

// "こたえ": the child's answer, at most two digits. It takes digits from the main keys
// and the keypad and full-width digits from an input method, and shows them in
// full-width, as the drill writes its numbers. Every other key, a paste, a drop, a
// middle click and a held key's repeats leave it as it is; only Backspace and Enter
// do more than add a digit.
class QuizAnswerField : public QLineEdit {
    Q_OBJECT

public:
    static constexpr int kMaxDigits = 2;

    explicit QuizAnswerField(QWidget* parent = nullptr);

    // Adds one digit, 0 to 9, while there is room for it.
    void appendDigit(int digit);
    void deleteDigit();
    void clearDigits();
    // Hands in the digits typed; nothing happens while there are none.
    void submit();

    QString digits() const { return m_digits; }

signals:
    void submitted(int value);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void display(const QString& digits);

    QString m_digits; // "0" to "99", in ASCII
};

// The digit a character stands for, ASCII or full-width; -1 for any other.
int digitOf(QChar character);

} // namespace tamireso
