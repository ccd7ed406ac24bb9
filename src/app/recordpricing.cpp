/*
 * Prices a record file by driving a WindowMain that is not shown here: the file is loaded, the
 * button clicked and the displays' texts copied out, all inside a temporary working directory.
 */
#include "recordpricing.h"

#include "WindowMain.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Runs `work` with a fresh, empty working directory: a window reads
// config.txt and makes data/ in its working directory, and must see neither
// of the caller's.
template <typename Work> auto inFreshWorkingDirectory(Work work) -> decltype(work())
{
    QTemporaryDir fresh;
    const QString caller = QDir::currentPath();
    // Needs a `Work` that returns an optional: a failure here looks to the caller like a file that
    // would not load.
    if (!fresh.isValid() || !QDir::setCurrent(fresh.path()))
        return std::nullopt;
    auto result = work();
    // The window, local to `work`, is already gone; `fresh` deletes its directory only after this
    // step has left it.
    QDir::setCurrent(caller);
    return result;
}

} // namespace

std::optional<MonthPay> priceRecordFile(const QString &path)
{
    // Made absolute before the directory changes: a relative path would otherwise be sought in the
    // empty one.
    const QString file = QFileInfo(path).absoluteFilePath();
    return inFreshWorkingDirectory([&file]() -> std::optional<MonthPay> {
        WindowMain window;
        if (!window.loadData(file))
            return std::nullopt;
        window.getResultButton->click();
        // Filled by position, hours before pay: swapping the two would still compile.
        return MonthPay{
            window.yearSpinBox->value(),
            window.monthSpinBox->value(),
            {window.singleLineEdit->text(), window.doubleLineEdit->text(),
             window.threeLineEdit->text()},
            window.baseSalaryLineEdit->text(),
            {window.singleHoursLineEdit->text(), window.doubleHoursLineEdit->text(),
             window.threeHoursLineEdit->text()},
            {window.singleSalaryLineEdit->text(), window.doubleSalaryLineEdit->text(),
             window.threeSalaryLineEdit->text()},
            window.resultLabel->text(),
        };
    });
}
