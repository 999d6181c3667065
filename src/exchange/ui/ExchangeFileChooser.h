#pragma once

#include <QString>

class QWidget;

namespace drav::ui {

// What an exchange entry asks of the file system: a file to read, or a place to write a file. The program
// opens the system's file dialogs; tests answer from a script.
class ExchangeFileChooser
{
public:
    struct Request
    {
        QString title; // "Open Library Import Database"
        QString filterName; // "Lib Import Files (morvlib.exe)"
        QString pattern; // "morvlib*.exe"
        QString folder; // where the dialog opens
        QString fileName; // the name it proposes
        bool save = false; // a place to write: the file need not exist
    };

    virtual ~ExchangeFileChooser() = default;
    // The chosen file; empty when nothing was chosen.
    virtual QString choose(const Request& request) = 0;
};

// The system's file dialogs over a parent window.
class DialogFileChooser : public ExchangeFileChooser
{
public:
    explicit DialogFileChooser(QWidget* parent = nullptr)
        : m_parent(parent)
    { }
    void setParent(QWidget* parent) { m_parent = parent; }
    QString choose(const Request& request) override;

    // The dialog's filter line: the name and the pattern in brackets. A blank inside a pattern (a branch name
    // of two words) would split it in two patterns; it matches any one character instead.
    static QString filterLine(const Request& request);

private:
    QWidget* m_parent;
};

} // namespace drav::ui
