// SPDX-License-Identifier: MIT
#include "platform/toolkit/application.h"

#include <stdexcept>

#include "platform/runtime/errors.h"
#include "platform/toolkit/dialogs.h"
#include "platform/toolkit/guarded.h"
#include "platform/toolkit/native.h"
#include "platform/toolkit/text_rules.h"

namespace toolkit {

namespace {
// Connects the platform's events to the main form and carries errors from handlers to the error
// box. The constructor hands the native side callbacks that hold this object's address and
// registers the error sink, so the destructor has to undo both. The first form added becomes the
// main form; Run hooks its OnClose to end the loop. When the session ends, QueryEndSession gets
// the user's answer first, and then either EndSessionCancelled discards it or SessionEnding closes
// the form on the strength of it.
const TApplication* the_application = nullptr;
}  // namespace

TApplication::TApplication(int& argc, char** argv) {
  if (the_application != nullptr) throw std::logic_error("only one TApplication may exist at a time");
  native::TApplicationEvents events;
  events.QueryEndSession = [this](bool interaction) { return QueryEndSession(interaction); };
  events.EndSessionCancelled = [this] { EndSessionCancelled(); };
  events.SessionEnding = [this] { SessionEnding(); };
  events.SettingChange = [this] { SettingChanged(); };
  native_ = native::CreateApplication(argc, argv, std::move(events));
  the_application = this;
  SetErrorSink([this](std::exception_ptr error) { HandleException(error); });
  title_ = ApplicationTitle(native::ExecutablePath());
  native_->SetTitle(title_);
}

TApplication::~TApplication() {
  // The sink captures this object, so it goes first. The forms go before the native application
  // they were created under, and the single slot is freed last.
  SetErrorSink(nullptr);
  main_form_ = nullptr;
  forms_.clear();
  native_.reset();
  the_application = nullptr;
}

void TApplication::AddForm(std::unique_ptr<TForm> Form) {
  if (main_form_ == nullptr) {
    // The plain pointer is taken before the move below and stays valid, because moving a
    // unique_ptr does not move the form.
    main_form_ = Form.get();
    native_->SetMainForm(main_form_->Native());
  }
  forms_.push_back(std::move(Form));
}

int TApplication::Run() {
  if (main_form_ == nullptr) return 0;
  // Closing the main form ends the program; a handler of the form's own still runs first.
  TNotifyEvent own = main_form_->OnClose;
  // The earlier handler is captured by value, since this assignment replaces the one stored in the
  // form.
  main_form_->OnClose = [this, own](TObject& Sender) {
    if (own) own(Sender);
    Terminate(0);
  };
  main_form_->Show();
  return native_->Run();
}

void TApplication::Terminate(int ExitCode) { native_->Terminate(ExitCode); }

void TApplication::SetDesktopFileName(std::string_view Name) { native_->SetDesktopFileName(Name); }

void TApplication::ShowException(std::string_view Message) { ShowDialog(ErrorBoxRequest(title_, Message)); }

void TApplication::HandleException(std::exception_ptr Error) noexcept {
  // The inner try turns the error into a message; the outer one catches a failure in building or
  // showing that message, which would otherwise end the program in a noexcept function.
  try {
    std::string message;
    try {
      std::rethrow_exception(Error);
    } catch (const rtl::Exception& e) {
      message = e.Message();
    } catch (const std::exception& e) {
      message = e.what();
    } catch (...) {
      message = "Unknown error";
    }
    ShowException(message);
  } catch (...) {
    // Nothing is left to show the error with (memory exhausted, say); the loop goes on.
  }
}

bool TSessionEndAgreement::Query(bool InteractionAllowed, const std::function<bool(bool MayAsk)>& Ask) {
  switch (state_) {
    case TState::Agreed:
    case TState::Asking: return true;
    case TState::Refused: return false;
    case TState::Open: break;
  }
  // Set before asking, because a dialog runs a message loop and the system can call Query again
  // from inside Ask; that nested call then returns true at once.
  state_ = TState::Asking;
  bool agreed = false;
  try {
    agreed = Ask(InteractionAllowed);
  } catch (...) {
    // A question that failed leaves no answer behind, so the next window asked puts it again.
    state_ = TState::Open;
    throw;
  }
  state_ = agreed ? TState::Agreed : TState::Refused;
  return agreed;
}

bool TApplication::QueryEndSession(bool InteractionAllowed) {
  if (main_form_ == nullptr) return true;
  return session_end_.Query(InteractionAllowed, [this](bool MayAsk) {
    // The question the session end waits on is shown where the system tells why it waits.
    TDialogWatch watch([this](std::string_view Text) { native_->SetSessionEndReason(Text); });
    return main_form_->ConfirmClose(MayAsk);
  });
}

void TApplication::EndSessionCancelled() {
  session_end_.Cancelled();
  if (main_form_ != nullptr) main_form_->ForgetCloseAgreement();
}

void TApplication::SessionEnding() {
  if (main_form_ == nullptr) return;
  // Marks the close as confirmed, so the form's close query lets Close through without calling its
  // handler.
  main_form_->ConfirmClose(false);
  if (main_form_->Visible()) main_form_->Close();
}

void TApplication::SettingChanged() {
  if (!OnSettingChange) return;
  const TNotifyEvent handler = OnSettingChange;
  RunGuarded([&] { handler(*this); });
}

}  // namespace toolkit
