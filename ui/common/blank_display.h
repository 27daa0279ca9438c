#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

namespace tamireso {

// What a presentation clicker's B or "." does: the drill's display goes plain black,
// so that the class looks at the teacher. The labels are hidden beneath it, so a
// screen reader does not read them as if they showed; the blank itself is named
// "まっくら" and announced as it comes.
class BlankDisplay : public QWidget {
    Q_OBJECT

public:
    static constexpr const char16_t* kName = u"まっくら";

    // Covers `labels`, children of `window`, when blank; hidden until then.
    BlankDisplay(const QList<QWidget*>& labels, QWidget* window);

    // In full screen the whole window goes black; in the window, the rectangle
    // around the labels, less the other controls that lie in it (the voice's toggle),
    // which stay to be seen and pressed. Called again when the window's size changes.
    void cover(bool wholeWindow);
    void setBlank(bool on);
    bool isBlank() const { return m_blank; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<QPointer<QWidget>> m_labels;
    bool m_blank = false;
    bool m_wholeWindow = false;
};

} // namespace tamireso
