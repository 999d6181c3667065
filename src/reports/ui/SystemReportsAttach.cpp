/*
 * Wires the report catalogue screen onto the main window's reports entry and builds everything it
 * needs afresh at each opening. attachReportScreens keeps one lambda that resolves the report
 * database, fills a CatalogueContext and a PrintContext from the session and settings of that
 * moment, picks the hooks and shows SystemReports modally. standardHooks sends report 18 to the
 * cash management build and every other prepared report to the inventory build. It then opens the
 * inventory screen for report 1 or the sales ranking screen for the rest. Its two lambdas share
 * the last inventory period through a shared pointer, so openScreen for report 1 relies on an
 * earlier prepare.
 */
#include "reports/ui/SystemReportsAttach.h"

#include "foundation/Clock.h"
#include "foundation/DbError.h"
#include "foundation/Paths.h"
#include "foundation/Prompter.h"
#include "foundation/Schema.h"
#include "foundation/Settings.h"
#include "foundation/report/ui/GuiReportRunner.h"
#include "reports/CashManagement.h"
#include "reports/Inventory.h"
#include "reports/ui/InventForm.h"
#include "reports/ui/OthForm.h"
#include "reports/ui/SystemReports.h"
#include "session/MenuDispatch.h"
#include "session/MenuEntries.h"
#include "session/Session.h"
#include "session/ui/MainForm.h"

#include <QDir>
#include <QFileInfo>
#include <memory>

