#include "app/application.h"

#include "ui/error_report.h"
#include "ui/tform1.h"

#include <QApplication>
#include <QFontDatabase>

#include <cstdio>

namespace tamireso {

void preferJapaneseFont()
{
    QFont font = QApplication::font();
    const QStringList japanese = QFontDatabase::families(QFontDatabase::Japanese);
    if (japanese.isEmpty() || japanese.contains(font.family()))
        return;
    const QStringList preferred{QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Yu Gothic UI"),
                                QStringLiteral("Meiryo UI"), QStringLiteral("Hiragino Sans"),
                                QStringLiteral("IPAexGothic"), QStringLiteral("IPAGothic")};
    QString chosen = japanese.first();
    for (const QString& family : preferred) {
        if (japanese.contains(family)) {
            chosen = family;
            break;
        }
    }
    font.setFamilies({chosen});
    QApplication::setFont(font);
}

int showAndRun(const std::function<std::unique_ptr<QWidget>()>& createWindow)
{
    std::unique_ptr<QWidget> window;
    try {
        window = createWindow();
        window->show();
    } catch (...) {
        const QString message = describeException(std::current_exception());
        std::fprintf(stderr, "tamireso: start-up failed: %s\n", qPrintable(message));
        reportError(nullptr, message);
        return 1;
    }
    return QApplication::exec();
}

int runTamireso(int& argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tamireso"));
    preferJapaneseFont();
    return showAndRun([] { return std::make_unique<TForm1>(); });
}

} // namespace tamireso
