#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace drav::report {

// The rows one query of a template returned, held in memory for the layout.
struct ResultTable
{
    QString name;
    QStringList columns;
    QList<QVariantList> rows;

    // The column's position (names compare without regard to case, as the database does), -1 when absent.
    int columnIndex(const QString& column) const
    {
        for (int i = 0; i < columns.size(); ++i)
            if (columns.at(i).compare(column, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
};

} // namespace drav::report
