// The program's entry: the application object, the main window and the
// message loop, until the window closes.
#include "TApplication.h"
#include "Unit1.h"

int main(int argc, char* argv[]) {
    TApplication application(argc, argv);
    application.Initialize();
    application.CreateForm(Form1);
    return application.Run();
}
