// Not a test: renders the cashier's area to PNG for docs/screenshots (a member displayed, the payment panel
// open). Usage: render_cashier_screens OUTPUT_FOLDER
#include "PaymentFixture.h"
#include "foundation/Database.h"
#include "foundation/ui/WindowConventions.h"
#include "payments/ui/ApproveForm.h"
#include "payments/ui/EditOrForm.h"
#include "payments/ui/PayForm.h"
#include "support/ScreenRender.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

using namespace drav;
using namespace Qt::StringLiterals;

namespace {

// A payment fixture used outside googletest only for its seeded data; the using declarations lift
// its protected members so main can hand them to the forms.
class Branch : public test::PaymentFixture
{
public:
    // Never run as a test, so the body does nothing.
    void TestBody() override { }
    void fill()
    {
        settings.setSysOption(5, false);
        addMember(u"000003"_s, u"SANTOS"_s, u"ANA"_s, u"BAUTISTA"_s, u"1"_s);
        addMember(u"000004"_s, u"REYES"_s, u"BEN"_s, u"."_s, u"1"_s);
        Database lib(session.paths.libraryDatabase);
        lib.exec(
            "INSERT INTO DISCOUNT (types, orders, min, max, discount) VALUES ('REGULAR', 2, 1000, 9999999, "
            "10)");
        // Two submitted T.R.A.s with one line each, plus one receipt, give the member something to
        // owe and a receipt for the P.R. editor to open.
        addTraRow(
            u"000090"_s, u"000002"_s, QDate(2026, 1, 5), u"OTC"_s, u"REYES"_s + Sub, QDate(2026, 3, 2), 500);
        addLine("TRADetails", "trano", u"000090"_s, u"10000011"_s, 1, 500);
        addTraRow(u"000100"_s, u"000002"_s, QDate(2026, 3, 2), u"OTC"_s, u"REYES"_s + Sub, QDate(2026, 3, 10),
            1200);
        addLine("TRADetails", "trano", u"000100"_s, u"10000011"_s, 1, 1200);
        addPayment(u"00000005"_s, u"000002"_s, QDate(2026, 3, 2), QDate(2026, 2, 20), 100);
    }
    using PaymentFixture::clock;
    using PaymentFixture::prompter;
    using PaymentFixture::reportDatabase;
    using PaymentFixture::session;
    using PaymentFixture::settings;
};

} // namespace

int main(int argc, char** argv)
{
    test::useOffscreenDisplay(QSize(1366, 768));
    QApplication app(argc, argv);
    // Exit code 2 means no output folder was given. At the end, 0 means every PNG saved and 1
    // means at least one failed, since ok accumulates with &=.
    if (argc < 2)
        return 2;
    const QString output = QString::fromLocal8Bit(argv[1]);
    // Turned off before any window is shown, so the grabs do not depend on animation timing.
    ui::WindowConventions::setAnimate(false);
    Branch b;
    b.fill();
    ui::PayForm form(
        ui::CashierScreenContext { b.session, b.settings, b.clock, b.prompter, b.reportDatabase });
    form.resize(1366, 768);
    form.show();
    // settle follows each show, selection or key press, so each grab sees the processed result.
    test::settle();
    form.preselect(u"000002"_s);
    test::settle();
    bool ok = test::savePng(form.grab().toImage(), output, u"cashier-member.png"_s);
    // F5 opens the payment panel for the preselected member; Escape closes it before the next
    // forms are built.
    QTest::keyClick(&form, Qt::Key_F5);
    test::settle();
    ok &= test::savePng(form.grab().toImage(), output, u"cashier-payment.png"_s);
    QTest::keyClick(&form, Qt::Key_Escape);
    test::settle();

    // The P.R. editor on the member's receipt, and approval printing for the member.
    const ui::CashierScreenContext context { b.session, b.settings, b.clock, b.prompter, b.reportDatabase,
        QString(), nullptr, {} };
    ui::EditOrForm editor(context, u"00000005"_s);
    editor.show();
    test::settle();
    ok &= test::savePng(editor.grab().toImage(), output, u"cashier-pr-editor.png"_s);
    editor.hide();

    ui::ApproveForm approval(context);
    approval.resize(1366, 768);
    approval.show();
    test::settle();
    // Queues the answer for the prompt raised while picking a member, so the prompter answers
    // instead of a dialog waiting.
    b.prompter.messageAnswers = { 3 };
    QTest::keyClicks(approval.findChild<QWidget*>(u"memberList"_s), u"DELA"_s);
    QTest::keyClick(approval.findChild<QWidget*>(u"memberList"_s), Qt::Key_Return);
    // Each field is focused and fully selected so the typed text replaces its value, then Return
    // commits it.
    for (const auto& [box, text] : { std::pair { "previousBalance", u"1000"_s },
             std::pair { "currentBalance", u"3000"_s }, std::pair { "advance", u"500"_s } }) {
        auto* field = approval.findChild<QLineEdit*>(QString::fromLatin1(box));
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    test::settle();
    ok &= test::savePng(approval.grab().toImage(), output, u"approval-printing.png"_s);
    return ok ? 0 : 1;
}
