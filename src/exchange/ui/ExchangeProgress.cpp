/*
 * A modal window that shows the current step of a long import or export, with a stop button where
 * the work allows it. start shows the window, sets the busy cursor once and lets events run. step
 * replaces the text and lets events run again; that is when a click, Escape or a close attempt
 * reaches requestStop. The stop is only a flag, which the work reads through stopRequested between
 * its steps, and the destructor gives back the busy cursor.
 */
#include "exchange/ui/ExchangeProgress.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace drav::ui {

using namespace Qt::StringLiterals;

ExchangeProgress::ExchangeProgress(const QString& title, bool stoppable, QWidget* parent)
    : QDialog(parent)
    , m_step(new QLabel(this))
    , m_stop(new QPushButton(u"STOP = ESC"_s, this))
    , m_stoppable(stoppable)
{
    setObjectName(u"exchangeProgress"_s);
    setWindowTitle(title);
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(title, this);
    heading->setStyleSheet(u"font-weight: bold;"_s);
    layout->addWidget(heading);
    m_step->setObjectName(u"progressStep"_s);
    m_step->setMinimumWidth(420);
    m_step->setWordWrap(true);
    layout->addWidget(m_step);
    m_stop->setObjectName(u"stopButton"_s);
    // Not an auto-default button, so Enter in the window does not press stop.
    m_stop->setAutoDefault(false);
    m_stop->setVisible(stoppable);
    layout->addWidget(m_stop, 0, Qt::AlignRight);
    connect(m_stop, &QPushButton::clicked, this, &ExchangeProgress::requestStop);
}

ExchangeProgress::~ExchangeProgress()
{
    if (m_waitCursor)
        QApplication::restoreOverrideCursor();
}

void ExchangeProgress::start(const QString& text)
{
    m_step->setText(text);
    show();
    raise();
    if (!m_waitCursor) {
        QApplication::setOverrideCursor(Qt::BusyCursor);
        m_waitCursor = true;
    }
    QApplication::processEvents();
}

void ExchangeProgress::step(const QString& text)
{
    m_step->setText(text);
    QApplication::processEvents();
}

QString ExchangeProgress::stepText() const
{
    return m_step->text();
}

void ExchangeProgress::requestStop()
{
    // A window that cannot stop, or one already stopping, ignores further requests, so the note is
    // appended only once.
    if (!m_stoppable || m_stopped)
        return;
    m_stopped = true;
    m_stop->setEnabled(false);
    m_step->setText(m_step->text() + u"\nStopping after this step..."_s);
}

void ExchangeProgress::keyPressEvent(QKeyEvent* event)
{
    // Escape stops the work where it may stop; the window itself closes only when the work is over.
    if (event->key() == Qt::Key_Escape) {
        requestStop();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ExchangeProgress::closeEvent(QCloseEvent* event)
{
    requestStop();
    event->ignore();
}

} // namespace drav::ui
