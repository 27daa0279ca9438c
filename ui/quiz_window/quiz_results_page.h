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
struct QuizResults;

// The test window's last page: the score, the total time, the typical time per
// answer and the misses, then "まちがえたもんだいだけ" (when there are misses),
// "もういちど" and "とじる". After きょうのれんしゅう it speaks to the child: the praise
// first and no score, the typical time in whole seconds, "もういちど" (the next
// session) chosen, and "もどる" to the start page.
//
// For a moment after the results appear, keys do nothing here: an Enter still
// pressed for the last answer, or pressed twice, must not skip the score the child
// has not yet seen.
class QuizResultsPage : public QWidget, public QuizPage {
    Q_OBJECT

public:
    static constexpr std::int64_t kKeyGuardMs = KeyGuard::kGuardMs;

    // table must outlive the page.
    explicit QuizResultsPage(const RecitationTable& table, QWidget* parent = nullptr);

    void setClock(const Clock& clock) override { m_keyGuard.setClock(clock); }
    enum class Kind { Test, Practice };
    void showResults(const QuizResults& results, Kind kind = Kind::Test);
    // Words for the child under the score, a line each (きょうのれんしゅう's すらすら
    // and praise), each line's last word kept whole; none: nothing shows.
    void showPraise(const QString& lines);
    // The results hold answers: they go before a question is asked again.
    void clear();
    // The focus on the first choice: the misses again when there are some, and after
    // practice the next session.
    void takeFocus();
    void applyTypeScale(double scale) override;

    FittedLabel* scoreLabel() const { return m_score; }
    FittedLabel* totalTimeLabel() const { return m_totalTime; }
    FittedLabel* medianTimeLabel() const { return m_medianTime; }
    FittedLabel* missesLabel() const { return m_misses; }
    FittedLabel* praiseLabel() const { return m_praise; }
    QPushButton* missesButton() const { return m_retryMisses; }
    QPushButton* againButton() const { return m_again; }
    QPushButton* closeButton() const { return m_close; }
    QPushButton* backButton() const { return m_back; }

signals:
    void missesRequested();
    void againRequested();
    void closeRequested();
    void backRequested();

private:
    const RecitationTable& m_table;
    KeyGuard m_keyGuard;
    FittedLabel* m_score = nullptr;
    FittedLabel* m_totalTime = nullptr;
    FittedLabel* m_medianTime = nullptr;
    FittedLabel* m_misses = nullptr;
    FittedLabel* m_praise = nullptr;
    QScrollArea* m_missesArea = nullptr;
    QPushButton* m_retryMisses = nullptr;
    QPushButton* m_again = nullptr;
    QPushButton* m_close = nullptr;
    QPushButton* m_back = nullptr;
    Kind m_kind = Kind::Test;
    TypeSizes m_type;
};

} // namespace tamireso
