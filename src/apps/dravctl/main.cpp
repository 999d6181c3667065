/*
 * Runs the dravctl command-line tool after setting up file handling.
 */
#include "ctl/CtlApp.h"
#include "foundation/Database.h"
#include "foundation/FileModes.h"

int main(int argc, char* argv[])
{
    drav::filemodes::restrictNewFiles();
    drav::reportFileSizeLimitAsWriteError();
    return drav::ctl::run(argc, argv);
}
