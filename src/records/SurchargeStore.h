#pragma once

#include <QString>
#include <optional>

namespace drav {

class Database;
class Prompter;

// The column names of the library's surcharge brackets.
namespace surcharges_table {
inline constexpr char Table[] = "SURCHARGE";
inline constexpr char From[] = "minn";
inline constexpr char To[] = "maxx";
inline constexpr char Percent[] = "surpercent";
} // namespace surcharges_table

// The library's surcharge brackets. Works on an open connection; schema names the alias the library is
// attached under, empty when it is the connection's main file. Engine faults come out as DbError.
class SurchargeStore
{
public:
    explicit SurchargeStore(Database& db, QString schema = {});

    // The fraction of the first bracket (in stored order) holding the amount, judged to the centavo; nothing
    // when none does.
    std::optional<double> percentFor(double amount) const;

private:
    Database& m_db;
    QString m_schema;
};

// The surcharge fraction for an amount due (see SurchargeStore::percentFor), 0 when no bracket holds it.
// When the library is missing, the prompter (if any) warns and 0 is returned.
double surchargePercent(
    const QString& libraryDatabase, double amount, Prompter* prompter, const QString& webAddress);

} // namespace drav
