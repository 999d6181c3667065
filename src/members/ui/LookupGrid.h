#pragma once

#include <QFrame>
#include <QStringList>
#include <functional>

class QLabel;
class QTableWidget;

namespace drav::ui {

// A type-ahead grid look-up: a grid over a query whose caption holds the text typed into it. Typing moves
// to the first row whose value in the current column starts with the text; Enter chooses the current row,
// Escape closes the grid, F5 and F6 go to the first and last row, F3 and F4 (and a click on a heading)
// re-sort by the current column through the sorter.
class LookupGrid : public QFrame
{
    Q_OBJECT
public:
    explicit LookupGrid(QWidget* parent = nullptr);

    // Gives the rows for a column (0, 1, ...) and direction; set before rows are sorted.
    using Sorter = std::function<QList<QStringList>(int column, bool descending)>;
    void setSorter(Sorter sorter) { m_sorter = std::move(sorter); }

    // Fills the grid, empties the typed text and goes to the first row.
    void setRows(const QStringList& captions, const QList<QStringList>& rows);
    void sortBy(int column, bool descending);

    QString typedText() const { return m_typed; }
    int currentRow() const;
    int currentColumn() const;
    QString value(int row, int column) const;
    int rowCount() const;
    QTableWidget* table() const { return m_table; }
    QLabel* captionLabel() const { return m_caption; }

signals:
    void chosen(int row);
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill(const QList<QStringList>& rows);
    void goTo(int row);
    void showTyped();

    QLabel* m_caption = nullptr;
    QTableWidget* m_table = nullptr;
    Sorter m_sorter;
    QString m_typed;
};

} // namespace drav::ui
