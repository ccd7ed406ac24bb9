/*
 * Shows one list line per left-over work; the buttons either accept the dialog with an index for
 * the caller to read or call the discard callback and shrink the list in place.
 */
#include "leftoverworkdialog.h"

#include "ui_leftoverworkdialog.h"

#include <QListWidgetItem>
#include <QPushButton>
#include <utility>

namespace {

// Each line keeps the index of its work, as lines go.
constexpr int indexRole = Qt::UserRole;

} // namespace

LeftOverWorkDialog::LeftOverWorkDialog(const QStringList &lines, std::function<bool(int)> discard,
                                       QWidget *parent)
    : QDialog(parent), ui(new Ui::LeftOverWorkDialog), m_discard(std::move(discard))
{
    ui->setupUi(this);
    for (int index = 0; index < lines.size(); ++index) {
        auto *item = new QListWidgetItem(lines.at(index), ui->workList);
        item->setData(indexRole, index);
    }
    ui->workList->setCurrentRow(0);
    connect(ui->takeBackButton, &QPushButton::clicked, this, &LeftOverWorkDialog::takeBackSelected);
    connect(ui->workList, &QListWidget::itemActivated, this, &LeftOverWorkDialog::takeBackSelected);
    connect(ui->discardButton, &QPushButton::clicked, this, &LeftOverWorkDialog::discardSelected);
    connect(ui->laterButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Defaulted here because QScopedPointer needs the complete form class to delete it.
LeftOverWorkDialog::~LeftOverWorkDialog() = default;

int LeftOverWorkDialog::selected() const
{
    const QListWidgetItem *item = ui->workList->currentItem();
    return item ? item->data(indexRole).toInt() : -1;
}

void LeftOverWorkDialog::takeBackSelected()
{
    m_chosen = selected();
    if (m_chosen >= 0)
        accept();
}

void LeftOverWorkDialog::discardSelected()
{
    const int index = selected();
    if (index < 0 || !m_discard(index))
        return;
    // Deleting an item also removes it from its list widget, so count() below no longer includes
    // it.
    delete ui->workList->currentItem();
    if (ui->workList->count() == 0)
        reject();
}
