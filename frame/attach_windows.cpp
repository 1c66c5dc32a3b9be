// DLL entry of the Windows build: the runtime's start-up calls it after the
// runtime itself is initialised.
#include <windows.h>

#include "frame/cpu.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved) {
    return zel32::library_attach(module, reason, reserved) ? TRUE : FALSE;
}
