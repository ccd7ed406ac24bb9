#include "holidaymarking.h"

#include "appsetup.h"
#include "boundedread.h"
#include "failurebox.h"
#include "holidaycalendar.h"
#include "monthfields.h"
#include "monthgrid.h"
#include "monthgridwidget.h"
#include "nativename.h"

#include <QAction>
#include <QDir>
#include <QMessageBox>
#include <QSettings>
#include <array>

namespace {

const QString autoMarkKey = QStringLiteral("calendar/autoMark");

} // namespace

// The auto-mark choice is read before its signal is connected, so a start
// writes nothing.
HolidayMarking::HolidayMarking(MonthGridWidget *grid, QAction *autoMark, QAction *markMonth,
                               const QString &dataFolder, QWidget *window)
    : QObject(window), m_grid(grid), m_autoMark(autoMark), m_window(window),
      m_dataFolder(dataFolder)
{
    // On unless the worker turned it off: a new month is priced by the law's
    // calendar, not as if every holiday were a working day.
    m_autoMark->setChecked(windowSettings().value(autoMarkKey, true).toBool());
    connect(m_autoMark, &QAction::toggled, this, [this](bool checked) {
        QSettings settings = windowSettings();
        settings.setValue(autoMarkKey, checked);
        QString problem;
        if (!settingsKept(settings, &problem))
            warnFailure(m_window, QStringLiteral("自动标记的选择无法保存，下次启动时不会保留："),
                        settings.fileName(), problem);
    });
    connect(markMonth, &QAction::triggered, this, &HolidayMarking::markMonthHolidays);
}

HolidayMarking::~HolidayMarking() = default;

void HolidayMarking::setFolder(const QString &dataFolder)
{
    m_dataFolder = dataFolder;
    // Read from the new folder at the next question.
    m_calendar.reset();
}

const HolidayCalendar &HolidayMarking::calendar() const
{
    if (!m_calendar)
        return currentCalendar();
    return *m_calendar;
}

// Compared whole, not by size and time: a file saved twice within a moment
// keeps both, and the file is small beside what the calendar's build costs.
std::optional<QByteArray> HolidayMarking::userFileBytes(ReadFailure *failure) const
{
    std::optional<QByteArray> bytes =
        readTextFile(QDir(m_dataFolder).filePath(userArrangementFileName), failure);
    if (!bytes && isMissingFile(*failure))
        *failure = ReadFailure();
    return bytes;
}

const HolidayCalendar &HolidayMarking::currentCalendar() const
{
    ReadFailure failure;
    std::optional<QByteArray> userFile = userFileBytes(&failure);
    // A file that cannot be read, now or otherwise than before, makes the
    // calendar anew, which says why.
    const bool failureChanged =
        failure.kind != m_userFileFailure.kind || failure.error != m_userFileFailure.error;
    if (!m_calendar || userFile != m_calendarUserFile || failureChanged) {
        m_badLines.clear();
        m_calendar = HolidayCalendar::withUserFile(m_dataFolder, &m_badLines, &m_userFileFailure);
        m_calendarUserFile = std::move(userFile);
        m_untouchedKinds.kinds.clear();
    }
    return *m_calendar;
}

const NumberList &HolidayMarking::untouchedKinds(const PayPeriod &period) const
{
    auto &cache = m_untouchedKinds;
    const bool autoMark = m_autoMark->isChecked();
    if (cache.kinds.isEmpty() || cache.period != period || cache.autoMark != autoMark) {
        NumberList kinds = defaultDayKinds(period);
        if (autoMark) {
            const HolidayCalendar &law = calendar();
            for (int index = 0; index < kinds.size(); ++index)
                kinds[index] = qint64(law.day(period.date(index)).kind);
        }
        cache = {period, autoMark, kinds};
    }
    return cache.kinds;
}

void HolidayMarking::autoMarkNewMonth()
{
    if (m_autoMark->isChecked())
        markMonthHolidays();
}

void HolidayMarking::markMonthHolidays()
{
    const HolidayCalendar &calendar = currentCalendar();
    const PayPeriod &period = m_grid->period();
    const int year = period.year();
    const int month = period.month();
    NumberList kinds = m_grid->kinds();
    // A loaded record may hold more kinds than the period has days; those
    // belong to no day cell and stay as they are.
    const int days = std::min(int(kinds.size()), period.days());
    QList<DayKind> calendarKinds;
    for (int index = 0; index < days; ++index)
        calendarKinds << calendar.day(period.date(index)).kind;
    if (!confirmReplacingHandSetKinds(calendarKinds))
        return;

    std::array<int, dayKinds.size()> counts{};
    for (int day = 1; day <= days; ++day) {
        const DayKind kind = calendarKinds.at(day - 1);
        kinds[day - 1] = qint64(kind);
        ++counts[std::size_t(kind) - 1];
    }
    m_grid->setKinds(kinds);

    QString message =
        QStringLiteral("已按法定节假日标记%1月的%2天：法定假日%3天，休息日%4天，工作日%5天")
            .arg(month)
            .arg(days)
            .arg(counts[2])
            .arg(counts[1])
            .arg(counts[0]);
    if (!calendarCovers(year)) {
        message += QStringLiteral("；%1年不在日历的%2至%3年之内，只标记了周末")
                       .arg(year)
                       .arg(calendarFirstYear)
                       .arg(calendarLastYear);
    } else if (!calendar.knowsArrangement(year)) {
        message += QStringLiteral("；%1年的调休安排未知，只标记了法定假日和周末").arg(year);
    }
    if (!m_badLines.isEmpty()) {
        QStringList lines;
        for (int line : m_badLines)
            lines << QString::number(line);
        // Named from the working directory when it is under it, as data/ is.
        const QString userFile = QDir(m_dataFolder).filePath(userArrangementFileName);
        QString shown = QDir::current().relativeFilePath(userFile);
        if (shown.startsWith(QStringLiteral("..")))
            shown = userFile;
        message += QStringLiteral("；%1 第%2行无法识别")
                       .arg(QDir::toNativeSeparators(shown), lines.join(QStringLiteral("、")));
    }
    if (m_userFileFailure.kind != ReadFailure::None) {
        const QString userFile = QDir(m_dataFolder).filePath(userArrangementFileName);
        message += QStringLiteral("；%1 无法读取：%2")
                       .arg(displayPath(QDir::toNativeSeparators(userFile)),
                            readFailureText(m_userFileFailure));
    }
    emit marked(message);
}

// Kinds the user gave by hand, neither the grid's default nor the
// calendar's, are work the marking would undo: it asks first.
bool HolidayMarking::confirmReplacingHandSetKinds(const QList<DayKind> &marked)
{
    const NumberList defaults = defaultDayKinds(m_grid->period());
    const NumberList &shownKinds = m_grid->kinds();
    int handSet = 0;
    for (int day = 1; day <= marked.size(); ++day) {
        const std::optional<DayKind> shown = dayKindOf(shownKinds.at(day - 1));
        if (shown != marked.at(day - 1) && shown != dayKindOf(defaults.at(day - 1)))
            ++handSet;
    }
    if (handSet == 0)
        return true;
    const QString question =
        QStringLiteral(
            "本月有%"
            "1天的类别是手动设置的，与法定节假日不同。按法定节假日标记会替换它们，是否继续？")
            .arg(handSet);
    return QMessageBox::question(m_window, QStringLiteral("按法定节假日标记本月"), question,
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}
