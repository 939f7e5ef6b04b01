/*
 * Defines the global main window pointer, null until it is assigned.
 */
#include "common/KXShellServices.h"

TKXShellServices* frmMain = nullptr;
