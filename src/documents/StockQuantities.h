#pragma once

#include <QString>

namespace drav {

class Database;

// Quantities of one item at one outlet, from the transaction database. Only submitted documents count,
// except T.R.A.s, which hold their goods from the moment a line is written.

// Submitted D.R. lines received by the outlet plus submitted S.T.R. lines received by it.
double GetDRItem(Database& transaction, const QString& outletCode, const QString& itemCode);
// Submitted REP. lines returned to the outlet.
double GetRepItem(Database& transaction, const QString& outletCode, const QString& itemCode);
// Submitted S.T.R. lines sent from the outlet.
double GetSTRItem(Database& transaction, const QString& outletCode, const QString& itemCode);
// Every T.R.A. line released by the outlet, submitted or not.
double GetTRAItem(Database& transaction, const QString& outletCode, const QString& itemCode);

// The four figures and what is left: (D.R. + REP.) - (S.T.R. + Running T.R.A.).
struct StockFigures
{
    double dr = 0;
    double rep = 0;
    double str = 0;
    double tra = 0;

    double available() const { return (dr + rep) - (str + tra); }
    // "(5 + 0) - (2 + 2) = 1", the line of the stock pane under the formula's words.
    QString formula() const;
};

StockFigures stockFigures(Database& transaction, const QString& outletCode, const QString& itemCode);

// A quantity as the stock pane and the shortage message show it: "1,250", "2.5".
QString quantityText(double quantity);

} // namespace drav
