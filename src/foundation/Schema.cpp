#include "foundation/Schema.h"

#include "foundation/Database.h"
#include "foundation/DbError.h"
#include "foundation/Version.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace drav::schema {

using namespace Qt::StringLiterals;

namespace {

using enum ColumnType;

// Amounts that a report sums over rows that leave them unwritten must count as 0, as they did in the
// original engine, whose number columns started at 0.
const QString Zero = u"0"_s;

// --- Transaction database ------------------------------------------------------------------------------

Table membersTable()
{
    return { u"MEMBERS"_s,
        { { u"IDNo"_s, Text }, { u"lastname"_s, Text }, { u"firstname"_s, Text }, { u"middlename"_s, Text },
            { u"sex"_s, Text }, { u"statcode"_s, Text }, { u"statdesc"_s, Text }, { u"address"_s, Text },
            { u"address2"_s, Text }, { u"outlet"_s, Text }, { u"telno"_s, Text }, { u"datereg"_s, Date },
            { u"dateci"_s, Date }, { u"credits"_s, Number }, { u"credits2"_s, Number },
            { u"percentdown"_s, Number }, { u"remarks"_s, Text }, { u"actives"_s, Text }, { u"pic1"_s, Text },
            { u"pic2"_s, Text }, { u"Landline"_s, Text }, { u"streetno"_s, Text } } };
}

Table membersExtTable()
{
    return { u"MEMBERSExt"_s,
        { { u"IDNo"_s, Text }, { u"bdate"_s, Date }, { u"contact"_s, Text }, { u"email"_s, Text },
            { u"reserved1"_s, Text }, { u"reserved2"_s, Text }, { u"reserved3"_s, Text },
            { u"reserved4"_s, Text }, { u"reserved5"_s, Text } } };
}

// Uplines and xUplines share one layout: the version conversion copies the first into the second with
// "SELECT *".
Table uplinesTable(const QString& name)
{
    return { name,
        { { u"IDNo"_s, Text }, { u"IDNo2"_s, Text }, { u"lastname"_s, Text }, { u"firstname"_s, Text },
            { u"middlename"_s, Text }, { u"statdesc"_s, Text } } };
}

Table traTable()
{
    return { u"TRA"_s,
        { { u"TRANo"_s, Text }, { u"Dates"_s, Date }, { u"times"_s, Time }, { u"OutCode"_s, Text },
            { u"outdesc"_s, Text }, { u"NameCode"_s, Text }, { u"namedesc"_s, Text }, { u"nameadd"_s, Text },
            { u"reccode"_s, Text }, { u"recdesc"_s, Text }, { u"StatCode"_s, Text }, { u"tratype"_s, Text },
            { u"upcode"_s, Text }, { u"updesc"_s, Text }, { u"discount"_s, Number },
            { u"discount2"_s, Number }, { u"discount3"_s, Number }, { u"duedate"_s, Date },
            { u"nets"_s, Number }, { u"prompt"_s, Number }, { u"dateposted"_s, Date },
            { u"posted"_s, YesNo } } };
}

// D.R., S.T.R. and REP. headers: the same columns under the kind's number column.
Table stockHeaderTable(const QString& name, const QString& numberColumn)
{
    return { name,
        { { numberColumn, Text }, { u"sino"_s, Text }, { u"dates"_s, Date }, { u"tocode"_s, Text },
            { u"todesc"_s, Text }, { u"fromcode"_s, Text }, { u"fromdesc"_s, Text }, { u"reccode"_s, Text },
            { u"recdesc"_s, Text }, { u"remarks"_s, Text }, { u"discount"_s, Number },
            { u"dateposted"_s, Date }, { u"posted"_s, YesNo } } };
}

// Item lines, the same for the four document kinds: the header's number first, then the item columns.
Table itemLinesTable(const QString& name, const QString& numberColumn)
{
    return { name,
        { { numberColumn, Text }, { u"itemcode"_s, Text }, { u"itemdesc"_s, Text }, { u"pricecode"_s, Text },
            { u"price"_s, Number }, { u"pricedesc"_s, Text }, { u"qty"_s, Number },
            { u"grossamount"_s, Number }, { u"discount"_s, Number }, { u"netamount"_s, Number },
            { u"posted"_s, YesNo } } };
}

Table ofrTable()
{
    // In the order the cashier writes a payment.
    return { u"OFR"_s,
        { { u"orno"_s, Text }, { u"dates"_s, Date }, { u"tracode"_s, Text }, { u"tradesc"_s, Text },
            { u"paycode"_s, Text }, { u"paydesc"_s, Text }, { u"amount"_s, Number },
            { u"surcharge"_s, Number }, { u"reccode"_s, Text }, { u"recdesc"_s, Text },
            { u"remarks"_s, Text }, { u"areacode"_s, Text }, { u"areadesc"_s, Text }, { u"charpay"_s, Text },
            { u"duedate"_s, Date }, { u"times"_s, Time }, { u"promptz"_s, Number },
            { u"dateposted"_s, Date } } };
}

QList<Table> transactionTables()
{
    return {
        membersTable(),
        membersExtTable(),
        uplinesTable(u"Uplines"_s),
        uplinesTable(u"xUplines"_s),
        traTable(),
        itemLinesTable(u"TRADetails"_s, u"trano"_s),
        stockHeaderTable(u"DR"_s, u"drno"_s),
        itemLinesTable(u"DRDetails"_s, u"drno"_s),
        stockHeaderTable(u"STR"_s, u"strno"_s),
        itemLinesTable(u"STRDetails"_s, u"strno"_s),
        stockHeaderTable(u"REP"_s, u"drno"_s),
        itemLinesTable(u"REPDetails"_s, u"drno"_s),
        ofrTable(),
        { u"Rebates"_s, { { u"fdcode"_s, Text }, { u"discamount"_s, Number } } },
        { u"DEPOSITS"_s,
            { { u"dates"_s, Date }, { u"bank"_s, Text }, { u"amamount"_s, Number },
                { u"pmamount"_s, Number } } },
        { u"VersionNo"_s, { { u"versionno"_s, Text } } },
    };
}

// --- Library ---------------------------------------------------------------------------------------------

Table itemsTable()
{
    return { u"ITEMS"_s,
        { { u"itemcode"_s, Text }, { u"itemname"_s, Text }, { u"desccode"_s, Text }, { u"itemdesc"_s, Text },
            { u"typecode"_s, Text }, { u"itemtype"_s, Text } } };
}

Table scheduleTable(const QString& name)
{
    return { name, { { u"date1"_s, Date }, { u"date2"_s, Date }, { u"duedate"_s, Date } } };
}

// In the order the library exchange copies them.
QList<Table> libraryTables()
{
    return {
        { u"AREA"_s, { { u"codes"_s, Text }, { u"description"_s, Text }, { u"description2"_s, Text } } },
        { u"DESCZ"_s, { { u"desccode"_s, Text }, { u"descdesc"_s, Text } } },
        { u"DISCOUNT"_s,
            { { u"types"_s, Text }, { u"orders"_s, Integer }, { u"min"_s, Number }, { u"max"_s, Number },
                { u"discount"_s, Number } } },
        { u"DUMMY"_s,
            { { u"fdcode"_s, Text }, { u"fdname"_s, Text }, { u"areacode"_s, Text },
                { u"areadesc"_s, Text } } },
        { u"ITEMPRICES"_s,
            { { u"itemcode"_s, Text }, { u"pricecode"_s, Text }, { u"pricedesc"_s, Text },
                { u"date1"_s, Date }, { u"date2"_s, Date }, { u"price"_s, Number } } },
        itemsTable(),
        scheduleTable(u"SCHED"_s),
        scheduleTable(u"SCHED2"_s),
        scheduleTable(u"SCHED3"_s),
        scheduleTable(u"SCHED4"_s),
        scheduleTable(u"SCHED5"_s),
        // The range bounds are document numbers kept as whole numbers: the setup screen sorts by them and
        // nothing builds a number from them.
        { u"SETUPTRA"_s,
            { { u"tralow"_s, Integer }, { u"trahigh"_s, Integer }, { u"areacode"_s, Text },
                { u"areadesc"_s, Text } } },
        { u"STATCODE"_s, { { u"statcode"_s, Text }, { u"statdesc"_s, Text } } },
        { u"SURCHARGE"_s, { { u"minn"_s, Number }, { u"maxx"_s, Number }, { u"surpercent"_s, Number } } },
        { u"TYPEZ"_s, { { u"typecode"_s, Text }, { u"typedesc"_s, Text } } },
    };
}

// --- Small databases -----------------------------------------------------------------------------------

QList<Table> companionTables()
{
    return { { u"begbal"_s, { { u"paycode"_s, Text }, { u"amount"_s, Number }, { u"amount2"_s, Number } } } };
}

QList<Table> userTables()
{
    return {
        { u"logger"_s,
            { { u"username"_s, Text }, { u"realname"_s, Text }, { u"password"_s, Text },
                { u"levels"_s, Integer }, { u"namecode"_s, Text }, { u"outlet"_s, Text } } },
        { u"outlets"_s,
            { { u"codes"_s, Text }, { u"descriptions"_s, Text }, { u"branchname"_s, Text },
                { u"branchadd"_s, Text }, { u"branchtel"_s, Text }, { u"branchtinno"_s, Text } } },
    };
}

QList<Table> chatTables()
{
    return {
        { u"CHATZ"_s,
            { { u"autoid"_s, AutoId }, { u"datez"_s, DateTime }, { u"userz"_s, Text },
                { u"messagez"_s, Text } } },
        { u"ONLINEZ"_s, { { u"userz"_s, Text } } },
    };
}

QList<Table> smsTables()
{
    return { { u"members"_s,
        { { u"idno"_s, Text }, { u"clientname"_s, Text }, { u"telno"_s, Text }, { u"smsdate"_s, DateTime },
            { u"duedate"_s, Date }, { u"amount"_s, Number }, { u"encoder"_s, Text } } } };
}

// --- Report databases ------------------------------------------------------------------------------------

QList<Table> reportTables()
{
    QList<Table> result {
        // Copies of transaction and library tables, filled with "SELECT *" or with the named columns of the
        // document prints and the copy reports.
        stockHeaderTable(u"DR"_s, u"drno"_s),
        itemLinesTable(u"DRDetails"_s, u"drno"_s),
        stockHeaderTable(u"STR"_s, u"strno"_s),
        itemLinesTable(u"STRDetails"_s, u"strno"_s),
        traTable(),
        itemLinesTable(u"TRADetails"_s, u"trano"_s),
        ofrTable(),
        itemsTable(),

        // Account journal. A journal built alone must read as unpaid and without discounts, and a line
        // without payments as paid nothing: the balances sum credits less payments over every line.
        { u"journal"_s,
            { { u"months"_s, Integer }, { u"duedate"_s, Date }, { u"credits"_s, Number },
                { u"payment"_s, Number, Zero }, { u"promptdisc"_s, Number, Zero }, { u"paid"_s, YesNo } } },
        { u"journal2"_s, { { u"dates"_s, Date }, { u"duedate"_s, Date }, { u"credits"_s, Number } } },
        { u"journaltemp"_s, { { u"months"_s, Integer }, { u"duedate"_s, Date }, { u"credits"_s, Number } } },
        { u"payjournal"_s,
            { { u"months"_s, Integer }, { u"duedate"_s, Date }, { u"credits"_s, Number },
                { u"payment"_s, Number, Zero }, { u"promptdisc"_s, Number, Zero } } },
        { u"payment"_s, { { u"duedate"_s, Date }, { u"payment"_s, Number } } },
        { u"payment2"_s, { { u"duedate"_s, Date }, { u"payment"_s, Number } } },
        { u"prompt"_s, { { u"months"_s, Integer }, { u"prompts"_s, Number } } },

        // Statement and receipt print tables.
        { u"tra1"_s,
            { { u"FID"_s, Integer }, { u"FDName"_s, Text }, { u"Address"_s, Text }, { u"FDNumber"_s, Text },
                { u"Location"_s, Text }, { u"TRANo"_s, Text }, { u"Dates"_s, Date }, { u"Times"_s, Time } } },
        { u"tra2"_s,
            { { u"FID"_s, Integer }, { u"Pages"_s, Integer }, { u"FSCode"_s, Text },
                { u"Description"_s, Text }, { u"Types"_s, Text }, { u"QTY"_s, Number },
                { u"Price"_s, Number }, { u"Amount"_s, Number }, { u"Discount"_s, Number },
                { u"Net"_s, Number } } },
        { u"tra3"_s,
            { { u"FID"_s, Integer }, { u"orders"_s, Integer }, { u"types"_s, Text }, { u"ctddps"_s, Number },
                { u"discount"_s, Number }, { u"ytddps"_s, Number }, { u"invoice"_s, Number } } },
        { u"tra4"_s,
            { { u"fid"_s, Integer }, { u"ycl"_s, Number }, { u"total"_s, Number }, { u"discount"_s, Number },
                { u"invoiceamt"_s, Number }, { u"pab"_s, Number }, { u"ati"_s, Number }, { u"cab"_s, Number },
                { u"aclao"_s, Number }, { u"sop1"_s, Date }, { u"sop2"_s, Date }, { u"sop3"_s, Date },
                { u"sop4"_s, Date }, { u"sop5"_s, Date }, { u"sop6"_s, Date }, { u"sop7"_s, Date },
                { u"sop11"_s, Number }, { u"sop12"_s, Number }, { u"sop13"_s, Number },
                { u"sop14"_s, Number }, { u"sop15"_s, Number }, { u"sop16"_s, Number },
                { u"sop17"_s, Number }, { u"pd1"_s, Number }, { u"pd2"_s, Number }, { u"pd3"_s, Number },
                { u"pd4"_s, Number }, { u"pd5"_s, Number }, { u"pd6"_s, Number }, { u"pd7"_s, Number } } },
        { u"tra5"_s,
            { { u"FID"_s, Integer }, { u"ReceiptNo"_s, Text }, { u"AmtPaid"_s, Number },
                { u"Cashier"_s, Text }, { u"form1"_s, Text }, { u"amount1"_s, Number }, { u"cop1"_s, Text },
                { u"aop1"_s, Text }, { u"form2"_s, Text }, { u"cop2"_s, Text }, { u"copamt2"_s, Number },
                { u"aop2"_s, Text }, { u"aopamt1"_s, Number }, { u"aopamt2"_s, Number },
                { u"aopamt3"_s, Number }, { u"form3"_s, Text }, { u"cop3"_s, Text }, { u"aop3"_s, Text },
                { u"form4"_s, Text }, { u"cop4"_s, Text }, { u"aop4"_s, Text }, { u"copamt3"_s, Number },
                { u"aopamt4"_s, Number }, { u"copamt1"_s, Number }, { u"copamt4"_s, Number } } },

        // Member ledger and month-to-date sales.
        { u"dailyrep"_s,
            { { u"names"_s, Text }, { u"address"_s, Text }, { u"dates"_s, Date }, { u"times"_s, Time },
                { u"controlno"_s, Text }, { u"amount1"_s, Number }, { u"amount2"_s, Number },
                { u"amount3"_s, Number }, { u"amount4"_s, Number }, { u"months"_s, Integer } } },
        { u"otc"_s,
            { { u"fdcode"_s, Text }, { u"fdname"_s, Text }, { u"typecode"_s, Text }, { u"typename"_s, Text },
                { u"areacode"_s, Text }, { u"areadesc"_s, Text }, { u"dates"_s, Date }, { u"trano"_s, Text },
                { u"discamount"_s, Number }, { u"payment"_s, Number }, { u"surcharge"_s, Number } } },

        { u"approved"_s,
            { { u"field1"_s, Text }, { u"field2"_s, Text }, { u"field3"_s, Text }, { u"field4"_s, Text },
                { u"field5"_s, Text }, { u"field6"_s, Text }, { u"num1"_s, Number }, { u"num2"_s, Number },
                { u"num3"_s, Number }, { u"num4"_s, Number }, { u"num5"_s, Number }, { u"field7"_s, Text },
                { u"field8"_s, Text } } },

        // Inventory and item tracing: each row fills one quantity column and the balances add all of them.
        { u"inventory"_s,
            { { u"areacode"_s, Text }, { u"areadesc"_s, Text }, { u"itemcode"_s, Text },
                { u"itemdesc"_s, Text }, { u"desccode"_s, Text }, { u"descdesc"_s, Text },
                { u"typecode"_s, Text }, { u"typetype"_s, Text }, { u"begbal"_s, Number, Zero },
                { u"drqty"_s, Number, Zero }, { u"strdrqty"_s, Number, Zero }, { u"repqty"_s, Number, Zero },
                { u"strtraqty"_s, Number, Zero }, { u"traqty"_s, Number, Zero } } },
        { u"tracer"_s,
            { { u"dates"_s, Date }, { u"docno"_s, Text }, { u"outcode"_s, Text }, { u"areacode"_s, Text },
                { u"areadesc"_s, Text }, { u"itemcode"_s, Text }, { u"itemdesc"_s, Text },
                { u"desccode"_s, Text }, { u"descdesc"_s, Text }, { u"typecode"_s, Text },
                { u"typetype"_s, Text }, { u"begbal"_s, Number, Zero }, { u"drqty"_s, Number, Zero },
                { u"repqty"_s, Number, Zero }, { u"strtraqty"_s, Number, Zero },
                { u"traqty"_s, Number, Zero } } },

        // Expenses, deposits and cash management.
        { u"deptemp"_s, { { u"dayz"_s, Integer }, { u"bank"_s, Text }, { u"amount"_s, Number } } },
    };

    const QList<Column> cashColumns { { u"dates"_s, Date }, { u"cash"_s, Number }, { u"checks"_s, Number },
        { u"amamount"_s, Number }, { u"pmamount"_s, Number }, { u"ambank"_s, Text }, { u"pmbank"_s, Text },
        { u"ranger"_s, Text } };
    result.append({ u"manage2"_s, cashColumns });
    result.append({ u"manage"_s, cashColumns });

    // Past-due SMS list.
    result.append({ u"duedates"_s,
        { { u"member"_s, Text }, { u"outlet"_s, Text }, { u"duedate"_s, Date }, { u"credits"_s, Number },
            { u"payment"_s, Number } } });
    return result;
}

QList<Table> downlineTables()
{
    return { { u"downline"_s,
        { { u"code"_s, Text }, { u"name"_s, Text }, { u"code2"_s, Text }, { u"name2"_s, Text },
            { u"amount"_s, Number }, { u"percent"_s, Number }, { u"range1"_s, Date },
            { u"range2"_s, Date } } } };
}

QList<Table> rankingTables()
{
    return {
        { u"topdets"_s,
            { { u"areaz"_s, Text }, { u"headz"_s, Text }, { u"datez"_s, Text }, { u"topnoz"_s, Integer },
                { u"statuz"_s, Text }, { u"typez"_s, Text }, { u"productz"_s, Text } } },
        { u"temps"_s, { { u"areaz"_s, Text }, { u"memberz"_s, Text }, { u"amountzz"_s, Number } } },
        { u"topsales"_s, { { u"areaz"_s, Text }, { u"memberz"_s, Text }, { u"amountz"_s, Number } } },
    };
}

QList<Table> headerTables()
{
    return { { u"headers"_s,
        { { u"company"_s, Text }, { u"address"_s, Text }, { u"telnos"_s, Text }, { u"tinno"_s, Text } } } };
}

// An exchange file of documents holds exactly these four tables: an import with any other table is refused.
QList<Table> strPortTables()
{
    return {
        traTable(),
        itemLinesTable(u"TRADetails"_s, u"trano"_s),
        stockHeaderTable(u"STR"_s, u"strno"_s),
        itemLinesTable(u"STRDetails"_s, u"strno"_s),
    };
}

// --- Indexes ---------------------------------------------------------------------------------------------

// Two PCs never store the same number: the number is taken inside the saving transaction and the index
// refuses a second row. Empty numbers stay allowed (a payment posted when every number was taken).
Index uniqueNumber(const QString& table, const QString& column)
{
    return { table + u"_"_s + column + u"_unique"_s, table, column, true, column + u" <> ''"_s };
}

// Numbering ranks a number by its last digits only, so a number with a prefix still counts.
Index numberValue(const QString& table, const QString& column, int digits)
{
    return { table + u"_"_s + column + u"_value"_s, table,
        u"CAST(substr(%1, -%2) AS INTEGER)"_s.arg(column).arg(digits), false };
}

Index plain(const QString& table, const QStringList& columns)
{
    return { table + u"_"_s + columns.join(u'_'), table, columns.join(u", "_s), false };
}

// The unique indexes cover non-empty numbers only, a condition the engine cannot prove for a look-up by a bound
// number, so look-ups by number and code have plain indexes of their own.
QList<Index> transactionIndexes()
{
    return {
        uniqueNumber(u"MEMBERS"_s, u"IDNo"_s),
        plain(u"MEMBERS"_s, { u"IDNo"_s }),
        // The lowest free member code counts the six-digit codes from this index without reading them (the
        // member code look-up uses the same condition word for word, which is how the engine picks it).
        { u"MEMBERS_IDNo_code"_s, u"MEMBERS"_s, u"IDNo"_s, false,
            u"IDNo GLOB '[0-9][0-9][0-9][0-9][0-9][0-9]'"_s },
        plain(u"MEMBERS"_s, { u"lastname"_s, u"firstname"_s, u"middlename"_s }),
        // The search box matches the other names, the status and the sex, and lists a day's registrations.
        plain(u"MEMBERS"_s, { u"firstname"_s }),
        plain(u"MEMBERS"_s, { u"middlename"_s }),
        plain(u"MEMBERS"_s, { u"statdesc"_s }),
        plain(u"MEMBERS"_s, { u"sex"_s }),
        plain(u"MEMBERS"_s, { u"datereg"_s }),
        plain(u"MEMBERSExt"_s, { u"IDNo"_s }),
        plain(u"Uplines"_s, { u"IDNo"_s }),
        plain(u"xUplines"_s, { u"IDNo"_s }),

        uniqueNumber(u"TRA"_s, u"TRANo"_s),
        plain(u"TRA"_s, { u"TRANo"_s }),
        numberValue(u"TRA"_s, u"TRANo"_s, 6),
        plain(u"TRA"_s, { u"NameCode"_s, u"Dates"_s }),
        plain(u"TRA"_s, { u"Dates"_s }),
        plain(u"TRA"_s, { u"duedate"_s }),
        // The replacement's member look-up takes the members of I.O.U.s (partial, so the cash numbering keeps
        // its own index).
        { u"TRA_iou_member"_s, u"TRA"_s, u"NameCode"_s, false, u"tratype = 'IOU'"_s },
        // Cash numbers ride at the end of the address of cash T.R.A.s only.
        { u"TRA_cash_value"_s, u"TRA"_s, u"CAST(substr(nameadd, -8) AS INTEGER)"_s, false,
            u"tratype = 'CSH'"_s },
        plain(u"TRADetails"_s, { u"trano"_s }),
        plain(u"TRADetails"_s, { u"itemcode"_s }),

        uniqueNumber(u"DR"_s, u"drno"_s),
        plain(u"DR"_s, { u"drno"_s }),
        numberValue(u"DR"_s, u"drno"_s, 6),
        plain(u"DR"_s, { u"dates"_s }),
        plain(u"DRDetails"_s, { u"drno"_s }),
        plain(u"DRDetails"_s, { u"itemcode"_s }),

        uniqueNumber(u"STR"_s, u"strno"_s),
        plain(u"STR"_s, { u"strno"_s }),
        numberValue(u"STR"_s, u"strno"_s, 6),
        plain(u"STR"_s, { u"dates"_s }),
        plain(u"STRDetails"_s, { u"strno"_s }),
        plain(u"STRDetails"_s, { u"itemcode"_s }),

        uniqueNumber(u"REP"_s, u"drno"_s),
        plain(u"REP"_s, { u"drno"_s }),
        numberValue(u"REP"_s, u"drno"_s, 6),
        plain(u"REP"_s, { u"fromcode"_s }),
        plain(u"REP"_s, { u"dates"_s }),
        plain(u"REPDetails"_s, { u"drno"_s }),
        plain(u"REPDetails"_s, { u"itemcode"_s }),

        // One P.R. number may cover several payment lines (the receipt print groups them, the receipt
        // editor updates and deletes them together), so orno is not unique.
        plain(u"OFR"_s, { u"orno"_s }),
        numberValue(u"OFR"_s, u"orno"_s, 8),
        plain(u"OFR"_s, { u"paycode"_s, u"duedate"_s }),
        plain(u"OFR"_s, { u"dates"_s }),

        plain(u"Rebates"_s, { u"fdcode"_s }),
        plain(u"DEPOSITS"_s, { u"dates"_s }),
    };
}

QList<Index> libraryIndexes()
{
    // Codes the setup screens keep one row each for (an existing code is updated, never added again).
    return {
        uniqueNumber(u"AREA"_s, u"codes"_s),
        uniqueNumber(u"DESCZ"_s, u"desccode"_s),
        uniqueNumber(u"TYPEZ"_s, u"typecode"_s),
        uniqueNumber(u"ITEMS"_s, u"itemcode"_s),
        plain(u"ITEMS"_s, { u"itemcode"_s }),
        plain(u"ITEMPRICES"_s, { u"itemcode"_s, u"date1"_s }),
        plain(u"DUMMY"_s, { u"areacode"_s }),
        plain(u"SCHED"_s, { u"date1"_s }),
        plain(u"SCHED2"_s, { u"date1"_s }),
        plain(u"SCHED3"_s, { u"date1"_s }),
        plain(u"SCHED4"_s, { u"date1"_s }),
        plain(u"SCHED5"_s, { u"date1"_s }),
    };
}

QString columnDeclaration(const Column& column)
{
    QString declaration;
    switch (column.type) {
    case Text:
        declaration = u"TEXT COLLATE NOCASE"_s;
        break;
    case Number:
        declaration = u"REAL"_s;
        break;
    case Integer:
    case YesNo:
        declaration = u"INTEGER"_s;
        break;
    case Date:
    case Time:
    case DateTime:
        declaration = u"TEXT"_s;
        break;
    case AutoId:
        return u"INTEGER PRIMARY KEY AUTOINCREMENT"_s;
    }
    QString defaultValue = column.defaultValue;
    if (defaultValue.isEmpty() && column.type == YesNo)
        defaultValue = Zero; // the original engine's yes/no columns are never empty
    if (!defaultValue.isEmpty())
        declaration += u" DEFAULT "_s + defaultValue;
    return declaration;
}

QString quoted(const QString& identifier)
{
    return u'"' + identifier + u'"';
}

QString createIndexSql(const Index& index)
{
    QString sql = (index.unique ? u"CREATE UNIQUE INDEX IF NOT EXISTS "_s : u"CREATE INDEX IF NOT EXISTS "_s)
        + quoted(index.name) + u" ON "_s + quoted(index.table) + u" ("_s + index.expression + u')';
    if (!index.where.isEmpty())
        sql += u" WHERE "_s + index.where;
    return sql;
}

bool indexExists(Database& db, const QString& name)
{
    Query query(db, "SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ? COLLATE NOCASE", name);
    return query.next();
}

QStringList missingColumns(Database& db, const Table& table)
{
    const QStringList existing = db.columnNames(table.name);
    QStringList missing;
    for (const Column& column : table.columns) {
        if (!existing.contains(column.name, Qt::CaseInsensitive))
            missing << column.name;
    }
    return missing;
}

// Tables, columns and indexes of the layout that the file lacks.
QStringList layoutProblems(Database& db, DbKind kind)
{
    QStringList problems;
    for (const Table& table : tables(kind)) {
        if (!db.tableExists(table.name)) {
            problems << u"missing table %1"_s.arg(table.name);
            continue;
        }
        for (const QString& column : missingColumns(db, table))
            problems << u"table %1: missing column %2"_s.arg(table.name, column);
    }
    for (const Index& index : indexes(kind)) {
        if (!indexExists(db, index.name))
            problems << u"missing index %1"_s.arg(index.name);
    }
    return problems;
}

// Everything of the layout that the file lacks is added; nothing that exists is touched.
void addMissing(Database& db, DbKind kind)
{
    for (const Table& table : tables(kind)) {
        if (!db.tableExists(table.name)) {
            db.execute(createTableSql(table));
            continue;
        }
        for (const QString& name : missingColumns(db, table)) {
            const auto column = std::find_if(table.columns.cbegin(), table.columns.cend(),
                [&name](const Column& c) { return c.name == name; });
            if (column->type == AutoId) {
                // SQLite cannot add a key column to a table that has rows; such a file was not made by us.
                throw DbError(DbError::Kind::Other,
                    u"The %1 of %2 lacks the counter column %3 of table %4 and cannot be upgraded."_s.arg(
                        kindName(kind), QFileInfo(db.path()).fileName(), column->name, table.name));
            }
            db.execute(u"ALTER TABLE "_s + quoted(table.name) + u" ADD COLUMN "_s + quoted(column->name)
                + u' ' + columnDeclaration(*column));
        }
    }
    for (const Index& index : indexes(kind)) {
        try {
            db.execute(createIndexSql(index));
        } catch (const DbError& e) {
            if (!index.unique || e.kind() != DbError::Kind::Constraint)
                throw;
            throw DbError(DbError::Kind::Constraint,
                u"Table %1 of %2 holds the same %3 more than once; the duplicates must be renumbered before "
                "the database can be used."_s.arg(
                    index.table, QFileInfo(db.path()).fileName(), index.expression),
                e.sqliteCode());
        }
    }
}

// Gives a file the current layout's numbers: the layout and the first program version that writes it.
void stampLayout(Database& db)
{
    db.setUserVersion(LayoutVersion);
    db.setApplicationId(LayoutProgramVersion);
}

} // namespace

