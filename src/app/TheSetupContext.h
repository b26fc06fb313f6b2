#pragma once
// The record the running program fills at start-up. Only start-up and the dialogs reach it
// this way; the engines are handed it.
#include "../context/SetupContext.h"

SetupContext& TheSetupContext();
