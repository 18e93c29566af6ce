// The one application object of the program; the framework's main() runs it.
#include "app/ConverterApp.h"

ConverterApp theApp;