const QList<DbKind>& allKinds()
{
    static const QList<DbKind> kinds { DbKind::Transaction, DbKind::Companion, DbKind::Library, DbKind::Users,
        DbKind::Chat, DbKind::Sms, DbKind::Report, DbKind::Downline, DbKind::Rankings, DbKind::Headers,
        DbKind::StrPort, DbKind::Export };
    return kinds;
}

const QList<Table>& tables(DbKind kind)
{
    static const QList<Table> transaction = transactionTables();
    static const QList<Table> companion = companionTables();
    static const QList<Table> library = libraryTables();
    static const QList<Table> users = userTables();
    static const QList<Table> chat = chatTables();
    static const QList<Table> sms = smsTables();
    static const QList<Table> report = reportTables();
    static const QList<Table> downline = downlineTables();
    static const QList<Table> rankings = rankingTables();
    static const QList<Table> headers = headerTables();
    static const QList<Table> strPort = strPortTables();
    switch (kind) {
    case DbKind::Transaction:
        return transaction;
    case DbKind::Companion:
        return companion;
    case DbKind::Library:
    case DbKind::Export: // the library export is a library database
        return library;
    case DbKind::Users:
        return users;
    case DbKind::Chat:
        return chat;
    case DbKind::Sms:
        return sms;
    case DbKind::Report:
        return report;
    case DbKind::Downline:
        return downline;
    case DbKind::Rankings:
        return rankings;
    case DbKind::Headers:
        return headers;
    case DbKind::StrPort:
        return strPort;
    }
    return report; // not reached: every kind is handled above
}

