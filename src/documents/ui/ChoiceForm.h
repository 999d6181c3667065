#pragma once

#include "records/MemberStore.h"

#include <QDialog>
#include <QTime>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace drav {
class Prompter;
}

namespace drav::ui {

// What the posting-type selector hands back to the T.R.A. save.
struct PostingChoice
{
    QString traType; // "IOU", "OTC" or "CSH"
    QString uplineCode;
    QString uplineName;
    QString time; // "hh:mm:ss AM/PM"
};

// The posting-type selector ("Posting Type Selector") every T.R.A. save opens: the three type buttons (F5,
// F6, F7), the member's uplines to credit and the time of entry. Esc cancels the save.
class ChoiceForm : public QDialog
{
    Q_OBJECT
public:
    ChoiceForm(Prompter& prompter, const QString& memberName, const QList<UplineRow>& uplines,
        const QString& currentType, const QString& currentUpline, const QTime& time,
        QWidget* parent = nullptr);

    // The choice after exec() returned Accepted.
    const PostingChoice& choice() const { return m_choice; }

    QPushButton* typeButton(int index) const { return m_types[index]; }
    QTableWidget* uplineGrid() const { return m_grid; }
    QLineEdit* timeBox() const { return m_time; }

    // "I.O.U. = F5" and so on, with "Current -->  " before the type the T.R.A. has now.
    static QString buttonCaption(const QString& type, const QString& currentType);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void choose(int index);
    bool checkTime();
    void sortBy(int column);

    Prompter& m_prompter;
    QList<UplineRow> m_uplines;
    QPushButton* m_types[3] = {};
    QTableWidget* m_grid = nullptr;
    QLineEdit* m_time = nullptr;
    PostingChoice m_choice;
    int m_sortColumn = 1;
};

} // namespace drav::ui
