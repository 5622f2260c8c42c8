/*
 * Stands in for the DWM call: logs attribute, size and, if the size fits a BOOL, its value, then
 * reports success.
 */
#include "call_log.h"

#include <windows.h>

extern "C" HRESULT WINAPI DwmSetWindowAttribute(HWND window, DWORD attribute, LPCVOID value, DWORD size)
{
    (void)window;
    std::string line = "dwm_attribute " + std::to_string(attribute) + " size=" + std::to_string(size);
    if (value && size == sizeof(BOOL))
        line += " value=" + std::to_string(*static_cast<const BOOL *>(value));
    LogCall(line);
    return S_OK;
}
