#pragma once
// A test build's way to end a run at an exact step, as a power cut or a deployment tool's
// time-out would: after the step whose number the environment variable SETUP_KILL_AFTER_STEP
// gives, the process ends itself at once, with no clean-up (exit code kKilledAtStepExitCode).
// With SETUP_KILL_STEPS_FILE set, the file of that name holds the number of steps passed so far.
// A test that starts a second run while one is going on holds the first at a step instead:
// after the step SETUP_PAUSE_AFTER_STEP numbers, the run sets the event named
// SETUP_PAUSE_EVENTS + "Paused" and waits for the event SETUP_PAUSE_EVENTS + "Resume" (both made
// by the test beforehand).
// Only the test build defines SETUP_KILL_POINTS; in the release program a step is no code.
#ifdef SETUP_KILL_POINTS
const unsigned kKilledAtStepExitCode = 0xDEAD;
void PassKillPoint();
#else
inline void PassKillPoint() {}
#endif
