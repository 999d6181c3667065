/*
 * Shows one member's captions and values in a two-column grid under a row holding the member
 * picture and signature, each replaced by a drawn image when the member's file is absent or
 * unreadable. showView rebuilds the grid through clearView, keeps the value under "I.D. No.:" as
 * the code the SMS link emits, and fills both images. resizeEvent turns the picture row between
 * side by side and stacked at the same width sizeHint reports, so the preferred width fits both
 * images in a row while minimumSizeHint allows the stacked form.
 */
#include "members/ui/MemberViewPanel.h"

#include "foundation/ui/FittingLabel.h"
#include "members/ui/MemberImages.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace drav::ui {

namespace {

// Keeps the aspect ratio, so an image of another shape fills only one dimension: a 360x200 image
// scaled into 180x200 becomes 180x100, since the smaller factor, 0.5, wins.
QPixmap scaled(const QImage& image, QSize size)
{
    return QPixmap::fromImage(image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// An empty path skips loading, and a file that is missing or cannot be decoded leaves the image
// null, so both cases fall back to the drawn image.
QPixmap fileOr(const QString& path, const QImage& fallback, QSize size)
{
    QImage image;
    if (!path.isEmpty())
        image.load(path);
    return scaled(image.isNull() ? fallback : image, size);
}

} // namespace

MemberViewPanel::MemberViewPanel(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("MemberView"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    // The picture and the signature above the captions, so the view stays narrow beside the main screen.
    auto* outer = new QVBoxLayout(this);
    // Kept as a member so resizeEvent and picturesSideBySide can change and read its direction;
    // the first resize narrower than sideBySideWidth turns it to top to bottom.
    m_pictures = new QBoxLayout(QBoxLayout::LeftToRight);
    auto* pictures = m_pictures;
    m_picture = new QLabel;
    m_picture->setObjectName(QStringLiteral("MemberPicture"));
    m_picture->setFixedSize(memberimages::PictureSize);
    m_picture->setFrameShape(QFrame::Box);
    m_signature = new QLabel;
    m_signature->setObjectName(QStringLiteral("MemberSignature"));
    m_signature->setFixedSize(memberimages::SignatureSize);
    m_signature->setFrameShape(QFrame::Box);
    pictures->addWidget(m_picture);
    pictures->addWidget(m_signature, 0, Qt::AlignBottom);
    pictures->addStretch();
    outer->addLayout(pictures);
    m_grid = new QGridLayout;
    m_grid->setHorizontalSpacing(10);
    m_grid->setVerticalSpacing(3);
    outer->addLayout(m_grid);
    m_smsLink = new QPushButton(QStringLiteral("Click to Send an SMS Message."));
    m_smsLink->setObjectName(QStringLiteral("SmsLink"));
    m_smsLink->setFlat(true);
    m_smsLink->setCursor(Qt::PointingHandCursor);
    m_smsLink->setFocusPolicy(Qt::NoFocus);
    m_smsLink->hide();
    // Emits the code kept by the last showView; an empty code emits nothing, matching the link
    // being hidden then.
    connect(m_smsLink, &QPushButton::clicked, this, [this] {
        if (!m_code.isEmpty())
            emit smsRequested(m_code);
    });
    outer->addWidget(m_smsLink, 0, Qt::AlignLeft);
    outer->addStretch(1);
}

void MemberViewPanel::showView(const MemberView& view, const QString& sex)
{
    // The previous member's labels are deleted first, so no line of an earlier member stays in the
    // grid; rows are filled again from 0.
    clearView();
    int row = 0;
    for (const auto& [caption, value] : view.lines) {
        auto* name = new QLabel(caption);
        QFont bold = name->font();
        bold.setBold(true);
        name->setFont(bold);
        // A long address or remark wraps within the view; it never widens the main window.
        auto* shown = new FittingLabel(value, FittingLabel::Fit::Wrap);
        shown->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_grid->addWidget(name, row, 0, Qt::AlignLeft | Qt::AlignTop);
        // The value takes its column's whole width, so its lines and its row's height agree.
        m_grid->addWidget(shown, row, 1, Qt::AlignTop);
        // Both labels are tracked so clearView can delete them; a caption shown twice keeps only
        // its last value label for shownValue.
        m_lineLabels << name << shown;
        m_values.insert(caption, shown);
        // The code is taken only from this exact caption; a view without it leaves the code empty
        // and the SMS link hidden.
        if (caption == QLatin1String("I.D. No.:"))
            m_code = value;
        ++row;
    }
    // Column 1 takes all spare width, so the caption column stays as wide as its longest caption.
    m_grid->setColumnStretch(1, 1);
    m_picture->setPixmap(
        fileOr(view.picturePath, memberimages::silhouetteFor(sex), memberimages::PictureSize));
    m_signature->setPixmap(
        fileOr(view.signaturePath, memberimages::blankSignature(), memberimages::SignatureSize));
    m_smsLink->setVisible(!m_code.isEmpty());
}

void MemberViewPanel::clearView()
{
    // Deleting a widget also takes it out of its layout, so the grid needs no separate removal.
    qDeleteAll(m_lineLabels);
    m_lineLabels.clear();
    m_values.clear();
    m_code.clear();
    m_picture->clear();
    m_signature->clear();
    m_smsLink->hide();
}

bool MemberViewPanel::picturesSideBySide() const
{
    return m_pictures->direction() == QBoxLayout::LeftToRight;
}

int MemberViewPanel::sideBySideWidth() const
{
    // For example, with both images 180 wide, a spacing of 6, margins of 9 and a frame width of 1,
    // this gives 180 + 6 + 180 + 9 + 9 + 2 = 386.
    const QMargins m = layout()->contentsMargins();
    return memberimages::PictureSize.width() + m_pictures->spacing() + memberimages::SignatureSize.width()
        + m.left() + m.right() + 2 * frameWidth();
}

QSize MemberViewPanel::sizeHint() const
{
    QSize hint = QFrame::sizeHint();
    // Never narrower than the side-by-side width, so a layout that grants the preferred width
    // shows the images in one row.
    hint.setWidth(qMax(hint.width(), sideBySideWidth()));
    return hint;
}

QSize MemberViewPanel::minimumSizeHint() const
{
    // On a narrow screen the signature goes under the picture, and the values wrap beside their captions.
    const QMargins m = layout()->contentsMargins();
    // Stacked, the row needs only the wider of the two images, 180 with the sizes used here.
    const int pictures = qMax(memberimages::PictureSize.width(), memberimages::SignatureSize.width());
    const int width = qMax(pictures, m_grid->minimumSize().width()) + m.left() + m.right() + 2 * frameWidth();
    return QSize(width, QFrame::minimumSizeHint().height());
}

void MemberViewPanel::resizeEvent(QResizeEvent* event)
{
    // At exactly sideBySideWidth the row stays side by side; the direction is only set when it
    // changes, so an ordinary resize triggers no extra relayout.
    const auto direction
        = event->size().width() >= sideBySideWidth() ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (m_pictures->direction() != direction)
        m_pictures->setDirection(direction);
    QFrame::resizeEvent(event);
}

QString MemberViewPanel::shownValue(const QString& caption) const
{
    // An unknown caption yields a null pointer from the hash, hence the empty string.
    const QLabel* label = m_values.value(caption);
    return label ? label->text() : QString();
}

} // namespace drav::ui
