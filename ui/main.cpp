/*
 * Installs the program's resources, then runs the framework's main loop.
 */
#include "Afx.h"
#include "ZelvonResources.h"

int main(int argc, char* argv[])
{
    AfxSetResources(&ZelvonResources());
    return AfxWinMain(argc, argv);
}
