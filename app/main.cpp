#include "app/application.h"

int main(int argc, char* argv[])
{
    return tamireso::runTamireso(argc, argv);
}
