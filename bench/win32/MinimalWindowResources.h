// SPDX-License-Identifier: GPL-3.0-or-later
// Resource numbers shared by MinimalWindow.cpp and MinimalWindow.rc.
#pragma once

#define IDR_CAMOUFLAGE 100
