/*
 * Maps TraType values to and from their stored text through one three-entry table, so both
 * directions and the statement suffix use the same strings.
 */
#include "records/TraType.h"

#include <array>

namespace drav {

using namespace Qt::StringLiterals;

namespace {

struct TraTypeName
{
    TraType type;
    QLatin1StringView text;
};

constexpr std::array<TraTypeName, 3> TraTypeNames { {
    { TraType::Otc, "OTC"_L1 },
    { TraType::Iou, "IOU"_L1 },
    { TraType::Cash, "CSH"_L1 },
} };

} // namespace

QString traTypeText(TraType type)
{
    // A value missing from the table gives an empty string.
    for (const TraTypeName& name : TraTypeNames)
        if (name.type == type)
            return name.text;
    return {};
}

std::optional<TraType> parseTraType(const QString& text)
{
    for (const TraTypeName& name : TraTypeNames)
        if (text == name.text)
            return name.type;
    return std::nullopt;
}

std::optional<QString> statementSuffix(std::optional<TraType> type)
{
    // An empty optional compares unequal to both, so it returns before *type is read. Cash gives
    // "-CSH".
    if (type != TraType::Cash && type != TraType::Iou)
        return std::nullopt;
    return u"-"_s + traTypeText(*type);
}

} // namespace drav