const QList<Index>& indexes(DbKind kind)
{
    static const QList<Index> transaction = transactionIndexes();
    // An exported library may be installed as the branch's library as it is, so it carries the same indexes.
    static const QList<Index> library = libraryIndexes();
    static const QList<Index> companion { plain(u"begbal"_s, { u"paycode"_s }) };
    static const QList<Index> users { plain(u"logger"_s, { u"username"_s }) };
    static const QList<Index> sms { plain(u"members"_s, { u"idno"_s }) };
    // Work tables and the document exchange file are emptied and refilled whole: nothing to look up fast,
    // and no constraint that could make a copy fail.
    static const QList<Index> none;
    switch (kind) {
    case DbKind::Transaction:
        return transaction;
    case DbKind::Library:
    case DbKind::Export:
        return library;
    case DbKind::Companion:
        return companion;
    case DbKind::Users:
        return users;
    case DbKind::Sms:
        return sms;
    case DbKind::Chat: // CHATZ.autoid is the table's key
    case DbKind::Report:
    case DbKind::Downline:
    case DbKind::Rankings:
    case DbKind::Headers:
    case DbKind::StrPort:
        return none;
    }
    return none;
}

const Table* findTable(DbKind kind, const QString& name)
{
    for (const Table& table : tables(kind)) {
        if (table.name.compare(name, Qt::CaseInsensitive) == 0)
            return &table;
    }
    return nullptr;
}

