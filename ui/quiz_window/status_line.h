#pragma once

// The foot of every page of the test window, empty until set; what is set stays until
// the window closes or its part says otherwise. Two parts, each a line of its own: the
// record's (it cannot write, a damaged file moved aside) and the class server's (it
// cannot be reached), so that neither hides the other. Each line is short, for a
// child's screen; its detail (the file, what the server said) is the tooltip.

#include "ui/quiz_window/fitted_label.h"

namespace tamireso {

class StatusLine : public FittedLabel {
    Q_OBJECT

public:
    enum class Part { Record, Class };

    explicit StatusLine(QWidget* parent = nullptr);

    // Whether the lines shown changed.
    bool set(Part part, const QString& line, const QString& detail);

private:
    QString m_record;
    QString m_class;
    QString m_recordDetail;
    QString m_classDetail;
};

} // namespace tamireso
