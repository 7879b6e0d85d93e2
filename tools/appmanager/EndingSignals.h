#pragma once
// What SIGTERM, SIGINT and SIGHUP do while the user's files change.

// SIGTERM, SIGINT and SIGHUP (the wizard ends the manager with SIGTERM when its window is closed)
// never cut a change to the user's files in half. What a signal does depends on what runs:
enum class SignalPolicy {
  ExitAtOnce,      // nothing of ours is under way: exit 1 at once
  StopAtNextStep,  // files are being prepared: ThrowIfEnding() stops at the next step
  FinishFirst,     // files are being moved into place: the move ends first
};

// Installs the handlers; the policy starts as ExitAtOnce.
void CatchEndingSignals();
void SetSignalPolicy(SignalPolicy policy);
// The signal received so far, or 0.
int EndingSignal();
// Throws ESetupError when an ending signal came.
void ThrowIfEnding();

// Switches to a policy for one scope, back to the former one at its end. Entering FinishFirst
// after a signal came throws instead, so that nothing starts that the signal should have stopped.
class SignalPolicyScope {
 public:
  explicit SignalPolicyScope(SignalPolicy policy);
  ~SignalPolicyScope();
  SignalPolicyScope(const SignalPolicyScope&) = delete;
  SignalPolicyScope& operator=(const SignalPolicyScope&) = delete;

 private:
  SignalPolicy former_;
};
