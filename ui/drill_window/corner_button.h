#pragma once

#include <QIcon>
#include <QKeySequence>
#include <QRect>
#include <QToolButton>

#include <functional>

class QPainter;

namespace tamireso {

// A 64 px picture drawn by `draw` on a transparent square, for a corner button. Drawn
// rather than looked up in the desktop theme, whose icon folders took longer to search
// at start-up than the whole window's first paint.
QIcon drawnIcon(const std::function<void(QPainter&)>& draw);

// A button in the free corner right of the answer and above the message line, in both
// layouts, off the designed controls: "テスト" and "こえでよむ". Each shows a drawn
// picture rather than its caption, is named for a screen reader by its caption, and
// has a key that its tooltip gives.
class CornerButton : public QToolButton {
    Q_OBJECT

public:
    // Places and sizes the button for the window's zoom factor (1: as designed).
    void setZoom(double factor);

protected:
    CornerButton(const QString& name, const QRect& designGeometry, const QKeySequence& key, QWidget* parent);

    // "name（Ctrl+T）": what the tooltip says of a button that can be pressed.
    QString withShortcut(const QString& text) const;

private:
    QRect m_designGeometry;
};

} // namespace tamireso
