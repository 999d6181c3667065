#include "reports/ui/SystemReportsAttach.h"

#include "foundation/Clock.h"
#include "foundation/DbError.h"
#include "foundation/Prompter.h"
#include "foundation/Settings.h"
#include "foundation/report/ui/GuiReportRunner.h"
#include "reports/ui/SystemReports.h"
#include "session/MenuDispatch.h"
#include "session/MenuEntries.h"
#include "session/Session.h"
#include "session/ui/MainForm.h"

#include <QFileInfo>

namespace drav::ui {

void attachReportScreens(MainForm& form, const Session& session, Settings& settings, const Clock& clock,
    Prompter& prompter, QString dummyFolder, std::function<QString()> reportDatabase, ReportHooks hooks)
{
    form.setMenuEntryScreen(menuentry::Reports,
        [&form, &session, &settings, &clock, &prompter, dummyFolder, reportDatabase, hooks] {
            report::GuiReportRunner runner(&prompter, &form);
            CatalogueContext context;
            try {
                context.files.reportDatabase = reportDatabase();
                context.files.downlineDatabase
                    = downlineDatabaseIn(QFileInfo(context.files.reportDatabase).absolutePath());
            } catch (const DbError& error) {
                prompter.messageBox(Prompter::Icon::Warning, error.message());
                return;
            }
            context.files.transactionDatabase = session.paths.transactionDatabase;
            context.files.libraryDatabase = session.paths.libraryDatabase;
            context.dummyFolder = dummyFolder;
            context.areaCode = session.areaCode;
            context.versionText = session.versionText;
            context.webAddress = settings.companyWebAddress();
            context.prompter = &prompter;
            context.runner = &runner;
            context.settings = &settings;
            context.hooks = hooks;
            const QList<int> available = availableReports(
                session.level, settings.option(SystemOption::LevelFourReports, OptionRead::ExactlyOne));
            SystemReports screen(
                context, available, session.userName, clock.now().time(), clock.today(), &form);
            screen.exec();
        });
}

} // namespace drav::ui
