#pragma once

#include <QString>
#include <optional>

namespace drav {

// How a T.R.A. is paid, as `TRA.tratype` stores it: "OTC" (on credit, the only kind that adds to the member's
// account), "IOU" or "CSH" (cash).
enum class TraType {
    Otc,
    Iou,
    Cash,
};

// The stored text: "OTC", "IOU", "CSH".
QString traTypeText(TraType type);
// The type of a stored text, compared exactly (callers trim or upper-case first where they accept more); none
// for any other text.
std::optional<TraType> parseTraType(const QString& text);
// The suffix a cash or I.O.U. T.R.A.'s number takes on its statement ("-CSH", "-IOU"); none for O.T.C. or an
// unknown type.
std::optional<QString> statementSuffix(std::optional<TraType> type);

} // namespace drav
