// The program's entry, for programs that define only their application
// object: link lumo_framework_main and AfxWinMain runs it.
#include "framework/CWinApp.h"

int main(int argc, char** argv)
{
    return AfxWinMain(argc, argv);
}
