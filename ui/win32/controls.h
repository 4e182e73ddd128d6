// The controls of the forms as the standard Win32 controls (BUTTON, STATIC, EDIT, the common
// controls' list view), and what the program set in them.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <string>

#include "text/text.h"
#include "ui/forms.h"

namespace ui {

// The control of the form in parent, with the class and styles of its kind and form (and a
// list's columns); unplaced, without its caption yet. nullptr when Windows refuses it.
HWND CreateControl(const ControlForm& form, HWND parent, int id);

// Gives an edit box made by CreateControl the routine of the key-down event: each key that goes
// down in it (not the repeats of a held key), before the box handles the key.
void SetKeyDownRoutine(HWND edit, std::function<void(int keyCode, int modifiers)> routine);

// True for a control that raises clicks: a button or a check box, not a group box.
bool IsClickable(HWND control);

// True for an edit box, which copies its own selection on Ctrl+C.
bool IsEditBox(HWND control);

// The texts the program set in controls and windows. The bytes set come back unchanged while
// the control still shows what they showed as; text the student changed is converted from what
// the control shows.
class ControlTexts {
 public:
  void Set(HWND control, const text::Text& value);
  text::Text Get(HWND control) const;

 private:
  struct Memo {
    text::Text bytes;
    std::wstring shown;
  };
  std::map<HWND, Memo> memos_;
};

}  // namespace ui