namespace drav::ui {

namespace {

// The catalogue's way into the inventory (0, 1), the sales rankings (4, 5) and the cash management (18), on
// the files of one opening of the catalogue.
ReportHooks standardHooks(const CatalogueContext& context, const Session& session, Settings& settings,
    Prompter& prompter, const Clock& clock, const PrintContext& print, QWidget* parent)
{
    // Copied so that the hook lambdas below hold their own values and do not depend on the context
    // object passed in.
    const ReportFiles files = context.files;
    const QString areaCode = context.areaCode;
    // The period of the last inventory build, for the inventory screen that report 1 opens after it.
    auto period = std::make_shared<std::pair<QDate, QDate>>();
    ReportHooks hooks;
    // Returns first whether something was produced, then whether the build was stopped. The period
    // is stored before building so that the inventory screen shows the same range. Until a prepare
    // runs, the period holds two null dates.
    hooks.prepare = [files, areaCode, period](int report, const ReportDates& dates, bool reuse,
                        const BuildProgress& progress) -> BuildResult {
        // The cash management build uses only the transaction and report databases, ignores reuse
        // and progress, and is never reported as stopped.
        if (report == 18) {
            const bool produced
                = BuildCashManagement(CashManagementFiles { files.transactionDatabase, files.reportDatabase },
                    dates.start, dates.end);
            return { produced, false };
        }
        *period = { dates.start, dates.end };
        const InventoryResult built = PutInventory(
            TraceFiles { files.transactionDatabase, files.libraryDatabase, files.reportDatabase }, areaCode,
            dates.start, dates.end, QString(), reuse, progress);
        // A build that yields zero rows counts as nothing produced, even when it was not stopped.
        return { built.rows > 0, built.stopped };
    };
    // session, settings, prompter and clock are captured by reference and must outlive the screen;
    // print, files and parent are copied.
    hooks.openScreen
        = [files, areaCode, period, &session, &settings, &prompter, &clock, print, parent](int report) {
              if (report == 1) {
                  openInventory(InventoryScreenSetup { { files.transactionDatabase, files.libraryDatabase,
                                                           files.reportDatabase },
                                    period->first, period->second, areaCode, print },
                      settings, prompter, parent);
                  return;
              }
              // Any report other than 1 that reaches this point opens the sales ranking, with its
              // database in the report database's folder.
              RankingScreenSetup setup;
              setup.files = { files.transactionDatabase, files.libraryDatabase, files.reportDatabase,
                  QDir(QFileInfo(files.reportDatabase).absolutePath())
                      .filePath(QString::fromUtf16(paths::name::RankingsDatabase)) };
              // The rankings database is created only when missing. A DbError from creating it is
              // shown as a warning, and the ranking screen is not opened.
              try {
                  if (!QFileInfo::exists(setup.files.rankingDatabase))
                      schema::createDatabaseFile(setup.files.rankingDatabase, schema::DbKind::Rankings);
              } catch (const DbError& error) {
                  prompter.messageBox(Prompter::Icon::Warning, error.message());
                  return;
              }
              setup.print = print;
              // Report 5 ranks by payment; every other report, 4 included, ranks per product.
              setup.mode = report == 5 ? RankingMode::BasedOnPayment : RankingMode::PerProduct;
              setup.userOutlet = session.areaCode;
              setup.versionText = session.versionText;
              setup.today = clock.today();
              openSalesRanking(setup, settings, prompter, parent);
          };
    return hooks;
}

} // namespace

ReportCatalogueOpener attachReportScreens(MainForm& form, const Session& session, Settings& settings,
    const Clock& clock, Prompter& prompter, QString programFolder, std::function<QString()> reportDatabase,
    std::optional<ReportHooks> hooks)
{
    // References to form, session, settings, clock and prompter are captured; programFolder,
    // reportDatabase and hooks are copied, and both the menu entry and the returned opener hold
    // copies of this lambda.
    auto open = [&form, &session, &settings, &clock, &prompter, programFolder, reportDatabase, hooks](
                    std::optional<QList<int>> availableOverride) {
        // The runner lives on this call's stack, and context.runner and print.runner point at it,
        // so they are valid only until exec below returns.
        report::GuiReportRunner runner(&prompter, &form);
        CatalogueContext context;
        // Either the reportDatabase callback or the downline lookup may throw DbError; that shows
        // a warning and opens nothing.
        try {
            context.files.reportDatabase = reportDatabase();
            context.files.downlineDatabase
                = downlineDatabaseIn(QFileInfo(context.files.reportDatabase).absolutePath());
        } catch (const DbError& error) {
            prompter.messageBox(Prompter::Icon::Warning, error.message());
            return;
        }
        // Read from the session at each opening, so a change of user or branch between openings is
        // picked up.
        context.files.transactionDatabase = session.paths.transactionDatabase;
        context.files.libraryDatabase = session.paths.libraryDatabase;
        context.dummyFolder = paths::ProgramFolders { QString(), programFolder }.dummyFolder();
        context.areaCode = session.areaCode;
        context.versionText = session.versionText;
        context.webAddress = settings.companyWebAddress();
        context.prompter = &prompter;
        context.runner = &runner;
        context.settings = &settings;
        PrintContext print;
        print.runner = &runner;
        print.prompter = &prompter;
        print.programFolder = programFolder;
        print.reportDatabase = context.files.reportDatabase;
        print.versionText = session.versionText;
        // Given hooks replace the standard ones whole. standardHooks is built from the context as
        // filled so far, so it must come after the file paths are set.
        context.hooks
            = hooks ? *hooks : standardHooks(context, session, settings, prompter, clock, print, &form);
        // An override list skips the level filter. Otherwise availableReports applies the user
        // level and the LevelFourReports option, read as ExactlyOne.
        const QList<int> available = availableOverride
            ? *availableOverride
            : availableReports(
                session.level, settings.option(SystemOption::LevelFourReports, OptionRead::ExactlyOne));
        // exec blocks until the screen closes; the context and runner die with this call.
        SystemReports screen(context, available, session.userName, clock.now().time(), clock.today(), &form);
        screen.exec();
    };
    // The menu entry always opens with the level-based list; the returned opener passes its list
    // as the override.
    form.setMenuEntryScreen(menuentry::Reports, [open] { open(std::nullopt); });
    return [open](const QList<int>& available) { open(available); };
}

} // namespace drav::ui
