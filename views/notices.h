#pragma once
// What the user must see: notices and questions in message boxes captioned
// with the program's name.

#include <windows.h>

#include <string>

// A notice with the information icon and an OK button.
void ShowNotice(HWND owner, const std::string& text);
// A question with OK and Cancel; true only for OK.
bool AskOkCancel(HWND owner, const std::string& text);
