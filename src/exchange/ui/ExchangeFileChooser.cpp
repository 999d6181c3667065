#include "exchange/ui/ExchangeFileChooser.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

namespace drav::ui {

using namespace Qt::StringLiterals;

// A pattern "North Side-imp.exe" becomes "North?Side-imp.exe", giving "TRA/STR Import File (North
// Side-imp.exe) (North?Side-imp.exe)".
QString DialogFileChooser::filterLine(const Request& request)
{
    QString pattern = request.pattern;
    pattern.replace(u' ', u'?');
    return request.filterName + u" ("_s + pattern + u")"_s;
}

QString DialogFileChooser::choose(const Request& request)
{
    // Over the screen that asks (the cashier's area is modal over the main window).
    QWidget* parent = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : m_parent;
    QFileDialog dialog(parent, request.title, request.folder, filterLine(request));
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The proposed name is joined to the start folder so the dialog opens there with the name
    // filled in.
    if (!request.fileName.isEmpty())
        dialog.selectFile(QDir(request.folder).filePath(request.fileName));
    // A cancelled dialog, or one that returns no file, gives the empty string that callers read as
    // nothing chosen.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace drav::ui
