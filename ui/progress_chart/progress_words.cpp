#include "ui/progress_chart/progress_words.h"

#include "drill/recitation_table.h"
#include "ui/common/qt_text.h"

namespace tamireso {

namespace {

struct Date {
    int year;
    unsigned month;
    unsigned day;
};

Date dateOf(std::chrono::sys_days day)
{
    const std::chrono::year_month_day date{day};
    return {int(date.year()), unsigned(date.month()), unsigned(date.day())};
}

} // namespace

QString numberWords(std::int64_t value)
{
    const QString digits = toQString(fullWidthNumber(static_cast<int>(value < 0 ? -value : value)));
    return value < 0 ? QStringLiteral("－") + digits : digits;
}

QString dayWords(std::chrono::sys_days day, bool withYear)
{
    const Date date = dateOf(day);
    const QString monthDay = QStringLiteral("%1がつ%2にち").arg(numberWords(date.month), numberWords(date.day));
    return withYear ? QStringLiteral("%1ねん").arg(numberWords(date.year)) + monthDay : monthDay;
}

QString shortDayWords(std::chrono::sys_days day, bool withYear)
{
    const Date date = dateOf(day);
    const QString monthDay = numberWords(date.month) + u'／' + numberWords(date.day);
    return withYear ? numberWords(date.year) + u'／' + monthDay : monthDay;
}

QString percentWords(int right, int answers)
{
    if (answers <= 0)
        return QStringLiteral("－");
    return numberWords((std::int64_t{right} * 200 + answers) / (std::int64_t{answers} * 2)) + u'％';
}

QString secondsWords(std::int64_t milliseconds)
{
    const std::int64_t tenths = (milliseconds + 50) / 100;
    return numberWords(tenths / 10) + u'．' + numberWords(tenths % 10) + QStringLiteral("びょう");
}

} // namespace tamireso
