// The application in the desktop shell: the file type of its documents
// (RegisterShellFileTypes), the request channel of the running instance
// (EnableShellOpen) with its open and print requests, the hand-off of a
// second start's file to that instance, and /Unregister.
#pragma once

#include "WinApp.h"

// The integration that CWinApp's start-up uses unless another is installed.
ShellIntegration DesktopShellIntegration();