QStringList columnNames(const Table& table)
{
    QStringList names;
    names.reserve(table.columns.size());
    for (const Column& column : table.columns)
        names << column.name;
    return names;
}

QString kindName(DbKind kind)
{
    switch (kind) {
    case DbKind::Transaction:
        return u"transaction database"_s;
    case DbKind::Companion:
        return u"companion database"_s;
    case DbKind::Library:
        return u"library database"_s;
    case DbKind::Users:
        return u"user database"_s;
    case DbKind::Chat:
        return u"chat database"_s;
    case DbKind::Sms:
        return u"SMS database"_s;
    case DbKind::Report:
        return u"report database"_s;
    case DbKind::Downline:
        return u"downline report database"_s;
    case DbKind::Rankings:
        return u"sales ranking database"_s;
    case DbKind::Headers:
        return u"form header database"_s;
    case DbKind::StrPort:
        return u"T.R.A./S.T.R. exchange file"_s;
    case DbKind::Export:
        return u"library export file"_s;
    }
    return {};
}

QString createTableSql(const Table& table)
{
    QStringList columns;
    columns.reserve(table.columns.size());
    for (const Column& column : table.columns)
        columns << quoted(column.name) + u' ' + columnDeclaration(column);
    return u"CREATE TABLE "_s + quoted(table.name) + u" ("_s + columns.join(u", "_s) + u')';
}

