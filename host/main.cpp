#include "app/main/Entry.h"

int main(int argc, char *argv[])
{
    return dexaro::runApplication(argc, argv);
}
