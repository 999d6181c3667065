#pragma once

#include "foundation/Prompter.h"

#include <QList>
#include <QStringList>

namespace drav::ctl {

// The core's questions answered from dravctl's command line. With --yes every question gets its first
// answer (Yes); without it every question is answered No or Cancel, so a script never deletes or overrides
// anything it did not ask for. Notices are kept for the command to print; input boxes take the answers the
// command queued from its options.
class CtlPrompter : public Prompter
{
public:
    explicit CtlPrompter(bool yes);

    int showMessage(const Message& message) override;
    bool messageBox(Icon icon, const QString& text, bool yesNo, bool defaultNo) override;
    std::optional<QString> inputBox(
        const QString& prompt, const QString& title, const QString& defaultText) override;

    void queueInput(const QString& answer) { m_inputs.append(answer); }
    // Every notice shown, in order.
    const QStringList& notices() const { return m_notices; }
    // The questions answered No because --yes was not given.
    const QStringList& declined() const { return m_declined; }
    // What a command says when the core cancelled on an answer: "Nothing was changed.", with the last question
    // answered No and how to answer it Yes.
    QString unchangedText() const;

private:
    bool m_yes;
    QStringList m_inputs;
    QStringList m_notices;
    QStringList m_declined;
};

} // namespace drav::ctl