QString programVersionText(int encoded)
{
    if (encoded <= 0 || encoded >= 100'00'00)
        return {};
    const int major = encoded / 1'00'00;
    const int minor = encoded / 100 % 100;
    const int revision = encoded % 100;
    QString text = u"v%1.%2"_s.arg(major).arg(minor);
    if (revision != 0)
        text += u".%1"_s.arg(revision);
    return text;
}

QString neededProgram(int applicationId)
{
    const int own = version::major * 1'00'00 + version::minor * 100 + version::revision;
    if (applicationId > own && !programVersionText(applicationId).isEmpty())
        return u"Dravenle "_s + programVersionText(applicationId) + u" or later"_s;
    return u"a Dravenle newer than "_s + programVersionText(own);
}

void upgrade(Database& db, DbKind kind)
{
    // A file that is already current is only read: no write lock on a shared file at every login, and a
    // read-only connection (the central site) passes.
    if (db.userVersion() >= LayoutVersion && layoutProblems(db, kind).isEmpty())
        return;
    Transaction transaction(db);
    const int from = db.userVersion();
    // Every layout change so far only adds tables, columns and indexes, which addMissing() does for any
    // older file. A change that must move data goes here as its own step: if (from < 2) { ... }.
    addMissing(db, kind);
    if (from < LayoutVersion)
        stampLayout(db);
    transaction.commit();
}

