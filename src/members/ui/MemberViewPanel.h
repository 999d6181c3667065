#pragma once

#include "members/MemberView.h"

#include <QFrame>
#include <QHash>

class QBoxLayout;
class QGridLayout;
class QLabel;
class QPushButton;

namespace drav::ui {

// The member view of the main screen: the shown member's captions and values, picture and signature.
// It only shows what memberView() built.
class MemberViewPanel : public QFrame
{
    Q_OBJECT
public:
    explicit MemberViewPanel(QWidget* parent = nullptr);

    // Shows a member; sex picks the silhouette when the member has no picture.
    void showView(const MemberView& view, const QString& sex);
    void clearView();

    const QString& shownCode() const { return m_code; }
    // The value beside a caption as shown ("" when the caption is not shown).
    QString shownValue(const QString& caption) const;
    QLabel* pictureLabel() const { return m_picture; }
    QLabel* signatureLabel() const { return m_signature; }
    // "Click to Send an SMS Message.": shown with a member; a click asks for the SMS screen (smsRequested).
    QPushButton* smsLink() const { return m_smsLink; }
    // The picture and the signature side by side, or the signature under the picture on a narrow screen.
    bool picturesSideBySide() const;

    // Wide enough for the picture and the signature side by side; at least as narrow as them one above
    // the other.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The user asked to send an SMS to the shown member (the program connects the SMS screen).
    void smsRequested(const QString& code);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int sideBySideWidth() const;

    QBoxLayout* m_pictures = nullptr;
    QGridLayout* m_grid = nullptr;
    QLabel* m_picture = nullptr;
    QLabel* m_signature = nullptr;
    QPushButton* m_smsLink = nullptr;
    QList<QLabel*> m_lineLabels;
    QHash<QString, QLabel*> m_values;
    QString m_code;
};

} // namespace drav::ui
