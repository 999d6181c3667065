#include "ctl/CtlApp.h"
#include "foundation/Database.h"

int main(int argc, char* argv[])
{
    drav::reportFileSizeLimitAsWriteError();
    return drav::ctl::run(argc, argv);
}