void createDatabaseFile(const QString& path, DbKind kind, const QString& versionText)
{
    if (QFileInfo::exists(path))
        throw DbError(DbError::Kind::Other,
            u"%1 already exists; a new %2 is never written over it."_s.arg(path, kindName(kind)));
    try {
        Database db(path, Database::Mode::Create);
        Transaction transaction(db);
        addMissing(db, kind);
        stampLayout(db);
        if (kind == DbKind::Transaction && !versionText.isEmpty())
            db.exec("INSERT INTO VersionNo (versionno) VALUES (?)", versionText);
        if (kind == DbKind::Headers)
            db.execute(u"INSERT INTO headers (company, address, telnos, tinno) VALUES ('', '', '', '')"_s);
        transaction.commit();
    } catch (...) {
        // A half-made file would pass for a finished one the next time; leave nothing behind.
        QFile::remove(path);
        throw;
    }
}

QStringList verify(Database& db, DbKind kind)
{
    QStringList problems = layoutProblems(db, kind);
    const int version = db.userVersion();
    if (version > LayoutVersion)
        problems << u"layout version %1 is newer than this program knows (%2): %3 is needed to change it"_s
                        .arg(version)
                        .arg(LayoutVersion)
                        .arg(neededProgram(db.applicationId()));
    else if (version < LayoutVersion)
        problems << u"layout version %1 is older than the current layout %2"_s.arg(version).arg(
            LayoutVersion);
    return problems;
}

} // namespace drav::schema
