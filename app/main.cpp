// SPDX-License-Identifier: MIT
// The program's entry: the application object with the rating window as its main form.
#include "platform/toolkit/application.h"
#include "ui/rating_window.h"

int main(int argc, char** argv) {
  toolkit::TApplication Application(argc, argv);
  Application.Initialize();
  Application.SetDesktopFileName("org.pumprate.Pumprate");
  Application.SetIcon(":/icons/pumprate-32.png");
  Application.CreateForm(Form1);
  return Application.Run();
}
