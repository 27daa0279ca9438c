#pragma once

// The program's owner. main() parses the command line and hands it to runTamireso(),
// which makes the application object and an Application: the settings, the record's
// writer and the drill window, created in that order and gone in the reverse, so that
// the window is closed before the answers still on their way are written, and those
// before the settings go. The drill window asks for the test window by a signal; the
// Application opens it over the window's recitation table and attaches the record.

#include "app/command_line.h"
#include "app/start_up.h"
#include "classroom/class_sync.h"
#include "record/recorder.h"
#include "ui/drill_window/tform1.h"
#include "ui/quiz_window/quiz_window.h"

#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QSettings>
#include <QStringList>
#include <QWidget>

#include <memory>

class QTranslator;

namespace tamireso {

class Application final : public QObject {
    Q_OBJECT

public:
    // `settings` keeps the zoom and the voice between runs; nullptr keeps nothing.
    Application(const CommandLine& commandLine, std::unique_ptr<QSettings> settings);
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    TForm1& drillWindow() { return m_drillWindow; }
    Recorder& recorder() { return m_recorder; }
    // The open test window, or nullptr: it exists from a press on "テスト" until it
    // closes.
    QuizWindow* quizWindow() const { return m_quizWindow; }

    // Whether the class server let this PC's role read its class, the last time it
    // was asked: the クラス button shows only then.
    bool classReadable() const { return m_classReadable; }

signals:
    // The server answered whether this PC's role may read its class.
    void classReadableAnswered(bool readable);

private:
    void openQuizWindow(const QuizSet& set);
    // Asks the server, off the window's thread; a child's PC holds a role that may only
    // send, and the server, not a setting of ours, says which this one is.
    void askWhetherClassIsReadable();
    void openRecordView(const QString& learner, QWidget* over);

    std::unique_ptr<QSettings> m_settings;
    Recorder m_recorder;
    // With a class server set, what the recorder has written is copied there; it goes
    // before the recorder, and never waits for the server.
    std::unique_ptr<ClassSync> m_classSync;
    TForm1 m_drillWindow;
    QPointer<QuizWindow> m_quizWindow; // a child of the drill window
    bool m_classReadable = false;
    bool m_askingClassReadable = false;
    // The class's names for the start page: as last read from the server, kept in the
    // settings for a start while it is away.
    QStringList m_classNames;
};

// Qt's own texts (the save dialog, its buttons) in `locale`'s language, from the
// translations Qt installs; the translator belongs to `owner`. nullptr: Qt has none
// for that language, and its texts stay English.
QTranslator* installQtTranslations(const QLocale& locale, QObject* owner);

// The sync to the class server that the command line or the settings name, fed by the
// recorder; nullptr where none is set.
std::unique_ptr<ClassSync> startClassSync(const CommandLine& commandLine, const QSettings& settings,
                                          Recorder& recorder);

// The whole program: the application object, the Application, the event loop.
int runTamireso(int& argc, char** argv);

} // namespace tamireso
