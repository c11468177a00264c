#include "TableFill.h"

#include <QHeaderView>
#include <QTableWidget>

namespace plat {

TableFill::TableFill(QTableWidget& table, int rows) : table_(table), updates_(table.updatesEnabled())
{
    table_.setUpdatesEnabled(false);
    table_.horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table_.clearSpans();
    table_.setRowCount(0); // drops the old items at once rather than one by one
    table_.setRowCount(rows);
}

TableFill::~TableFill()
{
    table_.resizeColumnsToContents();
    table_.setUpdatesEnabled(updates_);
}

} // namespace plat
