#pragma once

// The statement pieces the inventory and the item traces share (internal to the reports library).
namespace drav::inventory_sql {

// A stock line of the line alias d: a code of digits only, not above 99999994 (the charges and rebates
// above are never stock), and a quantity.
inline constexpr char StockCode[]
    = "d.itemcode <> '' AND d.itemcode NOT GLOB '*[^0-9]*' AND CAST(d.itemcode AS INTEGER) <= 99999994";

// A document of the header alias h that has been submitted: its receiver's name ends with the mark bound
// as :mark.
inline constexpr char Submitted[] = "substr(h.recdesc, -1, 1) = :mark";

// The submitted mark.
inline constexpr char16_t SubmittedMark = u'\u00BA';

// The item's library columns (alias i): name, description code and text, type code and text.
inline constexpr char ItemColumns[] = "i.itemname, i.desccode, i.itemdesc, i.typecode, i.itemtype";
inline constexpr char ItemJoin[] = " JOIN lib.ITEMS i ON i.itemcode = d.itemcode";

} // namespace drav::inventory_sql
