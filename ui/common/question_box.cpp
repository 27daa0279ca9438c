#include "ui/common/question_box.h"

#include <QMessageBox>
#include <QPushButton>

namespace tamireso {

bool askWithNoChosen(QWidget* over, const QString& title, const QString& question)
{
    QMessageBox box(QMessageBox::Question, title, question, QMessageBox::NoButton, over);
    QPushButton* yes = box.addButton(QStringLiteral("はい"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("いいえ"), QMessageBox::NoRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    no->setFocus();
    box.exec();
    return box.clickedButton() == yes;
}

} // namespace tamireso
