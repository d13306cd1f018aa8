/* A program that does nothing and carries an icon: the benchmark's stand-in
   for the installed programs' executables that registrations point at. */
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
    (void)instance;
    (void)previous;
    (void)commandLine;
    (void)show;
    return 0;
}
