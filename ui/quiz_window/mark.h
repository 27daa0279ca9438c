#pragma once

#include <QWidget>

namespace tamireso {

// The large ○ (green, "せいかい") or × (red, "まちがい") beside the answer, drawn here
// so that it grows with the window; empty while a question is open. It tells
// assistive technology what it shows.
class QuizMark : public QWidget {
    Q_OBJECT

public:
    enum class Mark { None, Right, Wrong };

    explicit QuizMark(QWidget* parent = nullptr);

    void setMark(Mark mark);
    Mark mark() const { return m_mark; }

    static QColor colour(Mark mark);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Mark m_mark = Mark::None;
};

} // namespace tamireso
