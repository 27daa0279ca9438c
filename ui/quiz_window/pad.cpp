#include "ui/quiz_window/pad.h"

#include <QGridLayout>
#include <QPushButton>

namespace tamireso {

QuizPad::QuizPad(QWidget* parent) : QWidget(parent)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int digit = 0; digit <= 9; ++digit) {
        QPushButton* key = addKey(QString(QChar(u'０' + digit)));
        m_digits.at(static_cast<std::size_t>(digit)) = key;
        connect(key, &QPushButton::clicked, this, [this, digit] { emit digitPressed(digit); });
    }
    m_erase = addKey(QStringLiteral("けす"));
    m_answer = addKey(QStringLiteral("こたえる"));
    connect(m_erase, &QPushButton::clicked, this, &QuizPad::erasePressed);
    connect(m_answer, &QPushButton::clicked, this, &QuizPad::answerPressed);

    // ７ ８ ９ / ４ ５ ６ / １ ２ ３ / けす ０ こたえる
    for (int digit = 1; digit <= 9; ++digit)
        grid->addWidget(digitKey(digit), 2 - (digit - 1) / 3, (digit - 1) % 3);
    grid->addWidget(m_erase, 3, 0);
    grid->addWidget(digitKey(0), 3, 1);
    grid->addWidget(m_answer, 3, 2);
}

QPushButton* QuizPad::addKey(const QString& caption)
{
    auto* key = new QPushButton(caption, this);
    key->setAccessibleName(caption);
    key->setFocusPolicy(Qt::NoFocus);
    key->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return key;
}

void QuizPad::setKeyPixelSize(int pixelSize)
{
    for (QPushButton* key : findChildren<QPushButton*>()) {
        QFont font = key->font();
        font.setPixelSize(pixelSize);
        key->setFont(font);
        key->setMinimumHeight(pixelSize * 3 / 2);
    }
}

} // namespace tamireso
