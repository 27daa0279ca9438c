#include "ui/quiz_window/check_results_page.h"

#include "quiz/timed_check.h"
#include "ui/common/qt_text.h"
#include "ui/quiz_window/held_keys.h"
#include "ui/quiz_window/page_parts.h"

#include <QBoxLayout>
#include <QEvent>
#include <QScrollArea>

namespace tamireso {

namespace {

QString number(int value)
{
    return toQString(fullWidthNumber(value));
}

} // namespace

CheckResultsPage::CheckResultsPage(const RecitationTable& table, QWidget* parent) : QWidget(parent), m_table(table)
{
    m_score = m_type.add(centredLabel(), 32);
    m_score->setObjectName(QStringLiteral("CheckScore"));
    m_stopped = m_type.add(centredLabel(), 24);
    m_stopped->setObjectName(QStringLiteral("CheckStopped"));
    m_stopped->setWordWrap(true);
    m_facts = m_type.add(centredLabel(), 24);
    m_facts->setObjectName(QStringLiteral("CheckFacts"));
    m_facts->setTextFormat(Qt::RichText);
    m_factsArea = new QScrollArea;
    m_factsArea->setWidget(m_facts);
    m_factsArea->setWidgetResizable(true);
    m_factsArea->setFrameShape(QFrame::NoFrame);
    m_factsArea->setFocusPolicy(Qt::NoFocus);
    m_factsArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_again = m_type.add(pageButton(QStringLiteral("もういちど")), 24);
    m_back = m_type.add(pageButton(QStringLiteral("もどる")), 24);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_again);
    buttons->addWidget(m_back);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_score);
    layout->addWidget(m_stopped);
    layout->addWidget(m_factsArea, 1);
    layout->addLayout(buttons);

    for (QPushButton* button : {m_again, m_back}) {
        ignoreHeldKeys(*button);
        m_keyGuard.guard(*button);
    }
    connect(m_again, &QPushButton::clicked, this, &CheckResultsPage::againRequested);
    connect(m_back, &QPushButton::clicked, this, &CheckResultsPage::backRequested);
}

void CheckResultsPage::showResults(const CheckResults& results)
{
    m_keyGuard.raise();
    const QString score =
        QStringLiteral("%1もんちゅう　%2もん　せいかい").arg(number(results.questionCount), number(results.right));
    m_score->setText(score);
    m_score->setAccessibleName(score);
    const QString stopped =
        results.stopped ? QStringLiteral("とちゅうで　やめたので、ごうかくには　なりません") : QString();
    m_stopped->setText(stopped);
    m_stopped->setAccessibleName(stopped);
    m_stopped->setVisible(results.stopped);

    // Each fact with its answer and recitation, and a wrong answer struck through
    // beside it: what the child reads is what a screen reader says.
    QStringList shown;
    QStringList spoken;
    const auto addFacts = [&](const QString& heading, const std::vector<CheckItem>& items) {
        if (items.empty())
            return;
        shown.append(QStringLiteral("<b>%1</b>").arg(heading));
        QStringList said;
        for (const CheckItem& item : items) {
            const QuestionRow& row = m_table[item.fact.multiplicand][item.fact.multiplier];
            const QString fact = toQString(row.question) + QStringLiteral("＝") + toQString(row.answer);
            const QString recitation = toQString(row.recitation);
            if (item.given) {
                const QString given = number(*item.given);
                shown.append(QStringLiteral("%1&#x3000;<s>%2</s>&#x3000;%3")
                                 .arg(fact.toHtmlEscaped(), given, recitation.toHtmlEscaped()));
                said.append(QStringLiteral("%1（%2ではなく）%3").arg(fact, given, recitation));
            } else {
                shown.append(QStringLiteral("%1&#x3000;%2").arg(fact.toHtmlEscaped(), recitation.toHtmlEscaped()));
                said.append(QStringLiteral("%1　%2").arg(fact, recitation));
            }
        }
        spoken.append(heading + QStringLiteral("：") + said.join(QStringLiteral("、")));
    };
    addFacts(QStringLiteral("まちがえたもんだい"), results.wrong);
    addFacts(QStringLiteral("こたえなかったもんだい"), results.unanswered);
    m_facts->setText(shown.join(QStringLiteral("<br>")));
    m_facts->setAccessibleName(spoken.join(QStringLiteral("。")));
    m_factsArea->setVisible(!shown.isEmpty());
}

void CheckResultsPage::takeFocus()
{
    m_again->setFocus(Qt::OtherFocusReason);
}

void CheckResultsPage::applyTypeScale(double scale)
{
    m_type.apply(scale);
}

} // namespace tamireso
