#pragma once

#include "quiz/quiz_set.h"
#include "progress/progress.h"

#include <QObject>
#include <QString>

#include <functional>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;

namespace tamireso {

class LearnerDays;
class PracticePanel;
class QuizWindow;
class Recorder;

// The start page's choice of learner. "なまえ", an editable list of the names used
// before with none chosen ("なし" a hint in the empty field, and the item for the
// answers given without a name), and for that learner "きろく" to open their picture,
// "にがてなもんだい" to start a test of their weakest facts, and "きょうのれんしゅう"
// (PracticePanel). The answers reach the record through the window's session
// (window_record.h), which asks learner() at each start.
//
// Enter on the start page starts the test whichever of these has the focus, but for
// なまえ, where it goes on to "きょうのれんしゅう" (a name typed is the child's own, not
// a request for the 81 questions).
class RecordPanel : public QObject {
    Q_OBJECT

public:
    // Both must outlive the panel, which the quiz window owns.
    RecordPanel(QuizWindow& quiz, Recorder& recorder);

    // The name as the record keeps it: "" for "なし".
    QString learner() const;

    // "きろく" opens the learner's record over the test window through this: the きろく
    // view is a window of its own, which the application opens.
    void setRecordViewOpener(std::function<void(const QString& learner, QWidget* over)> open)
    {
        m_openRecordView = std::move(open);
    }

    // Where a class server is set: the names its teacher keeps for the class, offered
    // with the names this record has (a child of the list finds their own name on their
    // first day).
    void setClassNames(const QStringList& names);

    // Where few learners share the computer (a family's), each name used before is a
    // large button of its own under なまえ; a class's list is too long for that.
    static constexpr int kMostNameButtons = 6;
    QComboBox* nameBox() const { return m_names; }
    const QList<QPushButton*>& nameButtons() const { return m_nameButtons; }
    QPushButton* recordButton() const { return m_openRecord; }
    QPushButton* weakFactsButton() const { return m_weakFacts; }
    PracticePanel& practice() const { return *m_practice; }
    // The clear word for a learner with nothing to practise yet; empty otherwise.
    QLabel* noteLine() const { return m_note; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showNames(const QStringList& names);
    void showNameButtons(const QStringList& names);
    void chooseLearner(const QString& name);
    void openRecord();
    void startWeakFacts(const LearnerDays& days);
    void hideNameRowsOffTheStartPage();

    QuizWindow& m_quiz;
    Recorder& m_recorder;
    std::function<void(const QString&, QWidget*)> m_openRecordView;
    QComboBox* m_names = nullptr;
    QHBoxLayout* m_nameRow = nullptr;
    QList<QPushButton*> m_nameButtons;
    QPushButton* m_openRecord = nullptr;
    QPushButton* m_weakFacts = nullptr;
    QLabel* m_note = nullptr;
    PracticePanel* m_practice = nullptr;
    QString m_weakFactsAskedFor; // the learner whose figures "にがてなもんだい" waits for
    bool m_waitingForWeakFacts = false;
    QStringList m_recordNames; // the record's, as last read
    QStringList m_classNames;  // the class's list on the server
};

} // namespace tamireso
