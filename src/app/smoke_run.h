#pragma once

class QMainWindow;

// A check of the whole start for the run command's smoke test: when OURLETTE_SMOKE holds a number of seconds, the
// started application signs in with OURLETTE_SMOKE_USERNAME and OURLETTE_SMOKE_PASSWORD as a user would (typing
// into the sign-in form and pressing its button), waits for the dashboard's figures, prints them and quits with
// status 0, or quits with status 1 when they have not shown in time. Without the variable nothing changes.
namespace smoke_run {
void startIfAsked(QMainWindow &window);
}
