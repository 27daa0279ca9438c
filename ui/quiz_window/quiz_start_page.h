#pragma once

#include "ui/quiz_window/quiz_page.h"
#include "ui/quiz_window/type_sizes.h"

#include <QWidget>

#include <string>

class QPushButton;

namespace tamireso {

class FittedLabel;

// The test window's first page: the set's name with its count, the record's room,
// and "はじめる". With no table chosen it says so and offers nothing to start.
class QuizStartPage : public QWidget, public QuizPage {
    Q_OBJECT

public:
    explicit QuizStartPage(QWidget* parent = nullptr);

    // "２のだん・のぼり九九　９もん"; an empty name: no table is chosen.
    void showSet(std::u16string_view name, int questionCount);
    bool canStart() const { return m_canStart; }
    void takeFocus();
    void applyTypeScale(double scale) override;

    // The record's room, between the set's name and "はじめる": an empty widget with a
    // vertical layout, for the learner's name and its buttons.
    QWidget* extras() const { return m_extras; }
    FittedLabel* setLabel() const { return m_setName; }
    QPushButton* startButton() const { return m_start; }
    // "じかんチェック": shown while the drill's choices have a table to check.
    void setCheckAvailable(bool available);
    QPushButton* checkButton() const { return m_check; }
    QPushButton* gridButton() const { return m_grid; }

signals:
    void startRequested();
    void checkRequested();
    void gridRequested();

private:
    FittedLabel* m_setName = nullptr;
    QWidget* m_extras = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_check = nullptr;
    QPushButton* m_grid = nullptr;
    bool m_canStart = false;
    TypeSizes m_type;
};

} // namespace tamireso
