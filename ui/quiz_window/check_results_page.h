#pragma once

#include "drill/clock.h"
#include "drill/recitation_table.h"
#include "ui/quiz_window/key_guard.h"
#include "ui/quiz_window/quiz_page.h"
#include "ui/quiz_window/type_sizes.h"

#include <QWidget>

#include <cstdint>

class QPushButton;
class QScrollArea;

namespace tamireso {

class FittedLabel;
struct CheckResults;

// The timed check's results: the score out of 25, whether it was stopped, and the
// facts missed and those left unanswered, each with its answer and recitation; then
// "もういちど" and "もどる" (to the start page). As on the test's results, keys wait
// a moment, so that an Enter still held for the last answer skips nothing.
class CheckResultsPage : public QWidget, public QuizPage {
    Q_OBJECT

public:
    static constexpr std::int64_t kKeyGuardMs = KeyGuard::kGuardMs;

    // table must outlive the page.
    explicit CheckResultsPage(const RecitationTable& table, QWidget* parent = nullptr);

    void setClock(const Clock& clock) override { m_keyGuard.setClock(clock); }
    void showResults(const CheckResults& results);
    void takeFocus();
    void applyTypeScale(double scale) override;

    FittedLabel* scoreLabel() const { return m_score; }
    FittedLabel* stoppedLabel() const { return m_stopped; }
    FittedLabel* factsLabel() const { return m_facts; }
    QPushButton* againButton() const { return m_again; }
    QPushButton* backButton() const { return m_back; }

signals:
    void againRequested();
    void backRequested();

private:
    const RecitationTable& m_table;
    KeyGuard m_keyGuard;
    FittedLabel* m_score = nullptr;
    FittedLabel* m_stopped = nullptr;
    FittedLabel* m_facts = nullptr;
    QScrollArea* m_factsArea = nullptr;
    QPushButton* m_again = nullptr;
    QPushButton* m_back = nullptr;
    TypeSizes m_type;
};

} // namespace tamireso
