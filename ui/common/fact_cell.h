#pragma once

// A fact's cell as every grid of facts shows it (the child's own record, a child's grid
// opened from the class's view), and the words about a learner's answers that go with
// it, so that no window borrows them from another.

#include "progress/progress.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <string_view>

class QDate;

namespace tamireso {

// "なし" for the learner without a name.
QString learnerCaption(const QString& learner);
// "１２がつ１７にち", in this computer's time zone; with the year ("２０２５ねん１２がつ
// １７にち") when it is not `today`'s.
QString answeredOn(std::int64_t msSinceEpoch, const QDate& today);

// One fact of the grid, "７×８", on the colour of how well it is known, with the
// standing's mark in its corner (colour alone tells nothing to some). It tells a
// screen reader the fact as its name and the figures as its description; the same
// words are its tooltip and what the view's line under the grid shows.
class FactCell : public QWidget {
    Q_OBJECT

public:
    FactCell(int multiplicand, int multiplier, QWidget* parent);
    // `today` decides whether the last answer's date needs its year.
    void setFigures(const FactFigures& figures, const QDate& today);
    // The learner's own grid: the mark of a fact reached by reciting up or down the
    // table, which the class's grid (its server keeps no order) has not.
    void setChain(std::u16string_view chainText);
    QString chainText() const { return m_chain; }
    // "７×８　おぼえた　こたえた…": the fact and its figures, in one line.
    QString figuresLine() const { return toolTip(); }
    FactStanding standing() const { return m_standing; }
    QSize sizeHint() const override { return {64, 40}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void describe();

    QString m_text;
    FactStanding m_standing = FactStanding::NotAsked;
    FactFigures m_figures;
    QString m_chain;
    QString m_lastOn;
};

} // namespace tamireso
