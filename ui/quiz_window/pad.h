#pragma once

#include <QWidget>

#include <array>

class QPushButton;

namespace tamireso {

// The on-screen pad for the mouse or a touch screen: "０" to "９", "けす" and
// "こたえる", laid out like a telephone's keys. Its keys take no focus, so the
// answer field keeps it and the keyboard goes on typing where the pad left off.
class QuizPad : public QWidget {
    Q_OBJECT

public:
    explicit QuizPad(QWidget* parent = nullptr);

    QPushButton* digitKey(int digit) const { return m_digits.at(static_cast<std::size_t>(digit)); }
    QPushButton* eraseKey() const { return m_erase; }
    QPushButton* answerKey() const { return m_answer; }

    void setKeyPixelSize(int pixelSize);

signals:
    void digitPressed(int digit);
    void erasePressed();
    void answerPressed();

private:
    QPushButton* addKey(const QString& caption);

    std::array<QPushButton*, 10> m_digits{};
    QPushButton* m_erase = nullptr;
    QPushButton* m_answer = nullptr;
};

} // namespace tamireso
