#pragma once

#include "foundation/Formats.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QToolButton>

// What the files of the document screen share: the fields' key filters and the look of its boxes.
namespace drav::ui::docscreen {

inline const QString DigitsAndSeparators = QStringLiteral("0123456789,.");
inline const QString DateCharacters = QStringLiteral("0123456789,-./");
inline const QString FailedCaption = QStringLiteral(" (Failed to Auto-Detect, Please Set Manually)");
inline const QString Unknown = QStringLiteral("UNKNOWN");
inline const QString PriceOverride = QStringLiteral("PRICE OVERRIDE");
inline const QString OverrideCode = QStringLiteral("000");

// The characters a field accepts from the keyboard; navigation and editing keys always pass.
inline const char* const AllowedProperty = "allowedCharacters";

inline QLabel* valueLabel(const QString& name)
{
    auto* label = new QLabel;
    label->setObjectName(name);
    label->setFrameShape(QFrame::StyledPanel);
    label->setMinimumHeight(24);
    return label;
}

inline QLineEdit* field(const QString& name, int width, const QString& allowed = {})
{
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setMaxLength(width);
    if (!allowed.isEmpty())
        edit->setProperty(AllowedProperty, allowed);
    return edit;
}

inline QString amount(double value)
{
    return formatAmount(value);
}

inline QString amount(Money value)
{
    return formatAmount(value);
}

// The small arrow beside a header field that opens its look-up, as Insert in the field does.
inline QToolButton* lookUpArrow(const QString& name)
{
    auto* arrow = new QToolButton;
    arrow->setObjectName(name);
    arrow->setArrowType(Qt::DownArrow);
    arrow->setFocusPolicy(Qt::NoFocus);
    arrow->setToolTip(QStringLiteral("Look-Up = Insert"));
    return arrow;
}

// A field and the arrow of its look-up side by side.
inline QHBoxLayout* withArrow(QWidget* field, QToolButton* arrow)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    row->addWidget(field);
    row->addWidget(arrow);
    return row;
}

} // namespace drav::ui::docscreen
