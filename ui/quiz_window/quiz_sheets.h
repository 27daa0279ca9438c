#pragma once

// Sheets to print from the test window's start page: "九九を　いんさつ" prints the set
// of the tables and the order chosen in the drill window, with its answer page, and
// "ひゃくますを　いんさつ" a fresh 百ます grid with its answers. A set of fixed facts
// (the misses, the weakest) has no 九九 sheet. Each prints through Qt's print dialog
// (its copies make a class set of one sheet) or into a PDF.

#include <QObject>

class QLabel;

namespace tamireso {

class PrintButton;
class QuizWindow;

class QuizSheets : public QObject {
    Q_OBJECT

public:
    // Puts its buttons into the start page's room; the window owns it.
    explicit QuizSheets(QuizWindow& quiz);

    PrintButton* kukuButton() const { return m_kuku; }
    PrintButton* gridButton() const { return m_grid; }
    // How the last print went.
    QLabel* line() const { return m_line; }

private:
    QuizWindow& m_quiz;
    PrintButton* m_kuku = nullptr;
    PrintButton* m_grid = nullptr;
    QLabel* m_line = nullptr;
};

} // namespace tamireso
