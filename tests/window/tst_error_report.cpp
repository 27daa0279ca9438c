#include "app/application.h"
#include "ui/common/error_report.h"
#include "ui/drill_window/tform1.h"
#include "support/window_test_main.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <stdexcept>

using namespace tamireso;

class TestErrorReport : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_reports.clear();
        m_previous = setErrorReporter([this](QWidget*, const QString& message) { m_reports.append(message); });
    }

    void cleanup() { setErrorReporter(m_previous); }

    void exceptionInAHandlerIsReportedAndTheProgramGoesOn()
    {
        QWidget window;
        QPushButton button(&window);
        int calls = 0;
        QObject::connect(&button, &QPushButton::clicked, &window, reportingErrors(&window, [&] {
            ++calls;
            throw std::runtime_error("the handler failed");
        }));
        button.click();
        button.click();
        QCOMPARE(calls, 2);
        QCOMPARE(m_reports, (QStringList{"the handler failed", "the handler failed"}));
    }

    void unknownExceptionIsReportedToo()
    {
        QWidget window;
        reportingErrors(&window, [] { throw 42; })();
        QCOMPARE(m_reports, QStringList{"unknown exception"});
    }

    void errorBoxIsModalAndSaysWhatFailed()
    {
        setErrorReporter(m_previous); // the real one: a message box
        QWidget window;
        window.show();
        QString shown;
        bool modal = false;
        QTimer::singleShot(0, &window, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            shown = box->text();
            modal = box->isModal();
            box->accept();
        });
        reportError(&window, "work-list row 0 is outside 1 to 101");
        QVERIFY(modal);
        QVERIFY(shown.contains("work-list row 0 is outside 1 to 101"));
    }

    void failureDuringStartUpEndsWithOne()
    {
        const int exitCode =
            showAndRun([]() -> QWidget& { throw std::runtime_error("the layout could not be applied"); });
        QCOMPARE(exitCode, 1);
        QCOMPARE(m_reports, QStringList{"the layout could not be applied"});
    }

    void startUpRunsTheWindowUntilItCloses()
    {
        std::unique_ptr<TForm1> form;
        const int exitCode = showAndRun([&form]() -> QWidget& {
            form = std::make_unique<TForm1>();
            QTimer::singleShot(0, form.get(), [window = form.get()] { window->button(CommandButton::Quit)->click(); });
            return *form;
        });
        QCOMPARE(exitCode, 0);
        QVERIFY(m_reports.isEmpty());
    }

private:
    QStringList m_reports;
    ErrorReporter m_previous;
};

TAMIRESO_WINDOW_TEST_MAIN(TestErrorReport)
#include "tst_error_report.moc"
