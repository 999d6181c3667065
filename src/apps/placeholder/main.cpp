// A program that later work fills in: it announces itself and ends successfully.
#include <cstdio>

int main()
{
    std::puts(DRAV_PROGRAM_NAME);
    return 0;
}
