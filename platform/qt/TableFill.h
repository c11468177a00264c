// Filling a table widget with many rows in time proportional to its cells:
// while a TableFill lives the table neither repaints nor sizes its columns;
// when it ends, each column is sized to its contents once (the user may
// then drag them wider or narrower) and the table repaints. A header set to
// size its sections to their contents would measure the whole column again
// at every cell set, which makes a fill grow with the square of the rows.
#pragma once

class QTableWidget;

namespace plat {

class TableFill {
public:
    // Starts a fill of `rows` rows (the columns as they are set).
    TableFill(QTableWidget& table, int rows);
    ~TableFill();
    TableFill(const TableFill&) = delete;
    TableFill& operator=(const TableFill&) = delete;

private:
    QTableWidget& table_;
    bool updates_;
};

} // namespace plat
