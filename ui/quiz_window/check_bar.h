#pragma once

#include <QWidget>

namespace tamireso {

// The timed check's bar: full when a question appears, shrinking to nothing as its
// 6 s pass. A bar rather than a count of seconds, so that a child sees the time
// going without reading a number or counting down with it. A screen reader hears
// only its name: a value read out every frame would drown the question.
class CheckBar : public QWidget {
    Q_OBJECT

public:
    explicit CheckBar(QWidget* parent = nullptr);

    // 0 (empty) to 1 (full).
    void setFraction(double fraction);
    double fraction() const { return m_fraction; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_fraction = 0;
};

} // namespace tamireso
