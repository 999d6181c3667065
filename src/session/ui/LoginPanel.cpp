/*
 * Builds a fixed-width login card with a close label, a picture that falls back to a painted
 * emblem, the title and version, the user name and password boxes, and a login button and label.
 * Nothing here checks the name or password; the widgets only emit quitRequested and
 * loginRequested. An event filter on both boxes turns Up and Down into moving focus between them.
 */
#include "session/ui/LoginPanel.h"

#include "foundation/ui/Appearance.h"
#include "foundation/ui/ClickableLabel.h"
#include "foundation/ui/ScaledFont.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace drav::ui {

namespace {

// The built-in picture of the login panel: the company's initial on a round badge.
QPixmap emblem(int size, const QColor& colour)
{
    // The transparent fill keeps the corners outside the circle see-through.
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The vertical gradient runs from a lighter to a darker shade of the given colour, top to
    // bottom.
    QLinearGradient fill(0, 0, 0, size);
    fill.setColorAt(0, colour.lighter(115));
    fill.setColorAt(1, colour.darker(170));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    // The circle is inset by 2 px so the pixmap's border does not clip its antialiased edge.
    p.drawEllipse(QRectF(2, 2, size - 4, size - 4));
    QFont font(QStringLiteral("Sans Serif"));
    // The letter height is 46% of the badge, for example 69 px on the 150-px emblem (150*46/100).
    font.setPixelSize(size * 46 / 100);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, QStringLiteral("M"));
    return pixmap;
}

// The login picture: an arrow into a door.
QIcon loginIcon()
{
    // A horizontal shaft from x 12 to 24 joins an arrowhead whose tip sits at (35, 24), near the
    // centre of the 48-px circle.
    const int size = 48;
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2B, 0x5C, 0xC8));
    p.drawEllipse(QRectF(1, 1, size - 2, size - 2));
    p.setBrush(Qt::white);
    QPainterPath arrow;
    arrow.moveTo(12, 21);
    arrow.lineTo(24, 21);
    arrow.lineTo(24, 14);
    arrow.lineTo(35, 24);
    arrow.lineTo(24, 34);
    arrow.lineTo(24, 27);
    arrow.lineTo(12, 27);
    arrow.closeSubpath();
    p.drawPath(arrow);
    return QIcon(pixmap);
}

} // namespace

LoginPanel::LoginPanel(const QString& startupPicture, int bgr, const QString& versionText, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("loginPanel"));
    setStyleSheet(QStringLiteral("#loginPanel { background: #fbfbfd; border-radius: 14px; "
                                 "border: 1px solid rgba(0,0,0,60); }"));
    QPalette dark = palette();
    dark.setColor(QPalette::WindowText, QColor(0x22, 0x28, 0x33));
    setPalette(dark);
    setFixedWidth(560);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(26, 14, 16, 24);
    outer->setSpacing(6);

    auto* top = new QHBoxLayout;
    top->addStretch(1);
    m_close = new ClickableLabel(QStringLiteral("X"), QStringLiteral("loginCloseLabel"),
        QStringLiteral("Click to Quit this system = ESC..."), this);
    m_close->setFont(scaledFont(font(), 1.2, true));
    top->addWidget(m_close);
    outer->addLayout(top);

    auto* row = new QHBoxLayout;
    row->setSpacing(26);
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("startupPicture"));
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setFixedSize(170, 170);
    // An empty name skips loading, and a file that fails to load also leaves a null pixmap. Either
    // way the emblem is drawn at 150 px in a darker shade of the screen colour.
    QPixmap pixmap = startupPicture.isEmpty() ? QPixmap() : QPixmap(startupPicture);
    if (pixmap.isNull())
        pixmap = emblem(150, fromBgr(bgr).darker(130));
    // The picture is scaled with its aspect ratio kept, so a wide picture sits centred inside the
    // fixed 170-px square.
    m_picture->setPixmap(pixmap.scaled(170, 170, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    row->addWidget(m_picture, 0, Qt::AlignTop);

    auto* form = new QVBoxLayout;
    form->setSpacing(6);
    auto* welcome = new QLabel(QStringLiteral("Morvane Direct Selling System"), this);
    welcome->setObjectName(QStringLiteral("loginTitle"));
    welcome->setFont(scaledFont(font(), 1.3, true));
    auto* version = new QLabel(versionText, this);
    version->setObjectName(QStringLiteral("loginVersion"));
    QPalette muted = version->palette();
    muted.setColor(QPalette::WindowText, QColor(0x6B, 0x72, 0x80));
    version->setPalette(muted);
    form->addWidget(welcome);
    form->addWidget(version);
    form->addSpacing(12);

    auto* userLabel = new QLabel(QStringLiteral("&Username"), this);
    userLabel->setObjectName(QStringLiteral("userNameLabel"));
    m_user = new QLineEdit(this);
    m_user->setObjectName(QStringLiteral("userNameBox"));
    m_user->setMaxLength(15);
    m_user->setMinimumHeight(30);
    // The buddy makes the label's & shortcut move focus into the box.
    userLabel->setBuddy(m_user);
    auto* passwordLabel = new QLabel(QStringLiteral("&Password"), this);
    passwordLabel->setObjectName(QStringLiteral("passwordLabel"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("passwordBox"));
    m_password->setMaxLength(20);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setMinimumHeight(30);
    passwordLabel->setBuddy(m_password);
    form->addWidget(userLabel);
    form->addWidget(m_user);
    form->addSpacing(4);
    form->addWidget(passwordLabel);
    form->addWidget(m_password);
    form->addSpacing(14);

    auto* go = new QHBoxLayout;
    go->setSpacing(10);
    m_loginButton = new QToolButton(this);
    m_loginButton->setObjectName(QStringLiteral("loginPicture"));
    m_loginButton->setIcon(loginIcon());
    m_loginButton->setIconSize(QSize(40, 40));
    m_loginButton->setAutoRaise(true);
    m_loginButton->setCursor(Qt::PointingHandCursor);
    // The button takes no focus, so clicking it leaves focus in the box being typed in.
    m_loginButton->setFocusPolicy(Qt::NoFocus);
    m_loginLabel = new ClickableLabel(
        QStringLiteral("Login to System = F5"), QStringLiteral("loginLabel"), QString(), this);
    m_loginLabel->setFont(scaledFont(font(), 1.05, true));
    go->addWidget(m_loginButton);
    go->addWidget(m_loginLabel);
    go->addStretch(1);
    form->addLayout(go);
    row->addLayout(form, 1);
    outer->addLayout(row);

    connect(m_close, &ClickableLabel::clicked, this, &LoginPanel::quitRequested);
    connect(m_loginLabel, &ClickableLabel::clicked, this, &LoginPanel::loginRequested);
    connect(m_loginButton, &QToolButton::clicked, this, &LoginPanel::loginRequested);
    connect(m_user, &QLineEdit::returnPressed, this, [this] { m_password->setFocus(); });
    connect(m_password, &QLineEdit::returnPressed, this, &LoginPanel::loginRequested);
    // The filter must be installed on both boxes for eventFilter to see their arrow keys.
    m_user->installEventFilter(this);
    m_password->installEventFilter(this);
}

void LoginPanel::showInFront()
{
    show();
    raise();
    // Focus goes to the user name box even if the password box had it before.
    m_user->setFocus();
}

bool LoginPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses in the two boxes are intercepted; returning true keeps the box from
    // handling the arrow itself.
    if ((watched == m_user || watched == m_password) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            (watched == m_user ? m_password : m_user)->setFocus();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace drav::ui
