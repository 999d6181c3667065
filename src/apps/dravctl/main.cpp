#include "ctl/CtlApp.h"
#include "foundation/FileModes.h"

int main(int argc, char* argv[])
{
    drav::filemodes::restrictNewFiles();
    return drav::ctl::run(argc, argv);
}
