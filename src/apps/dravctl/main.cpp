#include "ctl/CtlApp.h"

int main(int argc, char* argv[])
{
    return drav::ctl::run(argc, argv);
}
