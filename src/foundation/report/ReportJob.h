#pragma once

#include <QString>
#include <array>

namespace drav::report {

// One run of the report engine, as a printing screen sets it up.
struct ReportJob
{
    enum class Destination {
        Preview = 0, // the preview window
        Printer = 1, // straight to the printer
    };

    QString templatePath; // the .rpt file
    // name='value' texts handed to the template; an empty text leaves the template's own value.
    std::array<QString, 2> formulas;
    // The databases the template's queries read as data0 and data1; empty when not used.
    std::array<QString, 2> dataFiles;
    Destination destination = Destination::Preview;

    // The preview window.
    QString title;
    bool showPrint = true;
    bool showExport = true;
    bool showClose = true;
    bool showNavigation = true;

    // Where temp1.mdb and temp2.mdb (the company header) are read; empty: the template's own folder, which
    // for the program's templates is the dummy folder that holds them.
    QString headerFolder;

    // The settings' print destination (0 preview, 1 printer) as a destination; anything else previews.
    static Destination destinationFrom(int setting)
    {
        return setting == 1 ? Destination::Printer : Destination::Preview;
    }
};

} // namespace drav::report
