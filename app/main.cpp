// SPDX-License-Identifier: MIT
// The program's entry: the application object with the rating window as its main form.
#include "platform/runtime/decimal_separator.h"
#include "platform/toolkit/application.h"
#include "ui/rating_window.h"

int main(int argc, char** argv) {
  toolkit::TApplication Application(argc, argv);
  Application.SetDesktopFileName("org.pumprate.Pumprate");
  // Numbers are read and written with the user's decimal separator: read it now and again
  // whenever the system announces a change of its settings.
  rtl::ReadLocaleDecimalSeparator();
  Application.OnSettingChange = [](toolkit::TObject&) { rtl::ReadLocaleDecimalSeparator(); };
  Application.CreateForm(Form1);
  return Application.Run();
}
